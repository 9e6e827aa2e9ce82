#pragma once
// What must hold on the world rank board after every frame, whatever the game server does
// (answering late, not at all, garbled or cut off) and however the network comes and goes:
//
//  - board_way_out: while the board is on screen with no login panel over it, its home
//    button is shown and takes touches, so the player can always leave (the loading and the
//    failure panel cover the list, not the way home); it may not for a moment, never for
//    more than MonkeyChecks::PANEL_SECONDS_AT_MOST game seconds in the foreground.
//  - board_one_request: a board has at most one list request of its own in flight; the
//    requests an earlier board left on their way count for that board, not this one.
//  - board_rows_whole: a board that is not waiting for its list shows exactly the rows of
//    its last answer, each with a rank, never a list built half or twice.
//
// Main thread. One instance for a run; it follows the board now running, if any.

#include "autoplay/MonkeyChecks.h"

#include <cstddef>
#include <optional>

class RankLayer;

class RankBoardChecks {
public:
    explicit RankBoardChecks(float frameSeconds) : frameSeconds_(frameSeconds) {}
    // After the frame.
    std::optional<MonkeyBreak> afterFrame(bool inBackground);
    // How often a board that showed rows had them built again from a later list answer (a
    // reopened board meeting the answer an earlier visit left on its way, a login's list): the
    // moments board_rows_whole is there for, counted so that a run's closing line says how
    // many it met.
    int listsOverRows() const { return listsOverRows_; }

private:
    // The board last seen (compared only, never touched) and the list requests that were on
    // their way for earlier boards when it came, as they finish.
    const RankLayer* board_ = nullptr;
    size_t inherited_ = 0;
    float frameSeconds_;
    // Game seconds in the foreground the board's home button has taken no touches.
    float noWayOutSeconds_ = 0;
    void countListOverRows(const RankLayer* board);

    // The board's row count and its first row's opacity after the last frame: rows fade in
    // from nothing when they are built, so a first row fainter than before was built anew, and
    // more rows than before were added to the ones shown.
    size_t rowsShown_ = 0;
    int firstRowOpacity_ = 0;
    int listsOverRows_ = 0;
};
