// Logins: guest accounts tied to their device, Facebook logins and binding, product code.

#include "ServerFixture.h"
#include "server/store/SqliteConnection.h"

using namespace servertest;

namespace {

std::string statusText(const HttpAnswer& answer, const char* member) {
    const rapidjson::Value* status = answer.statusMember();
    if (!status || !status->IsObject() || !status->HasMember(member) ||
        !(*status)[member].IsString())
        return "<none>";
    return (*status)[member].GetString();
}

// -1 can't be mistaken for an account, because the tests take only uids above 0 as real.
int statusInt(const HttpAnswer& answer, const char* member) {
    const rapidjson::Value* status = answer.statusMember();
    if (!status || !status->IsObject() || !status->HasMember(member) || !(*status)[member].IsInt())
        return -1;
    return (*status)[member].GetInt();
}

// The device id comes from the client, so the same Facebook id sent through another client counts
// as a login from another device. The binding test adds "uuid" to this form to name the guest
// being bound.
std::map<std::string, std::string> facebookForm(const GameClient& phone, const std::string& id,
                                                const std::string& name) {
    return {{"ptcode", kProductCode}, {"facebookID", id}, {"username", name}, {"email", "p@example.com"}, {"imei", phone.device()}, {"phoneType", "2"}, {"lcode", "1000"}};
}

} // namespace

using LoginTest = ServerFixture;

TEST_F(LoginTest, NewGuestGetsAnAccountASessionAndItsNameBack) {
    auto phone = client("phone-1");
    HttpAnswer answer = phone->guestLogin("Ann & Bo=1 \xE6\xB5\x8B", 0, 7);
    ASSERT_EQ(answer.errcode(), 0) << answer.body;
    EXPECT_EQ(answer.status, 200);
    EXPECT_GT(statusInt(answer, "uuid"), 0);
    EXPECT_EQ(statusInt(answer, "utype"), 1);
    EXPECT_EQ(statusText(answer, "username"), "Ann & Bo=1 \xE6\xB5\x8B");
    EXPECT_EQ(statusText(answer, "img"), "7") << "the head number, as text";
    std::string token = phone->sessionToken();
    EXPECT_EQ(token.size(), 64u) << "the answer sets the session cookie";
    {
        // The database keeps digests only: a copy of it logs nobody in.
        auto kept = databaseRows("SELECT s.token_hash, p.device_hash FROM sessions s "
                                 "JOIN players p ON p.uid = s.uid");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_NE(kept[0][0], token);
        EXPECT_EQ(kept[0][0].size(), 64u);
        EXPECT_NE(kept[0][1], "phone-1");
    }

    // Two new guests of two devices are two accounts.
    EXPECT_NE(client("phone-2")->newGuest("Other"), statusInt(answer, "uuid"));
}

TEST_F(LoginTest, ADeviceThatLostItsUidGetsItsOwnGuestAccountBackNeverASecondRow) {
    auto phone = client("phone-1");
    const int uid = phone->newGuest("Ann");
    ASSERT_GT(uid, 0);
    // A fresh or damaged cache on the phone: the login comes without the uid, under a new name.
    HttpAnswer again = phone->guestLogin("Ann Again", 0, 5);
    ASSERT_EQ(again.errcode(), 0) << again.body;
    EXPECT_EQ(statusInt(again, "uuid"), uid);
    EXPECT_EQ(statusText(again, "username"), "Ann Again");
    EXPECT_FALSE(phone->sessionToken().empty());
    // An uid the server does not know (a lost database on the server) is the device's own too.
    HttpAnswer unknown = phone->guestLogin("Ann", uid + 1000);
    ASSERT_EQ(unknown.errcode(), 0);
    EXPECT_EQ(statusInt(unknown, "uuid"), uid);
    EXPECT_EQ(databaseRows("SELECT uid FROM players").size(), 1u) << "one device, one row";
    // Another device is another player.
    EXPECT_NE(client("phone-2")->newGuest("Bo"), uid);
}

TEST_F(LoginTest, KnownUidLogsInAgainOnlyFromItsOwnDevice) {
    auto phone = client("phone-1");
    int uid = phone->newGuest("Ann");
    ASSERT_GT(uid, 0);
    std::string firstToken = phone->sessionToken();

    HttpAnswer again = phone->guestLogin("Ann Renamed", uid, 4);
    ASSERT_EQ(again.errcode(), 0);
    EXPECT_EQ(statusInt(again, "uuid"), uid);
    EXPECT_EQ(statusText(again, "username"), "Ann Renamed");
    EXPECT_EQ(statusText(again, "img"), "4");
    EXPECT_NE(phone->sessionToken(), firstToken) << "each login opens a new session";

    auto thief = client("phone-2");
    HttpAnswer refused = thief->guestLogin("Ann", uid);
    EXPECT_EQ(refused.errcode(), 3);
    EXPECT_TRUE(thief->sessionToken().empty()) << "no session for a refused login";

    // An uid the server does not know (a lost database) is never handed out as asked.
    HttpAnswer unknown = thief->guestLogin("Bo", uid + 1000);
    ASSERT_EQ(unknown.errcode(), 0);
    EXPECT_NE(statusInt(unknown, "uuid"), uid + 1000);
    EXPECT_NE(statusInt(unknown, "uuid"), uid);
}

