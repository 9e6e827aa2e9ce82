/*
 * Turns property list XML into a tree of PlistValue in one recursive pass, and reads values back
 * out of that tree with conversions and fallbacks. Parser walks a single position through the
 * text: skipMisc moves to the next tag, readTag consumes it, and parseElement builds a scalar or
 * descends into parseDict or parseArray. The first error is kept and makes every later readTag
 * fail, so the parse unwinds without exceptions. parsePlist then discards whatever was built and
 * returns an empty value, and loadPlistFile adds the file lookup and the logging.
 */
#include "engine/resource/Plist.h"

#include "engine/base/Log.h"
#include "engine/base/FileUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace engine {

namespace {

// Shared empties that the accessors return by reference when there is nothing to give, so a chain
// such as root["a"]["b"] keeps working after the first miss.
const PlistValue kNoValue;
const std::string kNoText;
const PlistValue::Array kNoArray;
const PlistValue::Dict kNoDict;

// Nesting deeper than this is refused: no atlas or particle file comes close, and a hostile file
// must not exhaust the stack.
constexpr int kMaxDepth = 128;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The whole text must be one decimal number. from_chars neither skips white space nor takes a
// leading '+', so both are removed first; comparing end with the end of the text rejects "12px",
// and a value beyond int64_t gives nullopt instead of wrapping.
std::optional<int64_t> parseWholeInteger(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t value = 0;
    auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || status != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Same rules as parseWholeInteger. from_chars also reads "inf" and "nan", so callers can receive
// values that are not finite.
std::optional<double> parseWholeReal(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || status != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Expects a valid code point; appendDecodedText checks that before calling. Each byte after the
// first carries six bits: 0xE9 becomes C3 A9, 0x20AC becomes E2 82 AC and 0x1F600 becomes F0 9F 98
// 80.
void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Decodes the character references of element text. An unknown or malformed reference stays as
// written: the files are hand-edited at times, and a stray '&' is no reason to drop the file.
void appendDecodedText(std::string& out, std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c != '&') {
            out += c;
            ++i;
            continue;
        }
        size_t semicolon = text.find(';', i);
        // Allows at most 11 characters between '&' and ';', which is enough for "#x10FFFF". A
        // far-off semicolon therefore does not turn ordinary text into a reference.
        if (semicolon == std::string_view::npos || semicolon - i > 12) {
            out += c;
            ++i;
            continue;
        }
        std::string_view name = text.substr(i + 1, semicolon - i - 1);
        bool known = true;
        if (name == "amp") out += '&';
        else if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (name == "quot") out += '"';
        else if (name == "apos") out += '\'';
        else if (name.size() > 1 && name[0] == '#') {
            bool hex = name[1] == 'x' || name[1] == 'X';
            std::string_view digits = name.substr(hex ? 2 : 1);
            uint32_t code = 0;
            auto [end, status] =
                std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            // Refuses zero, surrogates and values above 0x10FFFF, none of which should reach
            // appendUtf8. "&#65;" gives "A", while "&#0;" and "&#xD800;" stay as written.
            known = !digits.empty() && status == std::errc() &&
                    end == digits.data() + digits.size() && code != 0 && code <= 0x10FFFF &&
                    !(code >= 0xD800 && code <= 0xDFFF);
            if (known) appendUtf8(out, code);
        } else {
            known = false;
        }
        if (known) {
            // Continues after the reference, so decoded output is not decoded again: "&amp;lt;"
            // becomes "&lt;", not "<".
            i = semicolon + 1;
        } else {
            // Emits only the '&' and rescans from the next character, so in "&&lt;" the second '&'
            // still starts a reference and the result is "&<".
            out += c;
            ++i;
        }
    }
}

// The name is a view into the parsed text, not a copy, so a Tag must not outlive that text.
struct Tag {
    std::string_view name;
    bool closing = false;
    bool selfClosing = false;
};

// Holds a view of the text, which the caller must keep alive for the whole parse. The position
// stays within 0..size; startsWith relies on this, since substr throws for a start past the end.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    bool parseDocument(PlistValue& out) {
        skipMisc();
        Tag tag;
        if (!readTag(tag)) return false;
        if (tag.closing) return fail("the document starts with a closing tag");
        if (tag.name == "plist") {
            if (!tag.selfClosing) {
                skipMisc();
                // An empty <plist></plist> is accepted and leaves the result as an empty value,
                // with no error.
                if (!startsWith("</")) {
                    Tag valueTag;
                    if (!readTag(valueTag) || !parseElement(valueTag, 1, out)) return false;
                    skipMisc();
                }
                Tag end;
                if (!readTag(end)) return false;
                if (!end.closing || end.name != "plist") return fail("expected </plist>");
            }
        } else if (!parseElement(tag, 0, out)) {
            return false;
        }
        skipMisc();
        // Also reached when the last skipMisc hit an unterminated comment; fail then keeps that
        // earlier message.
        if (pos_ != text_.size()) return fail("text after the end of the document");
        return true;
    }

    std::string error() const {
        size_t line = 1 + static_cast<size_t>(
                              std::count(text_.begin(), text_.begin() + std::min(errorPos_, text_.size()), '\n'));
        return error_ + " (line " + std::to_string(line) + ")";
    }

