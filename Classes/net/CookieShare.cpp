#include "net/CookieShare.h"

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
    curl_easy_setopt(loader, CURLOPT_SHARE, store.handle);
    curl_easy_setopt(loader, CURLOPT_COOKIEFILE, path.c_str());
    curl_easy_setopt(loader, CURLOPT_COOKIELIST, "RELOAD");
    curl_easy_cleanup(loader);
}

} // namespace

void initOnce() {
    share();
}

bool attach(CURL* curl, const std::string& cookieFilePath) {
    Share& store = share();
    if (store.handle == nullptr) return false;
    {
        std::lock_guard<std::mutex> lock(store.loadMutex);
        if (store.loadedFiles.insert(cookieFilePath).second) loadFile(store, cookieFilePath);
    }
    if (curl_easy_setopt(curl, CURLOPT_SHARE, store.handle) != CURLE_OK) return false;
    // An empty name turns the cookie engine on without reading any file.
    if (curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "") != CURLE_OK) return false;
    return curl_easy_setopt(curl, CURLOPT_COOKIEJAR, cookieFilePath.c_str()) == CURLE_OK;
}

void cleanupAndSave(CURL* curl) {
    std::lock_guard<std::mutex> lock(share().saveMutex);
    curl_easy_cleanup(curl);
}

} // namespace cookieshare
