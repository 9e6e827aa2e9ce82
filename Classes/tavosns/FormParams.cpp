/*
 * Grows one request body pair by pair, and masks such a body for the log. The adders return the
 * object itself, so calls chain and their order is the order of the pairs. Masking can split on
 * raw "&" and "=" because the encoder lets neither through inside a value.
 */
#include "tavosns/FormParams.h"

#include "tavosns/SecretNames.h"

#include <cctype>

FormParams& FormParams::add(const char* name, const std::string& value) {
    if (!text_.empty()) text_ += '&';
    text_ += name;
    text_ += '=';
    text_ += encode(value);
    return *this;
}

FormParams& FormParams::append(const char* name, const std::string& value) {
    text_ += '&';
    text_ += name;
    text_ += '=';
    text_ += encode(value);
    return *this;
}

std::string FormParams::encode(const std::string& value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(value.size());
    for (const char c : value) {
        // Where char is signed, bytes from 0x80 up are negative, and the shift below would index
        // before the start of kHex.
        const auto byte = static_cast<unsigned char>(c);
        const bool kept = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                          (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                          byte == '_' || byte == '~';
        if (kept) {
            encoded += c;
        } else if (byte == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            // High four bits first: "&" is 0x26 and becomes "%26".
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string FormParams::redacted(const std::string& body) {
    std::string shown;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(start, end - start);
        const size_t equals = pair.find('=');
        // A piece without "=" has no value to hide and is shown whole.
        if (equals != std::string::npos && secretnames::isSecretName(pair.substr(0, equals))) {
            shown += pair.substr(0, equals + 1) + "***";
        } else {
            shown += pair;
        }
        if (end == body.size()) break;
        shown += '&';
        start = end + 1;
    }
    return shown;
}
