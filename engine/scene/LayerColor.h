#pragma once
// A layer filled with one colour: the node's colour and opacity, over its content size.
// Drawing belongs to the rendering layer; this class holds the state.

#include "engine/core/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    // Transparent black over the design area.
    ENGINE_CREATE_FUNC(LayerColor)
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);
    bool init(const Color4B& color) { return initWithColor(color); }
    bool init(const Color4B& color, float width, float height) {
        return initWithColor(color, width, height);
    }

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    // Fills the content rectangle with the displayed colour and opacity.
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
};

} // namespace engine
