#pragma once
// Tolerant reads of the server's JSON answers and the cache file: a member that is missing
// or of another type gives the default, never a crash.

#include <cstdint>
#include <rapidjson/document.h>
#include <string>

namespace jsonread {

inline const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

inline bool isInt(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = member(object, name);
    return value != nullptr && value->IsInt();
}

inline bool isString(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = member(object, name);
    return value != nullptr && value->IsString();
}

// An integer member; null and other types give the fallback.
inline int intOr(const rapidjson::Value& object, const char* name, int fallback) {
    const rapidjson::Value* value = member(object, name);
    return value != nullptr && value->IsInt() ? value->GetInt() : fallback;
}

// A boolean member; other types give the fallback.
inline bool boolOr(const rapidjson::Value& object, const char* name, bool fallback) {
    const rapidjson::Value* value = member(object, name);
    return value != nullptr && value->IsBool() ? value->GetBool() : fallback;
}

// An integer value, or a floating one cut towards zero (within the int range); else fallback.
inline int intOrCut(const rapidjson::Value* value, int fallback) {
    if (value == nullptr) return fallback;
    if (value->IsInt()) return value->GetInt();
    if (value->IsNumber()) {
        const double number = value->GetDouble();
        if (number > -2147483648.0 && number < 2147483648.0) return static_cast<int>(number);
    }
    return fallback;
}

inline std::string stringOr(const rapidjson::Value& object, const char* name,
                            const std::string& fallback) {
    const rapidjson::Value* value = member(object, name);
    return value != nullptr && value->IsString()
               ? std::string(value->GetString(), value->GetStringLength())
               : fallback;
}

// Deepest nesting of arrays and objects a text from outside may have. Deeper texts are
// refused unparsed: the parser, the writer and the values' destruction all recurse once per
// level, and a body of a few megabytes of "[" would otherwise overflow the stack.
constexpr int MAX_JSON_DEPTH = 256;

// Parses the text into the document; false (a parse error) for invalid JSON or JSON nested
// deeper than MAX_JSON_DEPTH.
bool parseOutsideJson(rapidjson::Document& document, const char* text, size_t length);
inline bool parseOutsideJson(rapidjson::Document& document, const std::string& text) {
    return parseOutsideJson(document, text.c_str(), text.size());
}

// Decimal text to a 64-bit number; 0 when it does not start with one.
int64_t decimal64(const std::string& text);

// An answer as the request log may show it: in a JSON text, the values of members that hold
// secrets (passwords, sessions, tokens) become "***"; other texts are shown as they are.
std::string redactedForLog(const std::string& text);

} // namespace jsonread
