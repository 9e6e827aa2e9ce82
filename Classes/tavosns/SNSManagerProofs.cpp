// The game-server client's side of the proofs of the best scores and of the scores the server
// is still checking.
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "net/NetworkManager.h"
#include "tavosns/FormParams.h"
#include "tavosns/SNSManager.h"

namespace {

// The name the replay part carries in the upload's form.
constexpr const char* kReplayFileName = "replay.z";

} // namespace

// The level is checked first because it indexes the score table at level - 1.
void CSNSManager::KeepScoreProof(int level, int score, const std::string& replayText) {
    if (level < 1 || level > CUser::LEVEL_COUNT) return;
    // The record may already include this game, so an equal score must pass: with a record of 500,
    // keepGame goes on with a game of 500 and turns away one of 480.
    const int recordBest = GetMySelf()->m_vScore[static_cast<size_t>(level - 1)];
    proofs_->keepGame(level, score, replayText, recordBest);
}

// A score of 0 or less is ignored; passed on, it would overwrite the best remembered for the
// level, and a proof waiting on that best would no longer match it.
void CSNSManager::OnServerKeepsBest(int level, int score) {
    if (level < 1 || level > CUser::LEVEL_COUNT || score <= 0) return;
    proofs_->serverKeeps(level, score);
}

// The time is the starting point of the back-off after a failure. An answer for a level that is
// not in flight changes nothing.
void CSNSManager::OnProofAnswered(int level, int errCode) {
    proofs_->answered(level, errCode, engine::clock().nowSeconds());
}

// False sends nothing, and sendNext then leaves the level due. True only means that the request
// was handed over; the proof stays in the store until its answer.
bool CSNSManager::sendProof(const CScoreProofs::Proof& proof) {
    if (!isLoggedInEitherWay() || GetMySelf()->uid <= 0) return false;
    std::vector<CHttpForm> forms;
    forms.push_back(CHttpForm{CHttpForm::TYPE_COPY_CONTENTS, "ptcode", m_sPTCODE, ""});
    forms.push_back(CHttpForm{CHttpForm::TYPE_COPY_CONTENTS, "uuid", std::to_string(GetMySelf()->uid), ""});
    forms.push_back(CHttpForm{CHttpForm::TYPE_COPY_CONTENTS, "level", std::to_string(proof.level), ""});
    forms.push_back(CHttpForm{CHttpForm::TYPE_COPY_CONTENTS, "score", std::to_string(proof.score), ""});
    forms.push_back(CHttpForm{CHttpForm::TYPE_BUFFER, "replay", proof.compressed, kReplayFileName});
    engine::log("CSNSManager: sending the proof of level %d (%d, %zu bytes)", proof.level, proof.score,
                proof.compressed.size());
    CNetworkManager::getNewworkManager()->RequestUploadForm(RA_UPLOAD_PROOF, forms, proof.level);
    return true;
}

// Repeating a call is harmless: the set holds a level once, and erasing an absent level does
// nothing.
void CSNSManager::SetOwnScorePending(int level, bool pending) {
    if (pending) pendingLevels_.insert(level);
    else pendingLevels_.erase(level);
}

// Doesn't check the uid itself; ActionQueryOwnRank does so before calling.
std::string CSNSManager::ownRankParams(int level) const {
    return FormParams().add("ptcode", m_sPTCODE).add("modal", 0).add("level", level).add("uuid", GetMySelf()->uid).text();
}

bool CSNSManager::ActionQueryOwnRank(int level) {
    if (!isLoggedInEitherWay() || GetMySelf()->uid <= 0 || level < 1 || level > CUser::LEVEL_COUNT) return false;
    send(RA_GET_SORT_BY_LEVEL, ownRankParams(level));
    return true;
}
