/*
 * Shows the energy bar and the number of uses it holds, and turns a full bar into a change of the
 * grid. doSkill() chooses an operation by the bar's skill type and then charges the bar; the
 * operations add a sound, a burst or flying sprites around the SkillManager call that does the
 * grid work. Recolouring and adding bombs finish later, in engine actions: they mark the
 * DataManager as cancelling first and clear the mark in a callback, so the grid stays busy until
 * those actions have run. The layer offers itself to RulesOutlet while on stage, which is how
 * combo texts reach it.
 */
#include "scene/GameSkillLayer.h"

#include "data/Constant.h"
#include "manager/DataManager.h"
#include "manager/EffectFiles.h"
#include "manager/GameDataManager.h"
#include "manager/ParticleManager.h"
#include "manager/SceneManager.h"
#include "manager/SimpleAudio.h"
#include "manager/SkillManager.h"
#include "platform/UmengUtil.h"
#include "scene/EnergyBar.h"

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/DefaultFont.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"

#include <cstdio>
#include <vector>

namespace {

// The energy a new game's bar counts up to, a tenth of the maximum below.
constexpr int kStartEnergy = 10;
constexpr int kMaxEnergy = 100;
constexpr float kUseCountFontSize = 16.0f;
const engine::Size kUseCountBadge(56.0f, 22.0f);

engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }

// The bar serves the playing scene and the skill shop's demonstration; in the shop it shows
// no energy and no count.
bool inShop() { return SceneManager::getInstance()->getSceneType() == SceneManager::SCENE_BUY_SKILL; }

// The buffer holds any int: "X", at most eleven characters of number and the terminator need 13 of
// the 32 bytes.
std::string useCountText(int count) {
    char text[32] = {};
    std::snprintf(text, sizeof text, "X%d", count);
    return text;
}

SkillManager* skills() { return SkillManager::getInstance(); }

} // namespace

// A bar, label or badge that cannot be created does not fail the layer: init() still returns true
// with that pointer null, so the other methods check the pointers before using them.
bool GameSkillLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size size = visibleSize();

    energyBar = EnergyBar::createWithSpriteFrameName(
        "color_1.png", SkillManager::fromIntToSkillType(Constant::sType));
    if (energyBar != nullptr) {
        energyBar->setCapInsets(engine::Rect(1, 1, 1, 1));
        // Zero width draws an empty bar; only the height is fixed here.
        energyBar->setContentSize(engine::Size(0, Constant::ENERGY_BAY_HEIGHT));
        energyBar->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        energyBar->setPosition(size.width / 2, 0);
        energyBar->setMaxIntegral(kMaxEnergy);
        addChild(energyBar);
        // Every game starts with a little energy on the way.
        energyBar->setAimIntegral(kStartEnergy);
    } else {
        engine::log("GameSkillLayer: no energy bar, the skill cannot be fired");
    }

    // Added above the badge (z 2 over z 1) so the pill never covers the text. Without a bar the
    // count starts at 0.
    useCountLabel = engine::Label::createWithTTF(useCountText(energyBar ? energyBar->getUseCount() : 0),
                                                 engine::kDefaultFontFile, kUseCountFontSize);
    if (useCountLabel != nullptr) {
        // On a badge of its own over the middle of the energy bar, which can be narrower than
        // the text; the badge is wide enough for two digits.
        if (auto* badge = engine::Scale9Sprite::createWithSpriteFrameName(
                "pill_dark.png", engine::Rect(12, 0, 24, 22))) {
            badge->setContentSize(kUseCountBadge);
            badge->setPosition(size.width / 2, Constant::ENERGY_BAY_HEIGHT / 2);
            addChild(badge, 1);
            useCountBadge = badge;
        }
        useCountLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        useCountLabel->setPosition(size.width / 2, Constant::ENERGY_BAY_HEIGHT / 2);
        addChild(useCountLabel, 2);
    }

    // Runs after the normal set-up so that an aim of 0 replaces the starting energy given above.
    // The nodes are hidden, not removed, so the getters still return them.
    if (inShop()) {
        if (energyBar != nullptr) {
            energyBar->setAimIntegral(0);
            energyBar->setVisible(false);
        }
        if (useCountLabel != nullptr) useCountLabel->setVisible(false);
        if (useCountBadge != nullptr) useCountBadge->setVisible(false);
    }
    // Without this the engine would not call update(), and the use count would keep its first
    // text.
    scheduleUpdate();
    return true;
}

