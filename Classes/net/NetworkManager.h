#pragma once
// Between the game-server client and the HTTP client: knows the server's base URL and the path
// of every action, turns an action and its parameter text into a game-server request, keeps
// each request alive until it has finished, downloads each user's picture at most once, and
// owns the subject that tells about finished picture downloads.
//
// Made on first use (which sets the HTTP client's read timeout to 15 s and chooses channel
// 0); destroyInstance frees it with the HTTP client. Main thread only.

#include "engine/base/RefPtr.h"
#include "net/HttpForm.h"
#include "net/NetTypes.h"
#include "net/NetworkObserver.h"

#include <cstdint>
#include <string>
#include <vector>

class CSNSRequest;

class CNetworkManager {
public:
    // Spelled as the game requires.
    static CNetworkManager* getNewworkManager();
    // Frees the manager and the HTTP client; requests in flight then tell nobody.
    static void destroyInstance();

    ~CNetworkManager();
    CNetworkManager(const CNetworkManager&) = delete;
    CNetworkManager& operator=(const CNetworkManager&) = delete;

    // Chooses the server: 0 and 3 the main base URL, 1 the alternative, 2 the development one
    // (all settings, see CSNSSettings).
    void SetNetChannel(int channel);
    int GetNetChannel() const { return netChannel_; }
    const std::string& GetServerAddress() const { return serverAddress_; }
    // The action's path, or an empty text.
    std::string GetRequestUrlByID(int id) const;

    // Sends the action (POST of params to the base URL + its path); nothing for an action
    // without a path. The reply reader sends nextId with nextParams once it is answered;
    // slot comes back with the answer.
    void RequestAction(int id, const std::string& params, int nextId = -1,
                       const std::string& nextParams = "", int slot = -1);
    // Sends a user picture as a form: "img" the file, "uuid", and "username" when not empty.
    // Nothing without a uuid or an action path.
    // Spelled as the game requires.
    void RequestUploadHeadActoin(const std::string& uuid, const std::string& filePath,
                                 const std::string& username, int id);
    // Sends a multipart form (the parts in order) to the action's path; slot comes back with
    // the answer. Nothing for an action without a path.
    void RequestUploadForm(int id, const std::vector<CHttpForm>& forms, int slot = -1);
    // Downloads the user's picture, once per user id for the whole run (even when it failed).
    void OnDownloadAction(int64_t userId64, const std::string& url);

    void AddHttpRequest(CSNSRequest* request);
    void RemoveHttpRequest(CSNSRequest* request);
    size_t GetHttpRequestCount() const { return requests_.size(); }
    // The requests in flight for the action, sent as it or to be sent after the one in flight
    // (a rank page asked for behind the player's own rank).
    size_t GetHttpRequestCount(int actionId) const;

    CDownloadSubject* getDownloadSubject() { return &subject_; }

private:
    CNetworkManager();
    void initNetworkData();
    void setUrlFirst();

    CDownloadSubject subject_;
    int netChannel_ = ENM_NET_CHANNEL_MAIN;
    std::string serverAddress_;
    std::vector<std::string> headers_;
    std::vector<int64_t> downloadIds_;
    std::vector<engine::RefPtr<CSNSRequest>> requests_;
};
