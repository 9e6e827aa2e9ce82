#include "net/HttpClient.h"

#include "manager/GameState.h"

#include "engine/base/FileUtils.h"
#include "net/CookieShare.h"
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
    // The transfers still running save their cookies no more: the folder of the file may go
    // with its owner.
    if (cookieFile_) cookieFile_->close();
}

bool CHttpClient::lazyInitThreadSemphore() {
    core_->startWorker();
    return true;
}

void CHttpClient::send(CHttpRequest* request) {
    if (request == nullptr) return;
    lazyInitThreadSemphore();
    core_->enqueue(request,
                   TransferOptions{connectTimeout_, readTimeout_, cookieFile_, caFilePath_});
}

void CHttpClient::sendImmediate(CHttpRequest* request) {
    if (request == nullptr) return;
    core_->startImmediate(
        request, TransferOptions{connectTimeout_, readTimeout_, cookieFile_, caFilePath_});
}

void CHttpClient::enableCookies(const std::string& path) {
    const std::string chosen =
        path.empty() ? engine::FileUtils::getInstance().getWritablePath() + "cookieFile.txt" : path;
    if (cookieFile_ && cookieFile_->path() == chosen) return;
    // The file named before is not this client's any more.
    if (cookieFile_) cookieFile_->close();
    cookieFile_ = std::make_shared<cookieshare::CookieFile>(chosen);
}

const std::string& CHttpClient::getCookieFilename() const {
    static const std::string none;
    return cookieFile_ ? cookieFile_->path() : none;
}

void CHttpClient::setSSLVerification(const std::string& caFile) {
    caFilePath_ = caFile;
}
