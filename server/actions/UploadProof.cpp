/*
 * Checks a compressed replay and puts it in the proof queue; no replay is judged here, so success
 * only means that the proof waits as pending. Product code, fields, session and compressed size
 * are checked before anything is inflated. The inflated text serves for the digest, and the
 * queue's verdict on it decides the answer.
 */
#include "server/actions/UploadProof.h"

#include "server/actions/ActionChecks.h"
#include "server/protocol/JsonAnswer.h"
#include "server/rank/RankIndex.h"
#include "server/verify/CappedInflate.h"
#include "server/verify/ProofQueue.h"
#include "server/verify/ReplayDigest.h"

#include <climits>

namespace gameserver {

ActionReply handleUploadProof(const ActionCall& call, ActionContext& context) {
    if (ErrorCode product = checkProductCode(call, context); product != ErrorCode::Ok)
        return errorReply(product);
    auto uid = call.fields.integer("uuid", INT_MIN, INT_MAX);
    auto level = call.fields.integer("level", 1, kBoardCount);
    auto score = call.fields.integer("score", 0, INT_MAX);
    if (!uid || !level || !score || !call.replay) return errorReply(ErrorCode::BadRequest);
    int player = static_cast<int>(*uid);
    if (ErrorCode session = checkSessionOf(player, call, context); session != ErrorCode::Ok)
        return errorReply(session);
    if (call.replay->size() > context.settings.maxProofBytes) return errorReply(ErrorCode::TooLarge);
    if (context.proofs == nullptr) return errorReply(ErrorCode::ServerFault);

    std::string replay;
    // A small upload can inflate to a huge text, so the inflated size has a cap of its own besides
    // the check above.
    switch (inflateCapped(*call.replay, context.settings.maxReplayBytes, replay)) {
    case Inflated::Whole:
        break;
    case Inflated::Unreadable:
        return errorReply(ErrorCode::BadRequest);
    case Inflated::OverCap:
        return errorReply(ErrorCode::TooLarge);
    }
    // The digest is of the inflated text, so the same replay compressed another way is still
    // recognised; what is queued is the compressed upload.
    NewProof proof{player, {static_cast<int>(*level), *score}, replayDigest(replay), *call.replay};
    switch (context.proofs->enqueue(proof)) {
    case Enqueued::Queued:
        break;
    case Enqueued::Known:
        return errorReply(ErrorCode::KnownReplay);
    case Enqueued::Unavailable:
        return errorReply(ErrorCode::ServerFault);
    }

    JsonAnswer answer;
    auto& json = answer.json();
    json.Key("status");
    json.StartObject();
    writeMember(json, "state", proofStateName(ProofState::Pending));
    json.EndObject();
    return {ErrorCode::Ok, answer.text(), {}};
}

} // namespace gameserver
