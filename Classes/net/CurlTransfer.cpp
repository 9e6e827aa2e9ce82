#include "net/CurlTransfer.h"

#include "engine/base/Log.h"
#include "net/CookieShare.h"
#include "net/HttpResponse.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <curl/curl.h>
#include <mutex>

namespace {

// Each writer appends size * count bytes and reports them all taken.
size_t appendBytes(char* data, size_t size, size_t count, void* target) {
    const size_t length = size * count;
    auto* bytes = static_cast<std::vector<char>*>(target);
    bytes->insert(bytes->end(), data, data + length);
    return length;
}

// A download's body on its way into a file, stopped once it passes its limit.
struct FileSink {
    std::FILE* file = nullptr;
    size_t written = 0;
    size_t maxBytes = 0;
    bool overLimit = false;
};

// Reporting fewer bytes than given makes libcurl stop the transfer with a write error.
size_t writeToFile(char* data, size_t size, size_t count, void* target) {
    const size_t length = size * count;
    auto* sink = static_cast<FileSink*>(target);
    if (sink->written + length > sink->maxBytes) {
        sink->overLimit = true;
        return 0;
    }
    if (std::fwrite(data, 1, length, sink->file) != length) return 0;
    sink->written += length;
    return length;
}

// Closes the sink's file when the transfer ends, whatever way it ends.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Stops the transfer at program exit; otherwise lets it run.
int checkAbort(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* abortFlag = static_cast<const std::atomic<bool>*>(flag);
    return abortFlag != nullptr && abortFlag->load() ? 1 : 0;
}

// One easy handle with the header list and the multipart form made for it; all three are
// freed together when the transfer ends.
class CURLRaii {
public:
    CURLRaii() : curl_(curl_easy_init()) {}
    ~CURLRaii() {
        if (curl_ != nullptr) {
            if (cookieFile_) {
                cookieshare::cleanupAndSave(curl_, *cookieFile_);
            } else {
                curl_easy_cleanup(curl_);
            }
        }
        if (mime_ != nullptr) curl_mime_free(mime_);
        if (headers_ != nullptr) curl_slist_free_all(headers_);
    }
    CURLRaii(const CURLRaii&) = delete;
    CURLRaii& operator=(const CURLRaii&) = delete;

    template <class T> bool setOption(CURLoption option, T value) {
        return curl_easy_setopt(curl_, option, value) == CURLE_OK;
    }

    // The common set-up, in order; any failing step fails the transfer.
    bool init(CHttpRequest* request, CHttpResponse* response, char* errorBuffer,
              const TransferOptions& options, const std::atomic<bool>* abortFlag) {
        if (curl_ == nullptr) return false;
        if (!setOption(CURLOPT_ERRORBUFFER, errorBuffer)) return false;
        if (!setOption(CURLOPT_TIMEOUT, options.readTimeoutSeconds)) return false;
        if (!setOption(CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds)) return false;
        if (!setOption(CURLOPT_SSL_VERIFYPEER, 1L)) return false;
        if (!setOption(CURLOPT_SSL_VERIFYHOST, 2L)) return false;
        if (!options.caFilePath.empty() && !setOption(CURLOPT_CAINFO, options.caFilePath.c_str()))
            return false;
        if (!setOption(CURLOPT_NOSIGNAL, 1L)) return false;
        const std::vector<std::string> lines = request->getHeaders();
        if (!lines.empty()) {
            for (const std::string& line : lines) {
                curl_slist* grown = curl_slist_append(headers_, line.c_str());
                if (grown == nullptr) return false;
                headers_ = grown;
            }
            if (!setOption(CURLOPT_HTTPHEADER, headers_)) return false;
        }
        if (options.cookieFile) {
            // Read from and written to the file, through the store all transfers share.
            cookieFile_ = options.cookieFile;
            if (!cookieshare::attach(curl_, cookieFile_->path())) return false;
        }
        if (!setOption(CURLOPT_URL, request->getUrl().c_str())) return false;
        // Addresses come from the server's answers (picture addresses): only HTTP and HTTPS,
        // so that no answer can make the client read a local file or speak another protocol.
        if (!setOption(CURLOPT_PROTOCOLS_STR, "http,https")) return false;
        if (!setOption(CURLOPT_REDIR_PROTOCOLS_STR, "http,https")) return false;
        if (!setBodyTarget(request, response)) {
            std::snprintf(errorBuffer, CURL_ERROR_SIZE, "cannot write the download to %s",
                          request->getBodyFile().path.c_str());
            return false;
        }
        if (!setOption(CURLOPT_HEADERFUNCTION, &appendBytes)) return false;
        if (!setOption(CURLOPT_HEADERDATA, response->getResponseHeader())) return false;
        // Not a step of the game's transfer: lets program exit stop a transfer at once.
        if (!setOption(CURLOPT_XFERINFOFUNCTION, &checkAbort)) return false;
        if (!setOption(CURLOPT_XFERINFODATA, abortFlag)) return false;
        return setOption(CURLOPT_NOPROGRESS, 0L);
    }

