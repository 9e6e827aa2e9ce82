/*
 * Builds a node tree from a layout description and finds nodes in it by name. createWidget lets
 * makeNode pick a maker for the kind, which sets what is special to that kind, then applies the
 * common properties and recurses into the children. The makers do not set common properties
 * themselves. The text lookup is shared state: it is consulted while a Text is being made, so it
 * has to be set before the layouts that need it are built.
 */
#include "engine/ui/LayoutLoader.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PictureSource.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace engine::ui {

namespace {

// Left leaves the switch for the shared return, so a value outside the enum also gives LEFT. The
// vertical overload does the same with TOP.
TextHAlignment toLabel(TextHAlign align) {
    switch (align) {
    case TextHAlign::Center: return TextHAlignment::CENTER;
    case TextHAlign::Right: return TextHAlignment::RIGHT;
    case TextHAlign::Left: break;
    }
    return TextHAlignment::LEFT;
}

TextVAlignment toLabel(TextVAlign align) {
    switch (align) {
    case TextVAlign::Center: return TextVAlignment::CENTER;
    case TextVAlign::Bottom: return TextVAlignment::BOTTOM;
    case TextVAlign::Top: break;
    }
    return TextVAlignment::TOP;
}

// Designer names may be frames or loose files: frames first.
constexpr TextureResType kLayoutPictures = TextureResType::PLIST;

// With no image, or one that is not found, the result is still a sprite, only without a frame, so
// its name, position and children are kept.
Node* makeSprite(const WidgetDescription& d) {
    if (!d.image.empty()) {
        if (SpriteFrame* frame = findPicture(d.image, kLayoutPictures)) return Sprite::createWithSpriteFrame(frame);
    }
    return Sprite::create();
}

Node* makeImageView(const WidgetDescription& d) {
    ImageView* view = ImageView::create();
    if (view == nullptr) return nullptr;
    view->setScale9Enabled(d.scale9);
    if (d.capInsets) view->setCapInsets(*d.capInsets);
    view->loadTexture(d.image, kLayoutPictures);
    return view;
}

Node* makeButton(const WidgetDescription& d) {
    Button* button = Button::create();
    if (button == nullptr) return nullptr;
    button->setScale9Enabled(d.scale9);
    if (d.capInsets) button->setCapInsets(*d.capInsets);
    button->loadTextures(d.normal, d.pressed, d.disabled, kLayoutPictures);
    button->setTitleFontName(d.titleFont);
    button->setTitleFontSize(d.titleSize);
    button->setTitleColor(d.titleColor);
    button->setTitleText(d.title);
    button->setEnabled(d.enabled);
    return button;
}

// Held inside a function so that it is constructed on first use, whichever code calls first. Until
// it is set the std::function is empty and tests false.
LayoutLoader::TextLookup& textLookup() {
    static LayoutLoader::TextLookup lookup;
    return lookup;
}

Node* makeText(const WidgetDescription& d) {
    // The lookup runs only when there is both a key and a function to ask; otherwise the written
    // text is used. The result is fixed at creation: setting another lookup later does not change
    // texts already built.
    const std::string shown = !d.textKey.empty() && textLookup() ? textLookup()(d.textKey, d.text) : d.text;
    Text* text = Text::create(shown, d.font, d.fontSize);
    if (text == nullptr) return nullptr;
    text->setTextColor(d.textColor);
    text->setTextHorizontalAlignment(toLabel(d.hAlign));
    text->setTextVerticalAlignment(toLabel(d.vAlign));
    // Zero and negative sizes both mean no outline.
    if (d.outlineSize > 0) text->enableOutline(d.outlineColor, d.outlineSize);
    return text;
}

// A field shows its text as written: textKey, vAlign and the outline keys are not used for this
// kind.
Node* makeTextField(const WidgetDescription& d) {
    TextField* field = TextField::create(d.placeHolder, d.font, d.fontSize);
    if (field == nullptr) return nullptr;
    field->setTextColor(d.textColor);
    field->setPlaceHolderColor(d.placeHolderColor);
    field->setTextHorizontalAlignment(toLabel(d.hAlign));
    // With 0, meaning unlimited, the field's own length settings are left alone.
    if (d.maxLength > 0) {
        field->setMaxLengthEnabled(true);
        field->setMaxLength(d.maxLength);
    }
    field->setString(d.text);
    return field;
}

// Shared by panels and list views, which is why it takes the base type. For these kinds "scale9"
// and "capInsets" apply to the background picture.
void applyBackground(Layout* panel, const WidgetDescription& d) {
    // Setting a colour switches the solid background on, so at opacity 0 the colour is not set at
    // all.
    if (d.backgroundOpacity > 0) {
        panel->setBackGroundColor(d.backgroundColor);
        panel->setBackGroundColorOpacity(d.backgroundOpacity);
    }
    panel->setBackGroundImageScale9Enabled(d.scale9);
    if (d.capInsets) panel->setBackGroundImageCapInsets(*d.capInsets);
    if (!d.backgroundImage.empty()) panel->setBackGroundImage(d.backgroundImage, kLayoutPictures);
}

Node* makePanel(const WidgetDescription& d) {
    Layout* panel = Layout::create();
    if (panel == nullptr) return nullptr;
    applyBackground(panel, d);
    panel->setClippingEnabled(d.clipping);
    return panel;
}

Node* makeListView(const WidgetDescription& d) {
    ListView* list = ListView::create();
    if (list == nullptr) return nullptr;
    applyBackground(list, d);
    list->setDirection(d.horizontal ? ListView::Direction::HORIZONTAL : ListView::Direction::VERTICAL);
    list->setItemsMargin(d.itemsMargin);
    list->setBounceEnabled(d.bounce);
    return list;
}

Node* makeNode(const WidgetDescription& d) {
    switch (d.kind) {
    case WidgetKind::Sprite: return makeSprite(d);
    case WidgetKind::ImageView: return makeImageView(d);
    case WidgetKind::Button: return makeButton(d);
    case WidgetKind::Text: return makeText(d);
    case WidgetKind::TextField: return makeTextField(d);
    case WidgetKind::Panel: return makePanel(d);
    case WidgetKind::ListView: return makeListView(d);
    case WidgetKind::Node: break;
    }
    // Plain nodes end up here, as do widgets of unknown kind, which the parser has already turned
    // into Node.
    return Node::create();
}

} // namespace

