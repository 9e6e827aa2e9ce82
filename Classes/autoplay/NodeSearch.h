#pragma once
// How the monkey and its checks find things on screen: whether a node is shown (it and every
// parent visible), whether a button can be pressed, and the nodes of a kind below a node.

#include "engine/core/Node.h"
#include "engine/ui/Button.h"

// The node and every parent are visible.
inline bool shownOnScreen(const engine::Node* node) {
    for (const engine::Node* at = node; at != nullptr; at = at->getParent()) {
        if (!at->isVisible()) return false;
    }
    return node != nullptr;
}

// Shown, and it takes touches.
inline bool isPressable(const engine::ui::Button* button) {
    return button != nullptr && button->isTouchEnabled() && button->isEnabled() && shownOnScreen(button);
}

// The first node of the type below the node, depth first.
template <class T> T* findBelow(engine::Node* node) {
    if (node == nullptr) return nullptr;
    for (engine::Node* child : node->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
        if (auto* deeper = findBelow<T>(child)) return deeper;
    }
    return nullptr;
}

// Some node of one of the types below the node is shown (one walk for them all).
template <class... T> bool anyShownBelow(engine::Node* node) {
    if (node == nullptr) return false;
    for (engine::Node* child : node->getChildren()) {
        if ((... || (dynamic_cast<T*>(child) != nullptr)) && shownOnScreen(child)) return true;
        if (anyShownBelow<T...>(child)) return true;
    }
    return false;
}