    // The answer's body: into memory, or streamed into the request's body file up to its limit
    // (a length announced above the limit stops the transfer before any byte is read).
    bool setBodyTarget(CHttpRequest* request, CHttpResponse* response) {
        const CHttpRequest::BodyFile& target = request->getBodyFile();
        if (target.path.empty()) {
            if (!setOption(CURLOPT_WRITEFUNCTION, &appendBytes)) return false;
            return setOption(CURLOPT_WRITEDATA, response->getResponseData());
        }
        bodyFile_.reset(std::fopen(target.path.c_str(), "wb"));
        if (bodyFile_ == nullptr) return false;
        sink_.file = bodyFile_.get();
        sink_.maxBytes = target.maxBytes;
        if (!setOption(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(target.maxBytes))) return false;
        if (!setOption(CURLOPT_WRITEFUNCTION, &writeToFile)) return false;
        return setOption(CURLOPT_WRITEDATA, &sink_);
    }

    // Closes the body file; false when its last bytes could not be written.
    bool closeBodyFile() {
        if (bodyFile_ == nullptr) return true;
        const bool flushed = std::fflush(bodyFile_.get()) == 0;
        bodyFile_.reset();
        return flushed;
    }
    bool bodyOverLimit() const { return sink_.overLimit; }

    // The body for POST and PUT. An empty body is sent as zero bytes: a null body pointer
    // would make libcurl read the body from standard input instead.
    bool setBody(CHttpRequest* request) {
        const char* data = request->getRequestData();
        const bool dataSet = setOption(CURLOPT_POSTFIELDS, data != nullptr ? data : "");
        const bool sizeSet = setOption(CURLOPT_POSTFIELDSIZE_LARGE,
                                       static_cast<curl_off_t>(request->getRequestDataSize()));
        return dataSet && sizeSet;
    }

    // One part per form entry, in order: the field name, then the file (sent as
    // "Image/jpeg"), the bytes of a buffer part (with its file name) or the copied text, then the request's header lines as part headers.
    bool setFormadd(const std::vector<CHttpForm>& form) {
        mime_ = curl_mime_init(curl_);
        if (mime_ == nullptr) return false;
        for (const CHttpForm& entry : form) {
            curl_mimepart* part = curl_mime_addpart(mime_);
            if (part == nullptr || curl_mime_name(part, entry.name.c_str()) != CURLE_OK)
                return false;
            if (entry.type == CHttpForm::TYPE_FILE) {
                if (curl_mime_filedata(part, entry.value.c_str()) != CURLE_OK) {
                    formError_ = "cannot read the form file " + entry.value;
                    return false;
                }
                if (curl_mime_type(part, "Image/jpeg") != CURLE_OK) return false;
            } else if (entry.type == CHttpForm::TYPE_BUFFER) {
                if (curl_mime_data(part, entry.value.data(), entry.value.size()) != CURLE_OK ||
                    curl_mime_filename(part, entry.fileName.c_str()) != CURLE_OK ||
                    curl_mime_type(part, "application/octet-stream") != CURLE_OK)
                    return false;
            } else if (curl_mime_data(part, entry.value.data(), entry.value.size()) != CURLE_OK) {
                return false;
            }
            if (headers_ != nullptr && curl_mime_headers(part, headers_, 0) != CURLE_OK)
                return false;
        }
        return setOption(CURLOPT_MIMEPOST, mime_);
    }

    // Runs the transfer; success needs a completed transfer and a status 200..299.
    // Why the form could not be built, when a file part cannot be read.
    const std::string& formError() const { return formError_; }

