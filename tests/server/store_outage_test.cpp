// A store that cannot answer a read is not a store that found nothing. While the players'
// rows cannot be read (PostgreSQL stopped; on SQLite the read itself failing), every action
// that looks a player up answers errcode 8 ("try later") and changes nothing: never "no such
// player" (4), never another device's (3), never a new guest account for a device that has
// one. Once the store answers again the same phone gets its own account back.

#include "BackendServices.h"
#include "ServerFixture.h"

#include "engine/resource/Image.h"
#include "server/actions/ActionTable.h"
#include "server/rank/OrderStatisticsRankIndex.h"
#include "server/session/SessionToken.h"
#include "server/store/SqliteConnection.h"
#include "server/store/SqliteStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace servertest;

namespace {

class StoreOutageTest : public ServerFixture {
protected:
    // Makes the players' rows unreadable: PostgreSQL stopped, or on SQLite the tables the
    // player reads use moved away under the running server, so those reads fail (the
    // sessions stay, so an upload's session check still passes and the player read is what
    // fails).
    bool takeStoreAway() {
        if (testingSharedBackends()) {
            BackendServices::shared()->stopPostgres();
            return true;
        }
        return renameTables({{"players", "players_away"}, {"pictures", "pictures_away"}});
    }
    bool bringStoreBack() {
        if (testingSharedBackends()) return BackendServices::shared()->startPostgresAgain();
        return renameTables({{"players_away", "players"}, {"pictures_away", "pictures"}});
    }
    long long playerCount() {
        auto rows = databaseRows("SELECT count(*) FROM players");
        return rows.size() == 1 ? std::stoll(rows[0][0]) : -1;
    }

private:
    bool renameTables(const std::vector<std::pair<std::string, std::string>>& names) {
        auto db = gameserver::SqliteConnection::open(databasePath(), false);
        if (!db) return false;
        for (const auto& [from, to] : names) {
            const std::string sql = "ALTER TABLE " + from + " RENAME TO " + to;
            if (!db->execute(sql.c_str())) return false;
        }
        return true;
    }
};

std::map<std::string, std::string> facebookForm(const GameClient& phone, const std::string& id) {
    return {{"ptcode", kProductCode}, {"facebookID", id}, {"username", "Fay"}, {"email", "f@example.com"}, {"imei", phone.device()}, {"phoneType", "2"}, {"lcode", "1000"}};
}

std::string pngBytes() {
    const engine::Image picture(8, 8, engine::Color4B(0, 128, 255, 255));
    const std::vector<uint8_t> encoded = picture.encodePng();
    return std::string(encoded.begin(), encoded.end());
}

} // namespace

TEST_F(StoreOutageTest, UnreadablePlayersAreTryLaterNeverMissingAndNoAccountIsMade) {
    auto phone = client("outage-phone");
    const int uid = phone->newGuest("Olly");
    ASSERT_GT(uid, 0);
    HttpAnswer uploaded = phone->uploadPicture(uid, pngBytes());
    ASSERT_EQ(uploaded.errcode(), 0) << uploaded.body;
    const std::string pictureAddress = (*uploaded.statusMember())["img"].GetString();
    auto facebookPhone = client("outage-facebook-phone");
    ASSERT_EQ(facebookPhone->action("logintest26.action", facebookForm(*facebookPhone, "4242")).errcode(), 0);
    const long long players = playerCount();
    ASSERT_EQ(players, 2);

    ASSERT_TRUE(takeStoreAway());
    auto bindForm = facebookForm(*phone, "5151");
    bindForm["uuid"] = std::to_string(uid);
    struct Case {
        const char* what;
        std::function<HttpAnswer()> send;
    };
    const std::vector<Case> cases = {
        {"guest login with its uid", [&] { return phone->guestLogin("Olly", uid); }},
        {"guest login that lost its uid", [&] { return phone->guestLogin("Olly", 0); }},
        {"Facebook login of a known id", [&] { return facebookPhone->action("logintest26.action", facebookForm(*facebookPhone, "4242")); }},
        {"binding Facebook to the guest", [&] { return phone->action("loginbingfb.action", bindForm); }},
        {"picture upload", [&] { return phone->uploadPicture(uid, pngBytes()); }},
    };
    for (const Case& sent : cases) {
        const HttpAnswer answer = sent.send();
        EXPECT_EQ(answer.errcode(), 8) << sent.what << ": " << answer.body;
    }
    const HttpAnswer download = phone->get(pictureAddress);
    EXPECT_EQ(download.status, 503) << "a picture that cannot be read is not a missing one";
    EXPECT_EQ(download.errcode(), 8) << download.body;
    ASSERT_TRUE(bringStoreBack());

    // Nothing was made meanwhile, and the phone that lost its uid gets its own account back.
    EXPECT_EQ(playerCount(), players);
    HttpAnswer back;
    for (int attempt = 0; attempt < 50; ++attempt) { // the first reads after a restart may still find a cut connection
        back = phone->guestLogin("Olly", 0);
        if (back.errcode() != 8) break;
    }
    ASSERT_EQ(back.errcode(), 0) << back.body;
    EXPECT_EQ((*back.statusMember())["uuid"].GetInt(), uid);
    EXPECT_EQ(phone->get(pictureAddress).status, 200);
    EXPECT_EQ(playerCount(), players);
}

