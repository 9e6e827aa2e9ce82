#pragma once
// The session player's picture ("fbuploadimg27.action", a multipart form: file "img", text
// "uuid", optional "username"). A JPEG, PNG or GIF up to the size limit, stored as the PNG
// head picture made from it; rank lists then give its address as the player's "img".

#include "server/actions/Action.h"

namespace gameserver {

ActionReply handleUploadPicture(const ActionCall& call, ActionContext& context);

} // namespace gameserver
