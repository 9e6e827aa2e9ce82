#pragma once
// The answer of every login (guest, Facebook, binding): opens a new session for the player,
// replacing the player's older one, and describes the player.

#include "server/actions/Action.h"
#include "server/store/Store.h"

namespace gameserver {

// ServerFault when the session cannot be stored; the player is then not logged in.
ActionReply loginReply(const PlayerRecord& player, const ActionCall& call, ActionContext& context);

} // namespace gameserver
