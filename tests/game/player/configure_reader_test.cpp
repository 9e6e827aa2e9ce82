/*
 * Checks the settings store from two sides: what it leaves in the key-value store and what it asks
 * of its host. Values go in through the reader and are compared with raw Base64 entries, or raw
 * entries are planted and read back through it. The reader is one shared object that loads its
 * best values when made, so tests destroy it between writing and reading where loading matters.
 * Advert and save calls are static and reach the host registered beforehand, whose recorded calls
 * give the order of events.
 */
#include "PlayerStoreFixture.h"

#include "tavosns/ConfigureReader.h"

#include "engine/base/Log.h"

#include <gmock/gmock.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

class ConfigureReaderTest : public PlayerStoreFixture {};

TEST_F(ConfigureReaderTest, EncodedEntriesAreBase64KeyAndValueByteForByte) {
    ConfigureReader* reader = ConfigureReader::getInstance();
    reader->setIntForKey(7, "userdata_coin");
    reader->setBoolForKey(true, "flagOn");
    reader->setBoolForKey(false, "flagOff");
    reader->setFloatForKey(0.5f, "volume");

    EXPECT_EQ(store().getStringForKey("dXNlcmRhdGFfY29pbg=="), "Nw=="); // "7"
    EXPECT_EQ(rawEncodedEntry("flagOn"), "MTAw");                       // "100"
    EXPECT_EQ(rawEncodedEntry("flagOff"), "MjAw");                      // "200"
    EXPECT_EQ(store().getStringForKey("dm9sdW1l"), "MC41MDAwMDA=");     // "0.500000"
    EXPECT_FALSE(store().hasKey("userdata_coin"));                      // nothing in plain text

    // Each default differs from the stored value, so a read that fell back would fail: -1 against
    // 7, false against true, true against false.
    EXPECT_EQ(reader->getIntForKey("userdata_coin", -1), 7);
    EXPECT_TRUE(reader->getBoolForKey("flagOn", false));
    EXPECT_FALSE(reader->getBoolForKey("flagOff", true));
    EXPECT_EQ(reader->getFloatForKey("volume", -1.0f), 0.5f);
    EXPECT_EQ(reader->getIntForKey("never_written", 42), 42);
    EXPECT_TRUE(reader->getBoolForKey("never_written", true));
    EXPECT_EQ(reader->getFloatForKey("never_written", 2.5f), 2.5f);

    // The entries survive a restart of the game.
    store().reopen();
    EXPECT_EQ(reader->getIntForKey("userdata_coin", -1), 7);
}

TEST_F(ConfigureReaderTest, NegativeAndExtremeIntsRoundTrip) {
    ConfigureReader* reader = ConfigureReader::getInstance();
    // The default of 1 is not among these values, so a lost entry shows up, and 0 shows that a
    // stored zero is not taken for an absent one.
    for (const int value : {0, -300, INT_MAX, INT_MIN}) {
        reader->setIntForKey(value, "userdata_coin");
        EXPECT_EQ(reader->getIntForKey("userdata_coin", 1), value);
    }
}

// Stored texts not written by the game (tampered or damaged), read back.
struct StoredText {
    const char* name;
    const char* storedValue; // the raw string entry under the encoded key
    int asInt;               // default -1
    bool asBool;             // default true
    float asFloat;           // default -1
    friend void PrintTo(const StoredText& s, std::ostream* os) { *os << s.name; }
};

class ConfigureReaderStoredText : public ConfigureReaderTest,
                                  public ::testing::WithParamInterface<StoredText> {};

TEST_P(ConfigureReaderStoredText, ReadsAsDocumented) {
    const StoredText& c = GetParam();
    // Written straight to the store, since the reader's own setters could not produce a text such
    // as "12abc".
    store().setStringForKey("a2V5", c.storedValue); // "key"
    ConfigureReader* reader = ConfigureReader::getInstance();
    // The defaults separate a failed decode from a failed conversion: "abc" decodes but holds no
    // number and gives 0, false and 0, while "!!!!" does not decode and gives -1, true and -1.
    EXPECT_EQ(reader->getIntForKey("key", -1), c.asInt);
    EXPECT_EQ(reader->getBoolForKey("key", true), c.asBool);
    EXPECT_EQ(reader->getFloatForKey("key", -1.0f), c.asFloat);
}

