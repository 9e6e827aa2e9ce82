#pragma once
// The session player's endless result of a mode ("getendlessscore.action": ptcode, modal):
// status {"modal", "level", "score"}, zeros when there is none.

#include "server/actions/Action.h"

namespace gameserver {

ActionReply handleEndlessScore(const ActionCall& call, ActionContext& context);

} // namespace gameserver
