/*
 * Reads a uid from text and hands out the stored picture bytes with their content type.
 */
#include "server/actions/DownloadPicture.h"

#include "server/store/Store.h"

#include <climits>

namespace gameserver {

std::optional<PictureDownload> downloadPicture(std::string_view uidText, ActionContext& context) {
    auto uid = parseDecimal(uidText, 1, INT_MAX);
    if (!uid) return std::nullopt;
    auto stored = context.store.picture(static_cast<int>(*uid));
    if (!stored || stored->kind == PictureKind::None) return std::nullopt;
    // Moving the bytes out spares a copy and leaves kind intact for the content type.
    return PictureDownload{std::move(stored->bytes), pictureContentType(stored->kind)};
}

} // namespace gameserver