    bool perform(long* responseCode, char* errorBuffer) {
        const CURLcode code = curl_easy_perform(curl_);
        if (code != CURLE_OK) {
            // Some failures leave the buffer empty; the failure still says what it was.
            if (errorBuffer[0] == '\0')
                std::snprintf(errorBuffer, CURL_ERROR_SIZE, "%s", curl_easy_strerror(code));
            return false;
        }
        const CURLcode infoCode = curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, responseCode);
        if (infoCode != CURLE_OK || *responseCode < 200 || *responseCode > 299) {
            engine::log("Curl curl_easy_getinfo failed: %s", curl_easy_strerror(infoCode));
            return false;
        }
        return true;
    }

private:
    CURL* curl_ = nullptr;
    curl_slist* headers_ = nullptr;
    curl_mime* mime_ = nullptr;
    std::string formError_;
    std::shared_ptr<cookieshare::CookieFile> cookieFile_; // null: no cookies
    std::unique_ptr<std::FILE, FileCloser> bodyFile_;
    FileSink sink_;
};

// The download written to its body file is handed to the request's finisher; the file never
// outlives the transfer.
bool finishBodyFile(CHttpRequest* request, bool transferred, char* errorBuffer) {
    const CHttpRequest::BodyFile& target = request->getBodyFile();
    bool ok = transferred;
    if (ok && target.finish && !target.finish(target.path)) {
        std::snprintf(errorBuffer, CURL_ERROR_SIZE, "%s", "the answer failed its checks");
        ok = false;
    }
    std::remove(target.path.c_str());
    return ok;
}

bool runByType(CHttpRequest* request, CHttpResponse* response, char* errorBuffer,
               const TransferOptions& options, const std::atomic<bool>* abortFlag,
               long* responseCode) {
    CURLRaii curl;
    if (!curl.init(request, response, errorBuffer, options, abortFlag)) return false;
    switch (request->getRequestType()) {
    case CHttpRequest::GET: {
        if (!curl.setOption(CURLOPT_FOLLOWLOCATION, 1L)) return false;
        if (!curl.setOption(CURLOPT_TIMEOUT, options.connectTimeoutSeconds)) return false;
        bool ok = curl.perform(responseCode, errorBuffer);
        if (curl.bodyOverLimit())
            std::snprintf(errorBuffer, CURL_ERROR_SIZE, "the answer is larger than %zu bytes",
                          request->getBodyFile().maxBytes);
        ok = curl.closeBodyFile() && ok;
        return ok;
    }
    case CHttpRequest::POST:
        // Failures of these settings are ignored; the perform reports what went wrong.
        curl.setOption(CURLOPT_POST, 1L);
        curl.setBody(request);
        curl.setOption(CURLOPT_TIMEOUT, options.connectTimeoutSeconds);
        return curl.perform(responseCode, errorBuffer);
    case CHttpRequest::PUT:
        if (!curl.setOption(CURLOPT_CUSTOMREQUEST, "PUT")) return false;
        if (!curl.setBody(request)) return false;
        return curl.perform(responseCode, errorBuffer);
    case CHttpRequest::DELETE:
        if (!curl.setOption(CURLOPT_CUSTOMREQUEST, "DELETE")) return false;
        if (!curl.setOption(CURLOPT_FOLLOWLOCATION, 1L)) return false;
        return curl.perform(responseCode, errorBuffer);
    case CHttpRequest::POST_FORM:
        if (!curl.setOption(CURLOPT_POST, 1L)) return false;
        if (!curl.setFormadd(request->getRequestFormData())) {
            std::snprintf(errorBuffer, CURL_ERROR_SIZE, "%s", curl.formError().c_str());
            return false;
        }
        return curl.perform(responseCode, errorBuffer);
    default:
        return false;
    }
}

} // namespace

void curlGlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        cookieshare::initOnce();
    });
}

void performTransfer(CHttpResponse* response, const TransferOptions& options,
                     const std::atomic<bool>* abortFlag) {
    char errorBuffer[CURL_ERROR_SIZE];
    std::memset(errorBuffer, 0, sizeof errorBuffer);
    long responseCode = -1;
    CHttpRequest* request = response->getCHttpRequest();
    bool ok = request != nullptr &&
              runByType(request, response, errorBuffer, options, abortFlag, &responseCode);
    if (request != nullptr && !request->getBodyFile().path.empty())
        ok = finishBodyFile(request, ok, errorBuffer);
    response->setResponseCode(responseCode);
    response->setSucceed(ok);
    if (!ok) response->setErrorBuffer(errorBuffer);
}
