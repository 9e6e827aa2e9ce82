/*
 * Records nodes into a renderer and paints them into a memory image that a child sprite shows
 * through a texture. A picture passes through three steps: begin copies the texture's present
 * image into the canvas and sets the projection, visitNode only collects batches, and end draws
 * them and updates the texture. The collecting flag ties the steps together, so visits and ends
 * outside a begin draw nothing.
 */
#include "engine/scene/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/render/PictureDrawer.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/CreateNode.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) {
    return createNodeWith<RenderTexture>([&](RenderTexture& rt) { return rt.initWithSize(width, height); });
}

RenderTexture::RenderTexture() = default;

bool RenderTexture::initWithSize(int width, int height) {
    if (!Node::init()) return false;
    // Checked before the canvas is made; a side of exactly kMaxSide still passes.
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide) {
        log("render texture: unusable size %d x %d", width, height);
        return false;
    }
    canvas_ = Image(width, height, Color4B(0, 0, 0, 0));
    texture_ = Texture2D::createWithImage(canvas_);
    if (!texture_) return false;
    sprite_ = Sprite::createWithTexture(texture_.get());
    if (sprite_ == nullptr) return false;
    // With the default centre anchor a 100 x 60 picture would start at (-50, -30) instead of the
    // node's origin.
    sprite_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    addChild(sprite_);
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    return true;
}

void RenderTexture::begin() {
    if (canvas_.empty()) return;
    collecting_ = true;
    // Starting from the shown picture lets a begin without clear add to what is already there.
    canvas_ = texture_->getImage();
    // World area (0, 0)-(w, h) onto the picture, y up becoming rows down.
    AffineTransform projection;
    // The row is height minus y: with height 100, y = 30 lands on row 70 and y = 0 on the bottom
    // edge.
    projection.d = -1.0f;
    projection.ty = static_cast<float>(canvas_.height());
    renderer_.beginFrameWithProjection(canvas_.width(), canvas_.height(), projection);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    // Out-of-range values are clamped first, so the cast cannot wrap; 0.5 gives 127.5, rounded to
    // 128.
    auto toByte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    beginWithClear(Color4B(toByte(r), toByte(g), toByte(b), toByte(a)));
}

void RenderTexture::beginWithClear(const Color4B& color) {
    // Must come before the clear, since begin overwrites the canvas with the old picture.
    begin();
    if (!collecting_) return;
    SoftwareRasterizer(canvas_).clear(color);
}

void RenderTexture::visitNode(Node* node) {
    if (!collecting_ || node == nullptr) {
        ENGINE_ASSERT(collecting_, "RenderTexture::visitNode outside begin/end");
        return;
    }
    AffineTransform parentToWorld =
        node->getParent() != nullptr ? node->getParent()->getNodeToWorldTransform() : AffineTransform::IDENTITY;
    bool wasVisible = node->isVisible();
    // Shown just for this visit, then put back, so a hidden node can be copied.
    node->setVisible(true);
    node->visit(&renderer_, parentToWorld, true);
    node->setVisible(wasVisible);
}

void RenderTexture::end() {
    if (!collecting_) return;
    collecting_ = false;
    // Drawn into the canvas, never into the texture being sampled: a render texture that is part
    // of the tree it copies shows its previous picture in the new one. Drawn the way the screen
    // is (PictureDrawer.h).
    currentPictureDrawer().drawBatches(renderer_, canvas_);
    texture_->updateImage(canvas_);
    renderer_.beginFrameWithProjection(0, 0, AffineTransform::IDENTITY);
}

void RenderTexture::renderNode(Node* node, const Color4B& clear) {
    beginWithClear(clear);
    visitNode(node);
    end();
}

std::string RenderTexture::pathForSave(const std::string& filename) {
    FileUtils& files = FileUtils::getInstance();
    return files.isAbsolutePath(filename) ? filename : files.getWritablePath() + filename;
}

bool RenderTexture::saveToFile(const std::string& filename, Format format) const {
    if (filename.empty() || !texture_) {
        log("render texture: nothing to save or no file name");
        return false;
    }
    std::string path = pathForSave(filename);
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool named = lower.ends_with(".png") || lower.ends_with(".jpg") || lower.ends_with(".jpeg");
    // Takes the texture's image, so anything collected since begin is missing until end has run.
    const Image& image = texture_->getImage();
    // The lowercased copy serves only this test; the file keeps the caller's spelling, and the
    // format argument is ignored here.
    if (named) return image.saveToFile(path);
    // Any other name is written as given: "shot" with JPEG holds JPEG data and gains no extension.
    std::vector<uint8_t> bytes = format == Format::JPEG ? image.encodeJpeg() : image.encodePng();
    if (bytes.empty() || !FileUtils::getInstance().writeDataToFile(bytes, path)) {
        log("render texture: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

} // namespace engine
