#pragma once
// One request to the game server: a server action, a picture download or a picture upload,
// carried through the HTTP client (always a thread of its own) and handed, on the main thread,
// to the reply reader (actions) or the picture handler (downloads).
//
// Made autoreleased by Create(); the network manager's request list keeps it until it has
// handed its outcome over, and the HTTP request's callback keeps it until that has run.
// Main thread only.

#include "engine/base/Ref.h"
#include "net/HttpForm.h"
#include "net/NetTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class CHttpClient;
class CHttpResponse;

class CSNSRequest : public engine::Ref {
public:
    static CSNSRequest* Create();
    bool init() { return true; }

    // A server action: POST of the action's parameters.
    void RequestAction(const std::vector<std::string>& headers, const std::string& url,
                       const STNetAction& action, const STNetAction& nextAction, int slot);
    // A picture download (GET) of a user's picture, saved as the user's picture file.
    void RequestDownloadAction(int64_t userId64, const std::string& url);
    // An upload (a picture, a replay) as a multipart form; slot comes back with the answer.
    void RequestUploadAction(const std::string& url, const STNetAction& action,
                             const std::vector<CHttpForm>& forms, int slot = -1);

    virtual std::vector<std::string> getHeaders() const { return headers_; }
    virtual void setHeaders(const std::vector<std::string>& headers) { headers_ = headers; }
    virtual bool getImmediate() const { return immediate_; }
    virtual void setImmediate(bool immediate) { immediate_ = immediate; }

    const HttpState& getState() const { return state_; }
    int getRequestType() const { return requestType_; }
    int64_t getDownloadId() const { return downloadId_; }

private:
    // The common start: builds the HTTP request and sends it.
    void RequestUrlAddress(const std::string& url, const std::string& params);
    void onCHttpRequestCompleted(CHttpClient* client, CHttpResponse* response);
    void OnDownloadPhotoCallback(CHttpClient* client, CHttpResponse* response);
    // Checks the body as JSON into the state.
    void efficacyData(const std::string& text);
    void threadOver(float dt);
    // The outcome to the reply reader (not for downloads), then off the manager's list.
    void OnHttpOver(const HttpState& state);

    std::vector<std::string> headers_;
    std::string url_;
    std::string params_;
    std::vector<CHttpForm> forms_;
    bool m_bThread = false;
    HttpState state_;
    int requestType_ = 1;
    int64_t downloadId_ = -1;
    std::string downloadTag_;
    bool immediate_ = false;
};
