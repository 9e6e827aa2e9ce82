#pragma once
// Which handler answers which action path (the part of the address after "/services/").

#include "server/actions/Action.h"

#include <string_view>

namespace gameserver {

// The handler of a path such as "logintest29.action"; null for a path the game never sends.
ActionHandler handlerForPath(std::string_view path);

// The path of the picture upload, the one action sent as a multipart form.
inline constexpr std::string_view kPictureUploadPath = "fbuploadimg27.action";

} // namespace gameserver
