/*
 * Sends Facebook actions to the host activity and turns the results into user records and observer
 * events. Calls such as Login() and CommonRequest() go out through FacebookInterface with an
 * action code; the result comes back to OnGetResponse() under that code, which reports an error,
 * carries on a share or game request that was waiting for the login, or passes the text to
 * ProcessJsonResponse(). Parsed users and friends go into CSNSManager, and the observers hear of
 * the event afterwards. ScreenShot() leaves behind the picture path that the sharing methods use
 * later.
 */
#include "platform/FacebookMgr.h"

#include "manager/GameState.h"

#include "net/HttpClient.h"
#include "net/HttpRequest.h"
#include "net/HttpResponse.h"
#include "platform/FacebookInterface.h"
#include "tavosns/JsonRead.h"
#include "tavosns/SNSManager.h"
#include "tavosns/User.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"
#include "engine/storage/KeyValueStore.h"

#include <rapidjson/document.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace {

// The game state holds one reference to the manager.
struct ReleaseReference {
    // Gives back one reference instead of deleting, so a manager that someone else has retained
    // outlives the reset of its slot.
    void operator()(engine::Ref* object) const { object->release(); }
};

// The settings of the link share.
constexpr const char* kShareLinkKey = "fb_share_link";
constexpr const char* kShareTitleKey = "fb_share_title";
constexpr const char* kDefaultShareLink = "https://stackfall.example/";
constexpr const char* kDefaultShareTitle = "Stackfall";

// The Graph API answers ids as decimal texts (sometimes as numbers). 0 when neither or out of range.
int64_t readId(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return 0;
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return 0;
    if (it->value.IsInt64()) return it->value.GetInt64();
    if (!it->value.IsString()) return 0;
    const char* text = it->value.GetString();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it, so an old error would otherwise reject
    // a good id. "123" gives 123, "12ab" gives 12, "ab" consumes nothing and gives 0, and a number
    // too big for 64 bits gives 0.
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text) return 0;
    return value;
}

std::string readString(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return std::string();
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsString()) return std::string();
    // The explicit length keeps text after an embedded zero character, which JSON allows.
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

// The first `limit` bytes, never splitting a UTF-8 character.
std::string cutUtf8(const std::string& text, size_t limit) {
    if (text.size() <= limit) return text;
    // text[end] is the first byte cut off; while it is a continuation byte (10xxxxxx), the cut
    // lies inside a character and moves left. With a limit of 4, "abcé" (5 bytes) has its cut
    // between the two bytes of "é", so end drops to 3 and "abc" remains.
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// The list inside a Graph API answer, or null when there is none. The pointer leads into the
// document and is valid only as long as that lives.
const rapidjson::Value* dataArray(const rapidjson::Document& document) {
    if (!document.IsObject()) return nullptr;
    auto it = document.FindMember("data");
    if (it == document.MemberEnd() || !it->value.IsArray()) return nullptr;
    return &it->value;
}

} // namespace

FacebookMgr* FacebookMgr::GetInstance() {
    return GameState::get().getOrMake<FacebookMgr, ReleaseReference>(
        GameSlot::FACEBOOK, [] { return std::unique_ptr<FacebookMgr, ReleaseReference>(new FacebookMgr()); });
}

void FacebookMgr::Release() { GameState::get().reset(GameSlot::FACEBOOK); }

FacebookMgr::~FacebookMgr() {
    // The game-server client observes this subject; it never makes this manager again.
    if (auto* client = GameState::get().find<CSNSManager>(GameSlot::SNS_MANAGER)) client->ForgetSubject(&subject);
}

void FacebookMgr::Login() {
    // A second login while one is under way is dropped. Logout() clears the flag, also when
    // OnGetResponse() calls it after an empty profile result.
    if (loginInProgress) {
        engine::log("FacebookMgr::Login(void) 登陆中。。。。。return");
        return;
    }
    CSNSManager::GetInstance()->setIsOffLogin(false);
    errorReported = false;
    loginInProgress = true;
    FacebookInterface::login(FBACTION_LOGIN_STATE);
}

void FacebookMgr::Logout() {
    FacebookInterface::logout();
    loginInProgress = false;
}

bool FacebookMgr::IsLogin() { return FacebookInterface::isLogin(); }

