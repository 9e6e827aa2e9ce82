// The user cache file "sns_user_db" of the user records: the player, the player's values as last known to the
// server, and the guest uid, as compact JSON scrambled with the cache key. Written whole and
// atomically (a crash while saving leaves the last good copy). A missing file is a first run; a
// damaged one is kept aside for diagnosis, the members of it that still parse are read, and the
// player is told.
#include "engine/base/DamagedCopy.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "tavosns/Crypto.h"
#include "tavosns/JsonRead.h"
#include "tavosns/SNSSettings.h"
#include "tavosns/SNSUsers.h"
#include "tavosns/UserCacheFormat.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

std::string cacheFilePath() {
    return engine::FileUtils::getInstance().getWritablePath() + CSNSUsers::USER_CACHE_FILE;
}

// The members of the cache file in the order the save writes them.
constexpr const char* kMembers[] = {"sns_user_my", "sns_user_my_cache", "sns_user_guestUID_cache"};

// A cut or damaged cache text read as far as it goes: the text before each later member, closed
// as an object, from the longest such start down, until one parses. False when none does.
bool parseWholeMembers(const char* text, size_t size, rapidjson::Document& document) {
    const std::string whole(text, size);
    for (size_t i = std::size(kMembers) - 1; i >= 1; --i) {
        const size_t at = whole.find(std::string(",\"") + kMembers[i] + "\":");
        if (at == std::string::npos) continue;
        const std::string start = whole.substr(0, at) + "}";
        if (jsonread::parseOutsideJson(document, start.data(), start.size()) && document.IsObject()) return true;
    }
    return false;
}

} // namespace

bool CSNSUsers::saveCacheFile() const {
    rapidjson::Document document(rapidjson::kObjectType);
    rapidjson::Document::AllocatorType& allocator = document.GetAllocator();
    document.AddMember("sns_user_my", usercache::writeUser(*myself_, allocator), allocator);
    document.AddMember("sns_user_my_cache", usercache::writeUser(*myselfCache_, allocator),
                       allocator);
    rapidjson::Value guest(rapidjson::kArrayType);
    guest.PushBack(guestUid_, allocator);
    document.AddMember("sns_user_guestUID_cache", guest, allocator);

    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    std::string text(buffer.GetString(), buffer.GetSize());
    const std::array<int, 5>& key = CSNSSettings::getInstance().getCacheKey();
    CCrypto::GetInstance()->encode(text, key.data(), DES_KEY_LEN);
    if (!engine::FileUtils::getInstance().writeStringToFile(text, cacheFilePath())) {
        engine::log("CSNSManager::OnSaveUserCacheData() cannot write %s", USER_CACHE_FILE);
        return false;
    }
    return true;
}

bool CSNSUsers::loadCacheFile() {
    const std::string path = cacheFilePath();
    if (!engine::FileUtils::getInstance().isFileExist(path)) return false;
    size_t size = 0;
    const std::array<int, 5>& key = CSNSSettings::getInstance().getCacheKey();
    std::unique_ptr<unsigned char[]> bytes =
        CCrypto::GetInstance()->decode(path.c_str(), &size, key.data(), DES_KEY_LEN);
    if (!bytes) return false;
    rapidjson::Document document;
    const char* text = reinterpret_cast<const char*>(bytes.get());
    if (!jsonread::parseOutsideJson(document, text, size) || !document.IsObject()) {
        const std::string keptAs = engine::keepDamagedCopy(path);
        engine::log("CSNSManager: the user cache file is damaged; kept as %s", keptAs.c_str());
        cacheDamage_ = keptAs;
        if (!parseWholeMembers(text, size, document)) return false;
    }
    if (const rapidjson::Value* mine = jsonread::member(document, "sns_user_my"))
        usercache::readUser(*mine, *myself_, false);
    if (const rapidjson::Value* cached = jsonread::member(document, "sns_user_my_cache"))
        usercache::readUser(*cached, *myselfCache_, true);
    const rapidjson::Value* guest = jsonread::member(document, "sns_user_guestUID_cache");
    if (guest != nullptr && guest->IsArray() && !guest->Empty() && (*guest)[0].IsInt())
        guestUid_ = (*guest)[0].GetInt();
    return true;
}

std::optional<std::string> CSNSUsers::takeCacheDamage() {
    std::optional<std::string> damage = std::move(cacheDamage_);
    cacheDamage_.reset();
    return damage;
}
