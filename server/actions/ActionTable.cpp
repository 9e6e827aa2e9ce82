/*
 * Maps an action path to its handler function through a constant table searched from top to
 * bottom.
 */
#include "server/actions/ActionTable.h"

#include "server/actions/BindFacebook.h"
#include "server/actions/EndlessScore.h"
#include "server/actions/FacebookLogin.h"
#include "server/actions/Feedback.h"
#include "server/actions/GuestLogin.h"
#include "server/actions/LevelScores.h"
#include "server/actions/PlayerRank.h"
#include "server/actions/UploadEndlessScore.h"
#include "server/actions/UploadPicture.h"
#include "server/actions/UploadScore.h"
#include "server/actions/WorldRankPage.h"

namespace gameserver {

namespace {

struct Route {
    std::string_view path;
    ActionHandler handler;
};

// A new action needs a row here, and its handler must have the ActionHandler signature. The upload
// row uses the header's constant, so the table and other users of that constant agree on the path.
constexpr Route kRoutes[] = {
    {"logintest29.action", handleGuestLogin},
    {"logintest26.action", handleFacebookLogin},
    {"loginbingfb.action", handleBindFacebook},
    {"uploadscore28.action", handleUploadScore},
    {"uploadendless.action", handleUploadEndlessScore},
    {"getendlessscore.action", handleEndlessScore},
    {"getscore27.action", handleLevelScores},
    {"getmyworldsortbypage26.action", handleWorldRankPage},
    {"getsortbylevel.action", handlePlayerRank},
    {kPictureUploadPath, handleUploadPicture},
    {"userfeedbacksave.action", handleFeedback},
};

} // namespace

// The whole path must match, case included; a leading slash or a query string left on it gives
// null.
ActionHandler handlerForPath(std::string_view path) {
    for (const Route& route : kRoutes)
        if (route.path == path) return route.handler;
    return nullptr;
}

} // namespace gameserver