void FacebookMgr::CommonRequest(int code) {
    const char* path = nullptr;
    switch (code) {
    case FBACTION_REQ_MYINFO: path = "/me"; break;
    case FBACTION_REQ_FRIENDINFO: path = "/me/friends"; break;
    case FBACTION_REQ_ALLFRIENDS: path = "me/invitable_friends"; break;
    case FBACTION_REQ_TOKEN_BUSINESS: path = "/me?fields=token_for_business"; break;
    default: break;
    }
    // A code without a path of its own still goes to the host, with an empty path.
    FacebookInterface::request(code, path != nullptr ? path : "");
}

void FacebookMgr::RequestMyselfInfo() { CommonRequest(FBACTION_REQ_MYINFO); }
void FacebookMgr::RequestFriendInfo() { CommonRequest(FBACTION_REQ_FRIENDINFO); }
void FacebookMgr::RequestALLFriends() { CommonRequest(FBACTION_REQ_ALLFRIENDS); }

void FacebookMgr::RequestWorldInfo(int id) {
    engine::log("FacebookMgr::RequestWorldInfo ID=%d", id);
    for (auto& entry : CSNSManager::GetInstance()->GetServerFriends()) {
        CUser* user = entry.second.get();
        // 0 is what readId() gives for a missing id, so such a user has nothing to ask for.
        if (user == nullptr || user->m_i64Id == 0) continue;
        engine::log("发起请求:%lld", static_cast<long long>(user->m_i64Id));
        char path[32];
        // The longest 64-bit number takes 20 characters with its sign, so the slash and the
        // terminator fit in 32.
        std::snprintf(path, sizeof path, "%lld/", static_cast<long long>(user->m_i64Id));
        FacebookInterface::request(FBACTION_REQ_WORLDINFO, path);
    }
}

void FacebookMgr::OnGetResponse(int code, const char* text) {
    const bool empty = text == nullptr || text[0] == '\0';
    // An empty text is an error except for a login-state result while the host says the player is
    // logged in; that one goes on and is notified with 0. The same empty result without a login is
    // notified with -1.
    if (!(code == FBACTION_LOGIN_STATE && IsLogin())) {
        if (empty) {
            // Comes before the errorReported check, so an empty profile result ends the login even
            // when its error is no longer reported.
            if (code == FBACTION_REQ_MYINFO) Logout();
            // One error report between two login starts.
            if (errorReported) return;
            errorReported = true;
            NotifyObserver(code, -1);
            return;
        }
    } else {
        engine::log("登陆test");
    }
    switch (code) {
    case FBACTION_LOGIN_FOR_SHARE:
        // Without this check a failed login would loop: ShareScreenShot() answers a missing login
        // by starting another one under the same code.
        if (IsLogin()) ShareScreenShot();
        break;
    case FBACTION_LOGIN_FOR_REQUEST:
        // SendRequest() does not look at the login itself, so it is checked here.
        if (IsLogin()) SendRequest();
        break;
    case FBACTION_REQ_MYINFO:
    case FBACTION_REQ_FRIENDINFO:
    case FBACTION_REQ_ALLFRIENDS:
    case FBACTION_REQ_WORLDINFO:
    case FBACTION_REQ_TOKEN_BUSINESS:
        ProcessJsonResponse(code, empty ? std::string() : std::string(text));
        break;
    default: break;
    }
    // Comes after the parsing, so observers find the new data already in place.
    NotifyObserver(code, 0);
}

