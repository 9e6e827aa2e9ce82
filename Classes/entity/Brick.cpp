/*
 * Draws one grid cell, or the player's shoot brick, as a body sprite with a small sign child, both
 * pictures being looked up by name in the frame cache. Creation ends in createWithSpriteFrame,
 * which stores the cell before it makes the sign, because the sign is read from that cell. From
 * then on setData redraws the brick, swapping the body or sign picture when the colour or type
 * changed. A shot gets its colour from updateSelfByColor, is duplicated by createWithBrick, and
 * can drag a streak that update keeps in place.
 */
#include "entity/Brick.h"

#include "data/Constant.h"
#include "manager/RulesOutlet.h"
#include "scene/EnergyBar.h"
#include "platform/GameRandom.h"
#include "platform/SeedClock.h"

#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/CreateNode.h"

#include <cstdio>

namespace {

// The pattern must hold exactly one %d: "color_%d.png" with colour 3 gives "color_3.png". A result
// over 31 characters would be cut to fit the buffer.
std::string colorFrameName(const char* pattern, int color) {
    char name[32];
    std::snprintf(name, sizeof(name), pattern, color);
    return name;
}

// An empty name stands for a kind without a sign, so it gives null without asking the cache.
engine::SpriteFrame* frameNamed(const std::string& name) {
    if (name.empty()) return nullptr;
    return engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
}

constexpr const char* kGridBody = "color_%d.png";
constexpr const char* kShootBody = "color_shoot_%d.png";
// The streak up the column is stretched far along its length: its picture is a plain band of
// the colour, since the body's cue shapes would be drawn out into spikes.
constexpr const char* kTrailPicture = "trail_%d.png";

} // namespace

Brick* Brick::createWithData(BrickData* data, bool isShootBrick) {
    // An empty cell has no picture of its own: it gets colour 0's and starts hidden, so every
    // cell has its sprite from the start (a missing "color_-1.png" would leave a hole).
    int color = data != nullptr ? data->getColorIndex() : 0;
    if (color < 0) color = 0;
    const bool shootLook = isShootBrick && Constant::OPERATION_TYPE == 1;
    const std::string name = colorFrameName(shootLook ? kShootBody : kGridBody, color);
    engine::SpriteFrame* frame = frameNamed(name);
    if (frame == nullptr) {
        engine::reportInvalidSpriteFrameName(name, __func__, __LINE__);
        return nullptr;
    }
    return createWithSpriteFrame(frame, data, isShootBrick);
}

Brick* Brick::createWithSpriteFrame(engine::SpriteFrame* frame, BrickData* data, bool isShootBrick) {
    if (frame == nullptr) return nullptr;
    return engine::createNodeWith<Brick>([&](Brick& brick) {
        if (!brick.initWithSpriteFrame(frame)) return false;
        brick.data_ = data;
        const engine::Size content = brick.getContentSize();
        // Guards the divisions against an empty picture. A body 50 wide shown at a brick width of
        // 100 gets scale 2; no later method here sets the scale again, so the frames swapped in
        // are drawn with this one.
        if (content.width > 0 && content.height > 0) {
            brick.setScale(Constant::BRICKWIDTH / content.width, Constant::BRICKHEIGHT / content.height);
        }
        brick.setAnchorPoint(engine::Vec2(0, 0));
        brick.isShootBrick_ = isShootBrick;
        if (data != nullptr) {
            brick.colorIndex_ = data->getColorIndex();
            brick.cellType_ = data->getCancellType();
        }
        // Must follow the assignments above: the sign's picture and visibility depend on data_,
        // cellType_ and isShootBrick_.
        brick.addCellTypeSign();
        if (data != nullptr && data->getColorIndex() == BrickData::COLOR_NONE) brick.setVisible(false);
        return true;
    });
}

Brick* Brick::createWithBrick(Brick* source) {
    if (source == nullptr) return nullptr;
    // The copy shares the source's BrickData pointer, so that cell must outlive both bricks.
    Brick* copy = createWithSpriteFrame(source->getSpriteFrame(), source->data_, false);
    if (copy == nullptr) return nullptr;
    copy->setRowIndex(source->getRowIndex());
    copy->setColIndex(source->getColIndex());
    // Needed because creation took the cell's colour, while updateSelfByColor changes only the
    // brick's own colour and leaves the cell alone.
    copy->setColorIndex(source->getColorIndex());
    return copy;
}

