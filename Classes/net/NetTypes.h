#pragma once
// The values that travel between the game-server client, its requests and the observers:
// the action numbers, one action to send, the outcome of a request, and what observers hear.

#include <string>

// The game-server actions; the number travels with the request and is reported to observers.
// The paths are in ActionTable.h.
enum _RequestAction {
    RA_FACEBOOK_EVENT = 0, // no path: reports Facebook events to observers
    RA_LOGIN = 1,
    RA_GET_SCORE = 2,
    RA_GET_ALL_SCORE = 3,
    RA_UPLOAD_SCORE = 4,
    RA_GET_VERSION = 5,
    RA_GET_WORLD_SORT = 6,
    RA_GET_MY_WORLD_SORT = 7,
    RA_REGISTER = 8,
    RA_LOGOUT = 9,
    RA_LOGIN_EMAIL = 10,
    RA_PUBLIC_KEY = 11,
    RA_UPDATE_INFO = 12,
    RA_GET_CLIENT_STEP_SORT = 13,
    RA_DOWNLOAD_PHOTO = 14, // no path: picture downloads use the picture's own URL
    RA_GET_WORLD_SORT_BY_PAGE = 15,
    RA_GET_SCORE_27 = 16,
    RA_UPLOAD_PHOTO = 17,
    RA_UPLOAD_PHOTO_FORM = 18,
    RA_UPLOAD_PHOTO_OLD = 19,
    RA_FEEDBACK = 20,
    RA_GET_LEVEL_MAX_SCORE = 21,
    RA_GET_MAX_LEVEL = 22,
    RA_UPLOAD_ENDLESS = 23,
    RA_GET_ENDLESS_SORT = 24,
    RA_GET_ENDLESS_SCORE = 25,
    RA_UPLOAD_MODAL = 26,
    RA_GET_ENDLESS_USER = 27,
    RA_PK_MATCH = 28,
    RA_GET_SORT_BY_LEVEL = 29,
    RA_GET_SORT_BY_MODAL = 30,
    RA_LOGIN_GUEST = 31,
    RA_DELETE_USER = 32,
    RA_LOGIN_BIND_FB = 33,
    // Ours beside the server's own actions: the replay that proves a best score.
    RA_UPLOAD_PROOF = 40,
};

// Which server the base URL points to.
enum ENMNetChannel {
    ENM_NET_CHANNEL_MAIN = 0,
    ENM_NET_CHANNEL_ALTERNATIVE = 1,
    ENM_NET_CHANNEL_DEVELOPMENT = 2,
    ENM_NET_CHANNEL_MAIN_AGAIN = 3, // the same server as 0
};

// One server action to send. A plain copyable value.
struct STNetAction {
    int id = -1; // an _RequestAction; -1 means none
    // The request body: form-encoded parameters.
    std::string params;
};

// The outcome of one game-server request, from the request to the reply reader.
struct HttpState {
    bool isSucceed = false;   // the HTTP transfer succeeded
    bool isJsonValid = false; // the body parsed as JSON
    // The body when it is valid JSON; the error text when the transfer failed; else empty.
    std::string data;
    std::string tag;
    STNetAction action;
    // Sent by the reply reader once this action is answered (id -1: none).
    STNetAction nextAction;
    // The sender's number, handed back untouched.
    int slot = -1;
    // The HTTP status of the answer (0 when none came).
    long responseCode = 0;
};

// What network observers are told about a finished action. Passed by value.
struct STNotifyState {
    bool success = false;
    // The server's "errcode" (0 on success), -1 when none could be read, 100 without network.
    int errCode = -1;
    // Action 0: the Facebook event number; otherwise -1.
    int event = -1;
    // Actions 27 and 28: the user id found in the answer (0 when none); otherwise -1.
    int uid = -1;
};