private:
    // Only the first failure is recorded, because the ones that follow while unwinding are its
    // consequences and would hide the real place. Returning false lets callers write "return
    // fail(...)".
    bool fail(std::string message) {
        if (error_.empty()) {
            error_ = std::move(message);
            errorPos_ = pos_;
        }
        return false;
    }

    bool startsWith(std::string_view prefix) const {
        return text_.substr(pos_, prefix.size()) == prefix;
    }

    bool skipPast(std::string_view terminator, const char* what) {
        size_t end = text_.find(terminator, pos_);
        if (end == std::string_view::npos) return fail(std::string("unterminated ") + what);
        pos_ = end + terminator.size();
        return true;
    }

    void skipSpace() {
        while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
    }

    // Skips white space, the XML declaration and other processing instructions, comments and
    // the document type declaration (with an internal subset, which is never interpreted).
    void skipMisc() {
        while (true) {
            skipSpace();
            if (startsWith("<?")) {
                if (!skipPast("?>", "processing instruction")) return;
            } else if (startsWith("<!--")) {
                if (!skipPast("-->", "comment")) return;
            } else if (startsWith("<!DOCTYPE")) {
                // A '>' inside the bracketed subset does not end the declaration: in <!DOCTYPE
                // plist [<!ENTITY a "b">]> the first '>' is met at depth 1 and the last one at
                // depth 0.
                int bracketDepth = 0;
                while (pos_ < text_.size()) {
                    char c = text_[pos_++];
                    if (c == '[') ++bracketDepth;
                    else if (c == ']') --bracketDepth;
                    else if (c == '>' && bracketDepth <= 0) break;
                }
            } else {
                return;
            }
        }
    }

    bool readTag(Tag& tag) {
        // skipMisc returns nothing, so an unterminated comment or instruction it ran into surfaces
        // here. Callers may therefore call skipMisc and then readTag without a check in between.
        if (!error_.empty()) return false;
        if (pos_ >= text_.size()) return fail("unexpected end of the document");
        if (text_[pos_] != '<') return fail("expected an element");
        ++pos_;
        tag = Tag{};
        if (pos_ < text_.size() && text_[pos_] == '/') {
            tag.closing = true;
            ++pos_;
        }
        size_t nameStart = pos_;
        while (pos_ < text_.size() && !isSpace(text_[pos_]) && text_[pos_] != '>' &&
               text_[pos_] != '/')
            ++pos_;
        tag.name = text_.substr(nameStart, pos_ - nameStart);
        if (tag.name.empty()) return fail("an element without a name");
        // Attributes (the plist version) are skipped; quoted values may hold '>' or '/'.
        char quote = 0;
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                // Only a slash directly before '>' counts, and only outside quotes, so
                // version="1/" does not make the tag self-closing.
                tag.selfClosing = pos_ > nameStart && text_[pos_ - 1] == '/';
                ++pos_;
                if (tag.closing && tag.selfClosing) return fail("malformed closing tag");
                return true;
            }
            ++pos_;
        }
        return fail("unterminated tag");
    }

    // Reads the character data of an element up to its closing tag.
    bool readText(std::string_view name, std::string& out) {
        // Collects text piece by piece until the closing tag. A comment splits the text without
        // adding to it, so "a<!-- x -->b" reads as "ab"; a child element is an error because its
        // tag is not the expected closing one.
        while (true) {
            size_t lt = text_.find('<', pos_);
            if (lt == std::string_view::npos) return fail("unterminated <" + std::string(name) + ">");
            appendDecodedText(out, text_.substr(pos_, lt - pos_));
            pos_ = lt;
            if (startsWith("<![CDATA[")) {
                size_t start = pos_ + 9;
                size_t end = text_.find("]]>", start);
                if (end == std::string_view::npos) return fail("unterminated CDATA section");
                // CDATA goes in undecoded, so "&amp;" inside it remains five characters.
                out.append(text_.substr(start, end - start));
                pos_ = end + 3;
            } else if (startsWith("<!--")) {
                if (!skipPast("-->", "comment")) return false;
            } else {
                Tag end;
                if (!readTag(end)) return false;
                if (!end.closing || end.name != name)
                    return fail("expected </" + std::string(name) + ">");
                return true;
            }
        }
    }

    bool expectClosing(std::string_view name) {
        skipMisc();
        Tag end;
        if (!readTag(end)) return false;
        if (!end.closing || end.name != name) return fail("expected </" + std::string(name) + ">");
        return true;
    }

    bool parseElement(const Tag& tag, int depth, PlistValue& out) {
        // Checked before descending, which bounds the recursion here and later in the destructors
        // of the nested values. Under <plist> the root value has depth 1, so 128 levels pass and
        // the next one fails.
        if (depth > kMaxDepth) return fail("nesting too deep");
        if (tag.closing) return fail("unexpected </" + std::string(tag.name) + ">");
        const std::string_view name = tag.name;
        if (name == "dict") return parseDict(tag, depth, out);
        if (name == "array") return parseArray(tag, depth, out);
        if (name == "true" || name == "false") {
            // Accepts both <true/> and <true></true>; text between the tags is an error.
            if (!tag.selfClosing && !expectClosing(name)) return false;
            out = PlistValue::makeBool(name == "true");
            return true;
        }
        // The remaining elements are plain text, so it is read once before the type is chosen.
        // White space is kept for string, trimmed for date, removed throughout for data and
        // ignored at the ends of numbers.
        std::string text;
        if (!tag.selfClosing && !readText(name, text)) return false;
        if (name == "string") {
            out = PlistValue::makeString(std::move(text));
        } else if (name == "date") {
            out = PlistValue::makeString(std::string(trim(text)), PlistValue::Type::Date);
        } else if (name == "data") {
            text.erase(std::remove_if(text.begin(), text.end(), isSpace), text.end());
            out = PlistValue::makeString(std::move(text), PlistValue::Type::Data);
        } else if (name == "integer") {
            std::optional<int64_t> value = parseWholeInteger(text);
            // One bad number fails the whole document instead of becoming 0. An empty <integer/>
            // is refused in the same way.
            if (!value) return fail("not an integer: '" + text + "'");
            out = PlistValue::makeInteger(*value);
        } else if (name == "real") {
            std::optional<double> value = parseWholeReal(text);
            if (!value) return fail("not a real number: '" + text + "'");
            out = PlistValue::makeReal(*value);
        } else if (name == "key") {
            return fail("a key outside a dictionary");
        } else {
            return fail("unknown element <" + std::string(name) + ">");
        }
        return true;
    }

    // Reads key and value pairs until </dict>. Keys are taken as written, without trimming, and a
    // repeated key is appended as another entry, so size() counts both while find returns the
    // later one. The result is assigned only once the closing tag has been seen.
    bool parseDict(const Tag& tag, int depth, PlistValue& out) {
        PlistValue::Dict entries;
        if (!tag.selfClosing) {
            while (true) {
                skipMisc();
                Tag keyTag;
                if (!readTag(keyTag)) return false;
                if (keyTag.closing) {
                    if (keyTag.name != "dict") return fail("expected </dict>");
                    break;
                }
                if (keyTag.name != "key") return fail("expected <key> in a dictionary");
                PlistEntry entry;
                if (!keyTag.selfClosing && !readText("key", entry.key)) return false;
                skipMisc();
                Tag valueTag;
                if (!readTag(valueTag)) return false;
                if (valueTag.closing) return fail("a key without a value: '" + entry.key + "'");
                if (!parseElement(valueTag, depth + 1, entry.value)) return false;
                entries.push_back(std::move(entry));
            }
        }
        out = PlistValue::makeDict(std::move(entries));
        return true;
    }

    bool parseArray(const Tag& tag, int depth, PlistValue& out) {
        PlistValue::Array items;
        if (!tag.selfClosing) {
            while (true) {
                skipMisc();
                Tag itemTag;
                if (!readTag(itemTag)) return false;
                if (itemTag.closing) {
                    if (itemTag.name != "array") return fail("expected </array>");
                    break;
                }
                PlistValue item;
                // Each item starts as a fresh value, and a failure in one item abandons the whole
                // array.
                if (!parseElement(itemTag, depth + 1, item)) return false;
                items.push_back(std::move(item));
            }
        }
        out = PlistValue::makeArray(std::move(items));
        return true;
    }

    std::string_view text_;
    size_t pos_ = 0;
    std::string error_;
    size_t errorPos_ = 0;
};

} // namespace

