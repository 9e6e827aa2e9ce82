/*
 * Default hooks: an action is done at once, starting sets both targets, and the rest do nothing.
 */
#include "engine/core/Action.h"

namespace engine {

bool Action::isDone() const {
    return true;
}

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() {}

void Action::step(float /*dt*/) {}

void Action::update(float /*progress*/) {}

} // namespace engine
