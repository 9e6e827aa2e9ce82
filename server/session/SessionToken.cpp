/*
 * Makes session tokens and digests as lower-case hex text, with OpenSSL supplying the random
 * bytes, SHA-256 and HMAC. All three public functions fill a local buffer and pass it to the same
 * hex helper, so they share no state between calls. When OpenSSL reports a failure, it is logged
 * and the caller's only sign of it is an empty string.
 */
#include "server/session/SessionToken.h"

#include "engine/base/Log.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace gameserver {

namespace {

std::string hex(const unsigned char* bytes, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // High half first: the byte 0xA7 gives 10, then 7, written "a7".
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 15]);
    }
    return out;
}

} // namespace

std::string newSessionToken() {
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        engine::log("session: the random generator failed");
        return {};
    }
    return hex(bytes, sizeof bytes);
}

std::string digestText(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1) {
        engine::log("session: SHA-256 failed");
        return {};
    }
    return hex(digest, size);
}

std::string keyedDigest(std::string_view key, std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &size) == nullptr) {
        engine::log("session: HMAC-SHA256 failed");
        return {};
    }
    return hex(digest, size);
}

} // namespace gameserver
