#pragma once
// The user records of the game-server client: the player (as played now, as last known to the
// server, and as Facebook reports them), the users seen in rank and friend lists by uid, the
// Facebook users by their Facebook id, the friend lists, the players whose picture still has
// to be uploaded, and the guest uid. The player's records and the guest uid live on in the
// scrambled user cache file "sns_user_db" in the writable directory.
//
// Records are reference-counted users; a lookup that finds nothing enters a new empty user, so
// a returned pointer is never null and stays valid while the book holds it. Main thread only.

#include "engine/base/RefPtr.h"
#include "tavosns/User.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CSNSUsers {
public:
    // The cache file in the writable directory.
    static constexpr const char* USER_CACHE_FILE = "sns_user_db";

    CSNSUsers();

    CUser* GetMySelf() const { return myself_.get(); }
    CUser* GetMySelfCache() const { return myselfCache_.get(); }
    CUser* GetMySelfFacebook() const { return myselfFacebook_.get(); }
    // Ignores null.
    void SetMySelf(CUser* user);
    // The entry, or a new empty user with that uid, entered.
    CUser* GetUserByUID(int uid);
    CUser* GetPluginUserBy64ID(int64_t id);
    void AddUser(CUser* user);
    void AddPluginUser(CUser* user);
    void RemoveUser(int uid);
    void RemovePluginUser(int64_t id);
    void RemoveUsers() { users_.clear(); }
    void RemovePluginUsers() { pluginUsers_.clear(); }
    std::vector<CUser*> GetPluginUsers() const;
    std::vector<int64_t> GetPluginUser64IDs() const;
    // Gives the name to every server friend with the Facebook id.
    void UpdateTestUserInfoBy64ID(int64_t id, const std::string& name);
    std::vector<int64_t>& GetFriendIds() { return friendIds_; }
    std::vector<engine::RefPtr<CUser>>& GetAllFriends() { return allFriends_; }
    std::map<int, engine::RefPtr<CUser>>& GetServerFriends() { return serverFriends_; }
    std::vector<int>& GetPendingUploads() { return pendingUploads_; }
    int GetGuestUid() const { return guestUid_; }
    void SetGuestUid(int uid) { guestUid_ = uid; }

    // The cache file: the player, the player's values as last known to the server, and the
    // guest uid, as compact JSON scrambled with the cache key. Written whole and atomically (a
    // crash while saving leaves the last good copy); false (with a log line) when it cannot be
    // written.
    bool saveCacheFile() const;
    // A missing or damaged file is ignored (false) and replaced by the next save.
    bool loadCacheFile();

private:
    engine::RefPtr<CUser> myself_;
    engine::RefPtr<CUser> myselfCache_;
    engine::RefPtr<CUser> myselfFacebook_;
    std::map<int, engine::RefPtr<CUser>> users_;
    std::map<int64_t, engine::RefPtr<CUser>> pluginUsers_;
    std::vector<int64_t> friendIds_;
    std::vector<engine::RefPtr<CUser>> allFriends_;
    std::map<int, engine::RefPtr<CUser>> serverFriends_;
    std::vector<int> pendingUploads_;
    int guestUid_ = 0;
};
