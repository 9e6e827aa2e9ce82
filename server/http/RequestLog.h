#pragma once
// One log line per request: method, action, HTTP status, errcode and time taken. Parameters,
// cookies and bodies are never logged (they carry device ids and session tokens).
//
// The HTTP library serves a request on one thread from routing to its logger, so the line is
// assembled in a per-thread record. The server's handlers write it just before they answer,
// so the line is in the log before the client has the answer; the library's logger writes it
// for requests no handler saw (refused by the library itself).

#include "server/protocol/ErrorCode.h"

#include <string_view>

namespace gameserver {

// Starts the record of the request this thread now serves.
void beginRequestLog();
// Names the action (a path the game sends, or "picture") and its errcode; unnamed requests
// are logged as "-".
void noteRequestAction(std::string_view action, ErrorCode code);
// Writes the line of the request this thread serves.
void writeRequestLog(std::string_view method, int httpStatus);
// Writes the line unless it has been written already.
void writeMissingRequestLog(std::string_view method, int httpStatus);

} // namespace gameserver
