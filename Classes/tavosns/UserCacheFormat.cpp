/*
 * Turns a user record into a JSON array and back, where an element's position alone tells what it
 * means. writeUser appends the fields in a fixed order and readUser fetches them by index, so a
 * change of order in one must be made in the other. The read helpers check index and type before
 * they touch the target, which lets a short or partly damaged array load as far as it can.
 */
#include "tavosns/UserCacheFormat.h"

#include <algorithm>

namespace usercache {
namespace {

using Allocator = rapidjson::Document::AllocatorType;

rapidjson::Value text(const std::string& value, Allocator& allocator) {
    // Passing the allocator makes the value own a copy, so it does not depend on the string's
    // lifetime. The explicit size keeps any zero bytes inside the text.
    return rapidjson::Value(value.c_str(), static_cast<rapidjson::SizeType>(value.size()),
                            allocator);
}

rapidjson::Value intArray(const std::array<int, CUser::LEVEL_COUNT>& values, Allocator& allocator) {
    rapidjson::Value array(rapidjson::kArrayType);
    array.Reserve(CUser::LEVEL_COUNT, allocator);
    for (const int value : values)
        array.PushBack(value, allocator);
    return array;
}

void readInt(const rapidjson::Value& array, rapidjson::SizeType index, int& target) {
    // The index is tested first because rapidjson does not allow access past the end. A number
    // outside the int range, such as 3000000000, fails IsInt and leaves the target alone.
    if (index < array.Size() && array[index].IsInt()) target = array[index].GetInt();
}

void readString(const rapidjson::Value& array, rapidjson::SizeType index, std::string& target) {
    if (index < array.Size() && array[index].IsString())
        target.assign(array[index].GetString(), array[index].GetStringLength());
}

void readInts(const rapidjson::Value& array, rapidjson::SizeType index,
              std::array<int, CUser::LEVEL_COUNT>& target) {
    if (index >= array.Size() || !array[index].IsArray()) return;
    const rapidjson::Value& values = array[index];
    const rapidjson::SizeType count =
        std::min<rapidjson::SizeType>(values.Size(), CUser::LEVEL_COUNT);
    // Positions are kept: a wrong element is skipped without shifting the later ones, and a list
    // of 100 leaves entries 100 to 249 as they were.
    for (rapidjson::SizeType i = 0; i < count; ++i) {
        if (values[i].IsInt()) target[i] = values[i].GetInt();
    }
}

} // namespace

rapidjson::Value writeUser(CUser& user, Allocator& allocator) {
    // This changes the caller's record as well as the output.
    user.levelCount = user.countLevels();
    rapidjson::Value array(rapidjson::kArrayType);
    array.PushBack(user.uid, allocator);
    array.PushBack(static_cast<int64_t>(user.m_i64Id), allocator);
    array.PushBack(user.m_iType, allocator);
    array.PushBack(user.headId, allocator);
    array.PushBack(user.levelCount, allocator);
    array.PushBack(text(user.fbIdText, allocator), allocator);
    array.PushBack(text(user.email, allocator), allocator);
    array.PushBack(text(user.name, allocator), allocator);
    array.PushBack(text(user.spareText, allocator), allocator);
    array.PushBack(text(user.photoUrl, allocator), allocator);
    array.PushBack(intArray(user.friendRank, allocator), allocator);
    array.PushBack(intArray(user.m_vScore, allocator), allocator);
    array.PushBack(intArray(user.worldRank, allocator), allocator);
    array.PushBack(user.arcadeLevel, allocator);
    array.PushBack(user.arcadeRank, allocator);
    array.PushBack(user.arcadeScore, allocator);
    return array;
}

bool readUser(const rapidjson::Value& array, CUser& user, bool withRanks) {
    if (!array.IsArray()) return false;
    readInt(array, 0, user.uid);
    // Read as 64 bits, because readInt would refuse an id above 2147483647.
    if (array.Size() > 1 && array[1].IsInt64()) user.m_i64Id = array[1].GetInt64();
    readInt(array, 2, user.m_iType);
    readInt(array, 3, user.headId);
    readInt(array, 4, user.levelCount);
    readString(array, 5, user.fbIdText);
    readString(array, 6, user.email);
    readString(array, 7, user.name);
    readString(array, 8, user.spareText);
    readString(array, 9, user.photoUrl);
    readInts(array, 10, user.friendRank);
    readInts(array, 11, user.m_vScore);
    if (withRanks) readInts(array, 12, user.worldRank);
    // Must follow the reading of the scores; it replaces the count just taken from element 4.
    user.levelCount = user.countLevels();
    // The three endless values are taken as a group: an array of 15 elements has a level at 13,
    // yet it is ignored.
    if (array.Size() > 15) {
        readInt(array, 13, user.arcadeLevel);
        if (withRanks) readInt(array, 14, user.arcadeRank);
        readInt(array, 15, user.arcadeScore);
    }
    return true;
}

} // namespace usercache