// A decoded text counts up to the end of its leading number, so "12abc" is 12. A number beyond int
// range stops at INT_MAX for the int read, while the float read keeps its size.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigureReaderStoredText,
    ::testing::Values(StoredText{"One", "MQ==", 1, false, 1.0f}, // "1": only 100 is true
                      StoredText{"Hundred", "MTAw", 100, true, 100.0f},
                      StoredText{"NumberThenText", "MTJhYmM=", 12, false, 12.0f}, // "12abc"
                      StoredText{"NotANumber", "YWJj", 0, false, 0.0f},           // "abc"
                      StoredText{"TooBigForInt", "OTk5OTk5OTk5OTk=", INT_MAX, false, 99999999999.0f},
                      StoredText{"NotBase64", "!!!!", -1, true, -1.0f},
                      StoredText{"Empty", "", -1, true, -1.0f}),
    [](const ::testing::TestParamInfo<StoredText>& param) { return std::string(param.param.name); });

TEST_F(ConfigureReaderTest, BestValuesAreReadAtMakingAndFollowTheModeRules) {
    ConfigureReader::getInstance()->setIntForKey(11, "bestCoin1");
    ConfigureReader::getInstance()->setIntForKey(33, "bestCoin3");
    // The best values are loaded once, at making; without this the instance made above would still
    // hold what it read before the two writes.
    ConfigureReader::destroyInstance();

    ConfigureReader* reader = ConfigureReader::getInstance();
    EXPECT_EQ(reader->getGameMode(), 1);
    EXPECT_EQ(reader->getLevelID(), 0);
    EXPECT_EQ(reader->getDifficulty(), 3);
    EXPECT_EQ(reader->getBestCoin(1), 11);
    EXPECT_EQ(reader->getBestCoin(2), 0);
    EXPECT_EQ(reader->getBestCoin(3), 33);
    // Zero and below stand for the current mode, 1 here, hence 11. Mode 4 lies outside 1 to 3 and
    // gives 0.
    EXPECT_EQ(reader->getBestCoin(0), 11); // the game mode
    EXPECT_EQ(reader->getBestCoin(-5), 11);
    EXPECT_EQ(reader->getBestCoin(4), 0);

    reader->setModeBestCoin(2, 22);
    // Writes outside 1 to 3 are dropped. Zero is not taken as the current mode here, unlike in
    // getBestCoin, or mode 1 would change from 11 to 99.
    reader->setModeBestCoin(5, 99);
    reader->setModeBestCoin(0, 99);
    EXPECT_EQ(reader->getBestCoin(1), 11);
    EXPECT_EQ(reader->getBestCoin(2), 22);
    EXPECT_EQ(reader->getBestCoin(3), 33);
}

// Records what the settings store asks of the rest of the game, in order.
class RecordingHost : public IConfigureReaderHost {
public:
    std::vector<std::string> calls;
    std::string myName = "Player One";
    std::function<void()> delayedWork;
    float delay = -1.0f;

    void removeAdsBarrier() override { calls.push_back("removeBarrier"); }
    void resumeBackgroundMusic() override { calls.push_back("resumeMusic"); }
    void resumeRunningScene() override { calls.push_back("resumeScene"); }
    void postNotification(const std::string& name) override { calls.push_back("post " + name); }
    void delAlarm(int id) override { calls.push_back("delAlarm " + std::to_string(id)); }
    void addAlarm(const std::string& name, int id) override {
        calls.push_back("addAlarm " + name + " " + std::to_string(id));
    }
    std::string getMySelfName() override { return myName; }
    void runAfterDelay(float seconds, std::function<void()> work) override {
        delay = seconds;
        delayedWork = std::move(work);
    }
};

