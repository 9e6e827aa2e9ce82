/*
 * Animates pop-ups with chained scale actions and tests whether a touch falls on a node. No state
 * is kept between calls: a null node leaves the animations undone and makes the hit test answer
 * false.
 */
#include "scene/LoginPopup.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionScale.h"
#include "engine/action/ActionSequence.h"

#include <algorithm>
#include <cmath>

namespace login_popup {

// The node stays in its parent until the whole sequence has run, 0.1 s plus `shrinkSeconds`, so a
// caller can still find it there meanwhile.
void close(engine::Node* node, float swell, float shrinkSeconds) {
    if (node == nullptr) return;
    node->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, swell),
                                             engine::ScaleTo::create(shrinkSeconds, 0.1f),
                                             engine::RemoveSelf::create()));
}

void open(engine::Node* node, float swell) {
    if (node == nullptr) return;
    node->setScale(0.1f);
    node->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, swell),
                                             engine::ScaleTo::create(0.1f, 1.0f)));
}

bool touchInside(engine::Node* space, engine::Node* node, const engine::Vec2& worldLocation) {
    if (space == nullptr || node == nullptr) return false;
    const engine::Vec2 local = space->convertToNodeSpace(worldLocation);
    // The node's box in its parent's space, carried into the layer's space.
    engine::Rect box = node->getBoundingBox();
    engine::Node* parent = node->getParent();
    if (parent != nullptr && parent != space) {
        // Two opposite corners are converted because the parent may be scaled or moved relative to
        // `space`.
        const engine::Vec2 lowerLeft =
            space->convertToNodeSpace(parent->convertToWorldSpace(box.origin));
        const engine::Vec2 upperRight = space->convertToNodeSpace(parent->convertToWorldSpace(
            engine::Vec2(box.origin.x + box.size.width, box.origin.y + box.size.height)));
        // A flipped axis can swap the corners: (300, 200) and (100, 50) still give origin (100,
        // 50) and size 200 x 150.
        box = engine::Rect(std::min(lowerLeft.x, upperRight.x), std::min(lowerLeft.y, upperRight.y),
                           std::abs(upperRight.x - lowerLeft.x), std::abs(upperRight.y - lowerLeft.y));
    }
    return box.containsPoint(local);
}

} // namespace login_popup
