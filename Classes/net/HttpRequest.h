#pragma once
// One HTTP transfer to perform: kind, URL, body or multipart form, header lines, a tag for
// the caller and the callback that receives the answer on the main thread.
//
// Ownership: made with one reference held by the caller. The caller fills it, hands it to
// CHttpClient::send or sendImmediate, and drops its own reference at once; the client keeps
// the request alive until its callback has run, and always drops its last reference on the
// main thread, so the callback (and anything it captured) is destroyed there too.
// Filled on the main thread before the hand-off; only read afterwards.

#include "engine/base/Ref.h"
#include "net/HttpForm.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class CHttpClient;
class CHttpResponse;

class CHttpRequest : public engine::Ref {
public:
    enum Type {
        GET = 0,       // GET, redirects followed
        POST = 1,      // POST with requestData as body
        PUT = 2,       // custom method "PUT" with requestData as body
        DELETE = 3,    // custom method "DELETE", redirects followed
        POST_FORM = 4, // POST of a multipart form built from the form parts
        UNKNOWN = 5,   // no transfer
    };
    using Callback = std::function<void(CHttpClient*, CHttpResponse*)>;

    // One reference, held by the caller (not autoreleased: the caller releases it after the
    // hand-off).
    CHttpRequest() = default;

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    // Copies the bytes.
    void setRequestData(const char* data, size_t length);
    // The first byte of the body, or nullptr when the body is empty.
    const char* getRequestData() const;
    size_t getRequestDataSize() const { return requestData_.size(); }
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }
    void setResponseCallback(Callback callback) { callback_ = std::move(callback); }
    const Callback& getCallback() const { return callback_; }
    // Whole header lines such as "Content-Type: multipart/form-data".
    void setHeaders(const std::vector<std::string>& headers) { headers_ = headers; }
    std::vector<std::string> getHeaders() const { return headers_; }
    void setRequestForm(const std::vector<CHttpForm>& form) { requestForm_ = form; }
    std::vector<CHttpForm> getRequestFormData() const { return requestForm_; }

    // Where a download's body goes instead of memory: the transfer thread streams it into
    // `path`, and stops the transfer as a failure as soon as the body passes `maxBytes`, so a
    // hostile or mistaken answer can never fill the memory. When the whole body is there,
    // `finish` runs on the transfer thread with the path; false fails the transfer. The file is
    // removed after every failure and after `finish` (which moves what it keeps elsewhere).
    struct BodyFile {
        std::string path;
        size_t maxBytes = 0;
        std::function<bool(const std::string& path)> finish;
    };
    void setBodyFile(BodyFile file) { bodyFile_ = std::move(file); }
    const BodyFile& getBodyFile() const { return bodyFile_; }

private:
    Type type_ = UNKNOWN;
    std::string url_;
    std::vector<char> requestData_;
    std::string tag_;
    Callback callback_;
    std::vector<std::string> headers_;
    std::vector<CHttpForm> requestForm_;
    BodyFile bodyFile_;
};
