#include "net/HttpClient.h"

#include "manager/GameState.h"

#include "engine/base/FileUtils.h"
#include "net/CurlTransfer.h"
#include "net/HttpClientCore.h"

CHttpClient* CHttpClient::getInstance() {
    return GameState::get().getOrMake<CHttpClient>(GameSlot::HTTP_CLIENT, [] {
        // libcurl and the shared cookie store first, then the thread registry: they outlive
        // the client, and every thread is joined before the store and libcurl go.
        curlGlobalInitOnce();
        TransferThreads::getInstance();
        return std::unique_ptr<CHttpClient>(new CHttpClient());
    });
}

void CHttpClient::destroyInstance() { GameState::get().reset(GameSlot::HTTP_CLIENT); }

CHttpClient::CHttpClient() : core_(std::make_shared<HttpClientCore>(this)) {}

CHttpClient::~CHttpClient() {
    core_->detachOwner();
}

bool CHttpClient::lazyInitThreadSemphore() {
    core_->startWorker();
    return true;
}

void CHttpClient::send(CHttpRequest* request) {
    if (request == nullptr) return;
    lazyInitThreadSemphore();
    core_->enqueue(request,
                   TransferOptions{connectTimeout_, readTimeout_, cookieFilePath_, caFilePath_});
}

void CHttpClient::sendImmediate(CHttpRequest* request) {
    if (request == nullptr) return;
    core_->startImmediate(
        request, TransferOptions{connectTimeout_, readTimeout_, cookieFilePath_, caFilePath_});
}

void CHttpClient::enableCookies(const std::string& path) {
    cookieFilePath_ =
        path.empty() ? engine::FileUtils::getInstance().getWritablePath() + "cookieFile.txt" : path;
}

void CHttpClient::setSSLVerification(const std::string& caFile) {
    caFilePath_ = caFile;
}
