// A store that cannot answer a read is not a store that found nothing. While the players'
// rows cannot be read (PostgreSQL stopped; on SQLite the read itself failing), every action
// that looks a player up answers errcode 8 ("try later") and changes nothing: never "no such
// player" (4), never another device's (3), never a new guest account for a device that has
// one. Once the store answers again the same phone gets its own account back.

#include "BackendServices.h"
#include "ServerFixture.h"

#include "engine/resource/Image.h"
#include "server/store/SqliteConnection.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace servertest;

namespace {

constexpr const char* kProductCode = "20260101BRSH";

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
