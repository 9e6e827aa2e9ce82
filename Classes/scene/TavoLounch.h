#pragma once
// The launch screen: the maker's picture "tavo.png" for two seconds, then the welcome screen.
// It takes no input; the player cannot skip it. Start-up runs it as the first scene.

#include "engine/core/Layer.h"

namespace engine {
class Scene;
}

class TavoLounch : public engine::Layer {
public:
    // Seconds the picture stays before the welcome screen.
    static constexpr float SHOW_SECONDS = 2.0f;

    // A new scene holding one launch layer; null when the set-up fails.
    static engine::Scene* createScene();

    ENGINE_CREATE_FUNC(TavoLounch)
    bool init() override;
};