PlistValue PlistValue::makeBool(bool value) {
    PlistValue v;
    v.type_ = Type::Bool;
    v.bool_ = value;
    return v;
}

PlistValue PlistValue::makeInteger(int64_t value) {
    PlistValue v;
    v.type_ = Type::Integer;
    v.integer_ = value;
    return v;
}

PlistValue PlistValue::makeReal(double value) {
    PlistValue v;
    v.type_ = Type::Real;
    v.real_ = value;
    return v;
}

PlistValue PlistValue::makeString(std::string value, Type type) {
    PlistValue v;
    // Only Date and Data are honoured; another type, such as Integer, is stored as String. This
    // keeps the type tag in step with text_, the one field filled here.
    v.type_ = (type == Type::Date || type == Type::Data) ? type : Type::String;
    v.text_ = std::move(value);
    return v;
}

PlistValue PlistValue::makeArray(Array items) {
    PlistValue v;
    v.type_ = Type::Array;
    v.array_ = std::move(items);
    return v;
}

PlistValue PlistValue::makeDict(Dict entries) {
    PlistValue v;
    v.type_ = Type::Dict;
    v.dict_ = std::move(entries);
    return v;
}

// Words are matched in exactly these spellings, so "True" is not recognised and, not being a
// number either, gives the fallback. The string "0.0" gives false and "2" gives true.
bool PlistValue::asBool(bool fallback) const {
    switch (type_) {
    case Type::Bool: return bool_;
    case Type::Integer: return integer_ != 0;
    case Type::Real: return real_ != 0.0;
    case Type::String: {
        std::string_view text = trim(text_);
        if (text == "true" || text == "yes" || text == "TRUE" || text == "YES") return true;
        if (text == "false" || text == "no" || text == "FALSE" || text == "NO") return false;
        if (std::optional<double> number = parseWholeReal(text)) return *number != 0.0;
        return fallback;
    }
    default: return fallback;
    }
}