TEST_F(ConfigureReaderTest, AdvertStateStartsEmpty) {
    ConfigureReader* reader = ConfigureReader::getInstance();
    EXPECT_EQ(reader->getAdsSource(), 1);
    EXPECT_EQ(reader->getAdsAwardType(), 4);
    EXPECT_FALSE(reader->adsCanShow);
    EXPECT_EQ(reader->adsUnderWay, 0);
    ConfigureReader::IsUnityAdsCanShow(true);
    EXPECT_TRUE(reader->adsCanShow);
    ConfigureReader::IsUnityAdsCanShow(false);
    EXPECT_FALSE(reader->adsCanShow);
}

// The advert state before the end is reported, and the notification expected from it. Source 0
// leaves the source and award at their starting values of 1 and 4.
struct AdvertEnd {
    const char* name;
    int underWay;
    int source;
    int award;
    const char* posted; // null: nothing posted
    friend void PrintTo(const AdvertEnd& a, std::ostream* os) { *os << a.name; }
};

class ConfigureReaderAdvertEnd : public ConfigureReaderTest,
                                 public ::testing::WithParamInterface<AdvertEnd> {};

TEST_P(ConfigureReaderAdvertEnd, ResumesTheGameAndPaysOnlyEndOfGameAdverts) {
    const AdvertEnd& c = GetParam();
    RecordingHost host;
    ConfigureReader::setHost(&host);
    ConfigureReader* reader = ConfigureReader::getInstance();
    reader->adsUnderWay = c.underWay;
    if (c.source != 0) reader->setShowAdsState(c.source, c.award);

    ConfigureReader::UnityAdsLater();

    std::vector<std::string> expected = {"removeBarrier", "resumeMusic", "resumeScene"};
    if (c.posted != nullptr) expected.push_back(std::string("post ") + c.posted);
    EXPECT_EQ(host.calls, expected);

    // The host reporting the same advert's end again resumes the game but pays nothing more.
    host.calls.clear();
    ConfigureReader::UnityAdsLater();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"removeBarrier", "resumeMusic", "resumeScene"}));
}

TEST_F(ConfigureReaderTest, EachAdvertRequestPaysOnce) {
    RecordingHost host;
    ConfigureReader::setHost(&host);
    ConfigureReader* reader = ConfigureReader::getInstance();
    // Set once for both passes. The second payment depends on it still being 1, as an advert that
    // is not under way pays nothing.
    reader->adsUnderWay = 1;
    int paid = 0;
    for (int request = 0; request < 2; ++request) {
        // Each pass makes one request and reports its end twice: four reports, two payments. The
        // first report of a pass puts source and award back to 1 and 4, so the second finds
        // nothing to pay.
        reader->setShowAdsState(2, 2);
        ConfigureReader::UnityAdsLater();
        ConfigureReader::UnityAdsLater();
    }
    for (const std::string& call : host.calls) paid += call == "post add_limited_coin" ? 1 : 0;
    EXPECT_EQ(paid, 2);
    EXPECT_EQ(reader->getAdsSource(), 1);
    EXPECT_EQ(reader->getAdsAwardType(), 4);
}

// Payment needs adsUnderWay 1, source 2 and award 1 or 2 together. OtherSource and NeverStarted
// each change one of these from the DoubleCoins row, which shows that neither can be left out.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigureReaderAdvertEnd,
    ::testing::Values(AdvertEnd{"DoubleCoins", 1, 2, 1, "add_double_coin"},
                      AdvertEnd{"CoinAward", 1, 2, 2, "add_limited_coin"},
                      AdvertEnd{"ContinuePostsNothing", 1, 2, 3, nullptr},
                      AdvertEnd{"NoneAward", 1, 2, 4, nullptr},
                      AdvertEnd{"OtherSource", 1, 1, 1, nullptr},
                      AdvertEnd{"NeverStarted", 0, 2, 1, nullptr},
                      AdvertEnd{"NothingRequested", 0, 0, 0, nullptr}),
    [](const ::testing::TestParamInfo<AdvertEnd>& param) { return std::string(param.param.name); });

