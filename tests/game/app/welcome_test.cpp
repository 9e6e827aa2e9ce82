// The launch screen and the welcome screen: the two seconds, the four buttons, the music
// button and the notice on the shop button.
#include "FrontEndFixture.h"

#include "manager/SceneManager.h"
#include "scene/ChooseLoginWayLayer.h"
#include "tavosns/SNSManager.h"
#include "tavosns/User.h"
#include "manager/SimpleAudio.h"
#include "manager/UserDataManager.h"
#include "scene/TavoLounch.h"
#include "scene/WelcomeLayer.h"
#include "scene/WelcomeScene.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "support/GameResources.h"

#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace apptest {
namespace {

using WelcomeTest = FrontEndTest;

// Positions in the list that getButtons() returns. It is a plain enum, so a value goes straight
// into button() and into the int field of the cases below. The test of the four names holds this
// order to the layer's own, so a button moved in the layer must be moved here too.
enum ButtonIndex { SKILL = 0,
                   START = 1,
                   RANK = 2,
                   MUSIC = 3 };

// The layer must not be null, which is why the tests assert welcome() first. An index outside the
// list makes at() throw instead of reading past the end.
engine::ui::Button* button(WelcomeLayer* layer, int index) { return layer->getButtons().at(static_cast<size_t>(index)); }

TEST_F(WelcomeTest, ADamagedStoreIsToldOnceWithWhatWasReadBackAndWhereTheCopyIsKept) {
    // The store as a crash of the disk leaves it: not a database any more.
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    // The store is closed before its file is overwritten, so that reopen() below is what first
    // meets the spoilt bytes.
    store.close();
    const std::string file = engine::FileUtils::getInstance().getWritablePath() + engine::KeyValueStore::kFileName;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(4096, 'Z');
    engine::ScopedLogCapture quiet;
    store.reopen();
    enterWelcome();
    ASSERT_NE(welcome()->getDamageNotice(), nullptr);
    const std::string told = welcome()->getDamageNotice()->getString();
    EXPECT_NE(told.find("saved game was damaged"), std::string::npos) << told;
    // The 4096 letters hold no entry at all, so the count told to the player has to be 0.
    EXPECT_NE(told.find("0 of its entries could be read back"), std::string::npos) << told;
    // Only the start of the copy's name is checked: the store's full path followed by ".damaged-".
    // Whatever comes after that is left open.
    EXPECT_NE(told.find(file + ".damaged-"), std::string::npos) << "where the copy is: " << told;
    // Told once: the next visit of the welcome screen says nothing.
    enterShop();
    enterWelcome();
    EXPECT_EQ(welcome()->getDamageNotice(), nullptr);
}

// The counterpart of the two damage tests: with nothing spoilt, the notice must not exist at all,
// not merely be empty.
TEST_F(WelcomeTest, AWholeStoreAndCacheTellNothing) {
    preparePlayer({});
    enterWelcome();
    EXPECT_EQ(welcome()->getDamageNotice(), nullptr);
}

TEST_F(WelcomeTest, ADamagedUserCacheIsToldWithTheWayBackToTheGuestAccount) {
    preparePlayer({});
    const std::string file = engine::FileUtils::getInstance().getWritablePath() + CSNSManager::USER_CACHE_FILE;
    // JSON cut off inside an array, as a write that stopped halfway would leave it, so no parser
    // can complete it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "{\"sns_user_my\":[1,2,";
    engine::ScopedLogCapture quiet;
    // The file was spoilt after the player was prepared, so the cache is loaded again here, before
    // the welcome screen is entered and looks for damage to tell.
    CSNSManager::GetInstance()->OnLoadUserCacheData();
    enterWelcome();
    ASSERT_NE(welcome()->getDamageNotice(), nullptr);
    const std::string told = welcome()->getDamageNotice()->getString();
    EXPECT_NE(told.find("guest login was damaged"), std::string::npos) << told;
    EXPECT_NE(told.find(file + ".damaged-"), std::string::npos) << told;
}

TEST_F(WelcomeTest, LaunchScreenMovesToTheWelcomeScreenAfterTwoSecondsWhateverThePlayerDoes) {
    preparePlayer({});
    director()->replaceScene(TavoLounch::createScene());
    frames(2);
    tap(engine::Vec2(270, 480)); // no effect: the launch screen takes no input
    // Together with the few frames before it this stays short of two seconds, so the launch screen
    // must still be up. The 0.3 s further down brings the total past 2.1 s, and the switch must
    // have begun by then.
    seconds(1.8f);
    EXPECT_EQ(welcome(), nullptr);
    EXPECT_NE(SceneManager::getInstance()->getSceneType(), SceneManager::SCENE_WELCOME);
    seconds(0.3f);
    // The scene type already changes when the switch begins, while the welcome layer is looked for
    // only once the fade has had its frames. The two checks therefore stand on either side of the
    // wait.
    EXPECT_EQ(SceneManager::getInstance()->getSceneType(), SceneManager::SCENE_WELCOME);
    frames(FADE_FRAMES);
    EXPECT_NE(welcome(), nullptr);
}

TEST_F(WelcomeTest, TheFourButtonsInOrderAndWhereEachLeads) {
    preparePlayer({});
    enterWelcome();
    ASSERT_NE(welcome(), nullptr) << "the welcome screen did not come up";
    ASSERT_NE(welcome(), nullptr);
    // An assertion that ends the test, since the loop below indexes four buttons.
    ASSERT_EQ(welcome()->getButtons().size(), 4u);
    const char* names[] = {"skillBtn", "startBtn", "rankBtn", "musicBtn"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(button(welcome(), i)->getName(), names[i]);

    welcome()->setButtonEnable(false);
    for (auto* b : welcome()->getButtons()) EXPECT_FALSE(b->isTouchEnabled());
    welcome()->setButtonEnable(true);

    struct Case {
        int button;
        int sceneType;
    };
    // Only the two buttons that lead straight to another scene; the rank and music buttons have
    // tests of their own. Each pass enters the welcome screen anew, because the tap of the pass
    // before has left it.
    for (const Case& c : {Case{SKILL, SceneManager::SCENE_BUY_SKILL}, Case{START, SceneManager::SCENE_GAME}}) {
        enterWelcome();
        ASSERT_NE(welcome(), nullptr) << "the welcome screen did not come up";
        // Forgets the sounds made so far, so that the single click counted below belongs to this
        // tap.
        audio().clearCalls();
        engine::ui::Button* pressed = button(welcome(), c.button);
        // The middle of the button in its own coordinates, turned into world coordinates for the
        // tap: a button of 100 by 40 is hit at its local point (50, 20).
        tap(pressed->convertToWorldSpace(engine::Vec2(pressed->getContentSize().width / 2, pressed->getContentSize().height / 2)));
        EXPECT_EQ(SceneManager::getInstance()->getSceneType(), c.sceneType) << c.button;
        EXPECT_EQ(played("click.mp3"), 1) << c.button;
        // Lets the change of scene run out before the next pass replaces the scene again.
        frames(FADE_FRAMES);
    }
}

// A player with no account yet is asked how to log in, and stays on the welcome screen.
TEST_F(WelcomeTest, RankButtonWithoutAnAccountOpensTheLoginChoice) {
    preparePlayer({});
    enterWelcome();
    ASSERT_NE(welcome(), nullptr) << "the welcome screen did not come up";
    audio().clearCalls();
    engine::ui::Button* rank = button(welcome(), RANK);
    tap(rank->convertToWorldSpace(engine::Vec2(rank->getContentSize().width / 2, rank->getContentSize().height / 2)));
    // These frames also give the login choice the time to grow to its full size, which the scale
    // check at the end relies on.
    frames(FADE_FRAMES);
    EXPECT_EQ(played("click.mp3"), 1);
    ASSERT_EQ(SceneManager::getInstance()->getSceneType(), SceneManager::SCENE_WELCOME);
    ASSERT_NE(welcome(), nullptr);
    ChooseLoginWayLayer* choice = nullptr;
    // The choice is looked for by type among the direct children only, so it has to be added to
    // the welcome layer itself.
    for (engine::Node* child : welcome()->getChildren())
        if (auto* layer = dynamic_cast<ChooseLoginWayLayer*>(child)) choice = layer;
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->getLocalZOrder(), 20);
    EXPECT_FLOAT_EQ(choice->getScale(), 1.0f) << "grown in from 0.1";
}

// A guest who chose a name before logs in again with it and goes to the board at once.
TEST_F(WelcomeTest, RankButtonOfAKnownGuestLogsInAgainAndOpensTheBoard) {
    preparePlayer({});
    enterWelcome();
    ASSERT_NE(welcome(), nullptr) << "the welcome screen did not come up";
    CUser* me = CSNSManager::GetInstance()->GetMySelf();
    ASSERT_NE(me, nullptr);
    // The account is filled in after the screen has come up, so the button has to look at it when
    // tapped, not when the screen is built.
    me->name = "Known Guest";
    me->uid = 12;
    engine::ui::Button* rank = button(welcome(), RANK);
    tap(rank->convertToWorldSpace(engine::Vec2(rank->getContentSize().width / 2, rank->getContentSize().height / 2)));
    // No frame is run by the test between the tap and this check: the login and the switch to the
    // board must both have begun within the tap.
    EXPECT_EQ(SceneManager::getInstance()->getSceneType(), SceneManager::SCENE_RANK);
    frames(FADE_FRAMES);
}

TEST_F(WelcomeTest, MusicButtonShowsAndSwitchesTheStoredChoice) {
    preparePlayer({.musicVolume = 0.0f});
    enterWelcome();
    ASSERT_NE(welcome(), nullptr) << "the welcome screen did not come up";
    engine::ui::Button* music = button(welcome(), MUSIC);
    // The normal picture shows the present state and the pressed one the state a press leads to,
    // so at volume 0 they are "off" and "on".
    EXPECT_EQ(music->getNormalTextureName(), "off.png");
    EXPECT_EQ(music->getPressedTextureName(), "on.png");

    // Off to on: half music, full effects, the "on" picture, and the choice is stored.
    audio().clearCalls();
    music->onTouchBegan(music->convertToWorldSpace(engine::Vec2(5, 5)));
    music->onTouchEnded(music->convertToWorldSpace(engine::Vec2(5, 5)));
    EXPECT_FLOAT_EQ(SimpleAudio::getInstance()->getBackgroundVolume(), 0.5f);
    EXPECT_FLOAT_EQ(SimpleAudio::getInstance()->getOtherEffectVolume(), 1.0f);
    EXPECT_FLOAT_EQ(UserDataManager::getInstance()->getUserBackgroundAudioVolume(), 0.5f);
    EXPECT_EQ(music->getNormalTextureName(), "on.png");
    // Switching on makes no click, unlike switching off below.
    EXPECT_EQ(played("click.mp3"), 0);

    // On to off: the click is heard before both volumes drop to 0.
    audio().clearCalls();
    music->onTouchBegan(music->convertToWorldSpace(engine::Vec2(5, 5)));
    music->onTouchEnded(music->convertToWorldSpace(engine::Vec2(5, 5)));
    ASSERT_EQ(played("click.mp3"), 1);
    // Stays at -1 if no effect was played, which the check for a volume above 0 then catches. If
    // several were played, the last one counts.
    float effectsVolumeAtClick = -1;
    for (const engine::AudioCall& call : audio().calls())
        if (call.kind == engine::AudioCall::Kind::PlayEffect) effectsVolumeAtClick = call.volume;
    EXPECT_GT(effectsVolumeAtClick, 0.0f);
    EXPECT_FLOAT_EQ(SimpleAudio::getInstance()->getBackgroundVolume(), 0.0f);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance().getEffectsVolume(), 0.0f);
    EXPECT_EQ(music->getNormalTextureName(), "off.png");

