#pragma once
// The designer layouts ("GameOverLayer.csb", ...) as data: the JSON text of the layout format in
// docs/asset-formats.md read into a tree of widget descriptions, before any node exists. The
// layout loader (LayoutLoader.h) turns a description into widgets.
//
// Reading is total: unknown keys are ignored, a known key of the wrong type is logged with the
// widget's name and keeps its default, and a document that is not JSON or has no root object
// yields an invalid description (logged). Trees deeper than kMaxLayoutDepth are cut there.

#include "engine/base/Geometry.h"
#include "engine/render/DefaultFont.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class WidgetKind { Node,
                        Sprite,
                        ImageView,
                        Button,
                        Text,
                        TextField,
                        Panel,
                        ListView };

// The kind for its name in the file ("Button"), or nothing for an unknown name.
std::optional<WidgetKind> widgetKindFromName(std::string_view name);
const char* widgetKindName(WidgetKind kind);

enum class TextHAlign { Left,
                        Center,
                        Right };
enum class TextVAlign { Top,
                        Center,
                        Bottom };

inline constexpr int kMaxLayoutDepth = 64;

struct WidgetDescription {
    // Common keys.
    std::string name;
    WidgetKind kind = WidgetKind::Node;
    int tag = -1;
    Vec2 position;
    Vec2 anchor{0.5f, 0.5f};  // (0, 0) for Node and Panel when the file gives none
    std::optional<Size> size; // none: the picture's size or the text's
    Vec2 scale{1.0f, 1.0f};
    float rotation = 0.0f; // degrees, clockwise
    bool visible = true;
    uint8_t opacity = 255;
    Color3B color = Color3B::WHITE;
    int z = 0;
    bool touchEnabled = false; // true by default for Button, TextField and ListView
    std::vector<WidgetDescription> children;

    // Sprite, ImageView; Panel's background picture; Button's three pictures.
    std::string image;
    bool scale9 = false;
    std::optional<Rect> capInsets; // x, y, w, h in the picture's points

    // Button.
    std::string normal;
    std::string pressed;
    std::string disabled;
    std::string title;
    std::string titleFont = engine::kDefaultFontFile;
    float titleSize = 24.0f;
    Color3B titleColor = Color3B::WHITE;
    bool enabled = true;

    // Text and TextField.
    std::string text;
    // The identifier of the message the text shows, looked up through the loader's text
    // lookup (the game's message table, in the player's language); empty: the text as written.
    std::string textKey;
    std::string font = engine::kDefaultFontFile;
    float fontSize = 24.0f;
    Color4B textColor = Color4B::WHITE;
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
    Color4B outlineColor = Color4B::BLACK;
    int outlineSize = 0; // 0: no outline
    std::string placeHolder;
    Color4B placeHolderColor{127, 127, 127, 255};
    int maxLength = 0; // 0: unlimited

    // Panel and ListView.
    Color3B backgroundColor = Color3B::WHITE;
    uint8_t backgroundOpacity = 0; // 0: no background colour
    std::string backgroundImage;
    bool clipping = false;
    bool horizontal = false; // ListView direction
    float itemsMargin = 0.0f;
    bool bounce = false;

    // The first description named so in this subtree (itself included), depth first.
    const WidgetDescription* findByName(std::string_view wanted) const;
};

struct LayoutDescription {
    bool valid = false;
    int version = 1;
    Size size;
    WidgetDescription root;
};

// Parses the JSON text; sourceName only labels the log lines.
LayoutDescription parseLayout(std::string_view json, std::string_view sourceName);
// Reads the file through the search paths; a missing file is logged and gives an invalid one.
LayoutDescription loadLayoutFile(const std::string& filename);

} // namespace engine
