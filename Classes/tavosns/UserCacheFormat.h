#pragma once
// A user record in the cache file "sns_user_db": a JSON array of 16 elements, in order:
// uid, Facebook id (64-bit), type, head picture, level count, Facebook id text, e-mail, name,
// spare text, picture address, friend ranks (250 ints), scores (250 ints), world ranks
// (250 ints), endless level, endless rank, endless score.
//
// Reading takes what is there and of the right type, element by element (a damaged element
// keeps the record's value): the first ten, at most 250 friend ranks and scores, the world
// ranks and the endless rank only for the player's server copy (withRanks), the endless
// level and score when the array has all 16 elements; the level count is recomputed.

#include "tavosns/User.h"

#include <rapidjson/document.h>

namespace usercache {

// levelCount is recomputed first.
rapidjson::Value writeUser(CUser& user, rapidjson::Document::AllocatorType& allocator);
// False (record unchanged) when the value is not an array.
bool readUser(const rapidjson::Value& array, CUser& user, bool withRanks);

} // namespace usercache
