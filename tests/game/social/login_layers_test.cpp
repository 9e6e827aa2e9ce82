// The login pop-ups: the way chooser, the guest name and its checks, the Facebook login's
// logic layer with its connecting panel and tips, and the dots of the waiting label.
#include "SocialFixture.h"

#include "manager/SceneManager.h"
#include "manager/UserDataManager.h"
#include "platform/NativeUtils.h"
#include "scene/ChooseLoginWayLayer.h"
#include "scene/InputNameLayer.h"
#include "scene/LoadingLabel.h"
#include "scene/LoginLogicLayer.h"
#include "scene/RankLayer.h"
#include "scene/RankScene.h"
#include "tavosns/SNSManager.h"
#include "tavosns/User.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/DefaultFont.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

#include <gtest/gtest.h>

namespace socialtest {
namespace {

using LoginLayersTest = SocialTest;

struct NameCase {
    const char* typed;
    const char* shown; // the field after confirming: the trimmed name
    const char* tip;   // "" when the name passes
};

// The checks of the guest name, in the order the player meets them: length first.
TEST_F(LoginLayersTest, GuestNamesAreTrimmedThenCheckedForLengthThenForLetters) {
    const NameCase cases[] = {
        {"  abc  ", "abc", "Only 4-15 characters"},
        {"Ann Lee", "Ann Lee", ""},
        {"bad_name", "bad_name", "Only 'A-Z or 0-9'"},
        {"abcdefghijklmnop", "abcdefghijklmnop", "Only 4-15 characters"}, // 16 letters
        {"abcdefghijklmno", "abcdefghijklmno", ""},                       // 15 letters
        {"ab_", "ab_", "Only 4-15 characters"},                           // both wrong: length wins
    };
    pointAtDeadServer();
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(InputNameLayer::checkName(c.shown), c.tip);
        if (*c.tip == '\0') continue;
        // A refused name keeps the layer open with the message, trimmed in the field.
        InputNameLayer* layer = InputNameLayer::create();
        ASSERT_NE(layer, nullptr);
        stage()->addChild(layer, 10);
        auto* field = engine::ui::findWidget<engine::ui::TextField>(layer, "nameTextField");
        auto* tip = engine::ui::findWidget<engine::ui::Text>(layer, "Text_tip");
        ASSERT_TRUE(field != nullptr && tip != nullptr);
        field->setString(c.typed);
        layer->onConfirm();
        EXPECT_EQ(field->getString(), c.shown);
        EXPECT_EQ(tip->getString(), c.tip);
        EXPECT_EQ(SceneManager::getInstance()->getSceneType(), SceneManager::SCENE_NONE);
        layer->removeFromParent();
    }
}

// What a player types into the field reaches the check whole: the designer file's limit of 15
// must not cut a 16-letter name into one that passes.
TEST_F(LoginLayersTest, ASixteenLetterNameTypedIntoTheFieldIsRefusedNotCut) {
    InputNameLayer* layer = InputNameLayer::create();
    ASSERT_NE(layer, nullptr);
    stage()->addChild(layer, 10);
    auto* field = engine::ui::findWidget<engine::ui::TextField>(layer, "nameTextField");
    ASSERT_NE(field, nullptr);
    field->setString("");
    field->attachWithIME();
    field->insertText("abcdefghijklmnop");
    EXPECT_EQ(field->getString(), "abcdefghijklmnop");
    layer->onConfirm();
    auto* tip = engine::ui::findWidget<engine::ui::Text>(layer, "Text_tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getString(), "Only 4-15 characters");
    EXPECT_EQ(SceneManager::getInstance()->getSceneType(), SceneManager::SCENE_NONE);
}

TEST_F(LoginLayersTest, TheNameLayerOffersARandomNameAndMovesUpForTheKeyboard) {
    InputNameLayer* layer = InputNameLayer::create();
    ASSERT_NE(layer, nullptr);
    stage()->addChild(layer, 10);
    auto* field = engine::ui::findWidget<engine::ui::TextField>(layer, "nameTextField");
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->getString().empty());
    const float y = layer->getPositionY();
    layer->textFieldEvent(field, engine::ui::TextField::EventType::ATTACH_WITH_IME);
    seconds(0.4f);
    EXPECT_FLOAT_EQ(layer->getPositionY(), y + InputNameLayer::KEYBOARD_LIFT);
    layer->textFieldEvent(field, engine::ui::TextField::EventType::DETACH_WITH_IME);
    seconds(0.4f);
    EXPECT_FLOAT_EQ(layer->getPositionY(), y);
}

// A tap inside the panel leaves the choice open; one outside closes it without a login.
TEST_F(LoginLayersTest, TheWayChooserClosesOnATapOutsideItsPanelOnly) {
    ChooseLoginWayLayer* chooser = ChooseLoginWayLayer::create();
    ASSERT_NE(chooser, nullptr);
    stage()->addChild(chooser, 20);
    auto* bg = engine::ui::findWidget<engine::ui::ImageView>(chooser, "bg");
    ASSERT_NE(bg, nullptr);
    // Near the panel's lower-left corner, away from its two buttons.
    const engine::Vec2 inside = bg->convertToWorldSpace(engine::Vec2(30, 30));
    tap(inside);
    seconds(0.5f);
    EXPECT_EQ(chooser->getParent(), stage());

    chooser->retain();
    tap(engine::Vec2(5, 5));
    seconds(0.5f);
    EXPECT_EQ(chooser->getParent(), nullptr);
    chooser->release();
    EXPECT_EQ(CSNSManager::GetInstance()->GetWaitActions().size(), 0u);
}

TEST_F(LoginLayersTest, TheConnectingLabelCyclesItsDotsEveryHalfSecond) {
    LoadingLabel* label = LoadingLabel::createWithTTF("connecting", engine::kDefaultFontFile, 40, engine::Size::ZERO,
                                                      engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    stage()->addChild(label);
    const char* expected[] = {"connecting", "connecting..", "connecting...", "connecting.", "connecting.."};
    EXPECT_EQ(label->getString(), expected[0]);
    for (int step = 1; step < 5; ++step) {
        seconds(0.5f);
        EXPECT_EQ(label->getString(), expected[step]) << "at " << step * 0.5f << " s";
    }
    EXPECT_EQ(LoadingLabel::createWithTTF("x", "fonts/no-such-font.ttf", 40, engine::Size::ZERO,
                                          engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER),
              nullptr);
}

TEST_F(LoginLayersTest, WithoutNetworkTheFacebookLoginShowsTheNetworkTipAndNoConnectingPanel) {
    setNetworkAvailable(false);
    LoginLogicLayer* logic = LoginLogicLayer::create();
    ASSERT_NE(logic, nullptr);
    stage()->addChild(logic, 10, LoginLogicLayer::TAG);
    logic->onLoginAction();
    seconds(0.8f);
    EXPECT_EQ(logic->getChildByTag(LoginLogicLayer::CONNECTING_PANEL_TAG), nullptr);
    engine::Node* tip = logic->getChildByTag(LoginLogicLayer::TIP_PANEL_TAG);
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_FLOAT_EQ(tip->getScale(), 1.0f);
    EXPECT_EQ(labelTextIn(tip), "Please Check\n\nYour NetWork");
    EXPECT_EQ(javaCalls("login"), 0);

    // A tap outside the tip closes the whole layer.
    logic->retain();
    tap(engine::Vec2(5, 5));
    seconds(0.5f);
    EXPECT_EQ(logic->getParent(), nullptr);
    logic->release();
}

// The connecting panel shrinks away 0.5 s after a failure tip while the tip grows in; a second
// tip later leaves the panel that is already gone alone.
TEST_F(LoginLayersTest, AFailureTipReplacesTheConnectingPanel) {
    LoginLogicLayer* logic = LoginLogicLayer::create();
    ASSERT_NE(logic, nullptr);
    stage()->addChild(logic, 10, LoginLogicLayer::TAG);
    int outcomes = 0;
    ENMUILOGINLOGIC last = ENMUILOGINLOGIC_SUCCEED;
    logic->initLogic(false, [&](ENMUILOGINLOGIC result) {
        ++outcomes;
        last = result;
    });
    logic->showConnectingLayer();
    ASSERT_NE(logic->getChildByTag(LoginLogicLayer::CONNECTING_PANEL_TAG), nullptr);

    STNotifyState failed;
    failed.errCode = -1;
    failed.event = 0;
    logic->OnNetworkNotify(RA_FACEBOOK_EVENT, failed);
    EXPECT_EQ(outcomes, 1);
    EXPECT_EQ(last, ENMUILOGINLOGIC_FAIL);
    seconds(0.3f);
    EXPECT_NE(logic->getChildByTag(LoginLogicLayer::CONNECTING_PANEL_TAG), nullptr) << "still shrinking";
    seconds(0.6f);
    EXPECT_EQ(logic->getChildByTag(LoginLogicLayer::CONNECTING_PANEL_TAG), nullptr);
    ASSERT_NE(logic->getTipPanel(), nullptr);
    EXPECT_TRUE(logic->getTipPanel()->isVisible());

    logic->popTipLayer("again");
    seconds(0.8f);
    EXPECT_TRUE(logic->getTipPanel()->isVisible());

    // Event 13 gives up; a logout (3) changes nothing; a server answer to 10 succeeds.
    STNotifyState event;
    event.errCode = 0;
    event.event = 3;
    logic->OnNetworkNotify(RA_FACEBOOK_EVENT, event);
    EXPECT_EQ(outcomes, 1);
    event.event = 13;
    logic->OnNetworkNotify(RA_FACEBOOK_EVENT, event);
    EXPECT_EQ(outcomes, 2);
    EXPECT_EQ(last, ENMUILOGINLOGIC_FAIL);
    STNotifyState answered;
    answered.errCode = 0;
    logic->OnNetworkNotify(RA_LOGIN_EMAIL, answered);
    EXPECT_EQ(last, ENMUILOGINLOGIC_SUCCEED);
}

// Every way a Facebook login can end closes the connecting panel with the tip that says why,
// and reports one failure: the welcome screen is never left under a panel that swallows every
// touch. A server that refuses (another phone, busy, failed store, any other error), one that
// cannot be reached, a Facebook error or cancel, and nobody answering at all.
TEST_F(LoginLayersTest, EveryEndingOfAFacebookLoginClosesTheConnectingPanelWithItsTip) {
    struct Ending {
        const char* what;
        int action; // -1: nothing is answered
        int errCode;
        int event;
        const char* tip;
    };
    const std::vector<Ending> endings = {
        {"another phone", RA_LOGIN_EMAIL, 3, 0, "This account is used\n\non another phone"},
        {"binding on another phone", RA_LOGIN_BIND_FB, 3, 0, "This account is used\n\non another phone"},
        {"busy", RA_LOGIN_EMAIL, 9, 0, "Server busy\n\nPlease try later"},
        {"store failed", RA_LOGIN_EMAIL, 8, 0, "Server busy\n\nPlease try later"},
        {"unreachable", RA_LOGIN_EMAIL, -1, 0, "Connected Fail"},
        {"other error", RA_LOGIN_BIND_FB, 1, 0, "Connected Fail"},
        {"Facebook error", RA_FACEBOOK_EVENT, -1, 0, "Connected Fail"},
        {"Facebook cancel", RA_FACEBOOK_EVENT, 0, 13, "Login Cancelled"},
        {"no answer", -1, 0, 0, "Connected Fail"},
    };
    for (const Ending& ending : endings) {
        LoginLogicLayer* logic = LoginLogicLayer::create();
        ASSERT_NE(logic, nullptr);
        stage()->addChild(logic, 10, LoginLogicLayer::TAG);
        int failures = 0;
        int successes = 0;
        logic->initLogic(false, [&](ENMUILOGINLOGIC result) {
            (result == ENMUILOGINLOGIC_FAIL ? failures : successes) += 1;
        });
        logic->onLoginAction();
        ASSERT_NE(logic->getChildByTag(LoginLogicLayer::CONNECTING_PANEL_TAG), nullptr) << ending.what;
        if (ending.action >= 0) {
            STNotifyState state;
            state.errCode = ending.errCode;
            state.event = ending.event;
            logic->OnNetworkNotify(ending.action, state);
            seconds(1.0f);
        } else {
            seconds(61.0f);
        }
        EXPECT_EQ(failures, 1) << ending.what;
        EXPECT_EQ(successes, 0) << ending.what;
        EXPECT_EQ(logic->getChildByTag(LoginLogicLayer::CONNECTING_PANEL_TAG), nullptr) << ending.what;
        ASSERT_NE(logic->getTipPanel(), nullptr) << ending.what;
        EXPECT_TRUE(logic->getTipPanel()->isVisible()) << ending.what;
        EXPECT_EQ(labelTextIn(logic->getTipPanel()), ending.tip) << ending.what;
        // The tip lets the player go: a tap outside closes the whole layer.
        logic->retain();
        tap(engine::Vec2(5, 5));
        seconds(0.5f);
        EXPECT_EQ(logic->getParent(), nullptr) << ending.what;
        logic->release();
    }
}

// A success closes the panel too, and the time-out that would end a silent login is off.
TEST_F(LoginLayersTest, AnAnsweredFacebookLoginRemovesThePanelAndNeverTimesOut) {
    LoginLogicLayer* logic = LoginLogicLayer::create();
    ASSERT_NE(logic, nullptr);
    stage()->addChild(logic, 10, LoginLogicLayer::TAG);
    std::vector<ENMUILOGINLOGIC> results;
    logic->initLogic(false, [&](ENMUILOGINLOGIC result) { results.push_back(result); });
    logic->onLoginAction();
    STNotifyState answered;
    answered.errCode = 0;
    logic->OnNetworkNotify(RA_LOGIN_EMAIL, answered);
    EXPECT_EQ(logic->getChildByTag(LoginLogicLayer::CONNECTING_PANEL_TAG), nullptr);
    seconds(61.0f);
    EXPECT_EQ(results, (std::vector<ENMUILOGINLOGIC>{ENMUILOGINLOGIC_SUCCEED}));
    EXPECT_EQ(logic->getTipPanel(), nullptr);
}

// The guest path never waits for the server: the board opens at once, and shows the player's
// own row once the login and the list have been answered.
TEST_F(LoginLayersTest, AGuestNameLogsInUploadsTheBestScoreAndOpensTheBoardWithTheOwnRow) {
    startServer();
    seedPlayers({{"Alpha", 900}, {"Bravo", 500}});
    UserDataManager::getInstance()->setUserMaxIntegral(700);

    InputNameLayer* layer = InputNameLayer::create();
    ASSERT_NE(layer, nullptr);
    stage()->addChild(layer, 10);
    auto* field = engine::ui::findWidget<engine::ui::TextField>(layer, "nameTextField");
    ASSERT_NE(field, nullptr);
    field->setString("  Player One ");
    layer->onConfirm();
    EXPECT_EQ(field->getString(), "Player One");
    EXPECT_EQ(SceneManager::getInstance()->getSceneType(), SceneManager::SCENE_RANK);

    RankLayer* board = nullptr;
    ASSERT_TRUE(runUntil([&] {
        auto* scene = dynamic_cast<RankScene*>(director()->getRunningScene());
        board = scene != nullptr ? scene->getRankLayer() : nullptr;
        return board != nullptr && board->getRowCount() == 3;
    })) << "the board never showed three rows";
    EXPECT_EQ(board->getMyRowIndex(), 1) << "700 sits between 900 and 500";
    CUser* me = CSNSManager::GetInstance()->GetMySelf();
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->name, "Player One");
    EXPECT_GT(me->uid, 0);
    auto* myRank = engine::ui::findWidget<engine::ui::Text>(board->getMyselfItem(), "rank_num");
    ASSERT_NE(myRank, nullptr);
    EXPECT_EQ(myRank->getString(), "2");
}

// A guest account first used on another phone (a restored backup): the server refuses it with
// "another device". The player is not left marked logged in: the board tells what happened and
// asks for a name for a new guest account, and the local best score goes up under that account.
TEST_F(LoginLayersTest, AnAccountOfAnotherPhoneIsOfferedANewGuestAccountThatTakesTheBestScore) {
    startServer();
    const std::vector<int> seeded = seedPlayers({{"Old Phone", 100}});
    UserDataManager::getInstance()->setUserMaxIntegral(650);
    CSNSManager* sns = CSNSManager::GetInstance();
    CUser* me = sns->GetMySelf();
    ASSERT_NE(me, nullptr);
    me->name = "Old Phone";
    me->uid = seeded[0];
    sns->ActionLogin29(me->name, me->uid);
    UserDataManager::getInstance()->uploadBestScore(1, 650);
    SceneManager::getInstance()->toRankScene();
    InputNameLayer* prompt = nullptr;
    ASSERT_TRUE(runUntil([&] {
        prompt = dynamic_cast<InputNameLayer*>(director()->getRunningScene()->getChildByTag(RankLayer::FRESH_GUEST_TAG));
        return prompt != nullptr;
    })) << "no name prompt after the refusal";
    EXPECT_FALSE(sns->getIsLogined());
    auto* tip = engine::ui::findWidget<engine::ui::Text>(prompt, "Text_tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getString(), "Used on another phone");

    auto* field = engine::ui::findWidget<engine::ui::TextField>(prompt, "nameTextField");
    ASSERT_NE(field, nullptr);
    field->setString("New Phone");
    prompt->onConfirm();
    RankLayer* board = nullptr;
    ASSERT_TRUE(runUntil([&] {
        auto* scene = dynamic_cast<RankScene*>(director()->getRunningScene());
        board = scene != nullptr ? scene->getRankLayer() : nullptr;
        return sns->getIsLogined() && board != nullptr && board->getRowCount() == 2;
    },
                         10.0f))
        << "the new guest never reached the board";
    EXPECT_NE(sns->GetMySelf()->uid, seeded[0]);
    EXPECT_EQ(board->getMyRowIndex(), 0) << "650 beats the old account's 100";
    auto* myScore = engine::ui::findWidget<engine::ui::Text>(board->getMyselfItem(), "Text_Score");
    ASSERT_NE(myScore, nullptr);
    EXPECT_EQ(myScore->getString(), "650");
}

} // namespace
} // namespace socialtest
