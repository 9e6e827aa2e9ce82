/*
 * Turns request fields and the session token into values or error codes for the handlers. The
 * device id and the token are digested before use in look-ups. checkSessionOf builds on sessionUid
 * and sends a failed look-up through sessionError, so a store outage keeps its own code.
 */
#include "server/actions/ActionChecks.h"

#include "server/session/SessionToken.h"

namespace gameserver {

ErrorCode checkProductCode(const ActionCall& call, const ActionContext& context,
                           const char* parameter) {
    auto code = call.fields.text(parameter);
    if (!code) return ErrorCode::BadRequest;
    return *code == context.settings.productCode ? ErrorCode::Ok : ErrorCode::WrongProduct;
}

std::optional<std::string> deviceDigest(const ActionCall& call, const char* parameter) {
    auto device = call.fields.text(parameter);
    if (!device || device->empty() || device->size() > 128) return std::nullopt;
    return digestText(*device);
}

SessionOwner sessionUid(const ActionCall& call, ActionContext& context) {
    // Without a token the store is not asked at all.
    if (call.sessionToken.empty()) return {Lookup::Missing, 0};
    return context.store.sessionOwner(digestText(call.sessionToken));
}

ErrorCode checkRateLimit(RateClass kind, const ActionCall& call, ActionContext& context,
                         std::string_view device) {
    if (context.limits == nullptr) return ErrorCode::Ok;
    return context.limits->admit(kind, call.clientAddress, device) ? ErrorCode::Ok : ErrorCode::Busy;
}

ErrorCode sessionError(Lookup lookup) {
    // Meant for a look-up that was not Found: Found would come out as NoSession too.
    return lookup == Lookup::Unavailable ? ErrorCode::ServerFault : ErrorCode::NoSession;
}

ErrorCode checkSessionOf(int uid, const ActionCall& call, ActionContext& context) {
    SessionOwner owner = sessionUid(call, context);
    if (owner.lookup != Lookup::Found) return sessionError(owner.lookup);
    // Another player's valid session gets the same answer as none.
    return owner.uid == uid ? ErrorCode::Ok : ErrorCode::NoSession;
}

} // namespace gameserver