void Brick::showGridBody() {
    if (engine::SpriteFrame* frame = frameNamed(colorFrameName(kGridBody, colorIndex_ < 0 ? 0 : colorIndex_)))
        setSpriteFrame(frame);
}

void Brick::setColIndex(int col) {
    // The guard avoids a modulo by zero; with 10 columns, column 12 is stored as 2.
    colIndex_ = Constant::INIT_COL > 0 ? col % Constant::INIT_COL : col;
}

std::string Brick::signFrameName(int cellType) {
    switch (cellType) {
    // An ordinary brick gets a real picture here although applySignVisibility hides its sign
    // whenever a cell is bound.
    case BrickData::CELL_NONE: return "ui_h.png";
    case BrickData::CELL_COIN: return "ui_coin.png";
    case BrickData::CELL_BOMB: return "ui_bomb.png";
    case BrickData::CELL_RANDOM: return "ui_random.png";
    case BrickData::CELL_VERTICAL: return "ui_v.png";
    case BrickData::CELL_HORIZONTAL: return "ui_h.png";
    case BrickData::CELL_ICE: return "ui_ice.png";
    case BrickData::CELL_LIFE: return "ui_life.png";
    case BrickData::CELL_WHITE: return "ui_white.png";
    default: return "";
    }
}

// Not a plain getter: for a multicolour cell each call advances the flicker timer and may draw a
// random number, so extra calls change both the flicker and the random sequence.
engine::SpriteFrame* Brick::getCancellIconFrame() {
    const int type = data_ != nullptr ? data_->getCancellType() : cellType_;
    if (type != BrickData::CELL_MULTICOLOR) return frameNamed(signFrameName(type));
    // The multicolour sign flashes a colour in play every third redraw and shows colour 0
    // otherwise; the sum is formed in double precision as the game always did.
    multicolorTimer_ = static_cast<float>(static_cast<double>(multicolorTimer_) + 0.01);
    int color = 0;
    if (multicolorTimer_ > 0.03f) {
        // Subtracting the period instead of zeroing the timer carries the remainder into the next
        // round.
        multicolorTimer_ -= 0.03f;
        const auto& colors = Constant::COLOR_SYSTEM_VECTOR;
        if (!colors.empty()) color = colors[static_cast<size_t>(gameRand()) % colors.size()];
    }
    return frameNamed(colorFrameName(kGridBody, color));
}

void Brick::addCellTypeSign() {
    if (cellTypeSign_ != nullptr) return;
    engine::SpriteFrame* frame = getCancellIconFrame();
    // Without a frame an empty sprite is still made, so that setData has a sign to give a picture
    // to when the cell's type changes later.
    engine::Sprite* sign = frame != nullptr ? engine::Sprite::createWithSpriteFrame(frame)
                                            : engine::Sprite::create();
    if (sign == nullptr) return;
    const engine::Size content = getContentSize();
    // The centre is taken from the unscaled content size, because a child is placed in its
    // parent's own coordinates and the brick's scale then applies to it.
    sign->setPosition(content.width / 2, content.height / 2);
    addChild(sign);
    cellTypeSign_ = sign;
    applySignVisibility();
}

// Works from the cell's current origin and type; without a cell, only the shoot flag and a missing
// picture can hide the sign.
void Brick::applySignVisibility() {
    if (cellTypeSign_ == nullptr) return;
    bool hidden = isShootBrick_;
    if (data_ != nullptr) {
        const int from = data_->getComeFrom();
        const int type = data_->getCancellType();
        hidden = hidden || from == BrickData::FROM_PLAYER || from == BrickData::FROM_EMPTY ||
                 type == BrickData::CELL_NONE || type == BrickData::CELL_HORIZONTAL;
    }
    // A sign without a picture (a kind that has none) shows nothing either way.
    hidden = hidden || cellTypeSign_->getTexture() == nullptr;
    cellTypeSign_->setVisible(!hidden);
}

