#pragma once
// The session player's best score of every level ("getscore27.action": ptcode): status is an
// array of 250 scores, 0 where there is none, so that the game uploads every better local score
// it holds (its login may have been answered after an upload was refused).

#include "server/actions/Action.h"

namespace gameserver {

ActionReply handleLevelScores(const ActionCall& call, ActionContext& context);

} // namespace gameserver
