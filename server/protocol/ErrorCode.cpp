/*
 * Maps each error code to fixed text; the strings are literals, so callers may keep the pointer
 * and must not free it.
 */
#include "server/protocol/ErrorCode.h"

namespace gameserver {

const char* errorName(ErrorCode code) {
    switch (code) {
    case ErrorCode::Ok:
        return "ok";
    case ErrorCode::BadRequest:
        return "bad request";
    case ErrorCode::WrongProduct:
        return "wrong product code";
    case ErrorCode::OtherDevice:
        return "account of another device";
    case ErrorCode::NotFound:
        return "not found";
    case ErrorCode::Unsupported:
        return "unsupported";
    case ErrorCode::NoSession:
        return "no session";
    case ErrorCode::TooLarge:
        return "too large";
    case ErrorCode::ServerFault:
        return "server fault";
    case ErrorCode::Busy:
        return "busy";
    case ErrorCode::KnownReplay:
        return "replay already known";
    }
    // Reached by a number cast to ErrorCode that matches no case; a new code also lands here until
    // it gets its own.
    return "unknown";
}

} // namespace gameserver
