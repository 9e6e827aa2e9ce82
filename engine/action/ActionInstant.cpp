/*
 * Runs actions whose whole effect is one call to update: step marks the action done and calls
 * update, which changes the target once and ignores the progress. Starting the action again clears
 * the mark, so one object can run repeatedly.
 */
#include "engine/action/ActionInstant.h"

#include "engine/base/Log.h"
#include "engine/core/Node.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

// The mark is set first because update may remove the node or run a caller's function; nothing
// here touches the object afterwards.
void ActionInstant::step(float /*dt*/) {
    done_ = true;
    update(1.0f);
}

Show* Show::create() {
    return createAutoreleased<Show>();
}

void Show::update(float /*progress*/) {
    if (target_ != nullptr) target_->setVisible(true);
}

Show* Show::clone() const {
    return create();
}

ActionInstant* Show::reverse() const {
    return Hide::create();
}

Hide* Hide::create() {
    return createAutoreleased<Hide>();
}

void Hide::update(float /*progress*/) {
    if (target_ != nullptr) target_->setVisible(false);
}

Hide* Hide::clone() const {
    return create();
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

ToggleVisibility* ToggleVisibility::create() {
    return createAutoreleased<ToggleVisibility>();
}

void ToggleVisibility::update(float /*progress*/) {
    if (target_ != nullptr) target_->setVisible(!target_->isVisible());
}

ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}

// Toggling twice restores the first visibility, so a toggle undoes itself.
ToggleVisibility* ToggleVisibility::reverse() const {
    return create();
}

Place* Place::create(const Vec2& position) {
    return createAutoreleased<Place>(position);
}

bool Place::init(const Vec2& position) {
    position_ = position;
    return true;
}

void Place::update(float /*progress*/) {
    if (target_ != nullptr) target_->setPosition(position_);
}

Place* Place::clone() const {
    return create(position_);
}

// The node's earlier position is not recorded, so there is nothing to go back to.
Place* Place::reverse() const {
    return create(position_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createAutoreleased<RemoveSelf>(cleanup);
}

bool RemoveSelf::init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}

void RemoveSelf::update(float /*progress*/) {
    if (target_ != nullptr) target_->removeFromParentAndCleanup(cleanup_);
}

RemoveSelf* RemoveSelf::clone() const {
    return create(cleanup_);
}

// The parent is not kept, so the node cannot be put back; callers must expect a null result.
RemoveSelf* RemoveSelf::reverse() const {
    ENGINE_ASSERT(false, "RemoveSelf has no reverse");
    return nullptr;
}

} // namespace engine
