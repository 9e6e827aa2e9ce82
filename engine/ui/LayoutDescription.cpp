/*
 * Turns layout JSON into a tree of WidgetDescription values that holds its own copies of the
 * strings, so the parsed document may go once parseLayout returns. loadLayoutFile fetches the text
 * for parseLayout, which checks the outer shape and hands the root object to readWidget; that one
 * recurses through "children". A WidgetReader made for each object looks up one key at a time and
 * writes its output only when the value fits, so defaults must be in place before a read. A bad
 * key is logged and reading goes on; bad JSON or a missing root ends it with valid still false.
 */
#include "engine/ui/LayoutDescription.h"

#include "engine/base/Log.h"
#include "engine/base/FileUtils.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

using JsonValue = rapidjson::Value;

// Serves both directions, name to kind and kind to name. A new WidgetKind needs a row here and a
// larger array size; without the row its name counts as unknown and the widget loads as a Node.
constexpr std::array<std::pair<WidgetKind, const char*>, 8> kKindNames{{
    {WidgetKind::Node, "Node"},
    {WidgetKind::Sprite, "Sprite"},
    {WidgetKind::ImageView, "ImageView"},
    {WidgetKind::Button, "Button"},
    {WidgetKind::Text, "Text"},
    {WidgetKind::TextField, "TextField"},
    {WidgetKind::Panel, "Panel"},
    {WidgetKind::ListView, "ListView"},
}};

// Clamps to 0..255 and rounds to the nearest whole number: -3 gives 0, 127.5 gives 128, 300 gives
// 255.
uint8_t toByte(double value) {
    // Written as a negated comparison so that NaN, which compares false with everything, also ends
    // up as 0 and never reaches lround.
    if (!(value > 0.0)) return 0;
    return static_cast<uint8_t>(std::lround(std::min(value, 255.0)));
}

// Reads the keys of one widget object; every mistyped key is logged once with the widget's
// name and keeps the default the caller put in place.
class WidgetReader {
public:
    // Keeps references to the object and the name, not copies, so both must outlive the reader.
    // Because the name is a reference, a name read later through this same reader shows up in the
    // log lines that follow.
    WidgetReader(const JsonValue& object, std::string_view source, const std::string& widgetName)
        : object_(object), source_(source), widgetName_(widgetName) {}

