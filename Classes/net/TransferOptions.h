#pragma once
// The client settings one transfer runs with. Copied from the client on the main thread when
// the request is handed off, so that a transfer thread never reads the client itself (which
// the main thread may destroy at any time).

#include <memory>
#include <string>

namespace cookieshare {
class CookieFile;
}

struct TransferOptions {
    long connectTimeoutSeconds = 20;
    long readTimeoutSeconds = 30;
    // Read from and written back to while the client lives; null means cookies off.
    std::shared_ptr<cookieshare::CookieFile> cookieFile;
    // Trusted certificate-authority file; empty means the system's trust store.
    std::string caFilePath;
};
