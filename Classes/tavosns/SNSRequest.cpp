/*
 * Runs one HTTP exchange and hands its result on. The three entry points fill in method, action
 * and slot and then share RequestUrlAddress, which clears the old result, builds the HTTP request
 * and sends it. Posted requests come back in onCHttpRequestCompleted, which checks the JSON and
 * passes state_ to CSNSManager; downloads come back in OnDownloadPhotoCallback, which tells the
 * download observers instead. Both paths end in OnHttpOver, where the request is removed from the
 * network manager.
 */
#include "tavosns/SNSRequest.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "net/HttpClient.h"
#include "net/NetworkManager.h"
#include "tavosns/FormParams.h"
#include "tavosns/HeadPicture.h"
#include "tavosns/JsonRead.h"
#include "tavosns/SNSManager.h"

#include <algorithm>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

CSNSRequest* CSNSRequest::Create() {
    // The object is autoreleased, so a caller that needs it longer must retain it; during a
    // transfer the callback set in RequestUrlAddress holds it.
    return engine::createAutoreleased<CSNSRequest>();
}

void CSNSRequest::RequestAction(const std::vector<std::string>& headers, const std::string& url,
                                const STNetAction& action, const STNetAction& nextAction,
                                int slot) {
    requestType_ = CHttpRequest::POST;
    // Headers, action and slot must be set before RequestUrlAddress, which reads the headers and
    // sends at once.
    setHeaders(headers);
    state_.action = action;
    state_.nextAction = nextAction;
    state_.slot = slot;
    setImmediate(true);
    RequestUrlAddress(url, action.params);
}

void CSNSRequest::RequestDownloadAction(int64_t userId64, const std::string& url) {
    requestType_ = CHttpRequest::GET;
    // The text form names the picture file and tags the request, while the number is kept for the
    // observers and the pending uploads.
    downloadTag_ = std::to_string(userId64);
    downloadId_ = userId64;
    state_.action.id = RA_DOWNLOAD_PHOTO;
    setImmediate(true);
    RequestUrlAddress(url, "");
}

void CSNSRequest::RequestUploadAction(const std::string& url, const STNetAction& action,
                                      const std::vector<CHttpForm>& forms, int slot) {
    requestType_ = CHttpRequest::POST_FORM;
    setHeaders({"Content-Type: multipart/form-data"});
    state_.action = action;
    state_.slot = slot;
    forms_ = forms;
    setImmediate(true);
    RequestUrlAddress(url, "");
}

void CSNSRequest::RequestUrlAddress(const std::string& url, const std::string& params) {
    // Only the result of an earlier run is cleared; action, next action and slot were just set by
    // the caller and must survive.
    state_.isSucceed = false;
    state_.isJsonValid = false;
    state_.data.clear();
    m_bThread = false;
    engine::log("监听支线程是否结束=====");
    url_ = url;
    params_ = params;

    CHttpClient* client = CHttpClient::getInstance();
    client->enableCookies();
    engine::RefPtr<CHttpRequest> request;
    {
        auto* made = new CHttpRequest();
        request = made;
        // The new object starts with a reference of its own and RefPtr adds another; this gives
        // back the first, so that RefPtr alone decides its lifetime here.
        made->release();
    }
    request->setHeaders(getHeaders());
    request->setUrl(url_);
    request->setRequestType(static_cast<CHttpRequest::Type>(requestType_));
    // The callback keeps this request alive until it has run (and the HTTP client frees the
    // callback on the main thread).
    engine::RefPtr<CSNSRequest> self(this);
    if (requestType_ == CHttpRequest::GET) {
        request->setResponseCallback([self](CHttpClient* from, CHttpResponse* response) {
            self->OnDownloadPhotoCallback(from, response);
        });
        request->setTag(downloadTag_);
    } else {
        request->setResponseCallback([self](CHttpClient* from, CHttpResponse* response) {
            self->onCHttpRequestCompleted(from, response);
        });
        request->setTag(std::to_string(state_.action.id));
    }
    if (requestType_ == CHttpRequest::GET) {
        // The picture is streamed beside its file, checked and made head-sized on the transfer
        // thread, and only then takes the file's place: nothing but a whole picture is kept,
        // and the main thread never decodes a downloaded picture.
        const std::string path = CSNSManager::GetPhotoPathById(downloadTag_);
        request->setBodyFile({path + ".part", headpicture::HEAD_PICTURE_MAX_BYTES,
                              [path](const std::string& partPath) { return headpicture::settle(partPath, path); }});
    }
    if (requestType_ == CHttpRequest::POST_FORM) {
        request->setRequestForm(forms_);
    } else {
        request->setRequestData(params_.data(), params_.size());
    }
    client->sendImmediate(request.get());
    request = nullptr;

    if (CSNSManager::GetInstance()->getIsTest()) {
        // Secrets (passwords, sessions) never reach the log.
        const std::string shown = FormParams::redacted(params_);
        engine::log("CHttpRequest =============================\nID=%d,请求action:%s,\n参数:%s",
                    state_.action.id, url_.c_str(), shown.c_str());
    }
}

