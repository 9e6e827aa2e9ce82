/*
 * Puts the code in both reply and JSON body; the session token stays empty.
 */
#include "server/actions/Action.h"

#include "server/protocol/JsonAnswer.h"

namespace gameserver {

ActionReply errorReply(ErrorCode code) {
    ActionReply reply;
    reply.code = code;
    reply.body = JsonAnswer::error(code);
    return reply;
}

} // namespace gameserver
