// Requests to the game server: any bytes, as the body of any action (and as an uploaded
// picture), must be answered with a JSON error or success, never a crash, an endless loop or
// a leak. The first byte picks the action and whether a session cookie and a picture come;
// the rest is the form body. The handlers work on a real SQLite store in a scratch folder.
#include "engine/base/Log.h"
#include "server/actions/ActionTable.h"
#include "server/protocol/FormBody.h"
#include "server/rank/OrderStatisticsRankIndex.h"
#include "server/store/SqliteStore.h"
#include "support/ScratchWritableFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

const char* const kPaths[] = {
    "logintest29.action",
    "logintest26.action",
    "loginbingfb.action",
    "uploadscore28.action",
    "uploadendless.action",
    "getendlessscore.action",
    "getscore27.action",
    "getmyworldsortbypage26.action",
    "getsortbylevel.action",
    "fbuploadimg27.action",
    "userfeedbacksave.action",
    "no-such.action",
};

struct Server {
    std::unique_ptr<gameserver::SqliteStore> store;
    gameserver::OrderStatisticsRankIndex ranks;
    gameserver::ServerSettings settings;
    std::unique_ptr<gameserver::ActionContext> context;
    // The scratch database goes with the run (the folder is removed after the store closed).
    fuzzsupport::ScratchFolder folder{"request-fuzz"};
    Server() {
        store = gameserver::SqliteStore::open(folder.path + "fuzz.db");
        if (!store) std::abort();
        context = std::make_unique<gameserver::ActionContext>(gameserver::ActionContext{*store, ranks, settings});
    }
    ~Server() {
        context.reset();
        store.reset();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::ScopedLogCapture quiet;
    static Server server;
    quiet.clear();
    if (size == 0) return 0;
    const uint8_t pick = data[0];
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto fields = gameserver::FormBody::parse(body);
    if (!fields) return 0; // the front answers errcode 1 before any handler
    const gameserver::ActionHandler handler = gameserver::handlerForPath(kPaths[pick % (sizeof kPaths / sizeof kPaths[0])]);
    if (handler == nullptr) return 0;
    gameserver::ActionCall call;
    call.fields = *fields;
    if (pick & 0x40) call.picture = std::string(body.substr(0, body.size() / 2));
    if (pick & 0x80) call.sessionToken = std::string(body.substr(body.size() / 2));
    call.siteAddress = "http://127.0.0.1:8410";
    const gameserver::ActionReply reply = handler(call, *server.context);
    if (reply.body.empty() || reply.body[0] != '{') std::abort(); // every answer is a JSON object
    return 0;
}
