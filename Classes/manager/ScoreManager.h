#pragma once
// The tallies of one game: the score, the points each cell cancelled in the current step is
// worth, the combo counter that fills the energy bar, and the coins gained.
//
// The score is never held as a plain number: it lives Base64-encoded (encodeInt2String) and
// every read decodes it. Coins go straight to the player's store.
//
// A process-wide instance made on first use; game start deletes it (destory) so the tallies
// start over each game. Main thread only.

#include <string>

class ScoreManager {
public:
    static ScoreManager* getInstance();
    // Deletes the instance; the next getInstance makes a fresh one (reading the stored coins).
    // Spelled as the game requires.
    static void destory();

    ScoreManager(const ScoreManager&) = delete;
    ScoreManager& operator=(const ScoreManager&) = delete;

    // score += n, then lets the player store note a new best.
    void addScore(int n);
    // The decoded score; 0 while nothing was scored or when the text does not decode.
    int getScore() const;

    // Points per cell of the current cancellation step: back to 0 when a chain ends, +10 for
    // every recorded step.
    int getBaseIntegral() const { return baseIntegral; }
    void resetBaseIntegral();
    void doublingBaseIntegral();

    // Counts a combo (isSkill for a skill's cancellation): from the third combo in a row it
    // shows on the skill bar, and combos that are not skills add min(combo x m, 20) to the
    // energy bar's target, m = 5 while the skill guide is pending, else 1.
    void addCombo(bool isSkill);
    void resetCombo() { combo = 0; }
    int getCombo() const { return combo; }
    // Advances the time since the last combo; beyond 2 s every tick resets the combo again,
    // until the next combo restarts the timer.
    void addComboIntervalTime(float dt);

    // Gains n coins in this game and stores the player's coins + n at once.
    void addCoin(int n);
    // The player's stored coins (not the cached copy).
    int getCoin() const;
    int getCurrGameGainCoin() const { return currGameGainCoin; }

    // The encoded score text, as held.
    const std::string& getScoreText() const { return scoreText; }

private:
    ScoreManager();

    int coinTotal;
    std::string scoreText;
    int baseIntegral;
    int combo = 0;
    float comboIntervalTime = 0.0f;
    int currGameGainCoin = 0;
};