TEST_F(LoginTest, RefusesWrongProductCodeAndBadParameters) {
    auto phone = client("phone-1");
    // A complete, valid form. Each case below changes one field of a copy, so the error can only
    // come from that field.
    std::map<std::string, std::string> good = {
        {"ptcode", kProductCode}, {"imei", "phone-1"}, {"phoneType", "2"}, {"lcode", "1000"}, {"username", "Ann"}, {"uuid", "0"}, {"img", "3"}};
    // A wrong product code gives 2, while a missing or unusable parameter gives 1. The name of two
    // spaces and a control character has nothing left once cleaned, so it counts as bad too.
    struct Case {
        const char* name;
        const char* value; // nullptr: the parameter is left out
        int errcode;
    } cases[] = {
        {"ptcode", "20260101XXXX", 2},
        {"ptcode", nullptr, 1},
        {"imei", "", 1},
        {"imei", nullptr, 1},
        {"username", " \x01 ", 1},
        {"uuid", "abc", 1},
        {"img", "12", 1},
        {"img", "-1", 1},
    };
    for (const Case& c : cases) {
        auto fields = good;
        if (c.value)
            fields[c.name] = c.value;
        else
            fields.erase(c.name);
        HttpAnswer answer = phone->action("logintest29.action", fields);
        EXPECT_EQ(answer.errcode(), c.errcode) << c.name << " = " << (c.value ? c.value : "(none)");
        // Refusals travel in the JSON errcode; the HTTP status stays 200.
        EXPECT_EQ(answer.status, 200);
    }
    // Shows that the unchanged form is accepted, without which the refusals above would prove
    // nothing.
    EXPECT_EQ(phone->action("logintest29.action", good).errcode(), 0);
}

TEST_F(LoginTest, FacebookLoginMakesOneAccountPerFacebookIdTiedToItsDevice) {
    auto phone = client("phone-1");
    // This id is larger than a 32-bit int can hold, and it must come back digit for digit as text.
    HttpAnswer first =
        phone->action("logintest26.action", facebookForm(*phone, "1234567890123", "Fay"));
    ASSERT_EQ(first.errcode(), 0) << first.body;
    EXPECT_EQ(statusInt(first, "utype"), 0);
    EXPECT_EQ(statusText(first, "facebookID"), "1234567890123");
    EXPECT_EQ(statusText(first, "username"), "Fay");
    EXPECT_EQ(statusText(first, "email"), "p@example.com");
    int uid = statusInt(first, "uuid");

    // The same id from the same device finds the existing account and makes no second one.
    HttpAnswer again =
        phone->action("logintest26.action", facebookForm(*phone, "1234567890123", "Fay"));
    EXPECT_EQ(statusInt(again, "uuid"), uid);

    auto other = client("phone-2");
    EXPECT_EQ(
        other->action("logintest26.action", facebookForm(*other, "1234567890123", "Fay")).errcode(),
        3);
    // A Facebook id must consist of digits, so "12ab" is a bad parameter and not an unknown
    // player.
    EXPECT_EQ(phone->action("logintest26.action", facebookForm(*phone, "12ab", "Fay")).errcode(),
              1);
    // The e-mail form of the same path: no e-mail accounts are kept here.
    EXPECT_EQ(phone
                  ->action("logintest26.action", {{"ptcode", kProductCode},
                                                  {"email", "a@b.c"},
                                                  {"passwd", "secret"},
                                                  {"imei", "phone-1"},
                                                  {"phoneType", "2"},
                                                  {"lcode", "1000"}})
                  .errcode(),
              5);
}

TEST_F(LoginTest, BindingTurnsTheGuestIntoAFacebookPlayerKeepingItsUidAndScores) {
    auto phone = client("phone-1");
    int uid = phone->newGuest("Gus");
    // The score is stored before binding so that the rank page further down can show that it
    // survived.
    ASSERT_EQ(phone->uploadScore(uid, 1, 900).errcode(), 0);

    auto bindForm = facebookForm(*phone, "555", "Gus On Facebook");
    bindForm["uuid"] = std::to_string(uid);
    auto thief = client("phone-2");
    // Same uid and Facebook id, but the other phone's device id. The refusal must leave the guest
    // unbound, because the real owner binds it next.
    auto thiefForm = bindForm;
    thiefForm["imei"] = thief->device();
    EXPECT_EQ(thief->action("loginbingfb.action", thiefForm).errcode(), 3);

    HttpAnswer bound = phone->action("loginbingfb.action", bindForm);
    ASSERT_EQ(bound.errcode(), 0) << bound.body;
    EXPECT_EQ(statusInt(bound, "uuid"), uid);
    EXPECT_EQ(statusInt(bound, "utype"), 0);
    EXPECT_EQ(statusText(bound, "facebookID"), "555");
    auto rows = rankRows(phone->rankPage(1, 1, 50));
    ASSERT_EQ(rows.size(), 1u);
    // The row reads uid, score, rank: the 900 uploaded as a guest still stands first under the
    // same uid.
    EXPECT_EQ(rows[0], (RankRow{uid, 900, 1}));

    // The Facebook login of that id now reaches the same account.
    HttpAnswer viaFacebook = phone->action("logintest26.action", facebookForm(*phone, "555", ""));
    EXPECT_EQ(statusInt(viaFacebook, "uuid"), uid);
    EXPECT_EQ(statusText(viaFacebook, "username"), "Gus On Facebook")
        << "an empty name keeps the old";

    // A second guest of this phone binding the same Facebook id logs in to that account.
    int second = phone->newGuest("Second");
    auto secondForm = bindForm;
    secondForm["uuid"] = std::to_string(second);
    // The answer carries the first account's uid, not the second guest's, so the client has to go
    // on with the uid it gets back.
    EXPECT_EQ(statusInt(phone->action("loginbingfb.action", secondForm), "uuid"), uid);
    // Binding needs an existing guest: an unknown uid gives errcode 4, whereas a guest login with
    // one opens a fresh account.
    secondForm["uuid"] = "999999";
    EXPECT_EQ(phone->action("loginbingfb.action", secondForm).errcode(), 4);
}