    void readString(const char* key, std::string& out) const {
        if (const JsonValue* value = find(key)) {
            // The length is passed along so that a string with an embedded zero character is
            // copied whole.
            if (value->IsString()) out.assign(value->GetString(), value->GetStringLength());
            else wrongType(key, "a string");
        }
    }
    void readBool(const char* key, bool& out) const {
        if (const JsonValue* value = find(key)) {
            if (value->IsBool()) out = value->GetBool();
            else wrongType(key, "true or false");
        }
    }
    void readFloat(const char* key, float& out) const {
        if (const JsonValue* value = find(key)) {
            // The finite check comes before the cast, so a rejected value leaves the caller's
            // default as it was.
            if (value->IsNumber() && std::isfinite(value->GetDouble())) {
                out = static_cast<float>(value->GetDouble());
            } else {
                wrongType(key, "a number");
            }
        }
    }
    void readInt(const char* key, int& out) const {
        if (const JsonValue* value = find(key)) {
            // IsInt holds only for whole numbers written as such and fitting 32 bits: 3 is taken,
            // 3.0 and 3000000000 are logged and the default stays.
            if (value->IsInt()) out = value->GetInt();
            else wrongType(key, "an integer");
        }
    }
    void readByte(const char* key, uint8_t& out) const {
        if (const JsonValue* value = find(key)) {
            // A number outside the range is not a type error: it is clamped by toByte without a
            // log line.
            if (value->IsNumber()) out = toByte(value->GetDouble());
            else wrongType(key, "a number 0..255");
        }
    }
    // [a, b, ...] with exactly count finite numbers.
    bool readNumbers(const char* key, float* out, size_t minCount, size_t maxCount,
                     size_t* readCount = nullptr) const {
        // A missing key returns false without logging; only a key that is present with the wrong
        // shape is reported.
        const JsonValue* value = find(key);
        if (value == nullptr) return false;
        // The length may be anything from minCount to maxCount, so out needs room for maxCount
        // floats.
        if (!value->IsArray() || value->Size() < minCount || value->Size() > maxCount) {
            wrongType(key, "an array of numbers");
            return false;
        }
        // All items are checked before the first one is written. With [1, 2, "x"] the caller's
        // array is therefore untouched, not half filled.
        for (rapidjson::SizeType i = 0; i < value->Size(); ++i) {
            const JsonValue& item = (*value)[i];
            if (!item.IsNumber() || !std::isfinite(item.GetDouble())) {
                wrongType(key, "an array of numbers");
                return false;
            }
        }
        for (rapidjson::SizeType i = 0; i < value->Size(); ++i) {
            out[i] = static_cast<float>((*value)[i].GetDouble());
        }
        // Elements of out past this count keep what the caller had put there; readColor4 relies on
        // that for its alpha.
        if (readCount != nullptr) *readCount = value->Size();
        return true;
    }
    void readVec2(const char* key, Vec2& out) const {
        float numbers[2];
        if (readNumbers(key, numbers, 2, 2)) out = Vec2(numbers[0], numbers[1]);
    }
    void readSize(const char* key, std::optional<Size>& out) const {
        float numbers[2];
        if (readNumbers(key, numbers, 2, 2)) out = Size(numbers[0], numbers[1]);
    }
    void readRect(const char* key, std::optional<Rect>& out) const {
        float numbers[4];
        if (readNumbers(key, numbers, 4, 4)) out = Rect(numbers[0], numbers[1], numbers[2], numbers[3]);
    }
    void readColor3(const char* key, Color3B& out) const {
        float numbers[3];
        if (readNumbers(key, numbers, 3, 3)) {
            out = Color3B(toByte(numbers[0]), toByte(numbers[1]), toByte(numbers[2]));
        }
    }
    // [r, g, b] (opaque) or [r, g, b, a].
    void readColor4(const char* key, Color4B& out) const {
        // The 255 is the alpha used when the file gives three numbers: [10, 20, 30] fills the
        // first three places and the colour becomes (10, 20, 30, 255).
        float numbers[4] = {0, 0, 0, 255};
        if (readNumbers(key, numbers, 3, 4)) {
            out = Color4B(toByte(numbers[0]), toByte(numbers[1]), toByte(numbers[2]), toByte(numbers[3]));
        }
    }
    // A number (both axes) or [sx, sy].
    void readScale(const char* key, Vec2& out) const {
        const JsonValue* value = find(key);
        if (value == nullptr) return;
        // A single number sets both axes, so 0.5 gives (0.5, 0.5).
        if (value->IsNumber() && std::isfinite(value->GetDouble())) {
            const float factor = static_cast<float>(value->GetDouble());
            out = Vec2(factor, factor);
            return;
        }
        float numbers[2];
        // readNumbers logs a bad array itself, so the branch below reports only values that are
        // not arrays. That keeps it to one log line per key.
        if (value->IsArray() && readNumbers(key, numbers, 2, 2)) {
            out = Vec2(numbers[0], numbers[1]);
        } else if (!value->IsArray()) {
            wrongType(key, "a number or [sx, sy]");
        }
    }
    // Compares the whole word, case included: "left" matches a table entry "left", "Left" does
    // not. An unknown word and a value that is not a string end in the same log line, with out
    // unchanged.
    template <typename Enum, size_t N>
    void readChoice(const char* key, Enum& out,
                    const std::array<std::pair<const char*, Enum>, N>& choices) const {
        const JsonValue* value = find(key);
        if (value == nullptr) return;
        if (value->IsString()) {
            for (const auto& [text, choice] : choices) {
                if (std::string_view(value->GetString()) == text) {
                    out = choice;
                    return;
                }
            }
        }
        wrongType(key, "one of the known words");
    }

    // Null means the key is absent. A key written with a JSON null is still found, so the typed
    // readers log it as a wrong type. The pointer leads into the parsed document and lasts only as
    // long as that does.
    const JsonValue* find(const char* key) const {
        auto member = object_.FindMember(key);
        return member == object_.MemberEnd() ? nullptr : &member->value;
    }
    // The source is printed with an explicit length because a string_view need not end in a zero
    // character.
    void wrongType(const char* key, const char* expected) const {
        log("layout %.*s: widget \"%s\": \"%s\" should be %s; using the default",
            static_cast<int>(source_.size()), source_.data(), widgetName_.c_str(), key, expected);
    }

private:
    // Borrowed, like the two members below; the reader is meant to live on the stack beside the
    // data it reads.
    const JsonValue& object_;
    std::string_view source_;
    const std::string& widgetName_;
};

