// World rank pages and a player's rank, through HTTP: order, ties by the earlier score,
// paging, the board's size, and the index rebuilt after a restart.

#include "ServerFixture.h"

using namespace servertest;

using RankTest = ServerFixture;

// Uploads scores over HTTP and reads them back as rank pages and as single players' ranks. One
// expected list, ordered by score and then by who reached it first, serves all the checks: the
// full page, smaller pages, each player's rank and the board after a restart. The upload order
// sets the ties, so the lines that send scores must not be rearranged. The second test covers page
// requests that are refused.
TEST_F(RankTest, EqualScoresRankTheEarlierFirstAndPagesFollow) {
    std::vector<std::unique_ptr<GameClient>> phones;
    std::vector<int> uids;
    for (int i = 0; i < 5; ++i) {
        phones.push_back(client("phone-" + std::to_string(i)));
        uids.push_back(phones.back()->newGuest("P" + std::to_string(i)));
    }
    // Upload order: 0 and 2 tie at 500, 0 first; 3 reaches 500 later still; 1 leads; 4 trails.
    ASSERT_EQ(phones[0]->uploadScore(uids[0], 1, 500).errcode(), 0);
    ASSERT_EQ(phones[2]->uploadScore(uids[2], 1, 500).errcode(), 0);
    ASSERT_EQ(phones[1]->uploadScore(uids[1], 1, 900).errcode(), 0);
    // Player 3 is on the board before its 500, but its place in the tie counts from the moment it
    // reached 500, which is after player 2.
    ASSERT_EQ(phones[3]->uploadScore(uids[3], 1, 400).errcode(), 0);
    ASSERT_EQ(phones[3]->uploadScore(uids[3], 1, 500).errcode(), 0);
    ASSERT_EQ(phones[4]->uploadScore(uids[4], 1, 10).errcode(), 0);
    // Repeating a score must not renew its time; otherwise player 0 would fall behind players 2
    // and 3.
    ASSERT_EQ(phones[0]->uploadScore(uids[0], 1, 500).errcode(), 0) << "the same score again";

    std::vector<RankRow> expected = {{uids[1], 900, 1},
                                     {uids[0], 500, 2},
                                     {uids[2], 500, 3},
                                     {uids[3], 500, 4},
                                     {uids[4], 10, 5}};
    HttpAnswer page = phones[0]->rankPage(1, 1, 50);
    ASSERT_EQ(page.errcode(), 0) << page.body;
    EXPECT_EQ(rankRows(page), expected);
    // maxsort is the size of the whole board, not of the page.
    EXPECT_EQ(page.json["maxsort"].GetInt64(), 5);
    EXPECT_EQ(page.json["level"].GetInt(), 1);
    // Rows carry the player's profile as well; row 0 is P1, the leader.
    const rapidjson::Value& row = (*page.statusMember())[0];
    EXPECT_STREQ(row["username"].GetString(), "P1");
    EXPECT_EQ(row["utype"].GetInt(), 1);
    EXPECT_STREQ(row["img"].GetString(), "3");

    // Arguments are level, page and page size, with pages counted from 1. Page 2 of size 2 skips
    // (2 - 1) * 2 = 2 rows and shows ranks 3 and 4.
    EXPECT_EQ(rankRows(phones[0]->rankPage(1, 2, 2)),
              (std::vector<RankRow>{expected[2], expected[3]}));
    // The last page is short, and the one after it is empty, not an error.
    EXPECT_EQ(rankRows(phones[0]->rankPage(1, 3, 2)), (std::vector<RankRow>{expected[4]}));
    EXPECT_TRUE(rankRows(phones[0]->rankPage(1, 4, 2)).empty());
    EXPECT_TRUE(rankRows(phones[0]->rankPage(2, 1, 50)).empty()) << "another level's board";

    for (int i = 0; i < 5; ++i) {
        HttpAnswer rank = phones[0]->playerRank(1, expected[i].uid);
        ASSERT_EQ(rank.errcode(), 0);
        EXPECT_EQ((*rank.statusMember())["sort"].GetInt64(), i + 1);
        EXPECT_EQ((*rank.statusMember())["score"].GetInt64(), expected[i].score);
        EXPECT_EQ((*rank.statusMember())["uuid"].GetInt(), expected[i].uid);
    }
    HttpAnswer unranked = phones[0]->playerRank(2, uids[0]);
    // A player without a score on the level gets a normal answer with rank 0.
    EXPECT_EQ((*unranked.statusMember())["sort"].GetInt64(), 0);

    restartServer();
    auto after = client("phone-0");
    EXPECT_EQ(rankRows(after->rankPage(1, 1, 50)), expected) << "the index is rebuilt";
    // Player 3 is still last of the three tied at 500, so the order of reaching a score survives
    // the restart, not just the score.
    EXPECT_EQ((*after->playerRank(1, uids[3]).statusMember())["sort"].GetInt64(), 4);
}

TEST_F(RankTest, RefusesPagesItCannotServe) {
    // This client never logs in: rank pages are served without a session.
    auto phone = client("phone-0");
    std::map<std::string, std::string> good = {
        {"ptcode", kProductCode}, {"level", "1"}, {"p", "1"}, {"max", "50"}, {"uuid", "0"}, {"scoreOrder", "false"}};
    struct Case {
        const char* name;
        const char* value;
        // 1 marks a value out of range or unreadable, 5 a valid request for something not offered,
        // and 2 a wrong product code. A page size of 101 is too large.
        int errcode;
    } cases[] = {{"level", "0", 1}, {"p", "0", 1}, {"max", "0", 1}, {"max", "101", 1}, {"scoreOrder", "true", 5}, {"scoreOrder", "maybe", 1}, {"ptcode", "x", 2}};
    for (const Case& c : cases) {
        auto fields = good;
        fields[c.name] = c.value;
        EXPECT_EQ(phone->action("getmyworldsortbypage26.action", fields).errcode(), c.errcode)
            << c.name << "=" << c.value;
    }
    // The unchanged form works, so each refusal above is due to its one changed field.
    EXPECT_EQ(phone->action("getmyworldsortbypage26.action", good).errcode(), 0);
    EXPECT_EQ(phone
                  ->action("getsortbylevel.action",
                           {{"ptcode", kProductCode}, {"modal", "1"}, {"uuid", "1"}})
                  .errcode(),
              5)
        << "endless ranks are not kept";
}
