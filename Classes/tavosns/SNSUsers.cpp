/*
 * Holds the client's user records in reference-counted pointers and hands them out as raw
 * pointers. The player's three records exist from construction on, and SetMySelf() refuses null so
 * that GetMySelf() stays usable. The uid and Facebook id lookups enter an empty user on a miss, so
 * asking for an id also adds it to the lists.
 */
#include "tavosns/SNSUsers.h"

namespace {

engine::RefPtr<CUser> newUser() {
    return engine::RefPtr<CUser>(CUser::create());
}

} // namespace

CSNSUsers::CSNSUsers() : myself_(newUser()), myselfCache_(newUser()), myselfFacebook_(newUser()) {}

void CSNSUsers::SetMySelf(CUser* user) {
    if (user != nullptr) myself_ = user;
}

CUser* CSNSUsers::GetUserByUID(int uid) {
    auto found = users_.find(uid);
    if (found != users_.end()) return found->second.get();
    engine::RefPtr<CUser> user = newUser();
    user->uid = uid;
    // The map's reference keeps the user alive once the local pointer goes out of scope.
    users_[uid] = user;
    return user.get();
}

CUser* CSNSUsers::GetPluginUserBy64ID(int64_t id) {
    auto found = pluginUsers_.find(id);
    if (found != pluginUsers_.end()) return found->second.get();
    engine::RefPtr<CUser> user = newUser();
    user->m_i64Id = id;
    pluginUsers_[id] = user;
    return user.get();
}

void CSNSUsers::AddUser(CUser* user) {
    // The key is the uid at this moment; changing the user's uid later does not move the entry.
    if (user != nullptr) users_[user->uid] = user;
}

void CSNSUsers::AddPluginUser(CUser* user) {
    if (user != nullptr) pluginUsers_[user->m_i64Id] = user;
}

void CSNSUsers::RemoveUser(int uid) {
    users_.erase(uid);
}

void CSNSUsers::RemovePluginUser(int64_t id) {
    pluginUsers_.erase(id);
}

// The order is ascending by id, the same as in GetPluginUser64IDs().
std::vector<CUser*> CSNSUsers::GetPluginUsers() const {
    std::vector<CUser*> list;
    for (const auto& entry : pluginUsers_)
        list.push_back(entry.second.get());
    return list;
}

std::vector<int64_t> CSNSUsers::GetPluginUser64IDs() const {
    std::vector<int64_t> list;
    for (const auto& entry : pluginUsers_)
        list.push_back(entry.first);
    return list;
}

void CSNSUsers::UpdateTestUserInfoBy64ID(int64_t id, const std::string& name) {
    // The map is not keyed by the Facebook id, so the search goes through all entries and renames
    // each match.
    for (auto& entry : serverFriends_) {
        if (entry.second->m_i64Id == id) entry.second->name = name;
    }
}
