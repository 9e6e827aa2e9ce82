// The desktop game's keys: 1 to 4 tap the columns, Up swipes up over the column tapped last, P
// or Escape presses the pause button; only a game in play takes them.
#include "FrontEndFixture.h"

#include "KeyControls.h"

#include "autoplay/ReplayRecorder.h"
#include "manager/SceneManager.h"
#include "scene/GameScene.h"
#include "scene/GameScoreLayer.h"

#include <SDL2/SDL_keycode.h>

namespace apptest {
namespace {

using desktop::KeyControls;

TEST(KeyControlsMap, EachKeyHasItsCommand) {
    struct Case {
        int key;
        KeyControls::Action action;
        int column;
    };
    const Case cases[] = {
        {SDLK_1, KeyControls::Action::TapColumn, 0},
        {SDLK_4, KeyControls::Action::TapColumn, 3},
        {SDLK_KP_2, KeyControls::Action::TapColumn, 1},
        {SDLK_UP, KeyControls::Action::SwipeUp, 0},
        {SDLK_p, KeyControls::Action::Pause, 0},
        {SDLK_ESCAPE, KeyControls::Action::Pause, 0},
        {SDLK_5, KeyControls::Action::None, 0},
        {SDLK_a, KeyControls::Action::None, 0},
    };
    for (const Case& c : cases) {
        KeyControls::Command command = KeyControls::commandForKey(c.key);
        EXPECT_EQ(command.action, c.action) << c.key;
        if (c.action == KeyControls::Action::TapColumn) {
            EXPECT_EQ(command.column, c.column) << c.key;
        }
    }
}

using KeyControlsTest = FrontEndTest;

TEST_F(KeyControlsTest, KeysShootIntoTheirColumnsSwipeAndPauseOnlyInAGame) {
    KeyControls keys;
    preparePlayer({});
    enterWelcome();
    EXPECT_FALSE(keys.perform(KeyControls::commandForKey(SDLK_2)));

    startGame();
    audio().clearCalls();
    ASSERT_TRUE(keys.perform(KeyControls::commandForKey(SDLK_3)));
    EXPECT_EQ(keys.lastColumn(), 2);
    EXPECT_FALSE(scene()->isTapReady()); // the tap shot: the cooldown runs
    frames(2);
    EXPECT_EQ(played("shoot.mp3"), 1);

    // Up over the last column: a swipe, which shoots as well while the energy bar is not full.
    seconds(1.0f);
    ASSERT_TRUE(keys.perform(KeyControls::commandForKey(SDLK_UP)));
    frames(2);
    EXPECT_EQ(played("shoot.mp3"), 2);

    // The pause keys are in the game's recording (the pause overlay takes the touches).
    ReplayRecorder recorder;
    recorder.start(readPlayerRecord(), 1'700'000'000.0, 1.0f / 60.0f);
    frames(3);
    ASSERT_TRUE(keys.perform(KeyControls::commandForKey(SDLK_p)));
    EXPECT_TRUE(scoreLayer()->isPauseFlag());
    frames(1);
    ASSERT_TRUE(keys.perform(KeyControls::commandForKey(SDLK_ESCAPE)));
    EXPECT_FALSE(scoreLayer()->isPauseFlag());
    recorder.stop();
    const std::vector<ReplayHostEvent>& events = recorder.replay().hostEvents;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, ReplayHostEvent::PAUSE_KEY);
    EXPECT_EQ(events[0].frame, 3);
    EXPECT_EQ(events[1].frame, 4);
}

} // namespace
} // namespace apptest
