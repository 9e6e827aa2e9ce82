// The rank cache: lists stored per board, the player placed in them, and the estimate of the
// player's world rank below the listed users.
#include "SNSFixture.h"

#include "net/NetworkManager.h"

namespace {

// Feeds rank answers or hand-made lists to the client and checks where the player, uid 7, is
// placed. A board is a list of uids under a text key, while scores and ranks sit in the user
// records those uids lead to, so a test without a server answer sets up both. The Handle calls
// compare the player's local best with the listed users, put uid 7 into the list and renumber the
// ranks. GetMySelfCache holds the last known own rank and score, from which the estimate starts.
class RankCacheTest : public SNSFixture {
protected:
    void SetUp() override {
        SNSFixture::SetUp();
        me()->uid = 7;
        me()->name = "Me";
    }
    // A level list of (uid, score, rank) entries.
    static std::string levelList(int action, int level, const std::vector<std::array<int, 3>>& rows,
                                 int maxSort = 100) {
        (void)action;
        // The level counts from 1, but keys and score indexes count from 0: level 1 is read back
        // under key "0" and in m_vScore[0].
        std::string json = "{\"errcode\":0,\"level\":" + std::to_string(level) +
                           ",\"maxsort\":" + std::to_string(maxSort) + ",\"status\":[";
        for (size_t i = 0; i < rows.size(); ++i) {
            if (i > 0) json += ",";
            json += "{\"uuid\":" + std::to_string(rows[i][0]) + ",\"utype\":1,\"username\":\"u" +
                    std::to_string(rows[i][0]) + "\",\"score\":" + std::to_string(rows[i][1]) +
                    ",\"sort\":" + std::to_string(rows[i][2]) + "}";
        }
        return json + "]}";
    }
};

// The server ranks the earlier of two equal scores first: the player's own view agrees. A
// player not on the list has the newer score and goes after an equal user; a player the server
// listed ahead of an equal user stays there.
TEST_F(RankCacheTest, APlayerWithAnEqualScoreGoesAfterTheListedUserUnlessTheServerSaidOtherwise) {
    sns()->setIsLogined(true);
    me()->m_vScore[0] = 900;
    answer(RA_GET_WORLD_SORT_BY_PAGE, levelList(15, 1, {{1, 1000, 1}, {2, 900, 2}, {3, 800, 3}}));
    EXPECT_EQ((std::vector<int>{1, 2, 7, 3}), sns()->GetVECUIDByKey("0"));
    EXPECT_EQ(3, me()->worldRank[0]);
    EXPECT_EQ(2, sns()->GetUserByUID(2)->worldRank[0]);
    EXPECT_EQ(4, sns()->GetUserByUID(3)->worldRank[0]);
    sns()->GetRankCache()["0"] = {1, 7, 2, 3};
    EXPECT_TRUE(sns()->DoClassicRankChacheUpdateHandle(1, false));
    EXPECT_EQ((std::vector<int>{1, 7, 2, 3}), sns()->GetVECUIDByKey("0"));
    EXPECT_EQ(2, me()->worldRank[0]);
    EXPECT_EQ(3, sns()->GetUserByUID(2)->worldRank[0]);
    EXPECT_EQ(100, sns()->GetRankSize()["0"]);
    EXPECT_EQ(900, sns()->GetUserByUID(7)->m_vScore[0]);
}

TEST_F(RankCacheTest, ServerListWithALowerScoreKeepsTheLocalBestAndTakesTheServerRank) {
    sns()->setIsLogined(true);
    me()->m_vScore[0] = 950;
    answer(RA_GET_WORLD_SORT, levelList(6, 1, {{1, 1000, 1}, {7, 600, 2}, {3, 500, 3}}));
    EXPECT_EQ(950, me()->m_vScore[0]);
    EXPECT_EQ(950, sns()->GetUserByUID(7)->m_vScore[0]);
    // 950 lies between 1000 and 500, so the place in the list and the server's rank agree on 2.
    EXPECT_EQ(2, me()->worldRank[0]);
}

TEST_F(RankCacheTest, BelowEveryListedUserTheRankIsEstimatedFromTheLastKnownOne) {
    sns()->setIsLogined(true);
    // The estimate runs along a line from this last known place, rank 40 with 500 points, to the
    // last listed user, rank 20 with 1000. That spreads 40 - 20 = 20 ranks over 1000 - 500 = 500
    // points.
    CUser* known = sns()->GetMySelfCache();
    known->worldRank[0] = 40;
    known->m_vScore[0] = 500;
    me()->m_vScore[0] = 700;
    // Twenty listed users, the last (rank 20) with 1000 points.
    std::vector<int> listed;
    for (int uid = 101; uid <= 120; ++uid) {
        listed.push_back(uid);
        // Scores fall from 2900 for uid 101 to 1000 for uid 120, so the list is in rank order and
        // 700 is below all of it.
        sns()->GetUserByUID(uid)->m_vScore[0] = 3000 - 100 * (uid - 100);
    }
    sns()->GetRankCache()["0"] = listed;
    // ratio 20 / 500 = 0.04, gain 200 * 0.04 = 8: rank 32.
    EXPECT_TRUE(sns()->DoClassicRankChacheUpdateHandle(1, true));
    EXPECT_EQ(32, me()->worldRank[0]);
    // The estimate is stored as the new last known place, so a later one starts from rank 32 and
    // 700 points.
    EXPECT_EQ(32, known->worldRank[0]);
    EXPECT_EQ(700, known->m_vScore[0]);
    listed.push_back(7);
    EXPECT_EQ(listed, sns()->GetVECUIDByKey("0"));
    EXPECT_EQ(20, sns()->GetUserByUID(120)->worldRank[0]);
}

TEST_F(RankCacheTest, APlayerListedAloneKeepsTheLastKnownRankOnBothBoards) {
    // A board on which nobody but the player is listed (a young server): there is no last
    // listed user to estimate from, so the rank the server last told stands.
    sns()->setIsLogined(true);
    CUser* known = sns()->GetMySelfCache();
    known->worldRank[0] = 5;
    known->m_vScore[0] = 500;
    me()->m_vScore[0] = 700;
    sns()->GetRankCache()["0"] = {7};
    EXPECT_TRUE(sns()->DoClassicRankChacheUpdateHandle(1, true));
    EXPECT_EQ(5, me()->worldRank[0]);
    EXPECT_EQ(500, known->m_vScore[0]) << "nothing was estimated";
    EXPECT_EQ((std::vector<int>{7}), sns()->GetVECUIDByKey("0"));

    known->arcadeRank = 3;
    known->arcadeLevel = 2;
    me()->arcadeLevel = 4;
    sns()->GetRankCache()["modal1"] = {7};
    EXPECT_TRUE(sns()->DoArcadeRankChacheUpdateHandle(1, true));
    EXPECT_EQ(3, me()->arcadeRank);
    EXPECT_EQ(2, known->arcadeLevel) << "nothing was estimated";
    EXPECT_EQ((std::vector<int>{7}), sns()->GetVECUIDByKey("modal1"));
}

TEST_F(RankCacheTest, EndlessRanksAreEstimatedFromLevelsWithHalfALevelMore) {
    sns()->setIsLogined(true);
    CUser* known = sns()->GetMySelfCache();
    known->arcadeRank = 30;
    known->arcadeLevel = 6;
    me()->arcadeLevel = 11;
    std::vector<int> listed;
    for (int uid = 101; uid <= 105; ++uid) {
        listed.push_back(uid);
        sns()->GetUserByUID(uid)->arcadeLevel = 121 - uid; // 20 down to 16
    }
    sns()->GetRankCache()["modal1"] = listed;
    // ratio (30 - 5) / (16 - 6) = 2.5, gain (11 - 6 + 0.5) * 2.5 = 13.75: rank 17.
    EXPECT_TRUE(sns()->DoArcadeRankChacheUpdateHandle(1, true));
    EXPECT_EQ(17, me()->arcadeRank);
    EXPECT_EQ(17, known->arcadeRank);
    EXPECT_EQ(11, known->arcadeLevel);
    // A level above a listed user places the player before it; an equal level and score
    // (103 has 18 too) goes after, as the server ranks the earlier result first.
    me()->arcadeLevel = 18;
    EXPECT_TRUE(sns()->DoArcadeRankChacheUpdateHandle(1, false));
    EXPECT_EQ(4, me()->arcadeRank);
    EXPECT_EQ(3, sns()->GetUserByUID(103)->arcadeRank);
    EXPECT_EQ(5, sns()->GetUserByUID(104)->arcadeRank);
}

TEST_F(RankCacheTest, NothingChangesWhenLoggedOutOrWithoutAScore) {
    sns()->GetRankCache()["0"] = {1, 2};
    me()->m_vScore[0] = 700;
    // The result is true even when nothing is done, so it does not tell a caller whether the
    // player was placed.
    EXPECT_TRUE(sns()->DoClassicRankChacheUpdateHandle(1, true));
    sns()->setIsLogined(true);
    me()->m_vScore[0] = 0;
    EXPECT_TRUE(sns()->DoClassicRankChacheUpdateHandle(1, true));
    EXPECT_EQ((std::vector<int>{1, 2}), sns()->GetVECUIDByKey("0"));
    EXPECT_EQ(0, me()->worldRank[0]);
    // Extreme server values do not overflow the estimate.
    me()->m_vScore[0] = 2147483000;
    sns()->GetMySelfCache()->worldRank[0] = 2147483000;
    sns()->GetMySelfCache()->m_vScore[0] = -2147483000;
    // The gap to the last known score is 2147483600 + 2147483000 = 4294966600, more than an int
    // holds, so such a difference needs a wider type.
    sns()->GetUserByUID(2)->m_vScore[0] = 2147483600;
    sns()->GetUserByUID(2)->worldRank[0] = -2147483000;
    sns()->DoClassicRankChacheUpdateHandle(1, true);
}

TEST_F(RankCacheTest, StepListsHaveTheirOwnKeyAndEndlessListsTheirModal) {
    answer(RA_GET_CLIENT_STEP_SORT, levelList(13, 3, {{1, 10, 1}}));
    // The suffix keeps the step list of level 3 apart from its world list, whose key is "2".
    EXPECT_EQ((std::vector<int>{1}), sns()->GetVECUIDByKey("2step"));
    answer(RA_GET_ENDLESS_SORT,
           "{\"errcode\":0,\"modal\":1,\"maxsort\":\"12\",\"status\":[{\"uuid\":4,\"level\":9,"
           "\"score\":50,\"sort\":1}]}");
    EXPECT_EQ((std::vector<int>{4}), sns()->GetVECUIDByKey("modal1"));
    // maxsort comes as text here and as a number in levelList; both are read.
    EXPECT_EQ(12, sns()->GetRankSize()["modal1"]);
    EXPECT_EQ(9, sns()->GetUserByUID(4)->arcadeLevel);
}

TEST_F(RankCacheTest, TheRankBoardQueryIsAnsweredFromTheCache) {
    observe();
    sns()->setIsLogined(true);
    me()->m_vScore[0] = 10;
    sns()->GetRankCache()["0"] = {1};
    sns()->GetUserByUID(1)->m_vScore[0] = 20;
    sns()->ActionQueryWorldRankTop(1, 50);
    EXPECT_EQ(0u, CNetworkManager::getNewworkManager()->GetHttpRequestCount());
    // Observers hear the same action id as for a server answer, and hear it before the query
    // returns.
    ASSERT_EQ(1u, journal.of(RA_GET_WORLD_SORT_BY_PAGE).size());
    EXPECT_TRUE(journal.of(RA_GET_WORLD_SORT_BY_PAGE)[0].state.success);
    EXPECT_EQ((std::vector<int>{1, 7}), sns()->GetVECUIDByKey("0"));
    // Another level is not cached: it is asked for, and its key now exists with no users.
    sns()->ActionQueryWorldRankTop(2, 50);
    EXPECT_EQ(1u, CNetworkManager::getNewworkManager()->GetHttpRequestCount());
    // count is used because operator[] would add the key itself and hide a missing one.
    EXPECT_EQ(1u, sns()->GetRankCache().count("1"));
}

TEST_F(RankCacheTest, FriendRanks) {
    for (int64_t id : {100, 200, 300}) {
        sns()->GetFriendIds().push_back(id);
        // Each friend's score equals its id and the ids go in rising, so the sort has to reverse
        // them.
        sns()->GetPluginUserBy64ID(id)->m_vScore[0] = static_cast<int>(id);
    }
    me()->m_vScore[0] = 200;
    sns()->SortMyFriendRank(0);
    EXPECT_EQ((std::vector<int64_t>{300, 200, 100}), sns()->GetFriendIds());
    // The player takes a rank without joining the friend list: it ties with friend 200, goes
    // first, and leaves ranks 1, 3 and 4 to the friends.
    EXPECT_EQ(2, me()->friendRank[0]);
    EXPECT_EQ(1, sns()->GetPluginUserBy64ID(300)->friendRank[0]);
    EXPECT_EQ(3, sns()->GetPluginUserBy64ID(200)->friendRank[0]);
    EXPECT_EQ(4, sns()->GetPluginUserBy64ID(100)->friendRank[0]);
}

} // namespace
