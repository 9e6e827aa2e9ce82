#pragma once
// A player's uploaded picture for download (GET "/services/picture/<uid>", the address rank
// lists give as "img"); the game saves it as that player's head picture.

#include "server/actions/Action.h"
#include "server/protocol/PictureKind.h"
#include "server/store/StoreRead.h"

#include <string>
#include <string_view>

namespace gameserver {

struct PictureDownload {
    std::string bytes;
    const char* contentType = "";
};

// The picture of the uid written in the text; missing when the text is no uid or the player
// has no picture, unavailable when the store could not be read.
StoreRead<PictureDownload> downloadPicture(std::string_view uidText, ActionContext& context);

} // namespace gameserver
