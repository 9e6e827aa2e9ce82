#pragma once
// What must hold after every frame, however the player and the phone behave. Each check has
// a name and, when it breaks, a message that says what broke:
//
//  - frozen_while_paused: nothing of the game moves while the pause overlay is up or the app
//    is in the background: score, grid (and its sinking), flying shots, the counting labels,
//    the chain, the energy bar, the continue offer's countdown.
//  - one_modal_panel: at most one panel that waits for the player is on screen (the pause
//    overlay, a newbie guide, the end of the game, a login panel: the choice of the way to log
//    in, the guest name, the Facebook login with its connecting panel and tips).
//  - panel_way_out: every such panel is left within PANEL_SECONDS_AT_MOST game seconds in the
//    foreground (by its button or its time-out), and the pause overlay's button takes touches.
//  - coins_ledger: the stored coins change only as the coin ledger says (a purchase, a reward,
//    a continue, an advert award), each change of the size its reason allows.
//  - coins_never_negative.
//  - skill_paid_once: a skill owned at the start or bought once, never bought twice.
//  - best_score_kept: the best score never decreases.
//  - result_score: the score the result panel counts to is the rules' score.
//  - guide_in_place: a one-time guide is open only on the playing scene being played, never
//    over the end of the game.
//  - no_assertion_line: the engine wrote no assertion line.
//  - on the world rank board: board_way_out, board_one_request, board_rows_whole
//    (RankBoardChecks.h).
//
// Main thread. Make it when the run starts (it reads the coins, skills and best score then).

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct MonkeyBreak {
    std::string check;
    std::string message;
};

class RankBoardChecks;

class MonkeyChecks {
public:
    static constexpr float PANEL_SECONDS_AT_MOST = 120.0f;

    explicit MonkeyChecks(float frameSeconds);
    ~MonkeyChecks();
    MonkeyChecks(const MonkeyChecks&) = delete;
    MonkeyChecks& operator=(const MonkeyChecks&) = delete;

    // After the monkey's events, before the frame runs.
    void beforeFrame(bool inBackground);
    // After the frame: the first check that broke, if one did.
    std::optional<MonkeyBreak> afterFrame(bool inBackground);
    // How often a rank board's rows were built again from a later list answer (RankBoardChecks).
    int boardListsOverRows() const;

private:
    struct Frozen;
    // What may not move while paused, now; empty when no game is on.
    std::optional<std::string> frozenPicture() const;
    std::optional<MonkeyBreak> checkPanels(bool inBackground);
    std::optional<MonkeyBreak> checkCoins();
    std::optional<MonkeyBreak> checkScores();
    std::optional<MonkeyBreak> checkGuides() const;

    float frameSeconds_;
    std::optional<std::string> frozen_;
    std::vector<int> ownedAtStart_;
    int coinsAtStart_ = 0;
    int bestScore_ = 0;
    float panelSeconds_[4] = {0, 0, 0, 0};
    std::vector<std::string> assertionLines_;
    std::unique_ptr<RankBoardChecks> board_;
};