namespace {

using gameserver::Lookup;
using gameserver::PlayerRecord;
using gameserver::StoreRead;

// A real store whose reads of players and pictures fail while writes still go through: a
// database whose read went to a connection that had just broken, the next one working. A
// handler that took the failed read for "no such player" would write a second account.
class ReadsFailingStore : public gameserver::Store {
public:
    explicit ReadsFailingStore(gameserver::Store& real) : real_(real) {}
    bool failReads = false;

    std::optional<PlayerRecord> createPlayer(const PlayerRecord& fields) override { return real_.createPlayer(fields); }
    StoreRead<PlayerRecord> player(int uid) override { return failReads ? StoreRead<PlayerRecord>{} : real_.player(uid); }
    StoreRead<PlayerRecord> playerByFacebookId(const std::string& id) override {
        return failReads ? StoreRead<PlayerRecord>{} : real_.playerByFacebookId(id);
    }
    StoreRead<PlayerRecord> guestByDevice(const std::string& device) override {
        return failReads ? StoreRead<PlayerRecord>{} : real_.guestByDevice(device);
    }
    std::optional<std::vector<PlayerRecord>> players(const std::vector<int>& uids) override { return real_.players(uids); }
    bool updatePlayer(const PlayerRecord& record) override { return real_.updatePlayer(record); }
    bool saveSession(int uid, const std::string& tokenHash) override { return real_.saveSession(uid, tokenHash); }
    gameserver::SessionOwner sessionOwner(const std::string& tokenHash) override { return real_.sessionOwner(tokenHash); }
    std::optional<gameserver::BestScore> offerLevelScore(int uid, int level, std::int64_t score) override {
        return real_.offerLevelScore(uid, level, score);
    }
    gameserver::SessionScoreOffer offerLevelScoreInSession(const std::string& tokenHash, int uid, int level,
                                                           std::int64_t score) override {
        return real_.offerLevelScoreInSession(tokenHash, uid, level, score);
    }
    std::optional<std::vector<std::int64_t>> levelScores(int uid, int levelCount) override {
        return real_.levelScores(uid, levelCount);
    }
    bool forEachLevelScore(const std::function<void(const gameserver::LevelScoreRow&)>& visit) override {
        return real_.forEachLevelScore(visit);
    }
    bool offerEndlessScore(int uid, int modal, int level, std::int64_t score) override {
        return real_.offerEndlessScore(uid, modal, level, score);
    }
    std::optional<gameserver::EndlessRecord> endlessScore(int uid, int modal) override {
        return real_.endlessScore(uid, modal);
    }
    std::optional<int> savePicture(int uid, gameserver::PictureKind kind, const std::string& bytes) override {
        return real_.savePicture(uid, kind, bytes);
    }
    StoreRead<gameserver::StoredPicture> picture(int uid) override {
        return failReads ? StoreRead<gameserver::StoredPicture>{} : real_.picture(uid);
    }
    bool saveFeedback(const gameserver::FeedbackRecord& feedback) override { return real_.saveFeedback(feedback); }
    bool reachable() override { return real_.reachable(); }
    gameserver::StoreCounters counters() const override { return real_.counters(); }

private:
    gameserver::Store& real_;
};

gameserver::ActionReply act(std::string_view path, std::map<std::string, std::string> fields,
                            gameserver::ActionContext& context) {
    gameserver::ActionCall call;
    call.fields = gameserver::FormBody::fromFields(std::move(fields));
    call.siteAddress = "http://127.0.0.1:1";
    return gameserver::handlerForPath(path)(call, context);
}

} // namespace

TEST(StoreOutageReadsTest, AFailedReadBetweenWorkingWritesNeverMakesASecondAccount) {
    testsupport::TempDir dir("gameserver-reads-");
    auto real = gameserver::SqliteStore::open(dir.file("game.db"));
    ASSERT_TRUE(real);
    ReadsFailingStore store(*real);
    gameserver::OrderStatisticsRankIndex ranks;
    gameserver::ServerSettings settings;
    gameserver::ActionContext context{store, ranks, settings, nullptr};
    const std::map<std::string, std::string> guest = {{"ptcode", kProductCode}, {"imei", "reads-phone"}, {"phoneType", "2"}, {"lcode", "1000"}, {"username", "Rae"}, {"uuid", "0"}, {"img", "2"}};
    ASSERT_EQ(act("logintest29.action", guest, context).code, gameserver::ErrorCode::Ok);
    const auto own = real->guestByDevice(gameserver::digestText("reads-phone"));
    ASSERT_TRUE(own);
    const std::map<std::string, std::string> facebook = {{"ptcode", kProductCode}, {"facebookID", "6161"}, {"username", "Fay"}, {"imei", "reads-facebook"}, {"phoneType", "2"}, {"lcode", "1000"}};
    ASSERT_EQ(act("logintest26.action", facebook, context).code, gameserver::ErrorCode::Ok);

    store.failReads = true;
    auto withUid = guest;
    withUid["uuid"] = std::to_string(own->uid);
    // Each would make a new account (or bind the id to a second one) on a read taken for "none".
    for (const auto& [path, fields] : std::vector<std::pair<std::string, std::map<std::string, std::string>>>{
             {"logintest29.action", guest}, {"logintest29.action", withUid}, {"logintest26.action", facebook}}) {
        EXPECT_EQ(act(path, fields, context).code, gameserver::ErrorCode::ServerFault) << path;
    }
    store.failReads = false;

    auto count = real->players({1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(count);
    EXPECT_EQ(count->size(), 2u) << "no account was made while the reads failed";
}
