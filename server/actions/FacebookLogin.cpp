#include "server/actions/FacebookLogin.h"

#include "server/actions/ActionChecks.h"
#include "server/actions/FacebookId.h"
#include "server/actions/LoginReply.h"
#include "server/protocol/PlayerName.h"
#include "server/store/Store.h"

namespace gameserver {

ActionReply handleFacebookLogin(const ActionCall& call, ActionContext& context) {
    if (ErrorCode product = checkProductCode(call, context); product != ErrorCode::Ok)
        return errorReply(product);
    if (call.fields.has("passwd") && !call.fields.has("facebookID"))
        return errorReply(ErrorCode::Unsupported); // e-mail accounts are not kept here
    auto facebookId = facebookIdOf(call);
    auto device = deviceDigest(call);
    if (!facebookId || !device) return errorReply(ErrorCode::BadRequest);
    std::string name = cleanPlayerName(call.fields.text("username").value_or(""));
    std::string email = cleanPlayerName(call.fields.text("email").value_or(""));

    // Unanswered is not unknown: a new account for a Facebook id that has one would be a
    // second account (or fail on the unique id).
    auto known = context.store.playerByFacebookId(*facebookId);
    if (known.unavailable()) return errorReply(ErrorCode::ServerFault);
    if (known) {
        if (known->deviceHash != *device) return errorReply(ErrorCode::OtherDevice);
        if ((!name.empty() && name != known->name) || (!email.empty() && email != known->email)) {
            if (!name.empty()) known->name = name;
            if (!email.empty()) known->email = email;
            if (!context.store.updatePlayer(*known)) return errorReply(ErrorCode::ServerFault);
        }
        return loginReply(*known, call, context);
    }
    // A new account costs more than a login: its own, tighter limit.
    if (ErrorCode limit = checkRateLimit(RateClass::NewAccount, call, context, *device); limit != ErrorCode::Ok)
        return errorReply(limit);
    PlayerRecord fields;
    fields.type = PlayerType::Facebook;
    fields.name = name;
    fields.email = email;
    fields.facebookId = *facebookId;
    fields.deviceHash = *device;
    auto created = context.store.createPlayer(fields);
    if (!created) return errorReply(ErrorCode::ServerFault);
    return loginReply(*created, call, context);
}

} // namespace gameserver
