#pragma once
// Facebook login ("logintest26.action": ptcode, facebookID, username, email, imei, phoneType,
// lcode). The Facebook id finds the account, made on first login and tied to the device that
// made it. The same path also carries the e-mail login (email, passwd), which this server does
// not keep accounts for: it answers Unsupported.

#include "server/actions/Action.h"

namespace gameserver {

ActionReply handleFacebookLogin(const ActionCall& call, ActionContext& context);

} // namespace gameserver
