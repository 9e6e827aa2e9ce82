/*
 * Keeps textures by full path or key and decodes files either at once or on a worker thread. An
 * asynchronous load passes from jobs_ to the worker, then as a decoded picture to completed_, and
 * through the main-thread queue to finishLoad, which makes the texture and answers the waiters.
 * Both threads use jobs_, completed_, busy_ and stopping_, under mutex_; the worker never touches
 * textures_, waiters_ or inFlight_.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/FileUtils.h"

#include <algorithm>

namespace engine {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

TextureCache::TextureCache() : alive_(std::make_shared<bool>(true)) {
    // Made first so that it is destroyed after the cache: the worker may post to it until the
    // cache's destructor has joined it.
    MainThreadQueue::getInstance();
    // Started in the body, when all members exist, because workerLoop uses the mutex and the flags
    // straight away.
    worker_ = std::thread([this] { workerLoop(); });
}

TextureCache::~TextureCache() {
    {
        // Set under the lock, so that the worker cannot miss it between testing its wait condition
        // and going to sleep. A decode already running is finished before the join returns.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    // Results still queued for the main thread see the cache gone and do nothing.
    alive_.reset();
}

// A name with no file behind it is its own key, which is how pictures added from memory are found.
std::string TextureCache::keyFor(const std::string& filenameOrKey) const {
    std::string fullPath = FileUtils::getInstance().fullPathForFilename(filenameOrKey);
    return fullPath.empty() ? filenameOrKey : fullPath;
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    if (filename.empty()) {
        log("texture cache: empty file name");
        return nullptr;
    }
    std::string fullPath = FileUtils::getInstance().fullPathForFilename(filename);
    if (fullPath.empty()) {
        if (Texture2D* byKey = getTextureForKey(filename)) return byKey;
        log("texture cache: file not found: %s", filename.c_str());
        return nullptr;
    }
    auto found = textures_.find(fullPath);
    if (found != textures_.end()) return found->second.get();
    Image image;
    if (!image.initWithImageFile(fullPath)) return nullptr;
    Texture2D* texture = Texture2D::createWithImage(std::move(image));
    if (texture == nullptr) return nullptr;
    texture->setPath(fullPath);
    textures_[fullPath] = texture;
    return texture;
}

Texture2D* TextureCache::addImage(Image image, const std::string& key) {
    Texture2D* texture = Texture2D::createWithImage(std::move(image));
    if (texture == nullptr) return nullptr;
    texture->setPath(key);
    textures_[key] = texture;
    return texture;
}

void TextureCache::addImageAsync(const std::string& filename, LoadCallback callback, const void* owner) {
    std::string fullPath = filename.empty() ? std::string() : FileUtils::getInstance().fullPathForFilename(filename);
    if (fullPath.empty()) {
        log("texture cache: file not found: %s", filename.c_str());
        // Still answered on the main thread, with nothing, so callers have one path.
        fullPath = "?missing:" + filename;
    }
    // Each request adds a waiter, so several requests for one path share a single decode.
    waiters_[fullPath].push_back(Waiter{std::move(callback), owner});
    if (textures_.count(fullPath) != 0 || fullPath.rfind("?missing:", 0) == 0) {
        // A texture already in the cache is answered through the queue too, so its callback takes
        // the same route as after a load.
        postDelivery(fullPath);
        return;
    }
    if (inFlight_.count(fullPath) != 0) {
        // Its result may be waiting already, its delivery dropped with an emptied queue.
        bool waiting = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            waiting = !completed_.empty();
        }
        // An extra post does no harm: processCompleted finds an empty list if the results were
        // already taken.
        if (waiting) postProcessCompleted();
        return;
    }
    inFlight_[fullPath] = true;
    {
        // The job and busy_ change under one lock, so waitForBackgroundLoads cannot see the worker
        // as idle while this job is queued.
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(Job{fullPath});
        busy_ = true;
    }
    wake_.notify_one();
}

void TextureCache::postDelivery(const std::string& fullPath) {
    // Weak, so a queued task does not keep the flag alive. It expires when the destructor resets
    // alive_, and the task then returns before it touches the cache.
    std::weak_ptr<bool> alive = alive_;
    MainThreadQueue::getInstance().post([this, alive, fullPath] {
        if (alive.expired()) return;
        deliver(fullPath);
    });
}

void TextureCache::deliver(const std::string& fullPath) {
    auto found = waiters_.find(fullPath);
    if (found == waiters_.end()) return;
    // Taken out first: a callback may add or unbind loads while we go through them.
    std::vector<Waiter> waiters = std::move(found->second);
    waiters_.erase(found);
    auto texture = textures_.find(fullPath);
    // Holds a reference during the callbacks, so the texture survives a callback that removes it
    // from the cache. It stays null when the load failed.
    RefPtr<Texture2D> result = texture != textures_.end() ? texture->second : RefPtr<Texture2D>();
    for (Waiter& waiter : waiters) {
        if (waiter.callback) waiter.callback(result.get());
    }
}

void TextureCache::workerLoop() {
    while (true) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Reading and decoding run without the lock, so the main thread can queue jobs and collect
        // results meanwhile.
        auto image = std::make_unique<Image>();
        std::vector<uint8_t> bytes = FileUtils::getInstance().getDataFromFile(job.fullPath);
        if (!image->initWithImageData(bytes.data(), bytes.size())) {
            log("texture cache: cannot decode %s", job.fullPath.c_str());
            // The failure is passed on as a null picture, so finishLoad still clears the path and
            // answers its waiters.
            image.reset();
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            completed_.emplace_back(job.fullPath, std::move(image));
        }
        postProcessCompleted();
        {
            // Comes after the result is stored and posted, so an idle worker has handed everything
            // over. A job queued in the meantime keeps busy_ set.
            std::lock_guard<std::mutex> lock(mutex_);
            if (jobs_.empty()) {
                busy_ = false;
                idle_.notify_all();
            }
        }
    }
}

void TextureCache::postProcessCompleted() {
    std::weak_ptr<bool> alive = alive_;
    MainThreadQueue::getInstance().post([this, alive] {
        if (alive.expired()) return;
        processCompleted();
    });
}

void TextureCache::processCompleted() {
    std::vector<std::pair<std::string, std::unique_ptr<Image>>> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapped out in one step, so the lock is free while the callbacks run; one that starts
        // another load takes the same mutex and would otherwise block itself.
        done.swap(completed_);
    }
    for (auto& [path, image] : done) finishLoad(path, std::move(image));
}

void TextureCache::finishLoad(const std::string& fullPath, std::unique_ptr<Image> image) {
    inFlight_.erase(fullPath);
    // An addImage call may have loaded the same path in the meantime. Its texture is kept and the
    // decoded picture dropped, so that both requests share one texture.
    if (image && textures_.count(fullPath) == 0) {
        Texture2D* texture = Texture2D::createWithImage(std::move(*image));
        if (texture != nullptr) {
            texture->setPath(fullPath);
            textures_[fullPath] = texture;
        }
    }
    deliver(fullPath);
}

void TextureCache::unbindImageAsync(const std::string& filename) {
    // Only the waiters go; a load under way still puts its texture into the cache when it
    // succeeds.
    waiters_.erase(keyFor(filename));
    waiters_.erase("?missing:" + filename);
}

void TextureCache::unbindImageAsync(const std::string& filename, const void* owner) {
    // The owner's requests may sit under either key, depending on whether the file was found when
    // they were made.
    for (const std::string& key : {keyFor(filename), "?missing:" + filename}) {
        auto found = waiters_.find(key);
        if (found == waiters_.end()) continue;
        auto& list = found->second;
        list.erase(std::remove_if(list.begin(), list.end(), [owner](const Waiter& w) { return w.owner == owner; }),
                   list.end());
        if (list.empty()) waiters_.erase(found);
    }
}

void TextureCache::unbindAllImageAsync() { waiters_.clear(); }

size_t TextureCache::pendingCallbackCount() const {
    size_t count = 0;
    for (const auto& entry : waiters_) count += entry.second.size();
    return count;
}

Texture2D* TextureCache::getTextureForKey(const std::string& filenameOrKey) const {
    auto found = textures_.find(filenameOrKey);
    if (found == textures_.end()) found = textures_.find(keyFor(filenameOrKey));
    return found != textures_.end() ? found->second.get() : nullptr;
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (texture == nullptr) return;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.get() == texture) it = textures_.erase(it);
        else ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& filenameOrKey) {
    if (textures_.erase(filenameOrKey) == 0) textures_.erase(keyFor(filenameOrKey));
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means that only the cache holds the texture; a sprite frame counts as a
        // holder too.
        if (it->second->getReferenceCount() == 1) it = textures_.erase(it);
        else ++it;
    }
}

void TextureCache::removeAllTextures() { textures_.clear(); }

void TextureCache::waitForBackgroundLoads() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Waits for the decoding only. The textures are made and the callbacks run later, when the
    // main-thread queue is processed.
    idle_.wait(lock, [this] { return !busy_ || stopping_; });
}

} // namespace engine