void GameSkillLayer::onEnter() {
    engine::Layer::onEnter();
    RulesOutlet::getInstance()->setSkillBar(this);
}

void GameSkillLayer::onExit() {
    // During a fade the next scene's bar may have registered already; leave it in place.
    RulesOutlet* outlet = RulesOutlet::getInstance();
    if (outlet->getSkillBar() == this) outlet->setSkillBar(nullptr);
    engine::Layer::onExit();
}

void GameSkillLayer::update(float /*dt*/) {
    if (inShop() || energyBar == nullptr || useCountLabel == nullptr) return;
    const std::string text = useCountText(energyBar->getUseCount());
    // The label re-renders on every change of text; most frames the count is the same.
    if (text != useCountLabel->getString()) useCountLabel->setString(text);
}

// Searches upwards from row 0 and returns the first row whose cell exists and has a colour. If
// rows 0 and 1 are empty in the column and row 2 is coloured, the result is 2. A column outside
// the grid gives 0, the same answer as an empty one, so 0 does not prove that a brick is there.
int GameSkillLayer::firstColouredRow(DataManager* dm, int col) {
    const BrickGrid& grid = dm->getBrickActualData();
    if (col < 0 || col >= dm->getColCount()) return 0;
    // Bounded by the row count and by the rows really stored, so a grid shorter than its count is
    // not read past its end.
    for (int row = 0; row < dm->getRowCount() && static_cast<size_t>(row) < grid.size(); ++row) {
        const auto& cells = grid[static_cast<size_t>(row)];
        // A row too short for this column is passed over; later rows may still reach it.
        if (static_cast<size_t>(col) >= cells.size()) continue;
        const BrickData* cell = cells[static_cast<size_t>(col)].get();
        if (cell != nullptr && cell->getColorIndex() != BrickData::COLOR_NONE) return row;
    }
    return 0;
}

bool GameSkillLayer::doSkill(DataManager* dm, const engine::Vec2& p) {
    if (energyBar == nullptr || dm == nullptr || !energyBar->getFull()) return false;
    // Sent after the guard, so a swipe on a bar that is not full is not counted as a use.
    UmengUtil::UseSkillEvent();
    const int col = dm->calCol(p.x);
    // Only the bomb needs a row as well as a column, so only it looks one up. Each call here
    // passes demo as false; the shop calls the operations directly.
    switch (energyBar->getSkillType()) {
    case SkillManager::SKILL_ROW: doHCancellate(dm, col, false); break;
    case SkillManager::SKILL_RANDOM: doRCancellate(dm, false); break;
    case SkillManager::SKILL_BOMB: doBombCancellate(dm, firstColouredRow(dm, col), col, false); break;
    case SkillManager::SKILL_RANDOM_COLOR: doRandomColor(dm, false); break;
    case SkillManager::SKILL_COLUMN: doVCancellate(dm, col, false); break;
    case SkillManager::SKILL_ADD_BOMB: doAddBomb(dm, false); break;
    case SkillManager::SKILL_TWO_ROWS: doHDoubleCancellate(dm, col, false); break;
    case SkillManager::SKILL_ALL_COLUMNS: doBigBombCancellate(dm, false); break;
    default: engine::log("GameSkillLayer: no skill of type %d", energyBar->getSkillType()); break;
    }
    // Paying ends the blink; the bar drains to what is left.
    energyBar->stopAllActions();
    // The cost comes off the target, not the width being drawn: a target of 100 and a cost of 60
    // would leave 40. stopAllActions() above touches the bar's own actions only; a recolouring
    // just started runs on the layer and goes on.
    energyBar->setAimIntegral(energyBar->getAimIntegral() - energyBar->getCostEnergy());
    // Cleared at once, so a second call cannot fire on the same charge while the bar is still
    // draining.
    energyBar->setFull(false);
    // A blink stopped halfway may have left the bar hidden.
    energyBar->setVisible(true);
    return true;
}

