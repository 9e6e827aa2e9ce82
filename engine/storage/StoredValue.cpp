/*
 * Turns a stored variant into the type a reader asks for. Each conversion visits the variant with
 * one lambda per alternative, so the written type picks the rule. Strings go through strict
 * parsers that accept the whole text or nothing, and a rejected text yields the reader's default.
 * The functions keep no state and leave the stored value as it was.
 */
#include "engine/storage/StoredValue.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {
namespace {

// Merges several lambdas into one callable, so that std::visit picks the lambda by the
// alternative's type. An alternative that no lambda accepts is a compile error, not a silent gap.
template <class... Visitors> struct Overloaded : Visitors... {
    using Visitors::operator()...;
};
template <class... Visitors> Overloaded(Visitors...) -> Overloaded<Visitors...>;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// True when only blanks follow `end` in the text.
bool onlyBlanksFrom(const char* end) {
    while (*end != '\0' && isBlank(*end)) ++end;
    return *end == '\0';
}

// Writes to out only on success. "42 " gives 42, while "42x", "4.5" and "" are refused.
bool parseWholeInteger(const std::string& text, int* out) {
    // An embedded null would end the C string early, so "12", a null and "x" would otherwise pass
    // as 12.
    if (text.empty() || text.find('\0') != std::string::npos) return false;
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    // An end pointer still at the start means no digits were read. ERANGE is how strtoll reports a
    // clamped result, which is why errno is cleared beforehand.
    if (end == text.c_str() || errno == ERANGE || !onlyBlanksFrom(end)) return false;
    // long long is wider than int here, so 3000000000 parses without ERANGE and has to be refused
    // by this check.
    if (parsed < std::numeric_limits<int>::min() || parsed > std::numeric_limits<int>::max()) {
        return false;
    }
    *out = static_cast<int>(parsed);
    return true;
}

bool parseWholeFloat(const std::string& text, float* out) {
    if (text.empty() || text.find('\0') != std::string::npos) return false;
    errno = 0;
    char* end = nullptr;
    const float parsed = std::strtof(text.c_str(), &end);
    // strtof also accepts the words "inf" and "nan" without an error, hence the separate finite
    // check.
    if (end == text.c_str() || errno == ERANGE || !onlyBlanksFrom(end) || !std::isfinite(parsed)) {
        return false;
    }
    *out = parsed;
    return true;
}

std::string floatText(float value) {
    // Nine significant digits always read back as the same float; try fewer first so that
    // 0.5 shows as "0.5" and not "0.500000000".
    char buffer[64];
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        // Stops at the first precision that survives the round trip: 0.1f gives "0.1" at six
        // digits, while 16777216 needs eight. A NaN never compares equal, so it runs to nine
        // digits and still gives its text.
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
}

} // namespace

// The number comes from the type and not from the variant's index, so reordering the alternatives
// would not change what is written to the file.
StoredKind kindOf(const StoredValue& value) {
    return std::visit(Overloaded{
                          [](bool) { return StoredKind::Bool; },
                          [](int) { return StoredKind::Integer; },
                          [](float) { return StoredKind::Float; },
                          [](const std::string&) { return StoredKind::String; },
                      },
                      value);
}

bool storedAsBool(const StoredValue& value, bool defaultValue) {
    return std::visit(Overloaded{
                          [](bool b) { return b; },
                          [](int i) { return i != 0; },
                          [](float f) { return f != 0.0f; },
                          [defaultValue](const std::string& s) {
                              if (s == "true" || s == "1") return true;
                              if (s == "false" || s == "0") return false;
                              return defaultValue;
                          },
                      },
                      value);
}

int storedAsInteger(const StoredValue& value, int defaultValue) {
    return std::visit(Overloaded{
                          [](bool b) { return b ? 1 : 0; },
                          [](int i) { return i; },
                          [defaultValue](float f) {
                              // Outside this range the conversion would be undefined.
                              if (!std::isfinite(f) || f >= 2147483648.0f || f < -2147483648.0f) {
                                  return defaultValue;
                              }
                              return static_cast<int>(f);
                          },
                          [defaultValue](const std::string& s) {
                              int parsed = 0;
                              return parseWholeInteger(s, &parsed) ? parsed : defaultValue;
                          },
                      },
                      value);
}

float storedAsFloat(const StoredValue& value, float defaultValue) {
    return std::visit(Overloaded{
                          [](bool b) { return b ? 1.0f : 0.0f; },
                          [](int i) { return static_cast<float>(i); },
                          [](float f) { return f; },
                          [defaultValue](const std::string& s) {
                              float parsed = 0.0f;
                              return parseWholeFloat(s, &parsed) ? parsed : defaultValue;
                          },
                      },
                      value);
}

// Takes no default because each alternative has a text form.
std::string storedAsString(const StoredValue& value) {
    return std::visit(Overloaded{
                          [](bool b) { return std::string(b ? "true" : "false"); },
                          [](int i) { return std::to_string(i); },
                          [](float f) { return floatText(f); },
                          [](const std::string& s) { return s; },
                      },
                      value);
}

} // namespace engine