    // The choice survives a new entry.
    enterWelcome();
    // The player is not prepared again before this entry, as that would set the volumes anew and
    // hide whether the choice was kept.
    ASSERT_NE(welcome(), nullptr) << "the welcome screen did not come up";
    EXPECT_EQ(button(welcome(), MUSIC)->getNormalTextureName(), "off.png");
}

TEST_F(WelcomeTest, NoticeShowsOnlyWhenTheNextSkillNotYetBoughtIsAffordable) {
    struct Case {
        const char* what;
        int coins;
        std::vector<int> owned;
        bool notice;
    };
    // Skill 2 costs 400 coins in the shipped table.
    const Case cases[] = {
        {"short of the price", 399, {1}, false},
        {"exactly the price", 400, {1}, true},
        {"owns every skill", 99999, {1, 2, 3, 4, 5, 6, 7, 8}, false},
    };
    // With skill 1 owned the next one is skill 2 at 400 coins: 399 shows nothing, 400 is just
    // enough. With all eight owned nothing is left to buy, so even 99999 coins show nothing.
    for (const Case& c : cases) {
        preparePlayer({.coins = c.coins, .ownedSkills = c.owned});
        enterWelcome();
        ASSERT_NE(welcome(), nullptr) << "the welcome screen did not come up";
        auto* notice = dynamic_cast<engine::Sprite*>(button(welcome(), SKILL)->getChildByName("notice"));
        // The notice must be there in every case, also when it is not to be seen: it is hidden,
        // not left out.
        ASSERT_NE(notice, nullptr) << c.what;
        EXPECT_EQ(notice->isVisible(), c.notice) << c.what;
        // A visible notice must be moving and a hidden one must have no action left running, so
        // both checks follow the same flag.
        EXPECT_EQ(notice->getNumberOfRunningActions() > 0, c.notice) << c.what;
    }
}