void GameSkillLayer::doHCancellate(DataManager* dm, int col, bool demo) {
    SimpleAudio::getInstance()->playAudioEffect(SimpleAudio::AUDIO_CELL_V_OR_H);
    skills()->doHCancellate(dm, dm->getBrickActualData(), col, demo);
}

void GameSkillLayer::doVCancellate(DataManager* dm, int col, bool demo) {
    SimpleAudio::getInstance()->playAudioEffect(SimpleAudio::AUDIO_CELL_V_OR_H);
    skills()->doVCancellate(dm, dm->getBrickActualData(), col, demo);
}

void GameSkillLayer::doHDoubleCancellate(DataManager* dm, int col, bool demo) {
    SimpleAudio::getInstance()->playAudioEffect(SimpleAudio::AUDIO_CELL_V_OR_H);
    skills()->doHDoubleCancellate(dm, dm->getBrickActualData(), col, demo);
}

void GameSkillLayer::doRCancellate(DataManager* dm, bool demo) {
    SimpleAudio::getInstance()->playAudioEffect(SimpleAudio::AUDIO_CELL_OTHER);
    skills()->doRCancellate(dm, dm->getBrickActualData(), demo);
}

void GameSkillLayer::doBombCancellate(DataManager* dm, int row, int col, bool demo) {
    SimpleAudio::getInstance()->playAudioEffect(SimpleAudio::AUDIO_BOMB);
    skills()->doBombCancellate(dm, dm->getBrickActualData(), row, col, demo);
}

engine::Vec2 GameSkillLayer::effectCentre(bool demo) const {
    const engine::Size size = visibleSize();
    // In the shop the centre lies two brick heights above the lifted grid's base.
    if (demo) return engine::Vec2(size.width / 2, 2 * Constant::BRICKHEIGHT + DEMO_LIFT);
    return engine::Vec2(size.width / 2, size.height / 2);
}

void GameSkillLayer::addSkillParticle(const char* file, bool demo) {
    const engine::Vec2 centre = effectCentre(demo);
    // A burst that cannot be created is left out, and the skill still takes effect.
    if (auto* burst = ParticleManager::getInstance()->createParticle(file, centre.x, centre.y)) {
        addChild(burst, EFFECT_Z);
    }
}

void GameSkillLayer::tellDemoFinished(bool demo) {
    // The callback is optional, and calling an empty std::function would throw.
    if (demo && demoFinished) demoFinished();
}

void GameSkillLayer::doBigBombCancellate(DataManager* dm, bool demo) {
    SimpleAudio::getInstance()->playAudioEffect(SimpleAudio::AUDIO_BOMB);
    addSkillParticle(effectfiles::BIG_BOMB_SKILL_PARTICLE, demo);
    skills()->doBigBombCancellate(dm, dm->getBrickActualData(), demo);
}

void GameSkillLayer::doRandomColor(DataManager* dm, bool demo) {
    dm->setCancelling(true);
    addSkillParticle(effectfiles::ALL_COLUMNS_SKILL_PARTICLE, demo);
    // The new colours come at 1 s and the grid is freed at 2 s. The shop's callback fires at 1 s,
    // while the grid is still marked busy. dm is captured as a plain pointer and must outlive the
    // sequence.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(1.0f),
        engine::CallFunc::create([this, dm, demo] {
            skills()->doRandomColor(dm, dm->getBrickActualData(), demo);
            tellDemoFinished(demo);
        }),
        engine::DelayTime::create(1.0f),
        engine::CallFunc::create([dm] { dm->setCancelling(false); })));
}

