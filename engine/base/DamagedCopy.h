#pragma once
// Where a damaged file of the player's is kept for diagnosis, so that a fresh one can take its
// name: "<path>.damaged-YYYYMMDD-hhmmss" in local time of the engine's clock, with "-2", "-3",
// ... when that name (or its "-wal" companion) is taken already.

#include <string>

namespace engine {

std::string damagedCopyName(const std::string& path);

// Renames the file to damagedCopyName(path); the new name, or empty (logged) when it stays.
std::string keepDamagedCopy(const std::string& path);

} // namespace engine
