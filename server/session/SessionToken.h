#pragma once
// Session tokens and the digests the server keeps instead of secrets. A login answer hands
// the game a fresh random token in a cookie; the store keeps only the token's digest, so a
// copy of the database logs nobody in. Device ids are kept as digests for the same reason.

#include <string>
#include <string_view>

namespace gameserver {

// 32 random bytes from the system's generator, as 64 lower-case hex digits; empty (and a log
// line) when the generator fails.
std::string newSessionToken();

// SHA-256 of the text, as 64 lower-case hex digits.
std::string digestText(std::string_view text);

// HMAC-SHA256 of the text under the key, as 64 lower-case hex digits: a digest nobody without
// the key can match against guessed device ids (the access log's use).
std::string keyedDigest(std::string_view key, std::string_view text);

} // namespace gameserver
