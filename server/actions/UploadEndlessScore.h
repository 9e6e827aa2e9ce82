#pragma once
// An endless-mode result ("uploadendless.action": score, modal, level, ptcode, uuid), kept per
// mode when it is better (a higher level, or the same level with a higher score). Session of
// that uid only.

#include "server/actions/Action.h"

namespace gameserver {

ActionReply handleUploadEndlessScore(const ActionCall& call, ActionContext& context);

} // namespace gameserver
