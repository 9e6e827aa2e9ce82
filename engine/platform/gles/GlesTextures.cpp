/*
 * Gives each engine texture a GL copy and decides at bind time whether that copy can be reused,
 * refilled or has to be made. bind() looks at the Handle in the texture's backend slot, replaces
 * it when it is absent or tied to another Names, and goes on to upload() when the versions differ.
 * This object holds the one lasting reference to Names and handles watch it weakly, so dropping it
 * cuts off every handle at once.
 */
#include "engine/platform/gles/GlesTextures.h"

#include "engine/base/Log.h"

#include <unordered_set>
#include <vector>

namespace engine {

// The GL names of one context: those in use, and those handed back by textures that went.
struct GlesTextures::Names {
    std::unordered_set<GLuint> live;
    std::vector<GLuint> retired;
    GLint maxSize = 0;
};

// What a texture keeps of its GL copy. It outlives the renderer and the context when the texture
// does: then its name is simply forgotten.
class GlesTextures::Handle : public BackendTexture {
public:
    Handle(GLuint name, const std::shared_ptr<Names>& owner) : name_(name), owner_(owner) {}
    ~Handle() override {
        // No GL call is made here, since the context need not be current: the name moves from live
        // to retired, so it is in one set at a time.
        if (std::shared_ptr<Names> names = owner_.lock()) {
            names->live.erase(name_);
            names->retired.push_back(name_);
        }
    }
    bool belongsTo(const std::shared_ptr<Names>& names) const { return owner_.lock() == names; }
    GLuint name() const { return name_; }

    int width = 0; // of the pixels uploaded last (0: none yet)
    int height = 0;
    bool refused = false; // these pixels are too large for the context (said once in the log)

private:
    GLuint name_;
    std::weak_ptr<Names> owner_;
};

void setTextureSampling() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlesTextures::GlesTextures() = default;

GlesTextures::~GlesTextures() {
    if (!names_) return;
    deleteRetired();
    // Names in live and retired never overlap, so no name is deleted twice.
    for (GLuint name : names_->live) glDeleteTextures(1, &name);
    if (white_ != 0) glDeleteTextures(1, &white_);
}

void GlesTextures::forget() {
    // The next bind makes a new Names, so belongsTo() rejects old handles even if GL hands out the
    // same numbers again.
    names_.reset();
    white_ = 0;
}

void GlesTextures::deleteRetired() {
    if (!names_ || names_->retired.empty()) return;
    glDeleteTextures(static_cast<GLsizei>(names_->retired.size()), names_->retired.data());
    names_->retired.clear();
}

GLuint GlesTextures::bindWhite() {
    if (white_ == 0) {
        if (!names_) names_ = std::make_shared<Names>();
        const uint8_t texel[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        setTextureSampling();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
        return white_;
    }
    glBindTexture(GL_TEXTURE_2D, white_);
    return white_;
}

GLuint GlesTextures::bind(const Texture2D& texture) {
    if (!names_) names_ = std::make_shared<Names>();
    // The limit is kept in Names, so it is asked for again after forget().
    if (names_->maxSize == 0) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &names_->maxSize);
    auto* handle = dynamic_cast<Handle*>(texture.getBackendTexture());
    if (handle == nullptr || !handle->belongsTo(names_)) {
        GLuint name = 0;
        glGenTextures(1, &name);
        if (name == 0) {
            log("gles: cannot make a texture for %s", texture.getPath().c_str());
            return 0;
        }
        names_->live.insert(name);
        // Replacing the slot hands a previous handle of ours back for deletion.
        texture.setBackendTexture(std::make_unique<Handle>(name, names_));
        handle = static_cast<Handle*>(texture.getBackendTexture());
        handle->uploadedVersion = 0;
        glBindTexture(GL_TEXTURE_2D, name);
        setTextureSampling();
    } else {
        glBindTexture(GL_TEXTURE_2D, handle->name());
    }
    if (handle->uploadedVersion != texture.getVersion()) return upload(texture, handle);
    // An unchanged refused texture ends here, without another upload attempt or log line.
    return handle->refused ? 0 : handle->name();
}

GLuint GlesTextures::upload(const Texture2D& texture, Handle* handle) {
    const Image& image = texture.getImage();
    const int width = image.width(), height = image.height();
    // Each side is checked alone: with a limit of 4096, 4096 x 4096 passes and 4097 x 10 does not.
    if (image.empty() || width > names_->maxSize || height > names_->maxSize) {
        log("gles: texture %s of %d x %d is larger than this device draws (%d); it is left out", texture.getPath().c_str(),
            width, height, static_cast<int>(names_->maxSize));
        handle->refused = true;
        // Recording the version of refused pixels keeps bind() from coming back here until they
        // change.
        handle->uploadedVersion = texture.getVersion();
        return 0;
    }
    handle->refused = false;
    // RGBA rows are width * 4 bytes, so they meet this alignment without padding at any width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // A new handle has size 0 x 0, so its first upload allocates storage below; later uploads of
    // the same size refill it in place.
    if (handle->width == width && handle->height == height) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
        handle->width = width;
        handle->height = height;
    }
    handle->uploadedVersion = texture.getVersion();
    ++uploads_;
    return handle->name();
}

} // namespace engine
