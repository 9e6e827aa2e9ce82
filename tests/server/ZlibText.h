#pragma once
// Texts compressed as the game compresses a replay for its upload: zlib (RFC 1950).

#include <string>

namespace servertest {

std::string zlibCompressed(const std::string& text, int level = 6);

} // namespace servertest
