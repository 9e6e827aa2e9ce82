#include "server/actions/BindFacebook.h"

#include "server/actions/ActionChecks.h"
#include "server/actions/FacebookId.h"
#include "server/actions/LoginReply.h"
#include "server/protocol/PlayerName.h"
#include "server/store/Store.h"

#include <climits>

namespace gameserver {

ActionReply handleBindFacebook(const ActionCall& call, ActionContext& context) {
    if (ErrorCode product = checkProductCode(call, context); product != ErrorCode::Ok)
        return errorReply(product);
    auto facebookId = facebookIdOf(call);
    auto device = deviceDigest(call);
    auto uid = call.fields.integer("uuid", 1, INT_MAX);
    if (!facebookId || !device || !uid) return errorReply(ErrorCode::BadRequest);
    std::string name = cleanPlayerName(call.fields.text("username").value_or(""));
    std::string email = cleanPlayerName(call.fields.text("email").value_or(""));

    auto guest = context.store.player(static_cast<int>(*uid));
    if (guest.unavailable()) return errorReply(ErrorCode::ServerFault);
    if (!guest) return errorReply(ErrorCode::NotFound);
    if (guest->deviceHash != *device) return errorReply(ErrorCode::OtherDevice);

    // Unanswered, the Facebook id might belong to another account: binding it now could give
    // one Facebook id two accounts.
    auto bound = context.store.playerByFacebookId(*facebookId);
    if (bound.unavailable()) return errorReply(ErrorCode::ServerFault);
    if (bound && bound->uid != guest->uid) {
        // That Facebook id plays under another account already: this device may use it,
        // another device's account stays its own.
        if (bound->deviceHash != *device) return errorReply(ErrorCode::OtherDevice);
        return loginReply(*bound, call, context);
    }
    guest->type = PlayerType::Facebook;
    guest->facebookId = *facebookId;
    if (!name.empty()) guest->name = name;
    if (!email.empty()) guest->email = email;
    if (!context.store.updatePlayer(*guest)) return errorReply(ErrorCode::ServerFault);
    return loginReply(*guest, call, context);
}

} // namespace gameserver
