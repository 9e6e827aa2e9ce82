#pragma once
// One user: the player, or a user seen in a rank list or a friend list. A reference-counted
// engine object; create() hands one out autoreleased and holders keep a reference.
// Main thread only.

#include "engine/base/Ref.h"

#include <array>
#include <cstdint>
#include <string>

class CUser : public engine::Ref {
public:
    enum EUserType {
        EUSER_FACEBOOK = 0, // a Facebook user
        EUSER_SERVER = 1,   // a user of the game server (guest)
        EUSER_NONE = 2,     // never filled
    };
    // Levels with a score, friend rank and world rank.
    static constexpr int LEVEL_COUNT = 250;

    ENGINE_CREATE_FUNC(CUser)
    bool init() { return true; }

    // Everything emptied or zeroed; type EUSER_SERVER.
    void initData();
    // A fresh guest with the name: e-mail and spare text emptied, a random head picture,
    // uid 0, type EUSER_SERVER; the score and rank arrays stay.
    void initTAVOData(const std::string& userName);
    // The picture address; a Facebook user without one gets its Graph API picture address.
    const std::string& getPhotoUrl();
    // The index of the last positive score + 1.
    int countLevels() const;
    // A head picture number 0..11, drawn as the game draws it.
    static int randomHeadId();
    // The Facebook Graph API picture address of a Facebook id (decimal text).
    static std::string facebookPictureUrl(const std::string& facebookId);

    int m_iType = EUSER_NONE;
    int64_t m_i64Id = 0;
    std::string fbIdText;
    int uid = 0;
    std::string name;
    // Kept in the cache file; the game never fills it.
    std::string spareText;
    std::string photoUrl;
    std::string email;
    int headId = 0;
    int levelCount = 0;
    std::array<int, LEVEL_COUNT> m_vScore{};
    std::array<int, LEVEL_COUNT> friendRank{};
    std::array<int, LEVEL_COUNT> worldRank{};
    int arcadeLevel = 0;
    int arcadeScore = 0;
    int arcadeRank = 0;
};
