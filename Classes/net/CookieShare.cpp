/*
 * Keeps one process-wide libcurl share handle that holds the cookies, and moves them between it
 * and the cookie files. A transfer is attached before it runs, which loads its file on first use,
 * and ends in cleanupAndSave, which writes the store's whole list back. One mutex covers loading,
 * another covers saving and the closed flag, and an array of mutexes serves libcurl's own locking
 * calls.
 */
#include "net/CookieShare.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <mutex>
#include <set>

namespace cookieshare {
namespace {

struct Share {
    Share() {
        handle = curl_share_init();
        if (handle == nullptr) return;
        curl_share_setopt(handle, CURLSHOPT_LOCKFUNC, &lock);
        curl_share_setopt(handle, CURLSHOPT_UNLOCKFUNC, &unlock);
        curl_share_setopt(handle, CURLSHOPT_USERDATA, this);
        curl_share_setopt(handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    }
    ~Share() {
        if (handle != nullptr) curl_share_cleanup(handle);
    }
    Share(const Share&) = delete;
    Share& operator=(const Share&) = delete;

    // The access kind is ignored, so readers also lock each other out.
    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
        static_cast<Share*>(self)->locks[index(data)].lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* self) {
        static_cast<Share*>(self)->locks[index(data)].unlock();
    }
    static size_t index(curl_lock_data data) {
        const auto at = static_cast<size_t>(data);
        return at < CURL_LOCK_DATA_LAST ? at : 0;
    }

    CURLSH* handle = nullptr;
    std::mutex locks[CURL_LOCK_DATA_LAST];
    std::mutex loadMutex;
    std::set<std::string> loadedFiles;
    std::mutex saveMutex;
};

Share& share() {
    static Share instance;
    return instance;
}

// Reads the file into the shared store now (not at the next transfer's start).
void loadFile(Share& store, const std::string& path) {
    CURL* loader = curl_easy_init();
    if (loader == nullptr) return;
    // Set before the file is read, so that the cookies land in the shared store and outlive this
    // short-lived handle.
    curl_easy_setopt(loader, CURLOPT_SHARE, store.handle);
    curl_easy_setopt(loader, CURLOPT_COOKIEFILE, path.c_str());
    curl_easy_setopt(loader, CURLOPT_COOKIELIST, "RELOAD");
    curl_easy_cleanup(loader);
}

// The store's cookies in the cookie file's format (what libcurl reads back), or false when
// libcurl could not list them.
bool cookieFileText(CURL* curl, std::string* text) {
    curl_slist* cookies = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_COOKIELIST, &cookies) != CURLE_OK) return false;
    *text = "# Netscape HTTP Cookie File\n";
    for (const curl_slist* line = cookies; line != nullptr; line = line->next) {
        *text += line->data;
        *text += '\n';
    }
    curl_slist_free_all(cookies);
    return true;
}

} // namespace

void initOnce() {
    share();
}

bool attach(CURL* curl, const std::string& cookieFilePath) {
    Share& store = share();
    if (store.handle == nullptr) return false;
    {
        // Held during the read too, so a second transfer with the same path waits until the
        // cookies are in the store. Later calls skip the read, as it could put older cookies from
        // disk over newer ones in memory.
        std::lock_guard<std::mutex> lock(store.loadMutex);
        if (store.loadedFiles.insert(cookieFilePath).second) loadFile(store, cookieFilePath);
    }
    if (curl_easy_setopt(curl, CURLOPT_SHARE, store.handle) != CURLE_OK) return false;
    // An empty name turns the cookie engine on without reading any file. No jar: the file is
    // written by cleanupAndSave.
    return curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "") == CURLE_OK;
}

void CookieFile::close() {
    std::lock_guard<std::mutex> lock(share().saveMutex);
    closed_ = true;
}

void cleanupAndSave(CURL* curl, CookieFile& file) {
    // Held from listing to writing; otherwise a slower transfer could write an older list over a
    // newer one. It also makes close wait for a save under way.
    std::lock_guard<std::mutex> lock(share().saveMutex);
    if (file.closed_) {
        curl_easy_cleanup(curl);
        return;
    }
    std::string text;
    // Listing needs the live handle, so it comes before the cleanup.
    const bool listed = cookieFileText(curl, &text);
    curl_easy_cleanup(curl);
    if (!listed) {
        engine::log("CHttpClient: cannot list the cookies to save them in %s", file.path().c_str());
        return;
    }
    if (!engine::FileUtils::getInstance().writeStringToFile(text, file.path())) {
        engine::log("CHttpClient: cannot save the cookies in %s; the last saved ones stay", file.path().c_str());
    }
}

} // namespace cookieshare
