/*
 * Builds and frees the one game-server client, starts it, and passes much of the other work on to
 * the parts it owns. GetInstance creates the client, whose constructor loads the user cache;
 * InitSNS then chooses the network channel, joins the Facebook subject and runs the automatic
 * login. Requests go out through send, answers come in through OnNetworkCallbackDataParse, and
 * locally answered actions reach the observers through notifySuccess. The upload status and
 * waitActions_ belong together: OnWaitNetActionsHandle sends what was held back, while setting the
 * status to idle alone drops it.
 */
#include "tavosns/SNSManager.h"

#include "manager/GameState.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "net/NetworkManager.h"
#include "tavosns/SNSBestScoreLink.h"
#include "tavosns/SNSClientHost.h"
#include "tavosns/SNSReplies.h"
#include "tavosns/SNSSettings.h"
#include "tavosns/SNSText.h"

CSNSManager* CSNSManager::GetInstance() {
    return GameState::get().getOrMake<CSNSManager>(GameSlot::SNS_MANAGER, [] {
        // The host (with the Facebook subject this client observes) first: the client leaves
        // that subject when it is destroyed.
        snsClientHost();
        // Plain new, because the private constructor is out of reach for std::make_unique.
        return std::unique_ptr<CSNSManager>(new CSNSManager());
    });
}

void CSNSManager::destroyInstance() { GameState::get().reset(GameSlot::SNS_MANAGER); }

// The product code is the setting's from the start, not only after InitSNS: the feedback
// screen's export may send before the launch screen has started the client.
CSNSManager::CSNSManager()
    : m_sPTCODE(CSNSSettings::getInstance().getProductCode()), m_iPhoneType(ENM_PHONE_OTHER), m_iAPPChannelType(ENM_APP_CHANNEL_OTHER),
      m_bIsLogined(false), m_iLoginedStatus(0), m_iCacheHeadID(0),
      m_iCacheLoginType(ENM_LOGIN_NONE), m_bIsAutoLogin(false), m_bIsActionAutoLogin(false),
      m_bIsFBLogined(false), m_bIsOffLogin(false), m_bIsNewPoint(false), m_bIsTest(false),
      m_bIsArcadeDESC(true), m_bIsClassicDESC(true),
      bestScoreLink_(std::make_unique<SNSBestScoreLink>(
          users_, [this](int level, int score) { ActionUploadScore(level, score); })),
      proofs_(std::make_unique<CSNSProofUploads>(
          engine::FileUtils::getInstance().getWritablePath() + SCORE_PROOF_FOLDER, RA_UPLOAD_PROOF,
          [this](const CScoreProofs::Proof& proof) { return sendProof(proof); })) {
    // The result is dropped: the client is built even when nothing could be read, and damage waits
    // for TakeUserCacheDamage.
    OnLoadUserCacheData();
}

CSNSManager::~CSNSManager() {
    // Without this the subject would keep a pointer to a destroyed observer. Null when none was
    // joined or ForgetSubject came first.
    if (observedSubject_ != nullptr) observedSubject_->DelObserver(this);
}

// Clears the pointer without DelObserver, and only for the subject now observed, so a call about
// another one changes nothing.
void CSNSManager::ForgetSubject(const CSubject* subject) {
    if (subject == observedSubject_) observedSubject_ = nullptr;
}

void CSNSManager::InitSNS(const std::string& productCode, bool useAlternative) {
    m_sPTCODE = productCode;
    CNetworkManager::getNewworkManager()->SetNetChannel(useAlternative ? ENM_NET_CHANNEL_ALTERNATIVE
                                                                       : ENM_NET_CHANNEL_MAIN);
    setAPPChannelType(ENM_APP_CHANNEL_OTHER);
    setPhoneType(ENM_PHONE_OTHER);
    setPhoneType(ENM_PHONE_ANDROID);
    setAPPChannelType(ENM_APP_CHANNEL_GOOGLE);
    CSubject* subject = snsClientHost().facebookSubject();
    // Compared first, so that a repeated InitSNS does not register the client twice; a null
    // subject leaves it observing nothing.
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

// Lets an action answered from a local cache look like a server success; uid carries a found
// opponent, else -1.
void CSNSManager::notifySuccess(int action, int uid) {
    STNotifyState outcome;
    outcome.success = true;
    outcome.errCode = 0;
    outcome.event = -1;
    outcome.uid = uid;
    NotifyNetworkObserver(action, outcome);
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

void CSNSManager::RemoveUser(CUser* user) {
    if (user != nullptr) users_.RemoveUser(user->uid);
}

void CSNSManager::RemovePluginUser(CUser* user) {
    if (user != nullptr) users_.RemovePluginUser(user->m_i64Id);
}

// Also gets a state made by ActionQueryScoresByPluginUsers, in which just the action id is set.
void CSNSManager::OnNetworkCallbackDataParse(HttpState state) {
    snsreplies::readAnswer(*this, state);
}

// The flag passed is the one GetClassicSortStr turns into scoreOrder, so the local re-rank follows
// the order asked of the server.
bool CSNSManager::DoClassicRankChacheUpdateHandle(int level, bool estimate) {
    if (!isLoggedInEitherWay()) return true;
    return ranks_.reRankClassic(level, estimate, m_bIsClassicDESC);
}

bool CSNSManager::DoArcadeRankChacheUpdateHandle(int modal, bool estimate) {
    if (!isLoggedInEitherWay()) return true;
    return ranks_.reRankArcade(modal, estimate, m_bIsArcadeDESC);
}

void CSNSManager::OnSaveUserCacheData() {
    engine::log("CSNSManager::OnSaveUserCacheData()====start");
    users_.saveCacheFile();
    engine::log("CSNSManager::OnSaveUserCacheData()====end");
}

bool CSNSManager::OnLoadUserCacheData() {
    return users_.loadCacheFile();
}

std::optional<std::string> CSNSManager::TakeUserCacheDamage() { return users_.takeCacheDamage(); }

// No separator is added, so the writable path must end with one; id 123 gives tavo_sns_123.jpg.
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
