#pragma once
// A best score of a level ("uploadscore28.action": score, level, ptcode, uuid). Only the
// session of that uid may upload; the server keeps the higher of the upload and what it holds
// (an equal score keeps its earlier time, which ranks it first) and answers once it is on disk.

#include "server/actions/Action.h"

namespace gameserver {

ActionReply handleUploadScore(const ActionCall& call, ActionContext& context);

} // namespace gameserver
