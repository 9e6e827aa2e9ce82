#include "server/actions/GuestLogin.h"

#include "server/actions/ActionChecks.h"
#include "server/actions/LoginReply.h"
#include "server/protocol/PlayerName.h"
#include "server/store/Store.h"

#include <climits>

namespace gameserver {

ActionReply handleGuestLogin(const ActionCall& call, ActionContext& context) {
    if (ErrorCode product = checkProductCode(call, context); product != ErrorCode::Ok)
        return errorReply(product);
    auto device = deviceDigest(call);
    auto uid = call.fields.integer("uuid", INT_MIN, INT_MAX);
    auto head = call.fields.integer("img", 0, 11);
    auto rawName = call.fields.text("username");
    std::string name = rawName ? cleanPlayerName(*rawName) : std::string();
    if (!device || !uid || !head || name.empty()) return errorReply(ErrorCode::BadRequest);

    // A guest keeps the name and head it logs in with; a Facebook account keeps its Facebook
    // profile.
    auto welcomeBack = [&](PlayerRecord& known) -> ActionReply {
        if (known.type == PlayerType::Guest && (known.name != name || known.head != static_cast<int>(*head))) {
            known.name = name;
            known.head = static_cast<int>(*head);
            if (!context.store.updatePlayer(known)) return errorReply(ErrorCode::ServerFault);
        }
        return loginReply(known, call, context);
    };
    // A read the store could not answer is "try later", never "no such account": taken for a
    // missing one, it would make the device a second guest account.
    if (*uid > 0) {
        auto known = context.store.player(static_cast<int>(*uid));
        if (known.unavailable()) return errorReply(ErrorCode::ServerFault);
        if (known) {
            if (known->deviceHash != *device) return errorReply(ErrorCode::OtherDevice);
            return welcomeBack(*known);
        }
    }
    // A device that lost its uid (a fresh or damaged cache on the phone) gets its own guest
    // account back: the device id proves it, and one device never holds two rows.
    auto own = context.store.guestByDevice(*device);
    if (own.unavailable()) return errorReply(ErrorCode::ServerFault);
    if (own) return welcomeBack(*own);
    // A new account costs more than a login: its own, tighter limit.
    if (ErrorCode limit = checkRateLimit(RateClass::NewAccount, call, context, *device); limit != ErrorCode::Ok)
        return errorReply(limit);
    PlayerRecord fields;
    fields.type = PlayerType::Guest;
    fields.name = name;
    fields.head = static_cast<int>(*head);
    fields.deviceHash = *device;
    auto created = context.store.createPlayer(fields);
    if (!created) return errorReply(ErrorCode::ServerFault);
    return loginReply(*created, call, context);
}

} // namespace gameserver
