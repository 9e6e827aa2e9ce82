/*
 * Turns action numbers into server requests by joining the current base address to the path looked
 * up for the number. Each sending method creates a CSNSRequest, puts it into the list of requests
 * in flight and only then starts it. The list holds a counted reference until RemoveHttpRequest
 * erases the entry or the manager is destroyed. The base address follows the chosen channel, and a
 * request gets its full URL when it is made, so a later channel change affects only later
 * requests.
 */
#include "net/NetworkManager.h"

#include "manager/GameState.h"

#include "net/ActionTable.h"
#include "net/HttpClient.h"
#include "tavosns/SNSRequest.h"
#include "tavosns/SNSSettings.h"

#include <algorithm>
#include <memory>

namespace {

constexpr long kReadTimeoutSeconds = 15;

} // namespace

CNetworkManager* CNetworkManager::getNewworkManager() {
    return GameState::get().getOrMake<CNetworkManager>(GameSlot::NETWORK_MANAGER, [] {
        std::unique_ptr<CNetworkManager> made(new CNetworkManager());
        made->initNetworkData();
        return made;
    });
}

void CNetworkManager::destroyInstance() { GameState::get().reset(GameSlot::NETWORK_MANAGER); }

// Creates the HTTP client if there is none yet. The client copies its timeouts at each hand-off,
// so setting 15 here, in place of its default 30, covers every request this manager sends.
CNetworkManager::CNetworkManager() {
    CHttpClient::getInstance()->setTimeoutForRead(kReadTimeoutSeconds);
}

// The client goes first: once it is destroyed no transfer callback runs, and only then are the
// references to the requests dropped.
CNetworkManager::~CNetworkManager() {
    CHttpClient::destroyInstance();
    requests_.clear();
}

void CNetworkManager::initNetworkData() {
    serverAddress_.clear();
    netChannel_ = ENM_NET_CHANNEL_MAIN;
    setUrlFirst();
}

void CNetworkManager::SetNetChannel(int channel) {
    netChannel_ = channel;
    setUrlFirst();
}

void CNetworkManager::setUrlFirst() {
    const CSNSSettings& settings = CSNSSettings::getInstance();
    switch (netChannel_) {
    case ENM_NET_CHANNEL_ALTERNATIVE:
        serverAddress_ = settings.getAlternativeUrl();
        break;
    case ENM_NET_CHANNEL_DEVELOPMENT:
        serverAddress_ = settings.getDevelopmentUrl();
        break;
    case ENM_NET_CHANNEL_MAIN:
    case ENM_NET_CHANNEL_MAIN_AGAIN:
        serverAddress_ = settings.getMainUrl();
        break;
    default:
        // Another channel keeps the address it had.
        break;
    }
}

std::string CNetworkManager::GetRequestUrlByID(int id) const {
    return GetActionPath(id);
}

void CNetworkManager::RequestAction(int id, const std::string& params, int nextId,
                                    const std::string& nextParams, int slot) {
    const std::string path = GetRequestUrlByID(id);
    if (path.empty()) return;
    const std::string url = serverAddress_ + path;
    // Actions go out with an empty list of header lines.
    headers_.clear();
    const STNetAction action{id, params};
    const STNetAction nextAction{nextId, nextParams};
    CSNSRequest* request = CSNSRequest::Create();
    AddHttpRequest(request);
    request->RequestAction(headers_, url, action, nextAction, slot);
}

void CNetworkManager::RequestUploadHeadActoin(const std::string& uuid, const std::string& filePath,
                                              const std::string& username, int id) {
    if (uuid.empty()) return;
    std::vector<CHttpForm> forms;
    forms.push_back(CHttpForm{CHttpForm::TYPE_FILE, "img", filePath});
    forms.push_back(CHttpForm{CHttpForm::TYPE_COPY_CONTENTS, "uuid", uuid});
    if (!username.empty())
        forms.push_back(CHttpForm{CHttpForm::TYPE_COPY_CONTENTS, "username", username});
    RequestUploadForm(id, forms);
}

void CNetworkManager::RequestUploadForm(int id, const std::vector<CHttpForm>& forms, int slot) {
    const std::string path = GetRequestUrlByID(id);
    if (path.empty()) return;
    CSNSRequest* request = CSNSRequest::Create();
    AddHttpRequest(request);
    request->RequestUploadAction(serverAddress_ + path, STNetAction{id, ""}, forms, slot);
}

void CNetworkManager::OnDownloadAction(int64_t userId64, const std::string& url) {
    // The id is recorded before the download starts, so a second call is ignored while the first
    // still runs, even with a different URL.
    if (std::find(downloadIds_.begin(), downloadIds_.end(), userId64) != downloadIds_.end()) return;
    downloadIds_.push_back(userId64);
    CSNSRequest* request = CSNSRequest::Create();
    AddHttpRequest(request);
    request->RequestDownloadAction(userId64, url);
}

void CNetworkManager::AddHttpRequest(CSNSRequest* request) {
    if (request == nullptr) return;
    // A request is listed at most once, so the single erase in RemoveHttpRequest is enough.
    if (std::find(requests_.begin(), requests_.end(), request) != requests_.end()) return;
    requests_.emplace_back(request);
}

size_t CNetworkManager::GetHttpRequestCount(int actionId) const {
    return static_cast<size_t>(std::count_if(requests_.begin(), requests_.end(), [actionId](const engine::RefPtr<CSNSRequest>& request) {
        // A request matching on both sides counts once; one sending action 7 with 6 to follow
        // counts for 7 and for 6.
        return request->getState().action.id == actionId || request->getState().nextAction.id == actionId;
    }));
}

void CNetworkManager::RemoveHttpRequest(CSNSRequest* request) {
    auto found = std::find(requests_.begin(), requests_.end(), request);
    // Erasing may drop the last reference, so a caller needs its own to use the request
    // afterwards. An unlisted request is ignored.
    if (found != requests_.end()) requests_.erase(found);
}
