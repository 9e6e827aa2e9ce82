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

#include <curl/curl.h>
#include <string>

namespace cookieshare {

// Call once before the first transfer (with libcurl's global set-up); lives to the end.
void initOnce();
// Points the handle at the shared store, reading the file into the store the first time this
// path is used. False when an option could not be set.
bool attach(CURL* curl, const std::string& cookieFilePath);
// Frees the handle and saves the store's cookies to the file; one save at a time.
void cleanupAndSave(CURL* curl, const std::string& cookieFilePath);

} // namespace cookieshare
