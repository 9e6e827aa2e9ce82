/*
 * Walks the node tree depth first and stops at the first node with an ending action or a number
 * still counting; a null root counts as settled.
 */
#include "scene/ScreenSettled.h"

#include "scene/MyLabel.h"

#include "engine/core/ActionManager.h"
#include "engine/core/Node.h"

bool screenSettled(engine::Node* root) {
    if (root == nullptr) return true;
    const engine::ActionManager* actions = root->getActionManager();
    if (actions != nullptr && actions->getNumberOfEndingActionsInTarget(root) > 0) return false;
    if (auto* number = dynamic_cast<MyLabel*>(root); number != nullptr && number->isCounting()) return false;
    for (engine::Node* child : root->getChildren())
        if (!screenSettled(child)) return false;
    return true;
}