void FacebookMgr::ProcessJsonResponse(int code, const std::string& text) {
    rapidjson::Document document;
    // Facebook's results come from outside like the server's answers: the same nesting limit.
    if (!jsonread::parseOutsideJson(document, text)) {
        // Returns before any list is cleared, so unreadable text leaves the earlier friends as
        // they were.
        engine::log("FacebookMgr: result %d is not JSON", code);
        return;
    }
    CSNSManager* sns = CSNSManager::GetInstance();
    switch (code) {
    case FBACTION_REQ_MYINFO: {
        engine::log("FBACTION_REQ_MYINFO====%s", text.c_str());
        CUser* myself = sns->GetMySelfFacebook();
        if (myself == nullptr) break;
        myself->m_i64Id = readId(document, "id");
        myself->m_iType = CUser::EUSER_FACEBOOK;
        myself->name = readString(document, "name");
        // A missing email keeps the stored one, whereas a missing name above becomes empty.
        if (document.IsObject() && document.HasMember("email") && document["email"].IsString())
            myself->email = document["email"].GetString();
        break;
    }
    case FBACTION_REQ_FRIENDINFO: {
        engine::log("FBACTION_REQ_FRIENDINFO====%s", text.c_str());
        // Cleared before the "data" check, so an answer without that array leaves no friend ids.
        sns->GetFriendIds().clear();
        const rapidjson::Value* data = dataArray(document);
        if (data == nullptr) break;
        for (const rapidjson::Value& entry : data->GetArray()) {
            CUser* user = CUser::create();
            if (user == nullptr) continue;
            user->initData();
            user->m_iType = CUser::EUSER_FACEBOOK;
            user->m_i64Id = readId(entry, "id");
            user->name = readString(entry, "name");
            sns->AddPluginUser(user);
            sns->GetFriendIds().push_back(user->m_i64Id);
        }
        break;
    }
    case FBACTION_REQ_ALLFRIENDS: {
        auto& allFriends = sns->GetAllFriends();
        allFriends.clear();
        engine::log("FacebookMgr::  获取所有好友");
        const rapidjson::Value* data = dataArray(document);
        if (data != nullptr) {
            size_t kept = 0;
            for (const rapidjson::Value& entry : data->GetArray()) {
                // Compares first and counts afterwards: with a limit of 2, entries 0 and 1 are
                // handled and entry 2 ends the loop. Entries skipped below count too.
                if (kept++ == MAX_INVITABLE_FRIENDS) break;
                CUser* user = CUser::create();
                if (user == nullptr) continue;
                user->initData();
                user->m_iType = CUser::EUSER_FACEBOOK;
                // Kept as text, unlike the ids of playing friends: invitable_friends answers with
                // invite tokens, not numbers.
                user->fbIdText = readString(entry, "id");
                user->name = cutUtf8(readString(entry, "name"), MAX_FRIEND_NAME_BYTES);
                if (entry.IsObject() && entry.HasMember("picture") && entry["picture"].IsObject()) {
                    const rapidjson::Value& picture = entry["picture"];
                    // The address sits at picture.data.url. readString() itself checks that "data"
                    // is an object, so a different shape gives an empty address.
                    if (picture.HasMember("data")) user->photoUrl = readString(picture["data"], "url");
                }
                allFriends.emplace_back(user);
                engine::log("strName =%s, ", user->name.c_str());
            }
        }
        // Runs even when the answer had no "data" array, with the list already emptied.
        sns->OnSaveUserCacheData();
        break;
    }
    case FBACTION_REQ_WORLDINFO:
        sns->UpdateTestUserInfoBy64ID(readId(document, "id"), readString(document, "name"));
        break;
    case FBACTION_REQ_TOKEN_BUSINESS:
        engine::log("FBACTION_REQ_TOKEN_BUSINESS =%s", jsonread::redactedForLog(text).c_str());
        m_i64ID = readId(document, "id");
        tokenForBusiness = readString(document, "token_for_business");
        // Shows whether a token came without writing the token itself to the log.
        engine::log("FBACTION_REQ_TOKEN_BUSINESS m_i64ID=%lld,m_sToken_business=%s",
                    static_cast<long long>(m_i64ID), tokenForBusiness.empty() ? "" : "***");
        break;
    default: break;
    }
}

void FacebookMgr::ShareScreenShot() {
    // ScreenShot() sets the path after a successful save, so it has to come before a share.
    if (screenshotPath.empty()) {
        engine::log("screenshot is null !");
        return;
    }
    if (IsLogin()) {
        engine::log("FacebookMgr::ShareScreenShot %s", screenshotPath.c_str());
        FacebookInterface::FBSharePhotos(screenshotPath);
    } else {
        // The code carries the wish to share through the login: OnGetResponse() receives it again
        // and calls this method a second time, now logged in.
        FacebookInterface::login(FBACTION_LOGIN_FOR_SHARE);
    }
}

void FacebookMgr::SendRequest() { FacebookInterface::sendRequests(); }

void FacebookMgr::TrySendRequest() {
    if (IsLogin()) FacebookInterface::sendRequests();
    else FacebookInterface::login(FBACTION_LOGIN_FOR_REQUEST);
}

