#pragma once
// Checks that many actions share: the product code, and whose session a request carries.

#include "server/actions/Action.h"
#include "server/store/Store.h"

#include <optional>
#include <string>
#include <string_view>

namespace gameserver {

// Ok when the parameter (normally "ptcode") holds this server's product code; BadRequest when
// it is missing, WrongProduct when it differs.
ErrorCode checkProductCode(const ActionCall& call, const ActionContext& context,
                           const char* parameter = "ptcode");

// The digest of the device id in the parameter (normally "imei"): accounts are tied to it.
// Nothing when it is missing, empty or longer than 128 bytes.
std::optional<std::string> deviceDigest(const ActionCall& call, const char* parameter = "imei");

// The uid that the request's session logs in: Missing without a valid session, Unavailable
// when the store could not be asked (answered as a server fault, never as "log in again").
SessionOwner sessionUid(const ActionCall& call, ActionContext& context);

// Ok when the request's session logs in exactly this uid, NoSession when it does not,
// ServerFault when the store could not tell. Score and picture uploads name their player,
// and only that player's session may write for it.
ErrorCode checkSessionOf(int uid, const ActionCall& call, ActionContext& context);

// Ok, or Busy when the request's client address or this device (a device id, or the player an
// upload names) has spent its share of requests of that kind for now.
ErrorCode checkRateLimit(RateClass kind, const ActionCall& call, ActionContext& context,
                         std::string_view device);

// The answer for a session look-up that found no uid: NoSession or ServerFault.
ErrorCode sessionError(Lookup lookup);

} // namespace gameserver