// Returns null only when the maker gave no node; the subtree below is then not built either.
Node* LayoutLoader::createWidget(const WidgetDescription& d) {
    Node* node = makeNode(d);
    if (node == nullptr) return nullptr;
    node->setName(d.name);
    node->setTag(d.tag);
    node->setAnchorPoint(d.anchor);
    // Without a size in the file the node keeps the one its maker left it with, such as that of
    // its picture or text.
    if (d.size) node->setContentSize(*d.size);
    node->setPosition(d.position);
    node->setScale(d.scale.x, d.scale.y);
    node->setRotation(d.rotation);
    node->setVisible(d.visible);
    node->setOpacity(d.opacity);
    node->setColor(d.color);
    // Sprites and plain nodes are not widgets, so "touchEnabled" has no effect on them.
    if (auto* widget = dynamic_cast<Widget*>(node)) widget->setTouchEnabled(d.touchEnabled);
    auto* list = dynamic_cast<ListView*>(node);
    for (const WidgetDescription& child : d.children) {
        Node* childNode = createWidget(child);
        // A child that could not be made is left out with its subtree; the siblings after it are
        // still built.
        if (childNode == nullptr) continue;
        // A list view's children from the file are its first items.
        auto* item = dynamic_cast<Widget*>(childNode);
        // Only widgets can become list items, and their "z" is not used: the order in the file
        // decides. A Sprite or plain Node inside a list is added as an ordinary child with its z.
        if (list != nullptr && item != nullptr) {
            list->pushBackCustomItem(item);
        } else {
            node->addChild(childNode, child.z);
        }
    }
    return node;
}

Node* LayoutLoader::createNode(const LayoutDescription& layout) {
    if (!layout.valid) return nullptr;
    // The size test looks at both the file and the node. With a design area of 960 x 640, a root
    // Node without "size" becomes 960 x 640. A root that took a size from its picture keeps it,
    // and so does one whose file says [0, 0].
    Node* root = createWidget(layout.root);
    // A root without a size of its own covers the layout's design area.
    if (root != nullptr && !layout.root.size && root->getContentSize() == Size::ZERO) {
        root->setContentSize(layout.size);
    }
    return root;
}

// Replaces the earlier lookup for layouts built from now on; passing an empty function brings back
// the written texts.
void LayoutLoader::setTextLookup(TextLookup lookup) { textLookup() = std::move(lookup); }

// A file that fails to load comes back as an invalid description, which the other overload turns
// into null.
Node* LayoutLoader::createNode(const std::string& filename) {
    return createNode(loadLayoutFile(filename));
}

// Tests a node before its children and returns at the first match, so with duplicate names a later
// node can only be reached by searching from a root closer to it.
Node* findNodeByName(Node* root, const std::string& name) {
    if (root == nullptr) return nullptr;
    if (root->getName() == name) return root;
    for (Node* child : root->getChildren()) {
        if (Node* found = findNodeByName(child, name)) return found;
    }
    return nullptr;
}

// The cast is applied to the first match only: if a sprite of that name comes before a widget of
// the same name, the result is null.
Widget* findWidgetByName(Node* root, const std::string& name) {
    return dynamic_cast<Widget*>(findNodeByName(root, name));
}

// Both messages take exactly one string, the name, so a changed wording must keep a single %s.
void reportMissingWidget(const std::string& name, bool foundOfOtherKind) {
    log(foundOfOtherKind ? "layout: \"%s\" is not of the kind the code expects" : "layout: no widget named \"%s\"",
        name.c_str());
}

} // namespace engine::ui
