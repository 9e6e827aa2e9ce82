#pragma once
// A player's world rank on a level ("getsortbylevel.action": ptcode, modal, level, uuid):
// status {"uuid", "level", "sort", "score"}, sort 0 when the player has no score there. Only
// level boards (modal 0) are kept. With verification on, the rank and score are those of the
// verified best, and "pending": true tells that the player's claimed best is higher.

#include "server/actions/Action.h"

namespace gameserver {

ActionReply handlePlayerRank(const ActionCall& call, ActionContext& context);

} // namespace gameserver
