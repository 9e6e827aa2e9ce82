/*
 * Turns request fields and the session token into error codes or optional values, so that handlers
 * can stop at the first check that fails.
 */
#include "server/actions/ActionChecks.h"

#include "server/session/SessionToken.h"
#include "server/store/Store.h"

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

std::optional<int> sessionUid(const ActionCall& call, ActionContext& context) {
    if (call.sessionToken.empty()) return std::nullopt;
    // The store is asked by the token's digest, not by the token itself, so sessions must be saved
    // under the same digestText result.
    return context.store.sessionOwner(digestText(call.sessionToken));
}

// A missing session and another player's session both give NoSession, so the caller cannot tell
// them apart.
ErrorCode checkSessionOf(int uid, const ActionCall& call, ActionContext& context) {
    auto owner = sessionUid(call, context);
    return owner && *owner == uid ? ErrorCode::Ok : ErrorCode::NoSession;
}

} // namespace gameserver