void GameSkillLayer::doAddBomb(DataManager* dm, bool demo) {
    dm->setCancelling(true);
    std::vector<BrickData*> bombs;
    // Fills the list with the chosen bricks before anything is shown; the flights below only lead
    // up to drawOnce().
    skills()->doAddBomb(dm, dm->getBrickActualData(), bombs);
    if (bombs.empty()) {
        // No brick to turn into a bomb, so no bomb flies to free the grid: free it now.
        dm->setCancelling(false);
        tellDemoFinished(demo);
        return;
    }
    const engine::Size size = visibleSize();
    for (size_t i = 0; i < bombs.size(); ++i) {
        engine::Vec2 cell = dm->calPosition(bombs[i]->getRow(), bombs[i]->getCol(), false, false);
        if (demo) cell.y += DEMO_LIFT;
        engine::Sprite* bomb = engine::Sprite::createWithSpriteFrameName("ui_bomb.png");
        // An empty sprite still carries the steps. Skipping the first bomb would lose the callback
        // that frees the grid.
        if (bomb == nullptr) bomb = engine::Sprite::create();
        bomb->setPosition(size.width / 2, 0);
        addChild(bomb, EFFECT_Z);
        std::vector<engine::FiniteTimeAction*> steps = {
            engine::MoveTo::create(0.15f, cell + engine::Vec2(Constant::BRICKWIDTH / 2,
                                                              Constant::BRICKHEIGHT / 2)),
            engine::ScaleTo::create(0.1f, 1.2f),
            engine::ScaleTo::create(0.1f, 1.0f),
        };
        // The bombs start together and take the same 0.15 + 0.1 + 0.1 = 0.35 s, so one callback
        // serves them all; one on each would redraw and report the end once per bomb.
        if (i == 0) {
            // The first bomb's landing shows the new bombs and frees the grid.
            steps.push_back(engine::CallFunc::create([this, dm, demo] {
                skills()->drawOnce(dm, demo);
                dm->setCancelling(false);
                tellDemoFinished(demo);
            }));
        }
        // Has to be last: removing the sprite stops its actions, and any step after it would be
        // lost.
        steps.push_back(engine::RemoveSelf::create());
        bomb->runAction(engine::Sequence::createWithVector(steps));
    }
}

// The text lives about 1.1 s: it grows from half to double size in 0.1 s, settles to 1.5 by 0.2 s,
// holds until 0.7 s, then fades while rising. The two moves add up to 150 points, from 300 below
// the top edge to 150 below it. The label removes itself, so several combos may overlap.
void GameSkillLayer::addComboEffect(int combo) {
    // The word is the message table's, in the player's language; the count is the game's.
    char count[16] = {};
    std::snprintf(count, sizeof count, " X %d", combo);
    engine::Label* label = engine::Label::createWithTTF(GameDataManager::message("COMBO", "COMBO") + count,
                                                        engine::kDefaultFontFile, 40);
    if (label == nullptr) return;
    label->enableOutline(engine::Color4B{255, 0, 0, 255}, 2);
    label->setScale(0.5f);
    const engine::Size size = visibleSize();
    label->setPosition(size.width / 2, size.height - 300);
    addChild(label, EFFECT_Z);
    label->setCascadeOpacityEnabled(true);
    label->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(0.1f, engine::Vec2(0, 30)),
                              engine::ScaleTo::create(0.1f, 2.0f)),
        engine::ScaleTo::create(0.1f, 1.5f), engine::DelayTime::create(0.5f),
        engine::EaseOut::create(
            engine::Spawn::create(engine::MoveBy::create(0.4f, engine::Vec2(0, 120)),
                                  engine::FadeOut::create(0.4f)),
            0.2f),
        engine::RemoveSelf::create()));
}
