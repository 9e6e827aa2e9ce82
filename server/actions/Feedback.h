#pragma once
// Feedback text from the host's feedback screen ("userfeedbacksave.action": feedback.ptcode,
// feedback.fkcontent, feedback.imei, feedback.phonetype), kept with the device id's digest.

#include "server/actions/Action.h"

namespace gameserver {

ActionReply handleFeedback(const ActionCall& call, ActionContext& context);

} // namespace gameserver
