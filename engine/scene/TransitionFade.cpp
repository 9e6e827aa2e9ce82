/*
 * Covers a scene switch with a colour layer: init adds the layer fully transparent, and onEnter
 * runs the one action sequence on it that drives the whole switch.
 */
#include "engine/scene/TransitionFade.h"

#include <climits>

#include "engine/action/ActionCallFunc.h"
#include "engine/action/ActionFade.h"
#include "engine/action/ActionSequence.h"
#include "engine/core/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/LayerColor.h"

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return createAutoreleased<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color) {
    if (!initWithDuration(duration, scene)) return false;
    color_ = color;
    fadeLayer_ = LayerColor::create(Color4B(color, 0));
    if (fadeLayer_ == nullptr) return false;
    // The highest possible z-order keeps the colour above both scenes.
    addChild(fadeLayer_, INT_MAX);
    return true;
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    fadeLayer_->setOpacity(0);
    const float half = duration_ / 2.0f;
    // The order matters: showInScene runs between the fades, while the colour hides the swap, and
    // finish only after the second. A duration of 0.5 gives two fades of 0.25.
    fadeLayer_->runAction(Sequence::create(FadeIn::create(half),
                                           CallFunc::create([this] { showInScene(); }),
                                           FadeOut::create(half),
                                           CallFunc::create([this] { finish(); }), nullptr));
}

} // namespace engine
