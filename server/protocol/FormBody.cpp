/*
 * Turns form-encoded text into a map of decoded parameters and back. FormBody::parse splits the
 * raw body first and decodes each piece with percentDecode afterwards, so an encoded '&' or '='
 * inside a value never acts as a separator. Numbers go through parseDecimal, which checks form and
 * range together. Malformed input gives an empty optional, not a partial result.
 */
#include "server/protocol/FormBody.h"

#include "engine/base/Log.h"

#include <charconv>

namespace gameserver {

namespace {

// Accepts both letter cases; -1 marks a character that is no hex digit.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Both digits must lie inside the text: "%4" has i = 0 and size 2, so 2 >= 2 refuses
            // it, while "%41" passes and gives 4 * 16 + 1 = 65, 'A'.
            if (i + 2 >= text.size()) return std::nullopt;
            int high = hexValue(text[i + 1]);
            int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string percentEncode(std::string_view text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // The byte is taken as unsigned so that c >> 4 stays within 0 to 15 for bytes from 0x80 up; a
    // negative char would index before the digit table. A space becomes "%20", not '+'.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
    }
    return out;
}

std::optional<std::int64_t> parseDecimal(std::string_view text, std::int64_t minimum,
                                         std::int64_t maximum) {
    if (text.empty() || text.front() == '+') return std::nullopt;
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value, 10);
    // A number too large for 64 bits sets error, and trailing text such as the 'x' of "12x" leaves
    // stop short of the end.
    if (error != std::errc() || stop != end) return std::nullopt;
    if (value < minimum || value > maximum) return std::nullopt;
    return value;
}

std::optional<FormBody> FormBody::parse(std::string_view body) {
    FormBody form;
    std::size_t start = 0;
    // An empty body skips the loop and gives a form without parameters. After a trailing '&',
    // start equals the body's size, so the loop runs once more, finds an empty pair and refuses
    // the body.
    while (start <= body.size() && !body.empty()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view pair = body.substr(start, end - start);
        // Only the first '=' separates: "a=b=c" gives the name "a" and the value "b=c".
        std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos || equals == 0) {
            engine::log("form: a pair without a name or '='");
            return std::nullopt;
        }
        auto name = percentDecode(pair.substr(0, equals));
        auto value = percentDecode(pair.substr(equals + 1));
        if (!name || !value || name->empty()) {
            engine::log("form: a broken percent escape");
            return std::nullopt;
        }
        // emplace leaves an existing entry alone and reports false. Names are compared decoded, so
        // "a" and "%61" count as the same parameter.
        if (!form.values_.emplace(std::move(*name), std::move(*value)).second) {
            engine::log("form: a parameter given twice");
            return std::nullopt;
        }
        if (end == body.size()) break;
        start = end + 1;
    }
    return form;
}

FormBody FormBody::fromFields(std::map<std::string, std::string> fields) {
    FormBody form;
    form.values_ = std::move(fields);
    return form;
}

std::optional<std::string> FormBody::text(const std::string& name) const {
    auto found = values_.find(name);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

std::optional<std::int64_t> FormBody::integer(const std::string& name, std::int64_t minimum,
                                              std::int64_t maximum) const {
    auto found = values_.find(name);
    if (found == values_.end()) return std::nullopt;
    return parseDecimal(found->second, minimum, maximum);
}

// Pairs come out in the map's name order. The '=' is written even for an empty value, so the body
// is non-empty after the first pair and the '&' test holds.
std::string FormBody::encode(const std::map<std::string, std::string>& pairs) {
    std::string body;
    for (const auto& [name, value] : pairs) {
        if (!body.empty()) body.push_back('&');
        body += percentEncode(name);
        body.push_back('=');
        body += percentEncode(value);
    }
    return body;
}

} // namespace gameserver
