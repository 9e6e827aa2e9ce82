#pragma once
// The replay of the game that made a best score ("uploadproof.action", a multipart form: file
// part "replay", the replay's text compressed with zlib; text parts ptcode, uuid, level,
// score). Only the session of that uid may send it. The replay is inflated up to the cap and
// queued for verification under the digest of its content: a replay the server already knows,
// from this player or another, is refused (errcode 10) and changes nothing. The answer says
// the proof's state, "pending" for a new one.

#include "server/actions/Action.h"

namespace gameserver {

ActionReply handleUploadProof(const ActionCall& call, ActionContext& context);

} // namespace gameserver
