/*
 * Fills a JavaMethodTable with the host activity's Facebook handlers, none of which needs an SDK.
 * Only login sends the game an answer, queued on the Director and delivered through the SNS client
 * host; the other handlers finish within the call.
 */
#include "host/DesktopFacebook.h"

#include "host/JavaMethodTable.h"
#include "platform/NativeUtils.h"
#include "tavosns/SNSClientHost.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"

#include <vector>

namespace {

// Yields 0 when the argument is missing or holds another type, so a handler neither reads past the
// list nor throws on it.
int intArg(const std::vector<JavaValue>& args, size_t index) {
    const int* value = index < args.size() ? std::get_if<int>(&args[index]) : nullptr;
    return value != nullptr ? *value : 0;
}

} // namespace

void defineDesktopFacebook(JavaMethodTable& methods) {
    const char* activity = NativeUtils::HOST_ACTIVITY_CLASS;
    methods.define({activity, "login", "(ILjava/lang/String;)V"}, [](const std::vector<JavaValue>& args) {
        // Copied out here because the queued function runs after this call has returned and cannot
        // rely on args.
        const int code = intArg(args, 0);
        engine::log("Facebook login %d: no Facebook on this desktop; answering with a failure", code);
        // The phone's host answers later, on the engine's thread; so does this one.
        engine::Director::getInstance()->performFunctionInMainThread(
            [code] { snsClientHost().onFacebookResponse(code, nullptr); });
        return JavaValue{};
    });
    methods.define({activity, "isLogin", "()Z"}, [](const std::vector<JavaValue>&) { return JavaValue{false}; });
    methods.define({activity, "logout", "(I)V"}, [](const std::vector<JavaValue>&) {
        engine::log("Facebook logout: nobody is logged in on this desktop");
        return JavaValue{};
    });
    // Builds a handler around the bare pointer, so the text must live as long as the table; the
    // string literals passed below do.
    const auto dropped = [](const char* what) {
        return [what](const std::vector<JavaValue>&) {
            engine::log("Facebook %s: no Facebook on this desktop", what);
            return JavaValue{};
        };
    };
    methods.define({activity, "request", "(ILjava/lang/String;Ljava/lang/String;)V"}, dropped("request"));
    methods.define({activity, "FBSharePhotos", "(IILjava/lang/String;)V"}, dropped("photo share"));
    methods.define({activity, "sendRequests", "(I)V"}, dropped("game request"));
    methods.define({activity, "sendInvite", "(Ljava/lang/String;)V"}, dropped("invitation"));
    methods.define({activity, "pickFriend", "(I)V"}, dropped("friend picker"));
}
