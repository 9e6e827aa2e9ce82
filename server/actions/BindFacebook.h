#pragma once
// Binds a guest account to Facebook ("loginbingfb.action": ptcode, facebookID, username,
// email, imei, phoneType, lcode, uuid), from the device that made the guest. When that Facebook
// id already has an account of this device, the player is logged in to that one instead.

#include "server/actions/Action.h"

namespace gameserver {

ActionReply handleBindFacebook(const ActionCall& call, ActionContext& context);

} // namespace gameserver
