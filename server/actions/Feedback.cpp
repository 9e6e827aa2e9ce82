/*
 * Checks a feedback form, whose field names all carry the "feedback." prefix, and saves it without
 * asking for a session.
 */
#include "server/actions/Feedback.h"

#include "server/actions/ActionChecks.h"
#include "server/protocol/JsonAnswer.h"
#include "server/store/Store.h"

#include <climits>

namespace gameserver {

ActionReply handleFeedback(const ActionCall& call, ActionContext& context) {
    if (ErrorCode product = checkProductCode(call, context, "feedback.ptcode");
        product != ErrorCode::Ok)
        return errorReply(product);
    auto content = call.fields.text("feedback.fkcontent");
    auto device = deviceDigest(call, "feedback.imei");
    auto phoneType = call.fields.integer("feedback.phonetype", INT_MIN, INT_MAX);
    if (!content || content->empty() || !device || !phoneType)
        return errorReply(ErrorCode::BadRequest);
    // Counts bytes, not characters; a text of exactly maxFeedbackBytes is still accepted, and a
    // longer one is refused rather than cut.
    if (content->size() > context.settings.maxFeedbackBytes) return errorReply(ErrorCode::TooLarge);
    FeedbackRecord record{*content, *device, static_cast<int>(*phoneType)};
    if (!context.store.saveFeedback(record)) return errorReply(ErrorCode::ServerFault);
    // The success answer comes from the same JSON builder as errors, given the code Ok.
    return {ErrorCode::Ok, JsonAnswer::error(ErrorCode::Ok), {}};
}

} // namespace gameserver
