/*
 * Copies a node tree from the top down. A widget is handed whole to its own clone, while for any
 * other node copyOf makes a bare copy with its picture or text, copyNodeState adds the shared node
 * properties and cloneNode then recurses into the children. A node that cannot be copied yields
 * null and is skipped by its parent, so the rest of the tree still comes through.
 */
#include "engine/ui/NodeCloner.h"

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

#include <typeinfo>

namespace engine::ui {

// When cloneNode calls this, the copy already has its picture or text, so the size test below
// compares against whatever size that content gave it.
void copyNodeState(const Node& from, Node& to) {
    to.setName(from.getName());
    to.setTag(from.getTag());
    to.setIgnoreAnchorPointForPosition(from.isIgnoreAnchorPointForPosition());
    to.setAnchorPoint(from.getAnchorPoint());
    // Only when it differs: a widget that sized itself to its picture must not be told it was
    // given a size.
    if (to.getContentSize() != from.getContentSize()) to.setContentSize(from.getContentSize());
    to.setPosition(from.getPosition());
    to.setScale(from.getScaleX(), from.getScaleY());
    to.setRotation(from.getRotation());
    to.setVisible(from.isVisible());
    to.setCascadeOpacityEnabled(from.isCascadeOpacityEnabled());
    to.setCascadeColorEnabled(from.isCascadeColorEnabled());
    to.setOpacity(from.getOpacity());
    to.setColor(from.getColor());
}

namespace {

Node* copyOf(const Node* node) {
    if (const auto* widget = dynamic_cast<const Widget*>(node)) return widget->clone();
    // The typeid test lets through exact sprites only. A class derived from Sprite passes the cast
    // but fails the typeid, so it ends in the log line below instead of becoming a plain sprite
    // without its extra behaviour.
    if (const auto* sprite = dynamic_cast<const Sprite*>(node); sprite != nullptr && typeid(*node) == typeid(Sprite)) {
        Sprite* copy = Sprite::create();
        if (copy == nullptr) return nullptr;
        // The frame shown, with the region and turn it has.
        if (SpriteFrame* frame = const_cast<Sprite*>(sprite)->getSpriteFrame()) copy->setSpriteFrame(frame);
        copy->setFlippedX(sprite->isFlippedX());
        copy->setFlippedY(sprite->isFlippedY());
        copy->setBlendFunc(sprite->getBlendFunc());
        copy->setGray(sprite->isGray());
        return copy;
    }
    if (const auto* label = dynamic_cast<const Label*>(node); label != nullptr && typeid(*node) == typeid(Label)) {
        Label* copy = Label::create();
        if (copy == nullptr) return nullptr;
        copy->setTTFConfig(label->getTTFConfig());
        copy->setDimensions(label->getDimensions().width, label->getDimensions().height);
        copy->setAlignment(label->getHorizontalAlignment(), label->getVerticalAlignment());
        copy->setTextColor(label->getTextColor());
        if (label->getOutlineSize() > 0) copy->enableOutline(label->getOutlineColor(), label->getOutlineSize());
        copy->setString(label->getString());
        return copy;
    }
    if (typeid(*node) == typeid(Node)) return Node::create();
    log("clone: a %s named \"%s\" is not copied", typeid(*node).name(), node->getName().c_str());
    return nullptr;
}

} // namespace

Node* cloneNode(const Node* node) {
    if (node == nullptr) return nullptr;
    // The clone is returned as it is: neither copyNodeState nor the child loop below runs for a
    // widget.
    if (const auto* widget = dynamic_cast<const Widget*>(node)) return widget->clone();
    Node* copy = copyOf(node);
    // The children are not visited either, so an uncopied node takes its whole subtree with it.
    if (copy == nullptr) return nullptr;
    copyNodeState(*node, *copy);
    for (const Node* child : node->getChildren()) {
        // The z order is passed here because copyNodeState leaves it out. With children at z 0, z
        // 5 and one uncopied kind, the copy gets two children, at 0 and 5.
        if (Node* childCopy = cloneNode(child)) copy->addChild(childCopy, child->getLocalZOrder());
    }
    return copy;
}

} // namespace engine::ui
