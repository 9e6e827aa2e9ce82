/*
 * Forwards each Facebook action as a static Java call on the host activity, through one helper
 * that builds the method record and hands back the answer. The argument list has to agree with the
 * signature text in count, order and type, and the C++ compiler can't check that. Only isLogin and
 * getStatus look at the answer; the other calls drop it.
 */
#include "platform/FacebookInterface.h"

#include "platform/JavaHost.h"
#include "platform/NativeUtils.h"

#include <utility>
#include <vector>

namespace {

JavaValue call(const char* name, const char* signature, std::vector<JavaValue> args) {
    JavaValue result;
    callJavaStatic(JavaMethod{NativeUtils::HOST_ACTIVITY_CLASS, name, signature}, args, result);
    return result;
}

// Login uses this to send a null for an empty text, whereas request passes its empty texts on as
// they are.
JavaValue textOrNull(const std::string& text) {
    if (text.empty()) return std::monostate{};
    return text;
}

} // namespace

void FacebookInterface::login(int code, const std::string& text) {
    call("login", "(ILjava/lang/String;)V", {code, textOrNull(text)});
}

void FacebookInterface::logout() { call("logout", "(I)V", {3}); }

bool FacebookInterface::isLogin() {
    const JavaValue result = call("isLogin", "()Z", {});
    // get_if gives a null pointer when the answer holds another type, so an answer that is not a
    // bool counts as logged out.
    const bool* answer = std::get_if<bool>(&result);
    return answer != nullptr && *answer;
}

void FacebookInterface::request(int code, const std::string& path, const std::string& extra) {
    call("request", "(ILjava/lang/String;Ljava/lang/String;)V", {code, path, extra});
}

void FacebookInterface::FBSharePhotos(const std::string& path) {
    call("FBSharePhotos", "(IILjava/lang/String;)V", {6, 2, path});
}

void FacebookInterface::sendRequests() { call("sendRequests", "(I)V", {7}); }

std::string FacebookInterface::getStatus() {
    const JavaValue result = call("getStatus", "(I)Ljava/lang/String;", {4});
    const std::string* text = std::get_if<std::string>(&result);
    return text != nullptr ? *text : std::string();
}

void FacebookInterface::pickFriend() { call("pickFriend", "(I)V", {5}); }

void FacebookInterface::FBShareHttpUrl(const std::string& link, const std::string& title,
                                       const std::string& caption, const std::string& description,
                                       const std::string& picture) {
    // Both calls below share this signature: two ints followed by five strings.
    static const char* const kSignature =
        "(IILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    // All or nothing: a single empty text drops the other four as well.
    if (link.empty() || title.empty() || caption.empty() || description.empty() || picture.empty()) {
        const JavaValue none = std::monostate{};
        call("FBShareHttpUrl", kSignature, {6, 0, none, none, none, none, none});
        return;
    }
    // The link comes first in this method's parameters but fourth among the texts sent. All five
    // are strings, so a swapped pair would still match the signature.
    call("FBShareHttpUrl", kSignature, {6, 1, title, caption, description, link, picture});
}

void FacebookInterface::SendInvite(const std::string& text) {
    call("sendInvite", "(Ljava/lang/String;)V", {text});
}
