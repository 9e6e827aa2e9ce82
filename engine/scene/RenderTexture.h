#pragma once
// A picture the game draws nodes into: screenshots, and effects that show a frozen copy of the
// scene. It covers the world area from (0, 0) to its size, one pixel per design point. Its
// picture lives in memory, so it works the same with every backend and without a display; it is
// drawn by our rasteriser, or by the backend's graphics library where that backend installed a
// picture drawer (engine/render/PictureDrawer.h).
//
// Usage: `rt = RenderTexture::create(w, h)`, then `rt->beginWithClear(...)`, `rt->visitNode(node)`
// (any number), `rt->end()`; or `rt->renderNode(node)` for all three. `saveToFile` writes PNG or
// JPEG. The node itself shows the picture (a sprite child, anchored at the lower left like the
// world area it copies). Main thread only.

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/core/Node.h"

#include <string>

namespace engine {

class Sprite;

class RenderTexture : public Node {
public:
    enum class Format { PNG,
                        JPEG };

    // A transparent picture of the size in points; null when the size is not positive or too big.
    static RenderTexture* create(int width, int height);

    RenderTexture();
    bool initWithSize(int width, int height);

    // Starts collecting a picture: with clear the old content is wiped first.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(const Color4B& color);
    // Draws the node and its children as they stand in the world (the node's parents'
    // transforms apply; the node is drawn even when it is hidden or not in a running tree).
    void visitNode(Node* node);
    // Finishes the picture: the texture shows it from now on.
    void end();
    // begin with the colour, visitNode, end.
    void renderNode(Node* node, const Color4B& clear = Color4B(0, 0, 0, 0));

    // Writes the picture. A relative name goes into the writable directory; the format follows
    // the name's extension when it says ".jpg"/".jpeg"/".png", else the given format. Returns
    // false with a log line on failure.
    bool saveToFile(const std::string& filename, Format format = Format::PNG) const;
    // The full path saveToFile would write for the name.
    static std::string pathForSave(const std::string& filename);

    // A copy of the current picture.
    Image newImage() const { return texture_ ? texture_->getImage() : Image(); }
    Texture2D* getTexture() const { return texture_.get(); }
    Sprite* getSprite() const { return sprite_; }

private:
    Image canvas_;
    bool collecting_ = false;
    Renderer renderer_;
    RefPtr<Texture2D> texture_;
    Sprite* sprite_ = nullptr; // a child
};

} // namespace engine
