#pragma once
// One log line per request: method, action, HTTP status, errcode and time taken. Parameters,
// cookies and bodies are never logged (they carry device ids and session tokens).
//
// The HTTP library runs routing and its logger on the thread that serves the connection, so
// the line is assembled in a per-thread record between the two.

#include "server/protocol/ErrorCode.h"

#include <string_view>

namespace gameserver {

// Starts the record of the request this thread now serves.
void beginRequestLog();
// Names the action (a path the game sends, or "picture") and its errcode; unnamed requests
// are logged as "-".
void noteRequestAction(std::string_view action, ErrorCode code);
// Writes the line for the request this thread served.
void writeRequestLog(std::string_view method, int httpStatus);

} // namespace gameserver