// The starting value for "touchEnabled"; the file's own key, read afterwards, can override it
// either way.
bool defaultTouchEnabled(WidgetKind kind) {
    return kind == WidgetKind::Button || kind == WidgetKind::TextField || kind == WidgetKind::ListView;
}

// Fills out from one JSON object and then its children, depth first. out must arrive freshly
// constructed, since the member initialisers are the defaults for missing keys. depth is 0 for the
// root and grows by one per level.
void readWidget(const JsonValue& object, std::string_view source, int depth, WidgetDescription& out) {
    if (object.HasMember("name") && object["name"].IsString()) out.name = object["name"].GetString();
    WidgetReader reader(object, source, out.name);
    // Reading the name through the reader also reports a "name" that is not a string; that log
    // line then shows an empty widget name.
    reader.readString("name", out.name);

    std::string kindName;
    reader.readString("kind", kindName);
    // A missing "kind" leaves kindName empty, which matches no table row and so takes the unknown
    // branch too.
    if (auto kind = widgetKindFromName(kindName)) {
        out.kind = *kind;
    } else {
        // Loaded as a plain node so that its children still appear.
        log("layout %.*s: widget \"%s\": unknown kind \"%s\"; loaded as a Node",
            static_cast<int>(source.size()), source.data(), out.name.c_str(), kindName.c_str());
        out.kind = WidgetKind::Node;
    }
    // These two defaults depend on the kind, so they are set after it is known and before "anchor"
    // and "touchEnabled" are read. Moved below those reads, they would overwrite what the file
    // says. A Panel without "anchor" gets (0, 0), a Button keeps (0.5, 0.5).
    if (out.kind == WidgetKind::Node || out.kind == WidgetKind::Panel) out.anchor = Vec2::ZERO;
    out.touchEnabled = defaultTouchEnabled(out.kind);

    reader.readInt("tag", out.tag);
    reader.readVec2("position", out.position);
    reader.readVec2("anchor", out.anchor);
    reader.readSize("size", out.size);
    reader.readScale("scale", out.scale);
    reader.readFloat("rotation", out.rotation);
    reader.readBool("visible", out.visible);
    reader.readByte("opacity", out.opacity);
    reader.readColor3("color", out.color);
    reader.readInt("z", out.z);
    reader.readBool("touchEnabled", out.touchEnabled);

    reader.readString("image", out.image);
    reader.readBool("scale9", out.scale9);
    reader.readRect("capInsets", out.capInsets);

    reader.readString("normal", out.normal);
    reader.readString("pressed", out.pressed);
    reader.readString("disabled", out.disabled);
    reader.readString("title", out.title);
    reader.readString("titleFont", out.titleFont);
    reader.readFloat("titleSize", out.titleSize);
    reader.readColor3("titleColor", out.titleColor);
    reader.readBool("enabled", out.enabled);

    reader.readString("text", out.text);
    reader.readString("textKey", out.textKey);
    reader.readString("font", out.font);
    reader.readFloat("fontSize", out.fontSize);
    reader.readColor4("textColor", out.textColor);
    reader.readChoice("hAlign", out.hAlign,
                      std::array<std::pair<const char*, TextHAlign>, 3>{
                          {{"left", TextHAlign::Left}, {"center", TextHAlign::Center}, {"right", TextHAlign::Right}}});
    reader.readChoice("vAlign", out.vAlign,
                      std::array<std::pair<const char*, TextVAlign>, 3>{
                          {{"top", TextVAlign::Top}, {"center", TextVAlign::Center}, {"bottom", TextVAlign::Bottom}}});
    reader.readColor4("outlineColor", out.outlineColor);
    reader.readInt("outlineSize", out.outlineSize);
    reader.readString("placeHolder", out.placeHolder);
    reader.readColor4("placeHolderColor", out.placeHolderColor);
    reader.readInt("maxLength", out.maxLength);
    // 0 stands for no limit, so a negative length is treated as unlimited.
    if (out.maxLength < 0) out.maxLength = 0;

    reader.readColor3("backgroundColor", out.backgroundColor);
    reader.readByte("backgroundOpacity", out.backgroundOpacity);
    reader.readString("backgroundImage", out.backgroundImage);
    reader.readBool("clipping", out.clipping);
    // The words map straight onto the bool: "horizontal" gives true, and a missing or unknown word
    // leaves false, a vertical list.
    reader.readChoice("direction", out.horizontal,
                      std::array<std::pair<const char*, bool>, 2>{
                          {{"vertical", false}, {"horizontal", true}}});
    reader.readFloat("itemsMargin", out.itemsMargin);
    reader.readBool("bounce", out.bounce);

    const JsonValue* children = reader.find("children");
    if (children == nullptr) return;
    if (!children->IsArray()) {
        reader.wrongType("children", "an array of widgets");
        return;
    }
    // With a limit of 64 the deepest widgets kept are at depth 63: there 63 + 1 >= 64 and their
    // children are dropped. This bounds the recursion here and in findByName. An empty array loses
    // nothing, so it is not logged.
    if (depth + 1 >= kMaxLayoutDepth && !children->Empty()) {
        log("layout %.*s: widget \"%s\": nested deeper than %d; its children are left out",
            static_cast<int>(source.size()), source.data(), out.name.c_str(), kMaxLayoutDepth);
        return;
    }
    out.children.reserve(children->Size());
    for (const JsonValue& child : children->GetArray()) {
        // Only the bad entry is skipped; its siblings are still read and keep their order.
        if (!child.IsObject()) {
            reader.wrongType("children", "an array of widget objects");
            continue;
        }
        // The child is built in place and filled through a reference. That reference stays valid
        // because this vector does not grow again until the recursive call has returned.
        out.children.emplace_back();
        readWidget(child, source, depth + 1, out.children.back());
    }
}

} // namespace

