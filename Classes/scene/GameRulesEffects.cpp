/*
 * Passes the rules' sounds on to SimpleAudio and plays their named animations on the playing
 * layer; without a layer, a name or a matching animation, nothing is shown.
 */
#include "scene/GameRulesEffects.h"

#include "manager/AnimaFrameManager.h"
#include "manager/SimpleAudio.h"

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

void GameRulesEffects::playAudioEffect(int id) { SimpleAudio::getInstance()->playAudioEffect(id); }

void GameRulesEffects::playGridAnimation(const char* name, const engine::Vec2& centre, int z) {
    if (gridLayer_ == nullptr || name == nullptr) return;
    engine::Animate* animate = AnimaFrameManager::getInstance()->getAnimate(name);
    if (animate == nullptr) {
        engine::log("GameRulesEffects: no animation named %s", name);
        return;
    }
    engine::Sprite* sprite = engine::Sprite::create();
    if (sprite == nullptr) return;
    sprite->setPosition(centre);
    gridLayer_->addChild(sprite, z);
    // Each sprite runs its own clone, so the same animation can play in several cells at once.
    sprite->runAction(engine::Sequence::create(animate->clone(), engine::RemoveSelf::create()));
}
