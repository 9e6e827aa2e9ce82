/*
 * Fronts the request machinery: the singleton holds the settings, and each request goes to the
 * shared core together with a copy of them. The core can outlive the client, because its threads
 * hold it too.
 */
#include "net/HttpClient.h"

#include "engine/base/FileUtils.h"
#include "net/CurlTransfer.h"
#include "net/HttpClientCore.h"

namespace {

std::unique_ptr<CHttpClient>& instanceHolder() {
    static std::unique_ptr<CHttpClient> instance;
    return instance;
}

} // namespace

CHttpClient* CHttpClient::getInstance() {
    std::unique_ptr<CHttpClient>& instance = instanceHolder();
    if (!instance) {
        // libcurl and the shared cookie store first, then the thread registry: statics go in
        // the reverse order, so every thread is joined before the store and libcurl go.
        curlGlobalInitOnce();
        TransferThreads::getInstance();
        instance.reset(new CHttpClient());
    }
    return instance.get();
}

void CHttpClient::destroyInstance() {
    instanceHolder().reset();
}

CHttpClient::CHttpClient() : core_(std::make_shared<HttpClientCore>(this)) {}

CHttpClient::~CHttpClient() {
    // Only cuts the link to the core; the threads are not waited for here, so deleting the client
    // does not block on a running transfer.
    core_->detachOwner();
}

bool CHttpClient::lazyInitThreadSemphore() {
    core_->startWorker();
    return true;
}

void CHttpClient::send(CHttpRequest* request) {
    if (request == nullptr) return;
    lazyInitThreadSemphore();
    // The settings are copied now, so a later change of timeout or cookie file affects only
    // requests sent after it.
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
