#pragma once
// Textures by file: each picture file is decoded once and shared. Loads are synchronous
// (addImage) or in the background (addImageAsync): a worker thread reads and decodes the file,
// and the texture is made and handed to the callbacks on the main thread, through the
// main-thread queue that the Director drains every frame.
//
// A pending callback can be unbound (its owner is going away): it then never runs, even when the
// decode has finished already. The cache holds one reference to every texture it made;
// removeUnusedTextures drops those that nobody else holds.
//
// Main thread only, except the worker inside.

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {

class TextureCache {
public:
    // Receives the texture, or null when the file could not be read or decoded.
    using LoadCallback = std::function<void(Texture2D* texture)>;

    static TextureCache& getInstance();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of the file (a name on the search paths or a full path), loading it when it is
    // not cached. Null, with a log line, when the file is missing or not a picture.
    Texture2D* addImage(const std::string& filename);
    // Caches a texture made from a picture in memory under the key (replacing one there).
    Texture2D* addImage(Image image, const std::string& key);

    // Loads the file in the background and runs the callback on the main thread with the result.
    // A cached texture is handed over the same way, never inside this call. The owner (any
    // address, or null) lets unbindImageAsync drop just this caller's callbacks.
    void addImageAsync(const std::string& filename, LoadCallback callback, const void* owner = nullptr);
    // Drops every pending callback for the file; the decode itself finishes and is cached.
    // Careful: that includes other owners' callbacks for the same file (two picture sprites of
    // one user); an owner going away should use the form below.
    void unbindImageAsync(const std::string& filename);
    // Drops the pending callbacks for the file that were added with this owner, and only those.
    void unbindImageAsync(const std::string& filename, const void* owner);
    void unbindAllImageAsync();
    // Number of callbacks still waiting (tests).
    size_t pendingCallbackCount() const;

    // The cached texture of the file or key, or null; never loads.
    Texture2D* getTextureForKey(const std::string& filenameOrKey) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& filenameOrKey);
    // Drops every texture that only the cache still holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t textureCount() const { return textures_.size(); }

    // Waits until the worker has no file left to decode (tests; the results still arrive through
    // the main-thread queue).
    void waitForBackgroundLoads();

private:
    TextureCache();

    struct Waiter {
        LoadCallback callback;
        const void* owner;
    };
    struct Job {
        std::string fullPath;
    };

    std::string keyFor(const std::string& filenameOrKey) const;
    void workerLoop();
    void finishLoad(const std::string& fullPath, std::unique_ptr<Image> image);
    // Takes the worker's finished decodes into the cache and answers their callbacks.
    void processCompleted();
    void postProcessCompleted();
    void deliver(const std::string& fullPath);
    void postDelivery(const std::string& fullPath);

    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    // Callbacks per full path, waiting for a background load (main thread only).
    std::unordered_map<std::string, std::vector<Waiter>> waiters_;
    // Files handed to the worker and not finished yet (main thread only).
    std::unordered_map<std::string, bool> inFlight_;

    // Worker side.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    // Decodes the worker finished, waiting for the main thread. Kept here rather than inside the
    // posted function, so that a main-thread queue emptied without running (an engine reset)
    // loses no result: the next background load picks them up.
    std::vector<std::pair<std::string, std::unique_ptr<Image>>> completed_;
    bool busy_ = false;
    bool stopping_ = false;
    std::shared_ptr<bool> alive_;
    std::thread worker_;
};

} // namespace engine