int64_t PlistValue::asInt(int64_t fallback) const {
    auto fromReal = [fallback](double value) -> int64_t {
        // std::clamp would pass NaN straight through, and converting NaN to an integer is
        // undefined.
        if (std::isnan(value)) return fallback;
        // Clamp before converting: an out-of-range real would be undefined behaviour.
        constexpr double kLimit = 9.2e18;
        return static_cast<int64_t>(std::clamp(value, -kLimit, kLimit));
    };
    switch (type_) {
    case Type::Bool: return bool_ ? 1 : 0;
    case Type::Integer: return integer_;
    case Type::Real: return fromReal(real_);
    case Type::String:
        // Integers are tried first because a double cannot hold every int64_t: "9007199254740993"
        // stays exact this way. "3.7" fails here and is read as a real, giving 3, and
        // "99999999999999999999" is out of range here and ends up clamped to 9200000000000000000.
        if (std::optional<int64_t> whole = parseWholeInteger(text_)) return *whole;
        if (std::optional<double> real = parseWholeReal(text_)) return fromReal(*real);
        return fallback;
    default: return fallback;
    }
}

double PlistValue::asDouble(double fallback) const {
    switch (type_) {
    case Type::Bool: return bool_ ? 1.0 : 0.0;
    // Exact only up to 2^53 in magnitude; larger integers may be rounded.
    case Type::Integer: return static_cast<double>(integer_);
    case Type::Real: return real_;
    case Type::String:
        if (std::optional<double> real = parseWholeReal(text_)) return *real;
        return fallback;
    default: return fallback;
    }
}