void CSNSRequest::onCHttpRequestCompleted(CHttpClient* client, CHttpResponse* response) {
    (void)client;
    // isSucceed and isJsonValid are still false from RequestUrlAddress, so readAnswer treats a
    // missing response as error -1.
    if (response == nullptr) {
        OnHttpOver(state_);
        return;
    }
    engine::log("actionID = %d,response code: %ld", state_.action.id, response->getResponseCode());
    CHttpRequest* request = response->getCHttpRequest();
    if (request != nullptr) state_.tag = request->getTag();
    // Stored before the failure check, because readAnswer needs the status of a refused proof
    // upload to recognise 413.
    state_.responseCode = response->getResponseCode();
    if (!response->isSucceed()) {
        engine::log("response failed-------------------------------------action:%d",
                    state_.action.id);
        engine::log("error buffer: %s", response->getErrorBuffer().c_str());
        // This is the transfer's error text, not an answer. isJsonValid stays false, so readAnswer
        // does not parse it.
        state_.data = response->getErrorBuffer();
        OnHttpOver(state_);
        return;
    }
    state_.isSucceed = true;
    const std::vector<char>* body = response->getResponseData();
    const std::string text(body->begin(), body->end());
    // An unexpected count is only logged; the answer is handled the same way.
    if (request != nullptr && request->getReferenceCount() != 2)
        engine::log("request ref count not 2,is %u", request->getReferenceCount());
    efficacyData(text);
    // Opens the gate in threadOver, which would otherwise return without passing the answer on.
    m_bThread = true;
    engine::log("CSNSRequest::efficacyData ---线程结束 ID=%d", state_.action.id);
    threadOver(0);
}

void CSNSRequest::efficacyData(const std::string& text) {
    rapidjson::Document document;
    if (!jsonread::parseOutsideJson(document, text)) {
        engine::log("CSNSRequest::efficacyData() /GetParseError :%s\n",
                    rapidjson::GetParseError_En(document.GetParseError()));
        state_.isJsonValid = false;
        // A body that is not JSON is dropped here and ends as error -1 in readAnswer, although
        // isSucceed stays true.
        state_.data.clear();
        return;
    }
    state_.isJsonValid = true;
    state_.data = text;
}

void CSNSRequest::threadOver(float dt) {
    (void)dt;
    engine::log("__m_bThread==========%d", m_bThread ? 1 : 0);
    if (!m_bThread) return;
    engine::log("CSNSRequest::threadOver()关闭计时器");
    // Closed again before the answer is passed on, so a second call cannot deliver it twice.
    m_bThread = false;
    OnHttpOver(state_);
}

void CSNSRequest::OnDownloadPhotoCallback(CHttpClient* client, CHttpResponse* response) {
    (void)client;
    bool ok = false;
    if (response == nullptr) {
        engine::log("CSNSRequest::OnDownloadPhotoCallback response NULL");
    } else if (!response->isSucceed()) {
        engine::log("CSNSRequest::OnDownloadPhotoCallback Failed [%s]",
                    response->getErrorBuffer().c_str());
    } else {
        ok = true;
    }
    CSNSManager* manager = CSNSManager::GetInstance();
    if (ok) {
        engine::log("DownloadPhoto tag=%s", downloadTag_.c_str());
        // The transfer thread has put the checked picture in place (as a PNG).
        const std::string path = manager->GetPhotoPathById(downloadTag_);
        std::vector<int>& pending = manager->GetPendingUploads();
        // The pending list holds uids as int, entered by onLoginAnswer when the player's picture
        // was not yet on disk.
        auto found = std::find(pending.begin(), pending.end(), static_cast<int>(downloadId_));
        if (ok && found != pending.end()) {
            CNetworkManager::getNewworkManager()->RequestUploadHeadActoin(downloadTag_, path, "",
                                                                          RA_UPLOAD_PHOTO);
            // The entry goes once the upload has been requested, so a later download of the same
            // picture does not upload it again.
            pending.erase(found);
            engine::log("上传图片------------");
        }
    }
    // Observers hear of failed downloads too, with success false; a negative id is reported to
    // none of them.
    if (downloadId_ >= 0) {
        STNotifyState outcome;
        outcome.success = ok;
        outcome.errCode = 0;
        outcome.event = -1;
        outcome.uid = -1;
        CNetworkManager::getNewworkManager()->getDownloadSubject()->NotifyDownloadObserver(
            static_cast<int>(downloadId_), outcome);
    }
    OnHttpOver(state_);
}

void CSNSRequest::OnHttpOver(const HttpState& state) {
    // Removing the request below may drop the last other reference, so this one keeps the object
    // alive until the method ends.
    engine::RefPtr<CSNSRequest> keep(this);
    // Downloads carry no JSON answer and have already told their own observers, so only posted
    // requests go to the manager.
    if (requestType_ != CHttpRequest::GET)
        CSNSManager::GetInstance()->OnNetworkCallbackDataParse(state);
    CNetworkManager::getNewworkManager()->RemoveHttpRequest(this);
}
