// The player's data when the writable folder refuses writes (read-only, or the disk full): the
// game keeps running on what it holds, logs each failed save, never reports one as done, never
// loses what was stored before, and saves again once the rights or the space return, the
// changes made in between included.
#include "HinderedWrites.h"
#include "LoopbackServers.h"

#include "manager/GameState.h"
#include "manager/UserDataManager.h"
#include "net/HttpClient.h"
#include "net/NetworkManager.h"
#include "platform/FacebookMgr.h"
#include "tavosns/ConfigureReader.h"
#include "tavosns/SNSManager.h"
#include "tavosns/SNSSettings.h"
#include "tavosns/User.h"

#include "support/TempDir.h"

#include "engine/base/FileUtils.h"
#include "engine/resource/Image.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/RefPtr.h"
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include <sys/stat.h>

namespace {

using faulttest::Hindrance;

// The engine's writable directory, as the game's settings name it.
void useWritableFolder(const std::string& folder) {
    ::setenv(engine::FileUtils::kWritableDirEnv, folder.c_str(), 1);
    engine::FileUtils::getInstance().resetWritablePath();
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The player's folder, made in the test's temporary folder, and the game started on it.
class PlayerFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = dir_.file("player/");
        ASSERT_EQ(0, ::mkdir(folder_.c_str(), 0755));
    }

    // In the child: the game's writable folder is the player's folder, every singleton fresh.
    void startGame() {
        useWritableFolder(folder_);
        engine::KeyValueStore::getInstance().reopen();
        GameState::get().reset();
    }
    // A restart of the game on the same folder.
    void restartGame() { startGame(); }

    // A read-only folder is met when the game starts (files the store holds open keep their
    // rights), so the store is closed first; the full disk strikes while the store is open,
    // with its log emptied into the main file so that the next entry needs new space.
    void beforeHindrance(Hindrance hindrance) {
        if (hindrance == Hindrance::ReadOnly) {
            engine::KeyValueStore::getInstance().close();
        } else {
            ASSERT_TRUE(engine::KeyValueStore::getInstance().flush());
        }
    }
    void afterHindranceStarts(Hindrance hindrance) {
        if (hindrance == Hindrance::ReadOnly) startGame();
    }

    testsupport::TempDir dir_;
    std::string folder_;
};

class WritableDirFault : public PlayerFolder, public ::testing::WithParamInterface<Hindrance> {};

// How the player's data meets the hindrance: a read-only folder after the game closed its
// store, or after a game killed with the store's log still beside it; a disk full mid-game.
struct Outage {
    const char* name;
    Hindrance hindrance;
    bool gameKilledBefore;
};

class PlayerDataOutage : public PlayerFolder, public ::testing::WithParamInterface<Outage> {};

TEST_P(PlayerDataOutage, PlayerDataIsKeptLoggedWhenItCannotBeSavedAndSavedOnceItCan) {
    const Outage outage = GetParam();
    faulttest::runAsPlayer(folder_, [&] {
        const auto storeFirstValues = [&] {
            startGame();
            UserDataManager* first = UserDataManager::getInstance();
            first->initFirstEnterUserData();
            first->setUserCoin(120);
            first->setUserMaxIntegral(900);
            first->buySkillByIndex(3);
            first->setUserBackgroundAudioVolume(0.7f);
            ConfigureReader::getInstance()->setModeBestCoin(1, 44);
            ConfigureReader::pushHandle(); // the settings' save
        };
        if (outage.gameKilledBefore) {
            faulttest::runThenKill(storeFirstValues);
        } else {
            storeFirstValues();
            beforeHindrance(outage.hindrance);
        }
        UserDataManager* player = nullptr;
        {
            faulttest::ScopedHindrance hindrance(outage.hindrance, folder_);
            engine::ScopedLogCapture log;
            afterHindranceStarts(outage.hindrance);
            player = UserDataManager::getInstance();
            // Everything stored before is there to play with.
            EXPECT_EQ(120, player->getUserCoin());
            EXPECT_EQ(900, player->getUserMaxIntegral());
            EXPECT_EQ(3, player->getUserSkillIndex());
            EXPECT_FLOAT_EQ(0.7f, player->getUserBackgroundAudioVolume());
            EXPECT_EQ(44, ConfigureReader::getInstance()->getBestCoin(1));

            // A game played meanwhile: the game goes on with the new values...
            player->setUserCoin(150);
            player->setUserMaxIntegral(1000);
            EXPECT_EQ(150, player->getUserCoin());
            EXPECT_EQ(1000, player->getUserMaxIntegral());
            // ...each failed save is logged and none is reported as done.
            EXPECT_FALSE(engine::KeyValueStore::getInstance().setIntegerForKey("probe", 1));
            EXPECT_TRUE(log.contains("cannot store the entry"));

            // Nothing stored before is lost: a game started now still finds it.
            engine::KeyValueStore::getInstance().close();
            player = UserDataManager::getInstance();
            EXPECT_EQ(120, player->getUserCoin());
            EXPECT_EQ(900, player->getUserMaxIntegral());
            player->setUserCoin(150);
            player->setUserMaxIntegral(1000);

            hindrance.lift();
            // The next save works, and carries the ones that failed.
            player->buySkillByIndex(5);
            EXPECT_TRUE(engine::KeyValueStore::getInstance().setIntegerForKey("probe", 2));
        }
        restartGame();
        player = UserDataManager::getInstance();
        EXPECT_EQ(150, player->getUserCoin());
        EXPECT_EQ(1000, player->getUserMaxIntegral());
        EXPECT_EQ(5, player->getUserSkillIndex());
        std::vector<int> owned;
        player->getBuiedSkillIndex(owned);
        EXPECT_EQ((std::vector<int>{1, 3, 5}), owned);
        EXPECT_FLOAT_EQ(0.7f, player->getUserBackgroundAudioVolume());
        EXPECT_EQ(44, ConfigureReader::getInstance()->getBestCoin(1));
    });
}