const std::string& PlistValue::asString() const {
    return (type_ == Type::String || type_ == Type::Date || type_ == Type::Data) ? text_ : kNoText;
}

const PlistValue::Array& PlistValue::asArray() const {
    return type_ == Type::Array ? array_ : kNoArray;
}

const PlistValue::Dict& PlistValue::asDict() const {
    return type_ == Type::Dict ? dict_ : kNoDict;
}

// A linear search over the entries, so a reader that looks up many keys in a large dictionary does
// better to iterate asDict(). The pointer refers into this value and is invalid once the value is
// destroyed or its entries change.
const PlistValue* PlistValue::find(std::string_view key) const {
    if (type_ != Type::Dict) return nullptr;
    // From the back, so that the last of repeated keys wins.
    for (auto it = dict_.rbegin(); it != dict_.rend(); ++it) {
        if (it->key == key) return &it->value;
    }
    return nullptr;
}

// The reference points into this tree or to the shared empty value. Keep the root in a variable: a
// reference taken from loadPlistFile(...)["frames"] dangles at the end of the statement.
const PlistValue& PlistValue::operator[](std::string_view key) const {
    const PlistValue* value = find(key);
    return value != nullptr ? *value : kNoValue;
}

const PlistValue& PlistValue::at(size_t index) const {
    return (type_ == Type::Array && index < array_.size()) ? array_[index] : kNoValue;
}

size_t PlistValue::size() const {
    if (type_ == Type::Array) return array_.size();
    if (type_ == Type::Dict) return dict_.size();
    return 0;
}

PlistValue parsePlist(std::string_view xml, std::string* error) {
    // A UTF-8 byte-order mark is allowed before the declaration.
    if (xml.substr(0, 3) == "\xEF\xBB\xBF") xml.remove_prefix(3);
    Parser parser(xml);
    PlistValue value;
    if (!parser.parseDocument(value)) {
        if (error != nullptr) *error = parser.error();
        // Returns a fresh value because the local one may already be filled, for example when the
        // root parsed but </plist> was missing.
        return PlistValue();
    }
    // Clearing matters to callers that reuse a string: loadPlistFile takes an empty error as
    // success.
    if (error != nullptr) error->clear();
    return value;
}

PlistValue loadPlistFile(const std::string& filename) {
    FileUtils& files = FileUtils::getInstance();
    std::string fullPath = files.fullPathForFilename(filename);
    if (fullPath.empty()) {
        log("plist: file not found: %s", filename.c_str());
        return PlistValue();
    }
    std::string text = files.getStringFromFile(fullPath);
    std::string error;
    PlistValue value = parsePlist(text, &error);
    // The error text decides, not the value, since a valid document may also be empty. A file that
    // reads as empty text is logged here too, as an unexpected end of the document.
    if (!error.empty()) log("plist: cannot read %s: %s", filename.c_str(), error.c_str());
    return value;
}

} // namespace engine
