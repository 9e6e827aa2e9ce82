#pragma once
// The benchmark's database: a given number of guest players, each with a best score on
// level 1 (random, with many ties), made once with bulk inserts in one transaction and kept in
// the build folder, so that later runs start at once. Each run works on a copy of it.

#include <string>

namespace serverbench {

// The cached file for that many players, made first when missing; empty on a failure.
std::string cachedDatabase(const std::string& folder, int players);

} // namespace serverbench