TEST_F(ConfigureReaderTest, SaveWritesTheFiveEntriesFlushesAndReArmsTheAlarm) {
    RecordingHost host;
    ConfigureReader::setHost(&host);
    ConfigureReader::getInstance()->setIntForKey(5, "unlockNum");
    // Makes the next instance load 5, so finding 5 afterwards shows that the save writes back what
    // was loaded and not a zero.
    ConfigureReader::destroyInstance();
    ConfigureReader::getInstance()->setModeBestCoin(3, 700);

    ConfigureReader::pushHandle();

    EXPECT_EQ(rawEncodedEntry("totalCoin"), "MA=="); // absent before: written as 0
    EXPECT_EQ(rawEncodedEntry("bestCoin1"), "MA==");
    EXPECT_EQ(ConfigureReader::getInstance()->getIntForKey("bestCoin3", -1), 700);
    EXPECT_EQ(ConfigureReader::getInstance()->getIntForKey("unlockNum", -1), 5);
    EXPECT_THAT(host.calls, ElementsAre("delAlarm 1", "delAlarm 2", "delAlarm 3", "addAlarm Player One 1"));

    // Flushed: the write-ahead log has been emptied into the main file.
    const std::string log = store().filePath() + "-wal";
    // A missing log counts as emptied too. Existence is asked first because file_size throws on a
    // missing file.
    EXPECT_TRUE(!std::filesystem::exists(log) || std::filesystem::file_size(log) == 0);
}

TEST_F(ConfigureReaderTest, HostSaveRequestRunsTheSaveAHundredthOfASecondLater) {
    RecordingHost host;
    ConfigureReader::setHost(&host);
    ConfigureReader::pushBegin();
    EXPECT_FLOAT_EQ(host.delay, 0.01f);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(rawEncodedEntry("totalCoin"), "");
    // Stops the test here if no work was handed over, since calling an empty std::function throws.
    ASSERT_TRUE(host.delayedWork);
    host.delayedWork();
    EXPECT_EQ(rawEncodedEntry("totalCoin"), "MA==");
    EXPECT_EQ(host.calls.back(), "addAlarm Player One 1");
}

TEST_F(ConfigureReaderTest, WithoutHostTheSaveStillHappens) {
    // With no host to delay it, the save runs inside this call, so the entry is there on the next
    // line.
    ConfigureReader::pushBegin();
    EXPECT_EQ(rawEncodedEntry("unlockNum"), "MA==");
}

TEST_F(ConfigureReaderTest, AdvertEndWithoutHostLogsWhatItCouldNotDoAndKeepsTheState) {
    ConfigureReader* reader = ConfigureReader::getInstance();
    reader->adsUnderWay = 1;
    reader->setShowAdsState(2, 1);
    engine::ScopedLogCapture logs;
    ConfigureReader::UnityAdsLater();
    EXPECT_TRUE(logs.contains("no host to resume the game"));
    EXPECT_TRUE(logs.contains("no host to post add_double_coin"));
    // The request is kept unpaid, where a report with a host would have put source and award back
    // to 1 and 4. That is what lets the later report pay.
    EXPECT_EQ(reader->adsUnderWay, 1);
    EXPECT_EQ(reader->getAdsSource(), 2);
    EXPECT_EQ(reader->getAdsAwardType(), 1);

    // A host registered afterwards gets the whole end of the advert, reward included.
    RecordingHost host;
    ConfigureReader::setHost(&host);
    ConfigureReader::UnityAdsLater();
    EXPECT_THAT(host.calls, ElementsAre("removeBarrier", "resumeMusic", "resumeScene", "post add_double_coin"));
}

} // namespace
