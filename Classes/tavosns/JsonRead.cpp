/*
 * Parses JSON text from outside under a nesting limit, and masks secrets in such text for the log.
 * Depth is measured by a flat scan before parsing, because the masking and the writing that follow
 * go one call deeper per level. The masked text is made by parsing, changing the document in place
 * and writing it out again.
 */
#include "tavosns/JsonRead.h"

#include "tavosns/SecretNames.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace jsonread {

int64_t decimal64(const std::string& text) {
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise turn a good number into 0. An overflowing number gives 0, while "12abc" gives 12.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return errno == 0 ? static_cast<int64_t>(value) : 0;
}

namespace {

// The deepest nesting of the text, counting brackets outside strings.
int nestingDepth(const char* text, size_t length, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character, so that an escaped quote does not end the
                // string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            // Stops at the first level past the limit, so the result is at most limit + 1.
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

void redact(rapidjson::Value& value) {
    if (value.IsObject()) {
        // By count: comparing rapidjson's member iterators is ambiguous to C++20 compilers.
        for (rapidjson::SizeType i = 0; i < value.MemberCount(); ++i) {
            auto entry = value.MemberBegin() + i;
            const std::string name(entry->name.GetString(), entry->name.GetStringLength());
            if (secretnames::isSecretName(name) && !entry->value.IsObject() && !entry->value.IsArray()) {
                entry->value.SetString("***");
            } else {
                redact(entry->value);
            }
        }
    } else if (value.IsArray()) {
        for (auto& entry : value.GetArray())
            redact(entry);
    }
}

} // namespace

bool parseOutsideJson(rapidjson::Document& document, const char* text, size_t length) {
    if (nestingDepth(text, length, MAX_JSON_DEPTH) > MAX_JSON_DEPTH) {
        // Marks the document as failed without parsing the deep text.
        document.Parse("");
        return false;
    }
    // The iterative parser keeps its nesting on a stack of its own instead of the call stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text, length);
    return !document.HasParseError();
}

std::string redactedForLog(const std::string& text) {
    rapidjson::Document document;
    if (!parseOutsideJson(document, text)) return text;
    redact(document);
    // The text is written anew, so the original spacing is lost.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace jsonread
