// The user cache file "sns_user_db" of the user records.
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

} // namespace

// Builds one JSON object, turns it into text, scrambles that text in place and writes it. The
// Facebook record is left out, so it does not survive a restart through this file.
bool CSNSUsers::saveCacheFile() const {
    rapidjson::Document document(rapidjson::kObjectType);
    rapidjson::Document::AllocatorType& allocator = document.GetAllocator();
    document.AddMember("sns_user_my", usercache::writeUser(*myself_, allocator), allocator);
    document.AddMember("sns_user_my_cache", usercache::writeUser(*myselfCache_, allocator),
                       allocator);
    // The guest uid is stored as an array of one number, the shape loadCacheFile() checks for.
    rapidjson::Value guest(rapidjson::kArrayType);
    guest.PushBack(guestUid_, allocator);
    document.AddMember("sns_user_guestUID_cache", guest, allocator);

    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    std::string text(buffer.GetString(), buffer.GetSize());
    // Loading must use the same key: a file saved before setCacheKey() changes it is decoded with
    // the new key afterwards.
    const std::array<int, 5>& key = CSNSSettings::getInstance().getCacheKey();
    CCrypto::GetInstance()->encode(text, key.data(), DES_KEY_LEN);
    if (!engine::FileUtils::getInstance().writeStringToFile(text, cacheFilePath())) {
        engine::log("CSNSManager::OnSaveUserCacheData() cannot write %s", USER_CACHE_FILE);
        return false;
    }
    return true;
}

// No record is touched until the file has been decoded and parsed as a JSON object, so each return
// of false leaves the users and the guest uid as they were.
bool CSNSUsers::loadCacheFile() {
    const std::string path = cacheFilePath();
    if (!engine::FileUtils::getInstance().isFileExist(path)) return false;
    size_t size = 0;
    const std::array<int, 5>& key = CSNSSettings::getInstance().getCacheKey();
    std::unique_ptr<unsigned char[]> bytes =
        CCrypto::GetInstance()->decode(path.c_str(), &size, key.data(), DES_KEY_LEN);
    if (!bytes) return false;
    rapidjson::Document document;
    // The size goes along with the bytes, so the parser does not depend on a terminating zero. The
    // object check has to come before the member lookups.
    if (!jsonread::parseOutsideJson(document, reinterpret_cast<const char*>(bytes.get()), size) ||
        !document.IsObject()) {
        engine::log("CSNSManager: the user cache file is damaged; ignored");
        return false;
    }
    // Each part is optional: a member that is missing leaves its record unchanged, and the load
    // still counts as a success.
    if (const rapidjson::Value* mine = jsonread::member(document, "sns_user_my"))
        usercache::readUser(*mine, *myself_, false);
    if (const rapidjson::Value* cached = jsonread::member(document, "sns_user_my_cache"))
        usercache::readUser(*cached, *myselfCache_, true);
    const rapidjson::Value* guest = jsonread::member(document, "sns_user_guestUID_cache");
    // The emptiness check must precede the access to the first element; a value of another type
    // keeps the current guest uid.
    if (guest != nullptr && guest->IsArray() && !guest->Empty() && (*guest)[0].IsInt())
        guestUid_ = (*guest)[0].GetInt();
    return true;
}
