#pragma once
// The "errcode" of every answer. The game treats any value other than 0 as a failed action;
// 6 also tells it that its login has run out, so it logs in again at its next start. 8 and 9
// are "try later": nothing was done, and the game sends its scores again after its next login.

namespace gameserver {

enum class ErrorCode : int {
    Ok = 0,
    BadRequest = 1,   // a malformed body, or a parameter missing or out of range
    WrongProduct = 2, // the product code is not this game's
    OtherDevice = 3,  // the account was made on another device
    NotFound = 4,     // no such player or picture
    Unsupported = 5,  // a form of an action this server does not serve
    NoSession = 6,    // no login for this player in this session: log in again
    TooLarge = 7,     // the body is over the limit
    ServerFault = 8,  // the database or the rank boards could not answer; nothing was changed
    Busy = 9,         // too many requests of this kind from this address or device: try later
    KnownReplay = 10, // this replay was sent before (by this or another player): nothing changed
};

// A short English name for logs and the protocol note.
const char* errorName(ErrorCode code);

} // namespace gameserver
