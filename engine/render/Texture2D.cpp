/*
 * Holds a picture's pixels and stamps each change with a fresh version number, by which a backend
 * can tell that its copy is out of date. New pixels come in through initWithImage or updateImage,
 * which bleed the edge colours if asked to before they take the new version.
 */
#include "engine/render/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/resource/EdgeBleed.h"

namespace engine {

namespace {
// Every texture gets versions from one counter, so that a backend that once uploaded texture A
// never mistakes a new texture at A's address for an unchanged one.
uint64_t nextVersion() {
    // Counting starts at 1, so the uploadedVersion 0 of a new backend slot matches no version
    // given out here. The counter has no lock.
    static uint64_t counter = 0;
    return ++counter;
}
} // namespace

Texture2D* Texture2D::createWithImage(Image image, ClearPixels clear) {
    return createAutoreleased<Texture2D>(std::move(image), clear);
}

bool Texture2D::initWithImage(Image image, ClearPixels clear) {
    if (image.empty()) {
        log("texture: cannot make a texture of an empty picture");
        return false;
    }
    image_ = std::move(image);
    if (clear == ClearPixels::BleedEdgeColours) bleedEdgeColours(image_);
    version_ = nextVersion();
    return true;
}

Size Texture2D::getContentSize() const {
    return Size(static_cast<float>(image_.width()), static_cast<float>(image_.height()));
}

void Texture2D::updateImage(Image image, ClearPixels clear) {
    image_ = std::move(image);
    if (clear == ClearPixels::BleedEdgeColours) bleedEdgeColours(image_);
    version_ = nextVersion();
    grey_ = nullptr;
}

Image Texture2D::exchangeImage(Image image, ClearPixels clear) {
    // Taken out first, because updateImage overwrites image_.
    Image old = std::move(image_);
    updateImage(std::move(image), clear);
    return old;
}

Texture2D* Texture2D::getGreyTexture() {
    if (greyCopy_) return this;
    if (!grey_ && !image_.empty()) {
        Texture2D* grey = createWithImage(image_.greyCopy());
        if (grey != nullptr) {
            grey->greyCopy_ = true;
            grey->path_ = path_;
            grey_ = grey;
        }
    }
    // The copy belongs to grey_, so a caller that keeps it past updateImage needs its own
    // reference. An empty picture gives this texture itself.
    return grey_ ? grey_.get() : this;
}

} // namespace engine
