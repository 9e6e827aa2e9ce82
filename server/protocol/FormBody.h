#pragma once
// The parameters of one request body in the standard form encoding
// (application/x-www-form-urlencoded): name=value pairs joined by '&', each name and value
// percent-encoded, '+' standing for a space. The game encodes every value, so a player name
// holding '&' or '=' arrives intact.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace gameserver {

class FormBody {
public:
    // Decodes a whole body. Nothing (and a log line) when it is malformed: a broken percent
    // escape, a pair without '=', an empty name, or the same name twice (two values would
    // leave it open which one a check saw). An empty body has no parameters.
    static std::optional<FormBody> parse(std::string_view body);

    // A body from fields already decoded (the text parts of a multipart upload).
    static FormBody fromFields(std::map<std::string, std::string> fields);

    bool has(const std::string& name) const { return values_.count(name) != 0; }
    // The decoded value, or nothing when the parameter is absent.
    std::optional<std::string> text(const std::string& name) const;
    // The value as a decimal integer in [minimum, maximum] (an optional '-' and digits only,
    // nothing else); nothing when absent, not a number or out of range.
    std::optional<std::int64_t> integer(const std::string& name, std::int64_t minimum,
                                        std::int64_t maximum) const;

    // Makes a body from pairs, encoding each value: for tests and benchmarks that speak as the
    // game does.
    static std::string encode(const std::map<std::string, std::string>& pairs);

private:
    std::map<std::string, std::string> values_;
};

// Decodes one percent-encoded component ('+' is a space). Nothing when an escape is broken.
std::optional<std::string> percentDecode(std::string_view text);
// Encodes every byte except unreserved ones (letters, digits, "-._~").
std::string percentEncode(std::string_view text);
// A decimal integer in [minimum, maximum], the whole text and nothing else.
std::optional<std::int64_t> parseDecimal(std::string_view text, std::int64_t minimum,
                                         std::int64_t maximum);

} // namespace gameserver
