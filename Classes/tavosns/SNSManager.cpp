#include "tavosns/SNSManager.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "net/NetworkManager.h"
#include "tavosns/SNSBestScoreLink.h"
#include "tavosns/SNSHost.h"
#include "tavosns/SNSSettings.h"
#include "tavosns/SNSText.h"

namespace {

std::unique_ptr<CSNSManager>& instanceHolder() {
    static std::unique_ptr<CSNSManager> instance;
    return instance;
}

engine::RefPtr<CUser> newUser() {
    return engine::RefPtr<CUser>(CUser::create());
}

} // namespace

CSNSManager* CSNSManager::GetInstance() {
    // The host (with the Facebook subject this client observes) first: statics go in the
    // reverse order, and the client leaves that subject when it is destroyed at exit.
    snsHost();
    std::unique_ptr<CSNSManager>& instance = instanceHolder();
    if (!instance) instance.reset(new CSNSManager());
    return instance.get();
}

void CSNSManager::destroyInstance() {
    instanceHolder().reset();
}

// The product code is the setting's from the start, not only after InitSNS: the feedback
// screen's export may send before the launch screen has started the client.
CSNSManager::CSNSManager()
    : m_sPTCODE(CSNSSettings::getInstance().getProductCode()), m_iPhoneType(ENM_PHONE_OTHER), m_iAPPChannelType(ENM_APP_CHANNEL_OTHER),
      m_bIsLogined(false), m_iLoginedStatus(0), m_iCacheHeadID(0),
      m_iCacheLoginType(ENM_LOGIN_NONE), m_bIsAutoLogin(false), m_bIsActionAutoLogin(false),
      m_bIsFBLogined(false), m_bIsOffLogin(false), m_bIsNewPoint(false), m_bIsTest(true),
      m_bIsArcadeDESC(true), m_bIsClassicDESC(true), myself_(newUser()), myselfCache_(newUser()),
      myselfFacebook_(newUser()), bestScoreLink_(std::make_unique<SNSBestScoreLink>(this)) {
    OnLoadUserCacheData();
}

CSNSManager::~CSNSManager() {
    if (observedSubject_ != nullptr) observedSubject_->DelObserver(this);
}

void CSNSManager::InitSNS(const std::string& productCode, bool useAlternative) {
    m_sPTCODE = productCode;
    CNetworkManager::getNewworkManager()->SetNetChannel(useAlternative ? ENM_NET_CHANNEL_ALTERNATIVE
                                                                       : ENM_NET_CHANNEL_MAIN);
    setAPPChannelType(ENM_APP_CHANNEL_OTHER);
    setPhoneType(ENM_PHONE_OTHER);
    setPhoneType(ENM_PHONE_ANDROID);
    setAPPChannelType(ENM_APP_CHANNEL_GOOGLE);
    CSubject* subject = snsHost().facebookSubject();
    if (subject != observedSubject_) {
        if (observedSubject_ != nullptr) observedSubject_->DelObserver(this);
        if (subject != nullptr) subject->AddObserver(this);
        observedSubject_ = subject;
    }
    OnAutoPluginLoaginedAction();
    engine::log("CSNSManager::InitSNS 初始化成功!!");
}

void CSNSManager::send(int id, const std::string& params, int nextId, const std::string& nextParams,
                       int slot) {
    CNetworkManager::getNewworkManager()->RequestAction(id, params, nextId, nextParams, slot);
}

void CSNSManager::notifySuccess(int action, int uid) {
    STNotifyState outcome;
    outcome.success = true;
    outcome.errCode = 0;
    outcome.event = -1;
    outcome.uid = uid;
    NotifyNetworkObserver(action, outcome);
}

bool CSNSManager::isBetter(int candidate, int than, bool descending) {
    return descending ? candidate > than : candidate < than;
}

void CSNSManager::setUploadStatus(int status) {
    uploadStatus_ = status;
    if (status == UPLOAD_IDLE) waitActions_.clear();
}

void CSNSManager::OnWaitNetActionsHandle() {
    // Taken out first: a sent action may queue again only once the status is back to idle.
    std::vector<STNetAction> waiting;
    waiting.swap(waitActions_);
    for (const STNetAction& action : waiting)
        send(action.id, action.params);
    setUploadStatus(UPLOAD_IDLE);
}

void CSNSManager::SetMySelf(CUser* user) {
    if (user != nullptr) myself_ = user;
}

CUser* CSNSManager::GetUserByUID(int uid) {
    auto found = users_.find(uid);
    if (found != users_.end()) return found->second.get();
    engine::RefPtr<CUser> user = newUser();
    user->uid = uid;
    users_[uid] = user;
    return user.get();
}

CUser* CSNSManager::GetPluginUserBy64ID(int64_t id) {
    auto found = pluginUsers_.find(id);
    if (found != pluginUsers_.end()) return found->second.get();
    engine::RefPtr<CUser> user = newUser();
    user->m_i64Id = id;
    pluginUsers_[id] = user;
    return user.get();
}

void CSNSManager::AddUser(CUser* user) {
    if (user != nullptr) users_[user->uid] = user;
}

void CSNSManager::AddPluginUser(CUser* user) {
    if (user != nullptr) pluginUsers_[user->m_i64Id] = user;
}

void CSNSManager::RemoveUser(int uid) {
    users_.erase(uid);
}

void CSNSManager::RemovePluginUser(int64_t id) {
    pluginUsers_.erase(id);
}

std::vector<CUser*> CSNSManager::GetPluginUsers() const {
    std::vector<CUser*> list;
    for (const auto& entry : pluginUsers_)
        list.push_back(entry.second.get());
    return list;
}

std::vector<int64_t> CSNSManager::GetPluginUser64IDs() const {
    std::vector<int64_t> list;
    for (const auto& entry : pluginUsers_)
        list.push_back(entry.first);
    return list;
}

void CSNSManager::UpdateTestUserInfoBy64ID(int64_t id, const std::string& name) {
    for (auto& entry : serverFriends_) {
        if (entry.second->m_i64Id == id) entry.second->name = name;
    }
}

std::vector<int> CSNSManager::GetVECUIDByKey(const std::string& key) {
    return rankCache_[key];
}

std::string CSNSManager::GetPhotoPathById(const std::string& idText) {
    return engine::FileUtils::getInstance().getWritablePath() + "tavo_sns_" + idText + ".jpg";
}

bool CSNSManager::CheckStringFormat(const std::string& text, int format) {
    return snstext::checkFormat(text, format);
}

bool CSNSManager::CheckEmailString(const std::string& text) {
    return snstext::checkFormat(text, snstext::ESFORMAT_EMAIL);
}

void CSNSManager::convertUtf8(std::string& target, const std::string& text) {
    target = snstext::cleanUtf8(text);
}