TEST_P(WritableDirFault, TheUserCacheFileKeepsItsLastGoodCopyAndIsSavedOnceItCan) {
    faulttest::runAsPlayer(folder_, [&] {
        engine::ScopedLogCapture quiet; // the client logs every save
        startGame();
        CSNSManager::GetInstance()->GetMySelf()->name = "Before";
        CSNSManager::GetInstance()->OnSaveUserCacheData();
        const std::string cachePath = folder_ + CSNSManager::USER_CACHE_FILE;
        const std::string saved = readFile(cachePath);
        ASSERT_FALSE(saved.empty());
        beforeHindrance(GetParam());
        {
            faulttest::ScopedHindrance hindrance(GetParam(), folder_);
            afterHindranceStarts(GetParam());
            EXPECT_EQ("Before", CSNSManager::GetInstance()->GetMySelf()->name);
            CSNSManager::GetInstance()->GetMySelf()->name = "During";
            CSNSManager::GetInstance()->OnSaveUserCacheData();
            EXPECT_TRUE(quiet.contains("cannot write sns_user_db"));
            EXPECT_EQ(saved, readFile(cachePath));
            hindrance.lift();
            CSNSManager::GetInstance()->OnSaveUserCacheData();
        }
        restartGame();
        EXPECT_EQ("During", CSNSManager::GetInstance()->GetMySelf()->name);
        // No temporary file is left behind by the failed save.
        std::error_code error;
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
            if (entry.path().filename().string().rfind(CSNSManager::USER_CACHE_FILE, 0) == 0) ++files;
        }
        EXPECT_EQ(1, files);
    });
}

TEST_P(WritableDirFault, TheCookieFileKeepsItsLastGoodCopyAndIsSavedOnceItCan) {
    faulttest::runAsPlayer(folder_, [&] {
        useWritableFolder(folder_);
        nettest::LoopbackHttpServer server;
        server.server().Post("/login", [](const httplib::Request& request, httplib::Response& response) {
            response.set_header("Set-Cookie", "sid=" + request.body + "; Path=/");
            response.set_content("{}", "application/json");
        });
        server.start();
        const std::string cookiePath = folder_ + "cookieFile.txt";
        CHttpClient::getInstance()->enableCookies(cookiePath);
        // One login per call; true when its answer came back.
        const auto login = [&](const std::string& session) {
            bool done = false;
            engine::RefPtr<CHttpRequest> request;
            auto* made = new CHttpRequest();
            request = made;
            made->release();
            request->setRequestType(CHttpRequest::POST);
            request->setUrl(server.url("/login"));
            request->setRequestData(session.data(), session.size());
            request->setResponseCallback([&done](CHttpClient*, CHttpResponse*) { done = true; });
            CHttpClient::getInstance()->sendImmediate(request.get());
            request = nullptr;
            return nettest::pumpMainThread([&] { return done; });
        };
        ASSERT_TRUE(login("first"));
        ASSERT_NE(std::string::npos, readFile(cookiePath).find("first"));
        {
            faulttest::ScopedHindrance hindrance(GetParam(), folder_);
            EXPECT_TRUE(login("second"));
            const std::string during = readFile(cookiePath);
            EXPECT_NE(std::string::npos, during.find("sid\tfirst")) << during;
            hindrance.lift();
            EXPECT_TRUE(login("third"));
        }
        EXPECT_NE(std::string::npos, readFile(cookiePath).find("sid\tthird"));
        CHttpClient::destroyInstance();
        engine::MainThreadQueue::getInstance().drain();
    });
}

