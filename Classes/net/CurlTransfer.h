#pragma once
// Performs one CHttpRequest with one libcurl easy handle and fills its CHttpResponse.
// Runs on a transfer thread. A new handle is made for every transfer (no connection reuse);
// the handle, its header list and its multipart form are freed when the transfer ends.
//
// Outcome: `succeed` only when the transfer completed with an HTTP status 200..299. The
// response code is the status when one was read, else -1. On failure the error text is what
// libcurl wrote into the transfer's error buffer (empty for a status outside 200..299).
// A transfer also stops early, as a failure, when `abortFlag` becomes true (program exit).

#include "net/TransferOptions.h"

#include <atomic>

class CHttpResponse;

// Call once before the first transfer, on the main thread (libcurl's global set-up).
void curlGlobalInitOnce();

void performTransfer(CHttpResponse* response, const TransferOptions& options,
                     const std::atomic<bool>* abortFlag);
