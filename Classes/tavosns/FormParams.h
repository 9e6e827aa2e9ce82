#pragma once
// Builds the form-encoded body of a game-server action: "name=value&name=value...".
// Every value is percent-encoded the standard form way (letters, digits and "-._~" kept,
// a space as "+", every other byte as %XX), so a name holding "&" or "=" stays one value;
// the server decodes it. Names are the game's fixed ASCII names and go in as they are.

#include <cstdint>
#include <string>

class FormParams {
public:
    FormParams& add(const char* name, const std::string& value);
    FormParams& add(const char* name, const char* value) { return add(name, std::string(value)); }
    FormParams& add(const char* name, int value) { return add(name, std::to_string(value)); }
    FormParams& add(const char* name, int64_t value) { return add(name, std::to_string(value)); }
    // Appends "&name=value" even to an empty text (the lists of Facebook ids start so).
    FormParams& append(const char* name, const std::string& value);
    FormParams& append(const char* name, int64_t value) {
        return append(name, std::to_string(value));
    }

    const std::string& text() const { return text_; }

    static std::string encode(const std::string& value);
    // The body as the request log may show it: the values of secrets (passwords, sessions,
    // tokens, security texts) replaced by "***".
    static std::string redacted(const std::string& body);

private:
    std::string text_;
};
