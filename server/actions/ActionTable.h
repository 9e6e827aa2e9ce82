#pragma once
// Which handler answers which action path (the part of the address after "/services/").

#include "server/actions/Action.h"

#include <string_view>

namespace gameserver {

// The handler of a path such as "logintest29.action"; null for a path the game never sends.
ActionHandler handlerForPath(std::string_view path);

// The path of the picture upload, sent as a multipart form.
inline constexpr std::string_view kPictureUploadPath = "fbuploadimg27.action";
// The path of the replay upload that proves a best score, a multipart form like the picture's.
inline constexpr std::string_view kProofUploadPath = "uploadproof.action";

} // namespace gameserver