// An exact, case-sensitive match; an empty name gives nothing.
std::optional<WidgetKind> widgetKindFromName(std::string_view name) {
    for (const auto& [kind, kindName] : kKindNames) {
        if (name == kindName) return kind;
    }
    return std::nullopt;
}

const char* widgetKindName(WidgetKind kind) {
    for (const auto& [candidate, kindName] : kKindNames) {
        if (candidate == kind) return kindName;
    }
    // Reached only for a value without a row in the table; callers always get a printable string.
    return "Node";
}

// A widget is tested before its children, and one child's whole subtree before the next sibling,
// so the first of several equal names in that order wins. The result points into this tree and is
// lost when the tree is changed or destroyed.
const WidgetDescription* WidgetDescription::findByName(std::string_view wanted) const {
    if (name == wanted) return this;
    for (const WidgetDescription& child : children) {
        if (const WidgetDescription* found = child.findByName(wanted)) return found;
    }
    return nullptr;
}

LayoutDescription parseLayout(std::string_view json, std::string_view sourceName) {
    LayoutDescription layout;
    rapidjson::Document document;
    // Iterative parsing: a hostile file of deep brackets cannot exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (document.HasParseError()) {
        log("layout %.*s: not valid JSON (%s at offset %zu); nothing loaded",
            static_cast<int>(sourceName.size()), sourceName.data(),
            rapidjson::GetParseError_En(document.GetParseError()), document.GetErrorOffset());
        return layout;
    }
    // The order of these tests matters: HasMember and the index operator may only be used on an
    // object, and "root" may only be indexed once it is known to exist.
    if (!document.IsObject() || !document.HasMember("root") || !document["root"].IsObject()) {
        log("layout %.*s: no root widget; nothing loaded", static_cast<int>(sourceName.size()),
            sourceName.data());
        return layout;
    }
    // A named local and not a literal in the call, because the reader keeps a reference to it; a
    // temporary would be gone before the first read.
    const std::string fileLabel = "(file)";
    WidgetReader top(document, sourceName, fileLabel);
    top.readInt("version", layout.version);
    std::optional<Size> size;
    top.readSize("size", size);
    // A missing or mistyped design size becomes zero and does not make the layout invalid.
    layout.size = size.value_or(Size::ZERO);
    readWidget(document["root"], sourceName, 0, layout.root);
    // Set last, and also when single keys were logged and defaulted: valid means that a root
    // object was read, not that each key was right.
    layout.valid = true;
    return layout;
}

LayoutDescription loadLayoutFile(const std::string& filename) {
    const std::string text = FileUtils::getInstance().getStringFromFile(filename);
    // The text alone cannot tell a missing file from an empty one, so both share one message and
    // the default, invalid description.
    if (text.empty()) {
        log("layout %s: file not found or empty; nothing loaded", filename.c_str());
        return {};
    }
    return parseLayout(text, filename);
}

} // namespace engine
