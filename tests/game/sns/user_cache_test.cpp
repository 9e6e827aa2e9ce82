// The user cache file: scrambled on disk, read back by the next client, written atomically,
// and a damaged or foreign file ignored.
#include "SNSFixture.h"

#include "engine/base/FileUtils.h"
#include "tavosns/Crypto.h"
#include "tavosns/SNSSettings.h"

#include <filesystem>
#include <fstream>
#include <rapidjson/document.h>

namespace {

// The tests play the next client by destroying the manager: the following me() or sns() call works
// on a new one, filled from whatever the cache file then holds. Both are therefore called afresh
// after each destroyInstance().
class UserCacheTest : public SNSFixture {
protected:
    std::string cachePath() { return writablePath() + CSNSManager::USER_CACHE_FILE; }
    std::string readCacheFile() {
        std::ifstream file(cachePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    void writeCacheFile(const std::string& bytes) {
        std::ofstream file(cachePath(), std::ios::binary | std::ios::trunc);
        file << bytes;
    }
    // Takes its text by value because encode() changes it in place. The same call also undoes the
    // scrambling, which is how the first test reads the saved file.
    static std::string scrambled(std::string text) {
        CCrypto::GetInstance()->encode(text, CSNSSettings::getInstance().getCacheKey().data(),
                                       DES_KEY_LEN);
        return text;
    }
};

TEST_F(UserCacheTest, SavedScrambledAndReadBackByTheNextClient) {
    me()->uid = 12;
    me()->name = "Ann";
    me()->headId = 3;
    me()->photoUrl = "http://127.0.0.1/p";
    me()->m_vScore[0] = 800;
    // Scores stand at indexes 0 and 4 only, yet the expected level count is 5: it runs up to the
    // last scored index, 4 + 1, and does not count the two scores.
    me()->m_vScore[4] = 50;
    me()->worldRank[0] = 9; // the player's own ranks are not taken from the file
    me()->arcadeLevel = 4;
    me()->arcadeScore = 70;
    // This rank of 40 must survive the reload while the 9 set on the player above must not, so
    // mixing up the two records would show.
    sns()->GetMySelfCache()->worldRank[0] = 40;
    sns()->GetMySelfCache()->arcadeRank = 6;
    sns()->SetGuestUid(77);
    sns()->OnSaveUserCacheData();

    const std::string onDisk = readCacheFile();
    // Checked first, because the two searches below would also succeed on an empty file.
    ASSERT_FALSE(onDisk.empty());
    EXPECT_EQ(std::string::npos, onDisk.find("sns_user_my"));
    EXPECT_EQ(std::string::npos, onDisk.find('\0'));
    rapidjson::Document document;
    const std::string plain = scrambled(onDisk);
    document.Parse(plain.c_str());
    ASSERT_TRUE(document.IsObject());
    ASSERT_EQ(16u, document["sns_user_my"].Size());
    EXPECT_EQ(5, document["sns_user_my"][4].GetInt()); // levelCount recomputed on writing

    CSNSManager::destroyInstance();
    EXPECT_EQ(12, me()->uid);
    EXPECT_EQ("Ann", me()->name);
    EXPECT_EQ(3, me()->headId);
    EXPECT_EQ("http://127.0.0.1/p", me()->photoUrl);
    EXPECT_EQ(800, me()->m_vScore[0]);
    EXPECT_EQ(5, me()->levelCount);
    EXPECT_EQ(0, me()->worldRank[0]);
    EXPECT_EQ(4, me()->arcadeLevel);
    EXPECT_EQ(70, me()->arcadeScore);
    EXPECT_EQ(40, sns()->GetMySelfCache()->worldRank[0]);
    EXPECT_EQ(6, sns()->GetMySelfCache()->arcadeRank);
    EXPECT_EQ(77, sns()->GetGuestUid());
}

TEST_F(UserCacheTest, DamagedFilesAreIgnoredAndTheNextSaveReplacesThem) {
    // The last entry has the expected 16 elements but wrong types in many of them, so checking the
    // array's length is not enough to reject it.
    const std::vector<std::string> damaged = {
        "",
        "garbage \x01\x02\xFF",
        scrambled("{\"sns_user_my\":[12,0,1"),              // cut short
        scrambled("[1,2,3]"),                               // not an object
        "{\"sns_user_my\":[12,0,1,3,0,\"\",\"\",\"Ann\"]}", // not scrambled
        scrambled("{\"sns_user_my\":\"Ann\",\"sns_user_guestUID_cache\":[]}"),
        scrambled("{\"sns_user_my\":[\"x\",{},null,3,0,1,2,3,4,5,[\"a\"],{},[],\"l\",[],{}]}"),
    };
    for (const std::string& bytes : damaged) {
        writeCacheFile(bytes);
        CSNSManager::destroyInstance();
        EXPECT_EQ(0, me()->uid);
        EXPECT_EQ("", me()->name);
        EXPECT_EQ(0, sns()->GetGuestUid());
    }
    // The last damaged file is still on disk here, so this save has to replace it.
    me()->name = "Bob";
    sns()->OnSaveUserCacheData();
    CSNSManager::destroyInstance();
    EXPECT_EQ("Bob", me()->name);
}

TEST_F(UserCacheTest, SavingReplacesTheFileWholeWithNoTemporaryLeftBehind) {
    // The long name comes first so that a shorter save written over the old bytes would leave a
    // tail and spoil the file.
    me()->name = std::string(5000, 'n');
    sns()->OnSaveUserCacheData();
    me()->name = "short";
    sns()->OnSaveUserCacheData();
    CSNSManager::destroyInstance();
    EXPECT_EQ("short", me()->name);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(writablePath())) {
        // rfind(..., 0) == 0 means "starts with", so a leftover whose name merely extends the
        // cache file's name is counted too and makes the total 2.
        if (entry.path().filename().string().rfind(CSNSManager::USER_CACHE_FILE, 0) == 0) ++files;
    }
    EXPECT_EQ(1, files);
}

} // namespace
