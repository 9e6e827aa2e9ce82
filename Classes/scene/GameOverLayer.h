#pragma once
// The end of a game. The playing layer adds it to the running scene (z-order 10, tag 100)
// when a brick reaches the dead line. It may first offer one continue, for 300 coins or for a
// video advert, counting down; a continue rolls the grid back and the same game goes on.
// Otherwise, or when the offer runs out, the bricks left burst line by line from the bottom
// and the result panel slides in: the score counting up, the best score (with the new-record
// mark), the coins gained with an offer to double them for an advert, a 100-coin advert
// award, the coins still needed for the next skill with a gift box to the skill shop, and the
// restart and home buttons. Its widgets come from "GameOverLayer.csb".
//
// Adverts go through the host (NativeUtils::showUnityAds) with the settings store's advert
// state; their rewards come back as the notifications "add_double_coin" and
// "add_limited_coin", which the layer observes while it exists.
//
// Ownership as any engine layer: create() hands it out autoreleased. Main thread only.

#include "engine/core/Layer.h"
#include "engine/base/Geometry.h"

#include <string>
#include <vector>

class MyLabel;

namespace engine {
class Node;
class Ref;
class Touch;
class Event;
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace engine

class GameOverLayer : public engine::Layer {
public:
    // Tag and z-order of the layer on the running scene.
    static constexpr int TAG = 100;
    static constexpr int Z_ORDER = 10;
    // Coins a continue costs, and the advert award.
    static constexpr int CONTINUE_COINS = 300;
    static constexpr int AWARD_COINS = 100;
    // Lowest score that may be offered a continue.
    static constexpr int CONTINUE_MIN_SCORE = 1000;
    // Tag of the gift box in "Image_reward_coin".
    static constexpr int GIFT_BOX_TAG = 1009;

    // One brick of the end sequence: where it is in the grid, its colour and its centre.
    struct BurstBrick {
        int row = 0;
        int col = 0;
        int colorIndex = -1;
        engine::Vec2 centre;
    };

    ENGINE_CREATE_FUNC(GameOverLayer)
    // The game-over screen on the scene (by its tag), or null.
    static GameOverLayer* findOn(engine::Node* scene);
    ~GameOverLayer() override;
    bool init() override;
    // Leaving the stage stops observing both notifications.
    void onExit() override;

    // The continue offer slides in and starts counting down.
    void toContinuePanel();
    // Every second while the offer is shown: one less, or at 0 the end sequence 1 s later.
    void updateCountdown(float dt);
    // A continue button was pressed: this layer goes, the playing layer resumes rolling back.
    void continueGame();
    // The continue the advert awards, taken now: false (nothing happens) unless the offer is
    // on screen and still counting down. The advert button's way, and a played-back
    // recording's at the frame its award was taken.
    bool takeAdvertContinue();
    // The continue offer is on screen and still counting down.
    bool isContinueOpen() const { return continueOpen; }
    // The end sequence: the visible bricks, a line per row from the bottom, burst in turn.
    void destroyAllBrick(float dt);
    void destroyBrickOneLine(int k);
    void showEffect(const BurstBrick& brick);
    // After the last line: the result panel (and the advert due for an advert continue).
    void toResultPanel();
    // 0.7 s after the result panel: buttons, counting score and coins, advert buttons.
    void showResult(float dt);
    // The score has counted up: the new-record mark when the best was beaten.
    void callback();
    // Rewards, after the advert of award type 1 (double) and 2 (the 100-coin award).
    void addDoubleCoin(engine::Ref* sender);
    void rewardCoin(engine::Ref* sender);
    // After a reward: the gift box and the coins still needed for the next skill.
    void refreshLayer();
    // Stacks the visible result boxes under the score box, centred at x.
    void adjustUI(float x);
    // The "No Available Ads" pop-up; ignored while one is on screen.
    void popGetAdsFailedLayer();
    // Takes the advert barrier away if the host never reported the advert's end.
    void removeBarrierLayer(float dt);

    // What the layer decided and shows, for the playing scene and tests.
    bool isContinueOffered() const { return continueOffered; }
    bool isAdsFailedShowing() const { return adsFailedShowing; }
    int getGainedCoins() const { return gainedCoins; }
    int getOldBestScore() const { return oldBestScore; }
    engine::Node* getUiRoot() const { return uiRoot; }
    MyLabel* getBestLabel() const { return bestLabel; }
    MyLabel* getCoinLabel() const { return coinLabel; }
    MyLabel* getScoreLabel() const { return scoreLabel; }
    MyLabel* getDoubleCoinLabel() const { return doubleCoinLabel; }

private:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // The score, the draw of r and the player's means decide whether a continue is offered.
    bool shouldOfferContinue(int r) const;
    void onVideoContinue();
    void onCoinContinue();
    void onRestart();
    void onHome();
    // An advert button of the result panel: the advert of the award type, or the pop-up.
    void requestRewardAdvert(engine::ui::Button* button, int awardType, const char* logLine);
    // Marks an advert under way for the award type, asks the host to show it and schedules
    // the barrier's clean-up.
    void startAdvert(int awardType);
    // Shows the gift box in "Image_reward_coin".
    void addGiftBox();
    // The coins still needed for the first not-owned skill the player cannot afford, or 0.
    static int coinsStillNeeded(const std::vector<int>& notOwned, int coins);
    void setNeedCoinText(int amount);
    // Pops the node in from nothing (to 1.1, back to 1.0).
    static void popIn(engine::Node* node);
    // The value printed with the format ("%d", "+%d").
    static std::string formatNumber(const char* format, int value);
    // Widgets of the layout by name; null (logged) when missing or of another kind.
    engine::Node* find(const char* name) const;
    engine::ui::Button* findButton(const char* name) const;
    engine::ui::Text* findText(const char* name) const;

    // Widgets of the layout (children of uiRoot, kept alive by it).
    engine::Node* uiRoot = nullptr;
    engine::Node* continuePanel = nullptr;
    engine::Node* resultPanel = nullptr;
    engine::Node* barPanel = nullptr;
    MyLabel* bestLabel = nullptr;
    int oldBestScore = 0;
    MyLabel* coinLabel = nullptr;
    int gainedCoins = 0;
    engine::Node* awardLabel = nullptr;
    bool adsFailedShowing = false;

    MyLabel* scoreLabel = nullptr;
    MyLabel* doubleCoinLabel = nullptr;
    bool continueOffered = false;
    bool continueOpen = false;
    // A double or award advert this layer asked for whose reward has not come yet: each
    // request pays once, and never a request of another game.
    bool doublePending = false;
    bool awardPending = false;
    // The lines of the end sequence, bottom line first.
    std::vector<std::vector<BurstBrick>> lines;
};
