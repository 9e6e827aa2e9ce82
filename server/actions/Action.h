#pragma once
// What every action handler gets and gives. The HTTP front decodes a request into an
// ActionCall, the handler named by the request's path answers it with an ActionReply, and the
// front writes that back. Handlers never see HTTP, so they are tested and reused alike.

#include "server/limits/RateLimits.h"
#include "server/picture/HeadPicture.h"
#include "server/protocol/ErrorCode.h"
#include "server/protocol/FormBody.h"

#include <cstddef>
#include <optional>
#include <string>

namespace gameserver {

class Store;
class RankIndex;
class ProofQueue;

struct ServerSettings {
    // The product code the game sends as "ptcode": twelve characters, eight digits then four
    // capital letters. A setting, so another build of the game can be served.
    std::string productCode = "20260101BRSH";
    // The largest player picture accepted, in bytes.
    std::size_t maxPictureBytes = 1024 * 1024;
    // How large an uploaded picture may be decoded, and the head size it is stored at.
    HeadPictureLimits headPicture;
    // The longest feedback text kept, in bytes.
    std::size_t maxFeedbackBytes = 2000;
    // How often one address or device may make accounts, log in, upload and send feedback.
    RateLimitSettings rateLimits;
    // On: the world boards rank verified scores only (each re-played from its uploaded
    // replay), and a player's own higher claimed best is shown as pending. Off: every
    // uploaded best score is ranked at once. The executable turns it on unless told not to;
    // a server made in a test or a benchmark asks for it.
    bool verifyScores = false;
    // The largest replay upload, compressed and inflated, in bytes.
    std::size_t maxProofBytes = 256 * 1024;
    std::size_t maxReplayBytes = 4 * 1024 * 1024;
};

// The services the handlers work with; they outlive every call.
struct ActionContext {
    Store& store;
    RankIndex& ranks;
    const ServerSettings& settings;
    RateLimits* limits = nullptr; // none: nothing is limited
    ProofQueue* proofs = nullptr; // none: replays are not taken
};

struct ActionCall {
    FormBody fields;                    // the decoded parameters (or the text parts of an upload)
    std::optional<std::string> picture; // the "img" file part of a picture upload
    std::optional<std::string> replay;  // the "replay" file part of a proof upload (zlib)
    std::string sessionToken;           // from the session cookie; empty when none came
    std::string siteAddress;            // "http://host:port" as the client reached us, for picture links
    std::string clientAddress;          // the client's IP address, for its rate limits; empty when unknown
};

struct ActionReply {
    ErrorCode code = ErrorCode::Ok;
    std::string body;         // the JSON answer
    std::string sessionToken; // when not empty, handed to the client in the session cookie
};

// A handler answers one action; it never fails without an answer.
using ActionHandler = ActionReply (*)(const ActionCall& call, ActionContext& context);

// The reply of a failed action.
ActionReply errorReply(ErrorCode code);

} // namespace gameserver
