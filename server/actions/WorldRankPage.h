#pragma once
// One page of a level's world rank board ("getmyworldsortbypage26.action": ptcode, level, p,
// max, uuid, scoreOrder): "level", "maxsort" (players on the board) and status, an array of
// players with "score" and "sort" (rank from 1), best first. Page p (from 1) of max rows
// (1 to 100). Only the descending board (scoreOrder "false", the game's) is kept.

#include "server/actions/Action.h"

namespace gameserver {

ActionReply handleWorldRankPage(const ActionCall& call, ActionContext& context);

} // namespace gameserver