void FacebookMgr::TryInvateRequest(const std::string& text) { FacebookInterface::SendInvite(text); }

bool FacebookMgr::ScreenShot(const std::string& fileName, const engine::Vec2& position) {
    engine::TextureCache::getInstance().removeUnusedTextures();
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* running = director->getRunningScene();
    const engine::Size visible = director->getVisibleSize();
    // The picture is 200 units shorter than the visible area: a height of 960 gives 760. At 200 or
    // less nothing is left to draw, and the method returns false.
    const int height = static_cast<int>(visible.height) - 200;
    if (running == nullptr || height <= 0) return false;
    engine::RenderTexture* texture = engine::RenderTexture::create(static_cast<int>(visible.width), height);
    if (texture == nullptr) return false;
    screenshotTexture = texture;
    texture->setPosition(position);
    texture->renderNode(running);
    // A failed save returns before screenshotPath changes, so the path keeps its earlier value.
    if (!texture->saveToFile(fileName)) {
        engine::log("FacebookMgr::ScreenShot could not save %s", fileName.c_str());
        return false;
    }
    screenshotPath = engine::FileUtils::getInstance().getWritablePath() + SCREENSHOT_FILE;
    return true;
}

void FacebookMgr::ShareHttpUrl() {
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    const std::string link = store.getStringForKey(kShareLinkKey, kDefaultShareLink);
    const std::string title = store.getStringForKey(kShareTitleKey, kDefaultShareTitle);
    char description[96];
    // The text is at most 43 characters even with the longest int, well within the buffer.
    std::snprintf(description, sizeof description, "So vulnerable, %d is a piece cake.", shareScore);
    // FBShareHttpUrl() sends five nulls as soon as one text is empty. The defaults cover a link or
    // title missing from the store; an empty screenshotPath still leads to the nulls.
    FacebookInterface::FBShareHttpUrl(link, title, "Share", description, screenshotPath);
}

void FacebookMgr::DownloadImage(int, CUser* user, bool) {
    if (user == nullptr) return;
    char idText[24];
    std::snprintf(idText, sizeof idText, "%lld", static_cast<long long>(user->m_i64Id));
    const std::string url = CUser::facebookPictureUrl(idText);
    // The tag doubles as the file name: id 42 is saved as "FB_42.jpg", so a later download for the
    // same user replaces that file.
    const std::string tag = std::string("FB_") + idText + ".jpg";
    engine::log("FacebookMgr::DownloadImage download file: [%s] from [%s]", tag.c_str(), url.c_str());
    auto* request = new CHttpRequest();
    request->setRequestType(CHttpRequest::GET);
    request->setUrl(url);
    request->setTag(tag);
    // Captures neither the user nor the manager, as either may be gone when the response arrives.
    // The tag carries what the callback needs, and the manager is looked up again at the end.
    request->setResponseCallback([](CHttpClient*, CHttpResponse* response) {
        if (response == nullptr) {
            engine::log("FacebookMgr::OnDownloadCallback response NULL");
            return;
        }
        if (!response->isSucceed()) {
            engine::log("FacebookMgr::OnDownloadCallback Failed [%s]", response->getErrorBuffer().c_str());
            return;
        }
        const std::string path = engine::FileUtils::getInstance().getWritablePath() +
                                 response->getCHttpRequest()->getTag();
        const std::vector<char>& body = *response->getResponseData();
        // Whole or not at all: a full disk keeps the picture saved before, never a cut one.
        if (!engine::FileUtils::getInstance().writeDataToFile(
                std::vector<uint8_t>(body.begin(), body.end()), path)) {
            engine::log("FacebookMgr::OnDownloadCallback Failed [cannot write %s]", path.c_str());
            return;
        }
        // Reached only once the file is written, so an observer can load it; the failures above
        // are logged without a notification.
        FacebookMgr::GetInstance()->NotifyObserver(FBACTION_PICTURE_DOWNLOADED, 0);
    });
    CHttpClient::getInstance()->send(request);
    // Gives back the reference that came with new; the pointer must not be used here afterwards.
    request->release();
}

// Starts no transfer: the observers are told at once, before the call returns.
void FacebookMgr::DownloadImage(int) { NotifyObserver(FBACTION_PICTURE_DOWNLOADED, 0); }
