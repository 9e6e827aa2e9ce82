#pragma once
// The cookies of every transfer, kept in one store in memory that all easy handles share.
//
// Why: libcurl rewrites a cookie file by truncating it first, so a transfer that read the
// file from disk while another one was saving it saw no cookies at all (and the game server
// then answered "login expired"). Instead the file is read into the shared store once, the
// first time it is used, and every transfer reads and sets cookies in memory; the file is
// still written after every transfer, one writer at a time, so it always holds the newest
// cookies for the next run.
//
// The file is written by us, not by libcurl's cookie jar: libcurl replaces the file without
// checking its writes, so a full disk left an empty or cut file where the cookies were. Ours
// goes through the engine's whole-file write: the old file stays until the new one is
// complete, and a failed save is logged.

//
// The file belongs to the client that named it (CookieFile): a transfer saves into it only
// while that client lives. A transfer still running when its client goes (handed off before,
// or stopped at program exit) keeps its cookies in the store for the next save of a live
// client, and never writes into a folder whose owner has gone: a test's scratch folder, or a
// writable folder removed after the client, is not given a cookie file back.

#include <curl/curl.h>
#include <string>

namespace cookieshare {

// One client's cookie file. Shared by the client and every transfer it handed off.
class CookieFile {
public:
    explicit CookieFile(std::string path) : path_(std::move(path)) {}
    CookieFile(const CookieFile&) = delete;
    CookieFile& operator=(const CookieFile&) = delete;

    const std::string& path() const { return path_; }
    // Main thread, by the owner as it goes: no save writes the file after this returns (one
    // under way is waited for).
    void close();

private:
    friend void cleanupAndSave(CURL* curl, CookieFile& file);
    const std::string path_;
    bool closed_ = false; // guarded by the store's save lock
};

// Call once before the first transfer (with libcurl's global set-up); lives to the end.
void initOnce();
// Points the handle at the shared store, reading the file into the store the first time this
// path is used. False when an option could not be set.
bool attach(CURL* curl, const std::string& cookieFilePath);
// Frees the handle and saves the store's cookies to the file unless it was closed; one save
// at a time.
void cleanupAndSave(CURL* curl, CookieFile& file);

} // namespace cookieshare