TEST_P(WritableDirFault, APictureThatCannotBeSavedIsAFailedDownloadAndTheOldOneStays) {
    faulttest::runAsPlayer(folder_, [&] {
        engine::ScopedLogCapture log;
        useWritableFolder(folder_);
        // Real pictures: anything else is refused before it could be saved.
        const auto pngOf = [](int width) {
            const std::vector<uint8_t> png = engine::Image(width, 1, engine::Color4B(1, 2, 3, 255)).encodePng();
            return std::string(png.begin(), png.end());
        };
        std::string served = pngOf(3);
        nettest::LoopbackHttpServer server;
        server.server().Get("/pic/7.jpg", [&](const httplib::Request&, httplib::Response& response) {
            response.set_content(served, "image/jpeg");
        });
        server.server().Get("/77/picture", [&](const httplib::Request&, httplib::Response& response) {
            response.set_content(served, "image/jpeg");
        });
        server.start();
        CSNSSettings::getInstance().setFacebookGraphUrl(server.url(""));
        const std::string playerPicture = CSNSManager::GetPhotoPathById("7");
        const std::string facebookPicture = folder_ + "FB_77.jpg";
        ASSERT_TRUE(engine::FileUtils::getInstance().writeStringToFile("OLD", playerPicture));
        ASSERT_TRUE(engine::FileUtils::getInstance().writeStringToFile("OLD", facebookPicture));

        struct Told : INetworkObserver, Observer {
            void OnNetworkNotify(int, STNotifyState state) override { downloads.push_back(state.success); }
            void OnNotify(int event, int) override {
                if (event == FBACTION_PICTURE_DOWNLOADED) ++facebookPictures;
            }
            std::vector<bool> downloads;
            int facebookPictures = 0;
        } told;
        CNetworkManager::getNewworkManager()->getDownloadSubject()->AddDownloadObserver(&told);
        FacebookMgr::GetInstance()->AddObserver(&told);
        CUser facebookUser;
        facebookUser.m_i64Id = 77;
        // Both pictures fetched; true when both transfers ended.
        const auto download = [&](const char* facebookOutcome) {
            const size_t before = told.downloads.size();
            CNetworkManager::getNewworkManager()->OnDownloadAction(7, server.url("/pic/7.jpg"));
            FacebookMgr::GetInstance()->DownloadImage(0, &facebookUser, false);
            return nettest::pumpMainThread([&] {
                return told.downloads.size() > before && log.contains(facebookOutcome);
            });
        };
        {
            faulttest::ScopedHindrance hindrance(GetParam(), folder_);
            ASSERT_TRUE(download("cannot write"));
            EXPECT_EQ((std::vector<bool>{false}), told.downloads);
            EXPECT_EQ(0, told.facebookPictures);
            EXPECT_EQ("OLD", readFile(playerPicture));
            EXPECT_EQ("OLD", readFile(facebookPicture));
        }
        // A user's picture is fetched once a run, even when that failed: the next run fetches
        // it again.
        CNetworkManager::getNewworkManager()->getDownloadSubject()->DelDownloadObserver(&told);
        CNetworkManager::destroyInstance();
        CNetworkManager::getNewworkManager()->getDownloadSubject()->AddDownloadObserver(&told);
        served = pngOf(5);
        log.clear();
        ASSERT_TRUE(download("FB_77.jpg"));
        ASSERT_TRUE(nettest::pumpMainThread([&] { return told.facebookPictures == 1; }));
        EXPECT_EQ((std::vector<bool>{false, true}), told.downloads);
        engine::Image kept;
        ASSERT_TRUE(kept.initWithImageFile(playerPicture));
        EXPECT_EQ(5, kept.width());
        EXPECT_EQ(served, readFile(facebookPicture));
        FacebookMgr::GetInstance()->DelObserver(&told);
        CNetworkManager::getNewworkManager()->getDownloadSubject()->DelDownloadObserver(&told);
        CNetworkManager::destroyInstance();
        engine::MainThreadQueue::getInstance().drain();
    });
}

INSTANTIATE_TEST_SUITE_P(Hindrances, WritableDirFault,
                         ::testing::Values(Hindrance::ReadOnly, Hindrance::Full),
                         [](const ::testing::TestParamInfo<Hindrance>& param) {
                             return std::string(faulttest::nameOf(param.param));
                         });

INSTANTIATE_TEST_SUITE_P(Outages, PlayerDataOutage,
                         ::testing::Values(Outage{"ReadOnly", Hindrance::ReadOnly, false},
                                           Outage{"ReadOnlyAfterAKilledGame", Hindrance::ReadOnly, true},
                                           Outage{"Full", Hindrance::Full, false}),
                         [](const ::testing::TestParamInfo<Outage>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
