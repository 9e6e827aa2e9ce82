#pragma once
// A parent for many sprites of one texture (the dotted guide lines, for example). The renderer
// already merges neighbouring quads of the same texture into one batch, so this node only keeps
// the texture and the expected number of children; its sprites draw in the usual tree order.
// A child with another texture is drawn all the same, in its own batch.
//
// Creation hands out autoreleased nodes, or null when the picture cannot be loaded.

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "engine/core/Node.h"

#include <string>

namespace engine {

class SpriteBatchNode : public Node {
public:
    static constexpr int DEFAULT_CAPACITY = 29;

    static SpriteBatchNode* create(const std::string& filename, int capacity = DEFAULT_CAPACITY);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, int capacity = DEFAULT_CAPACITY);

    bool initWithTexture(Texture2D* texture, int capacity);

    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture) { texture_ = texture; }
    int getCapacity() const { return capacity_; }

private:
    RefPtr<Texture2D> texture_;
    int capacity_ = DEFAULT_CAPACITY;
};

} // namespace engine
