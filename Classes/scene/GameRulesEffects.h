#pragma once
// What the grid rules play through their outlet while a game is on: sounds by number through
// SimpleAudio, and the named frame animations (the life cell's) once on a new sprite on the
// playing layer, which goes when the animation ends. The playing scene registers one while
// it is on stage.

#include "manager/RulesOutlet.h"

namespace engine {
class Node;
}

class GameRulesEffects : public IRulesEffects {
public:
    // gridLayer: where the animations go (the playing layer); not owned, must outlive this.
    explicit GameRulesEffects(engine::Node* gridLayer) : gridLayer_(gridLayer) {}
    void playAudioEffect(int id) override;
    void playGridAnimation(const char* name, const engine::Vec2& centre, int z) override;

private:
    engine::Node* gridLayer_;
};
