/*
 * Maps an action path to the function that answers it. Routes that log in, upload or send feedback
 * go through limited, which spends the request's allowance first and calls the handler only if
 * that succeeds; the reading routes point straight at their handlers. Each instantiation of
 * limited is a plain function, so both sorts fit one table.
 */
#include "server/actions/ActionTable.h"

#include "server/actions/ActionChecks.h"

#include "server/actions/BindFacebook.h"
#include "server/actions/EndlessScore.h"
#include "server/actions/FacebookLogin.h"
#include "server/actions/Feedback.h"
#include "server/actions/GuestLogin.h"
#include "server/actions/LevelScores.h"
#include "server/actions/PlayerRank.h"
#include "server/actions/UploadEndlessScore.h"
#include "server/actions/UploadPicture.h"
#include "server/actions/UploadProof.h"
#include "server/actions/UploadScore.h"
#include "server/actions/WorldRankPage.h"

namespace gameserver {

namespace {

// The parameters that name the device (or the player) whose rate limit a request spends.
constexpr char kDevice[] = "imei";
// Named arrays because a string literal cannot be a template argument.
constexpr char kFeedbackDevice[] = "feedback.imei";
constexpr char kPlayer[] = "uuid";

// The handler behind the rate limit of its kind: a refused request does no work at all.
template <RateClass kind, const char* deviceField, ActionHandler handler>
ActionReply limited(const ActionCall& call, ActionContext& context) {
    // A missing field becomes an empty device here; refusing it is left to the handler.
    const std::string device = call.fields.text(deviceField).value_or("");
    if (ErrorCode limit = checkRateLimit(kind, call, context, device); limit != ErrorCode::Ok)
        return errorReply(limit);
    return handler(call, context);
}

struct Route {
    std::string_view path;
    ActionHandler handler;
};

// Score, endless and proof uploads use the same class and field, so one player's uploads of all
// three draw on one allowance.
constexpr Route kRoutes[] = {
    {"logintest29.action", limited<RateClass::Login, kDevice, handleGuestLogin>},
    {"logintest26.action", limited<RateClass::Login, kDevice, handleFacebookLogin>},
    {"loginbingfb.action", limited<RateClass::Login, kDevice, handleBindFacebook>},
    {"uploadscore28.action", limited<RateClass::Upload, kPlayer, handleUploadScore>},
    {"uploadendless.action", limited<RateClass::Upload, kPlayer, handleUploadEndlessScore>},
    {"getendlessscore.action", handleEndlessScore},
    {"getscore27.action", handleLevelScores},
    {"getmyworldsortbypage26.action", handleWorldRankPage},
    {"getsortbylevel.action", handlePlayerRank},
    {kPictureUploadPath, limited<RateClass::Picture, kPlayer, handleUploadPicture>},
    {"userfeedbacksave.action", limited<RateClass::Feedback, kFeedbackDevice, handleFeedback>},
    {kProofUploadPath, limited<RateClass::Upload, kPlayer, handleUploadProof>},
};

} // namespace

ActionHandler handlerForPath(std::string_view path) {
    // The whole path must match exactly, including case.
    for (const Route& route : kRoutes)
        if (route.path == path) return route.handler;
    // Callers must test for null before calling the result.
    return nullptr;
}

} // namespace gameserver
