/*
 * Reads a uid from text and returns that player's stored picture with its content type, without
 * asking for a session.
 */
#include "server/actions/DownloadPicture.h"

#include "server/store/Store.h"

#include <climits>

namespace gameserver {

StoreRead<PictureDownload> downloadPicture(std::string_view uidText, ActionContext& context) {
    auto uid = parseDecimal(uidText, 1, INT_MAX);
    if (!uid) return StoreRead<PictureDownload>::missing();
    auto stored = context.store.picture(static_cast<int>(*uid));
    // The default value means unavailable, which keeps a store failure apart from "no picture".
    if (stored.unavailable()) return {};
    if (!stored || stored->kind == PictureKind::None) return StoreRead<PictureDownload>::missing();
    return PictureDownload{std::move(stored->bytes), pictureContentType(stored->kind)};
}

} // namespace gameserver
