#pragma once
// Guest login with a chosen name ("logintest29.action": ptcode, imei, phoneType, lcode,
// username, uuid, img). uuid 0 makes a new guest account tied to the device id; a known uuid
// logs in again, only from the device that made the account; an unknown uuid (a database
// that lost it) gets a new account. The answer opens a session.

#include "server/actions/Action.h"

namespace gameserver {

ActionReply handleGuestLogin(const ActionCall& call, ActionContext& context);

} // namespace gameserver
