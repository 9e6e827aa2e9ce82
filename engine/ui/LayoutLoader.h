#pragma once
// The designer-file loader: reads a layout ("GameOverLayer.csb", JSON text, see
// docs/asset-formats.md) and builds its node tree of widgets, sprites and nodes. Code then finds
// the widgets by name anywhere in the tree.
//
// Usage:
//     Node* root = ui::LayoutLoader::createNode("GameOverLayer.csb");
//     addChild(root, 1);
//     auto* coinBtn = ui::findWidget<ui::Button>(root, "coinBtn");
//
// Pictures are frames of the sprite-frame cache (load the atlases first) or loose files; a
// missing picture is logged and leaves that widget without it. Fonts default to
// engine::kDefaultFontFile. Main thread only.

#include "engine/core/Node.h"
#include "engine/ui/LayoutDescription.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <string>

namespace engine::ui {

class LayoutLoader {
public:
    // The tree of the file, autoreleased; null (logged) when the file is missing, not JSON or
    // without a root widget.
    static Node* createNode(const std::string& filename);
    // The tree of a description already read; null when the description is not valid.
    static Node* createNode(const LayoutDescription& layout);
    // One widget (and its subtree) of a description.
    static Node* createWidget(const WidgetDescription& description);

    // Gives the text of a Text widget whose description names a message ("textKey"): called
    // with the key and the text as written, it returns the text to show. The game sets it to
    // read its message table, so layouts show the player's language; unset, the written text.
    using TextLookup = std::function<std::string(const std::string& key, const std::string& written)>;
    static void setTextLookup(TextLookup lookup);
};

// The first node named so in the subtree (the root included), depth first in child order;
// null when none.
Node* findNodeByName(Node* root, const std::string& name);
// The same, as a widget; null when none or when the node is not a widget.
Widget* findWidgetByName(Node* root, const std::string& name);

// Logs a lookup that found nothing, or a node of another kind.
void reportMissingWidget(const std::string& name, bool foundOfOtherKind);

// The named node as the expected kind; null (logged) when missing or of another kind, so a
// layout that does not match the code is reported instead of crashing it.
template <class T>
T* findWidget(Node* root, const std::string& name) {
    Node* node = findNodeByName(root, name);
    T* typed = dynamic_cast<T*>(node);
    if (typed == nullptr) reportMissingWidget(name, node != nullptr);
    return typed;
}

} // namespace engine::ui