TEST_F(WelcomeTest, TheMusicButtonsWordSaysItsStateInThePlayersLanguage) {
    struct Case {
        const char* language;
        const char* on;
        const char* off;
    };
    for (const Case& c : {Case{"en", "MUSIC", "MUTED"}, Case{"cn", "音乐", "静音"}}) {
        SCOPED_TRACE(c.language);
        // Set before the player is prepared and the screen is built, and kept until the end of the
        // pass, so that the presses below also find their words in this language.
        testsupport::ScopedGameLanguage language(c.language);
        preparePlayer({.musicVolume = 0.0f});
        enterWelcome();
        ASSERT_NE(welcome(), nullptr) << "the welcome screen did not come up";
        engine::ui::Button* music = button(welcome(), MUSIC);
        // The same text widget is read after each press, so its word must change in place: for
        // English MUTED, then MUSIC, then MUTED again.
        auto* word = engine::ui::findWidget<engine::ui::Text>(music, "musicWord");
        ASSERT_NE(word, nullptr);
        EXPECT_EQ(word->getString(), c.off);
        music->onTouchBegan(music->convertToWorldSpace(engine::Vec2(5, 5)));
        music->onTouchEnded(music->convertToWorldSpace(engine::Vec2(5, 5)));
        EXPECT_EQ(word->getString(), c.on);
        music->onTouchBegan(music->convertToWorldSpace(engine::Vec2(5, 5)));
        music->onTouchEnded(music->convertToWorldSpace(engine::Vec2(5, 5)));
        EXPECT_EQ(word->getString(), c.off);
    }
}

TEST_F(WelcomeTest, TheLaunchScreensLineIsInThePlayersLanguage) {
    for (const auto& [language, line] : {std::pair{"en", "tap  match  clear"}, std::pair{"cn", "点击  配对  消除"}}) {
        SCOPED_TRACE(language);
        testsupport::ScopedGameLanguage scoped(language);
        preparePlayer({});
        director()->replaceScene(TavoLounch::createScene());
        // Far fewer frames than the two seconds of the launch screen, so it is still the running
        // scene when its words are gathered.
        frames(2);
        std::vector<std::string> words;
        // A std::function held in a named variable, because the lambda calls itself through its
        // captured reference. It visits a node before its children, down the whole tree.
        std::function<void(const engine::Node*)> collect = [&](const engine::Node* node) {
            if (auto* label = dynamic_cast<const engine::Label*>(node)) words.push_back(label->getString());
            for (const engine::Node* child : node->getChildren()) collect(child);
        };
        collect(director()->getRunningScene());
        // Compares the whole list, so the line must be the only label on the screen: a second
        // label, even an empty one, fails the test as a wrong text does.
        EXPECT_EQ(words, std::vector<std::string>{line});
    }
}

} // namespace
} // namespace apptest
