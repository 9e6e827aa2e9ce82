/*
 * Makes batch nodes from a picture file or a ready texture; the file route takes its texture from
 * the texture cache and then joins the other, so both end in initWithTexture.
 */
#include "engine/scene/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/CreateNode.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& filename, int capacity) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    if (texture == nullptr) {
        log("sprite batch: cannot load picture '%s'", filename.c_str());
        return nullptr;
    }
    return createWithTexture(texture, capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, int capacity) {
    return createNodeWith<SpriteBatchNode>([&](SpriteBatchNode& node) { return node.initWithTexture(texture, capacity); });
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, int capacity) {
    if (texture == nullptr || !Node::init()) return false;
    texture_ = texture;
    // Zero or a negative capacity falls back to the default: 0 gives 29, while 5 stays 5.
    capacity_ = capacity > 0 ? capacity : DEFAULT_CAPACITY;
    return true;
}

} // namespace engine
