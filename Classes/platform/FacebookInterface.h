#pragma once
// The calls from native code into the static Facebook methods of the host activity
// ("com/dadizeve/nativeactivity/AppActivity"), which runs the Facebook SDK. Each call looks its
// method up by name and JNI signature through the installed Java host and does nothing (with
// a log line) when the method is missing. Texts are UTF-8; a missing text goes as an empty
// one except where a null is written below. Main thread only; no state.

#include <string>

class FacebookInterface {
public:
    // "login" (ILjava/lang/String;)V: code 0 from the login button, 1 before a screenshot
    // share, 2 before a game request; an empty text is sent as null.
    static void login(int code, const std::string& text = std::string());
    // "logout" (I)V with 3.
    static void logout();
    // "isLogin" ()Z; false when the host lacks it.
    static bool isLogin();
    // "request" (ILjava/lang/String;Ljava/lang/String;)V: a Graph API request whose result
    // comes back with the same code.
    static void request(int code, const std::string& path, const std::string& extra = std::string());
    // "FBSharePhotos" (IILjava/lang/String;)V with 6, 2 and the picture file.
    static void FBSharePhotos(const std::string& path);
    // "sendRequests" (I)V with 7.
    static void sendRequests();
    // "getStatus" (I)Ljava/lang/String; with 4; empty when the host lacks it.
    static std::string getStatus();
    // "pickFriend" (I)V with 5.
    static void pickFriend();
    // "FBShareHttpUrl" with 6, 1 and the five texts; when any text is empty, 6, 0 and five nulls.
    static void FBShareHttpUrl(const std::string& link, const std::string& title,
                               const std::string& caption, const std::string& description,
                               const std::string& picture);
    // "sendInvite" (Ljava/lang/String;)V.
    static void SendInvite(const std::string& text);
};
