#include "tavosns/SNSProofUploads.h"

#include "engine/base/Log.h"

CSNSProofUploads::CSNSProofUploads(const std::string& folder, int uploadAction, Send send)
    : store_(folder), uploadAction_(uploadAction), send_(std::move(send)) {
    store_.load();
}

void CSNSProofUploads::keepGame(int level, int score, const std::string& replayText, int recordBest) {
    if (score < recordBest) return; // not the level's best: nothing to prove
    if (!store_.keep(level, score, replayText)) return;
    engine::log("Score proofs: kept the game of level %d with %d", level, score);
    if (serverHolds(level, score)) markDue(level);
}

void CSNSProofUploads::serverKeeps(int level, int score) {
    serverBest_[level] = score;
    const CScoreProofs::Proof* proof = store_.find(level);
    if (proof == nullptr) return;
    if (proof->score == score) {
        markDue(level);
    } else if (proof->score < score && inFlight_.level != level) {
        engine::log("Score proofs: the server keeps %d on level %d, above the proof of %d: dropped", score, level,
                    proof->score);
        store_.drop(level);
        due_.erase(level);
        retry_.succeeded(uploadAction_, level);
    }
    // A proof above the server's best waits for the upload of its score, which follows.
}

void CSNSProofUploads::answered(int level, int errCode, double nowSeconds) {
    if (level != inFlight_.level) return;
    const InFlight sent = inFlight_;
    inFlight_ = InFlight{};
    const CScoreProofs::Proof* proof = store_.find(level);
    // A better game of the level replaced the proof on its way: the new one still goes.
    const bool sameProof = proof != nullptr && proof->order == sent.order;
    const bool finished = errCode == 0 || errCode == ERR_UNREADABLE || errCode == ERR_TOO_LARGE ||
                          errCode == ERR_ALREADY_KNOWN;
    if (finished) {
        engine::log("Score proofs: the proof of level %d was answered %d and is done", level, errCode);
        retry_.succeeded(uploadAction_, level);
        if (sameProof) store_.drop(level);
        else if (proof != nullptr) due_.insert(level);
    } else {
        engine::log("Score proofs: the proof of level %d failed (%d); it goes again later", level, errCode);
        retry_.failed(uploadAction_, level, nowSeconds);
    }
    sendNext();
}

void CSNSProofUploads::retryDue(double nowSeconds, bool ignoreWait) {
    if (!retry_.hasWaiting()) return;
    for (const CSNSUploadRetry::Upload& upload : retry_.takeDue(nowSeconds, ignoreWait)) due_.insert(upload.slot);
    sendNext();
}

bool CSNSProofUploads::serverHolds(int level, int score) const {
    auto known = serverBest_.find(level);
    return known != serverBest_.end() && known->second == score;
}

void CSNSProofUploads::markDue(int level) {
    // The level's proof on its way is followed by its answer, which decides what comes next
    // (a failure waits for its back-off).
    if (level != inFlight_.level) due_.insert(level);
    sendNext();
}

void CSNSProofUploads::sendNext() {
    while (inFlight_.level == 0 && !due_.empty()) {
        const int level = *due_.begin();
        const CScoreProofs::Proof* proof = store_.find(level);
        // Gone, or a better game whose score upload is not answered yet (its answer marks it).
        if (proof == nullptr || !serverHolds(level, proof->score)) {
            due_.erase(level);
            continue;
        }
        if (!send_(*proof)) return; // not logged in: it goes after the next login
        due_.erase(level);
        inFlight_ = InFlight{level, proof->order};
        retry_.sent({uploadAction_, level, level, proof->score});
    }
}
