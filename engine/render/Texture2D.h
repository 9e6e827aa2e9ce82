#pragma once
// A picture that nodes draw from. It keeps its pixels in memory: the offscreen rasterizer reads
// them directly, and a window backend uploads them once (again after a change) into a texture of
// its own, which it parks in the backend slot. One texture pixel is one design point.
// Clear pixels beside visible ones take their neighbours' colour when the pixels are set
// (EdgeBleed.h), so that filtering draws no dark rim on any drawing path.
//
// Reference counted; the texture cache holds the textures it loaded, nodes hold the ones they
// draw. Main thread only.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/resource/Image.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// What a backend keeps per texture (for example its own copy in video memory). The texture owns
// it and deletes it with itself; version tells the backend whether the pixels changed since.
class BackendTexture {
public:
    virtual ~BackendTexture() = default;
    uint64_t uploadedVersion = 0;
};

// What a new picture's fully transparent pixels hold. Filtering mixes their colour into the
// visible edge, so they must carry the edge's colour: bled from the neighbours by default, or
// already right when the maker filled them with it (labels fill the space around their letters
// with the text's edge colour, which is cheaper than bleeding every new text).
enum class ClearPixels { BleedEdgeColours,
                         AlreadyEdgeColoured };

class Texture2D : public Ref {
public:
    // A texture of the picture, autoreleased; null when the picture is empty.
    static Texture2D* createWithImage(Image image, ClearPixels clear = ClearPixels::BleedEdgeColours);

    bool initWithImage(Image image, ClearPixels clear = ClearPixels::BleedEdgeColours);

    int getPixelsWide() const { return image_.width(); }
    int getPixelsHigh() const { return image_.height(); }
    // The size in design points (equal to pixels).
    Size getContentSize() const;
    const Image& getImage() const { return image_; }

    // Replaces the pixels (render textures redraw into their texture); a grey copy made
    // earlier is dropped and backends upload again.
    void updateImage(Image image, ClearPixels clear = ClearPixels::BleedEdgeColours);
    // The same, handing the old pixels back, so a caller that redraws often reuses the memory.
    Image exchangeImage(Image image, ClearPixels clear = ClearPixels::BleedEdgeColours);
    // Rises with every change of the pixels.
    uint64_t getVersion() const { return version_; }

    // The same picture desaturated by luminance, alpha kept; made on first use and kept with
    // this texture. The grey copy of a grey copy is itself.
    Texture2D* getGreyTexture();
    bool isGreyCopy() const { return greyCopy_; }

    // The file this texture was loaded from (its full path), or the key it was added under.
    const std::string& getPath() const { return path_; }
    void setPath(std::string path) { path_ = std::move(path); }

    // The backend slot (see BackendTexture). Backends only.
    BackendTexture* getBackendTexture() const { return backend_.get(); }
    void setBackendTexture(std::unique_ptr<BackendTexture> backend) const { backend_ = std::move(backend); }

protected:
    Texture2D() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

private:
    bool init(Image image, ClearPixels clear = ClearPixels::BleedEdgeColours) {
        return initWithImage(std::move(image), clear);
    }

    Image image_;
    uint64_t version_ = 1;
    bool greyCopy_ = false;
    RefPtr<Texture2D> grey_;
    std::string path_;
    mutable std::unique_ptr<BackendTexture> backend_;
};

} // namespace engine
