#pragma once
// Inflates a zlib stream (RFC 1950, what compress2 writes) and stops at a cap: a small upload
// that would inflate past it costs no more than the cap's worth of work and memory.

#include <cstddef>
#include <string>
#include <string_view>

namespace gameserver {

enum class Inflated { Whole,
                      Unreadable, // not a zlib stream, cut short, or with data after its end
                      OverCap };

// The whole inflated text goes to `out` when the outcome is Whole.
Inflated inflateCapped(std::string_view compressed, std::size_t cap, std::string& out);

} // namespace gameserver
