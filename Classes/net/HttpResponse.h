#pragma once
// The answer to one CHttpRequest: whether it succeeded, the HTTP status, the body and header
// bytes as received and, on failure, an error text.
//
// Made on the transfer thread with one reference, which travels to the main thread with it;
// it holds a reference to its request for its whole life. Written only by the transfer
// thread before the hand-off, read only on the main thread after it.

#include "engine/base/RefPtr.h"
#include "net/HttpRequest.h"

#include <string>
#include <vector>

class CHttpResponse : public engine::Ref {
public:
    // Takes a reference to the request (may be null).
    explicit CHttpResponse(CHttpRequest* request) : request_(request) {}

    CHttpRequest* getCHttpRequest() const { return request_.get(); }
    // Body bytes as received, no terminating zero.
    std::vector<char>* getResponseData() { return &responseData_; }
    // Raw header bytes as received.
    std::vector<char>* getResponseHeader() { return &responseHeader_; }
    // True when the transfer completed with an HTTP status 200..299.
    bool isSucceed() const { return succeed_; }
    void setSucceed(bool succeed) { succeed_ = succeed; }
    // The HTTP status, or -1 when none was obtained.
    long getResponseCode() const { return responseCode_; }
    void setResponseCode(long code) { responseCode_ = code; }
    // Set only on failure; empty when libcurl wrote nothing (a status outside 200..299).
    const std::string& getErrorBuffer() const { return errorBuffer_; }
    void setErrorBuffer(const std::string& text) { errorBuffer_ = text; }

private:
    engine::RefPtr<CHttpRequest> request_;
    bool succeed_ = false;
    std::vector<char> responseData_;
    std::vector<char> responseHeader_;
    long responseCode_ = -1;
    std::string errorBuffer_;
};
