/*
 * Turns an uploaded picture into the session player's stored PNG and answers with its address. The
 * fields, the session and the size are checked before the picture is re-encoded and the record
 * read, so a request refused there costs neither. A changed name is written before the picture,
 * each by a store call of its own.
 */
#include "server/actions/UploadPicture.h"

#include "server/actions/ActionChecks.h"
#include "server/actions/PlayerJson.h"
#include "server/protocol/JsonAnswer.h"
#include "server/picture/HeadPicture.h"
#include "server/protocol/PictureKind.h"
#include "server/protocol/PlayerName.h"
#include "server/store/Store.h"

#include <climits>

namespace gameserver {

ActionReply handleUploadPicture(const ActionCall& call, ActionContext& context) {
    auto uid = call.fields.integer("uuid", INT_MIN, INT_MAX);
    if (!uid || !call.picture) return errorReply(ErrorCode::BadRequest);
    int player = static_cast<int>(*uid);
    if (ErrorCode session = checkSessionOf(player, call, context); session != ErrorCode::Ok)
        return errorReply(session);
    if (call.picture->size() > context.settings.maxPictureBytes)
        return errorReply(ErrorCode::TooLarge);
    // Only the re-encoded head picture is kept: what the upload held besides it never leaves.
    auto head = headPicturePng(*call.picture, context.settings.headPicture);
    if (!head) return errorReply(ErrorCode::BadRequest);

    auto record = context.store.player(player);
    if (record.unavailable()) return errorReply(ErrorCode::ServerFault);
    if (!record) return errorReply(ErrorCode::NotFound);
    std::string name = cleanPlayerName(call.fields.text("username").value_or(""));
    // A missing username counts as empty; an empty or unchanged name leaves the player's record
    // unwritten.
    if (!name.empty() && name != record->name) {
        record->name = name;
        if (!context.store.updatePlayer(*record)) return errorReply(ErrorCode::ServerFault);
    }
    auto version = context.store.savePicture(player, PictureKind::Png, *head);
    if (!version) return errorReply(ErrorCode::ServerFault);
    // The record was read before the save, so it takes the new version here, before pictureAddress
    // builds the answer from it.
    record->pictureVersion = *version;

    JsonAnswer answer;
    auto& json = answer.json();
    json.Key("status");
    json.StartObject();
    writeMember(json, "img", pictureAddress(call.siteAddress, *record));
    json.EndObject();
    return {ErrorCode::Ok, answer.text(), {}};
}

} // namespace gameserver