void Brick::setData(BrickData* data) {
    // A null cell only hides the brick; data_ keeps pointing at the previous cell.
    if (data == nullptr) {
        setVisible(false);
        return;
    }
    setVisible(true);
    data_ = data;
    const int color = data->getColorIndex();
    if (color == BrickData::COLOR_NONE) {
        // Leaves colorIndex_ at the last colour shown, so a cell that later regains that colour
        // needs no new body frame.
        setVisible(false);
        return;
    }
    if (colorIndex_ != color) {
        colorIndex_ = color;
        if (engine::SpriteFrame* frame = frameNamed(colorFrameName(kGridBody, color))) {
            setSpriteFrame(frame);
        }
    }
    setPosition(data->getPosition());
    const int type = data->getCancellType();
    // A multicolour cell passes even when its type is unchanged, since each call here is what
    // drives its flicker.
    if (type != cellType_ || type == BrickData::CELL_MULTICOLOR) {
        cellType_ = type;
        if (cellTypeSign_ != nullptr) {
            engine::SpriteFrame* frame = getCancellIconFrame();
            if (frame != nullptr) {
                cellTypeSign_->setSpriteFrame(frame);
            } else {
                // Setting no frame would keep the old picture; a kind without a sign drops it.
                cellTypeSign_->setTexture(static_cast<engine::Texture2D*>(nullptr));
            }
        }
    }
    // Runs last because it checks the sign's texture, set just above, and on every redraw because
    // a cell's origin can change while its type stays the same.
    applySignVisibility();
}

void Brick::updateSelfByColor() {
    // The game reseeds from the clock at every shot; the engine clock keeps replays exact.
    gameSrand(static_cast<unsigned>(readSeedClock(SeedRead::SHOT)));
    const auto& colors = Constant::COLOR_PLAYER_VECTOR;
    if (colors.empty()) {
        engine::log("Brick: the player's colour set is empty; the shoot brick keeps its colour");
        return;
    }
    // With 5 colours in the set, a draw of 13 takes entry 3; a colour listed twice is twice as
    // likely.
    colorIndex_ = colors[static_cast<size_t>(gameRand()) % colors.size()];
    const std::string name = colorFrameName(kShootBody, colorIndex_);
    engine::SpriteFrame* frame = frameNamed(name);
    if (frame == nullptr) {
        engine::reportInvalidSpriteFrameName(name, __func__, __LINE__);
        return;
    }
    setSpriteFrame(frame);
    // The cast gives null when there is no bar or the node is of another class, and the bar is
    // then left alone.
    if (auto* bar = dynamic_cast<EnergyBar*>(RulesOutlet::getInstance()->getEnergyBar())) {
        bar->setCurFrame(frame);
    }
}

void Brick::setMotionStreak(engine::Node* parent) {
    if (parent == nullptr) return;
    engine::MotionStreak* streak = engine::MotionStreak::create(
        0.2f, 3.0f, Constant::BRICKWIDTH, engine::Color3B(255, 255, 255),
        colorFrameName(kTrailPicture, colorIndex_));
    if (streak == nullptr) return;
    streak->setFastMode(true);
    // The brick is anchored at its lower-left corner, so half a width centres the streak and 1.5
    // heights put its head half a brick above the top edge. For a brick 40 by 20 the offset is
    // (20, 30).
    streak->setPosition(getPosition() +
                        engine::Vec2(Constant::BRICKWIDTH / 2, Constant::BRICKHEIGHT * 1.5f));
    parent->addChild(streak);
    motionStreak_ = streak;
    // Without this, update would not be called and the streak would stay where it was created.
    scheduleUpdate();
}

void Brick::update(float /*dt*/) {
    engine::MotionStreak* streak = motionStreak_.get();
    if (streak == nullptr) return;
    engine::Node* parent = getParent();
    engine::Node* streakParent = streak->getParent();
    // The held reference keeps the streak alive after its parent drops it, so a streak without a
    // parent can occur and is skipped.
    if (parent == nullptr || streakParent == nullptr) return;
    // Goes through world space because the brick and the streak may hang under different parents.
    const engine::Vec2 world = parent->convertToWorldSpace(getPosition());
    const engine::Vec2 head = world + engine::Vec2(Constant::BRICKWIDTH / 2, Constant::BRICKHEIGHT * 1.5f);
    streak->setPosition(streakParent->convertToNodeSpace(head));
}

// The sign is a sprite of its own, so it is greyed separately from the body.
void Brick::setSelfGray() {
    setGray(true);
    if (cellTypeSign_ != nullptr) cellTypeSign_->setGray(true);
}

void Brick::removeGray() {
    setGray(false);
    if (cellTypeSign_ != nullptr) cellTypeSign_->setGray(false);
}
