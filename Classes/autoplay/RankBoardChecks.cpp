/*
 * Checks the running world rank board once a frame and reports the first rule that broke. The
 * order is fixed: notice a change of board and reset what is remembered, count rebuilt lists, then
 * check requests, the way out and the rows. State kept between frames lets it tell an earlier
 * board's requests from the present one's.
 */
#include "autoplay/RankBoardChecks.h"

#include "autoplay/NodeSearch.h"

#include "net/NetTypes.h"
#include "net/NetworkManager.h"
#include "scene/ChooseLoginWayLayer.h"
#include "scene/InputNameLayer.h"
#include "scene/LoginLogicLayer.h"
#include "scene/RankLayer.h"
#include "scene/RankScene.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

void RankBoardChecks::countListOverRows(const RankLayer* board) {
    const engine::ui::ListView* list = board->getRankList();
    const size_t rows = list != nullptr ? list->getItems().size() : 0;
    const int opacity = rows > 0 ? list->getItems().front()->getOpacity() : 0;
    // With rows before and after, 20 growing to 40 counts, and so does a first row going from
    // opacity 255 to 0. Rows that appear on an empty board do not count.
    if (rowsShown_ > 0 && rows > 0 && (rows > rowsShown_ || opacity < firstRowOpacity_)) ++listsOverRows_;
    rowsShown_ = rows;
    firstRowOpacity_ = opacity;
}

std::optional<MonkeyBreak> RankBoardChecks::afterFrame(bool inBackground) {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // The board counts once its scene runs on its own (not during the fade to or from it).
    RankLayer* board = dynamic_cast<RankScene*>(running) != nullptr ? findBelow<RankLayer>(running) : nullptr;
    const size_t inFlight = CNetworkManager::getNewworkManager()->GetHttpRequestCount(RA_GET_WORLD_SORT_BY_PAGE);
    if (board != board_) {
        board_ = board;
        noWayOutSeconds_ = 0;
        rowsShown_ = 0;
        firstRowOpacity_ = 0;
        // The board's own request is taken off the total: 3 in flight with one its own leaves 2
        // inherited. The min keeps the unsigned subtraction from wrapping when the total is 0.
        inherited_ = board != nullptr && board->isRequestInFlight() ? inFlight - std::min<size_t>(inFlight, 1) : inFlight;
    }
    if (board == nullptr) return std::nullopt;
    countListOverRows(board);
    // The earlier boards' requests only ever finish.
    inherited_ = std::min(inherited_, inFlight);
    // With 2 inherited, a total of 3 passes and 4 breaks, reported as 2 requests of this board.
    if (inFlight > inherited_ + 1)
        return MonkeyBreak{"board_one_request", "the rank board has " + std::to_string(inFlight - inherited_) +
                                                    " list requests in flight"};

    const bool loginOver = anyShownBelow<ChooseLoginWayLayer, InputNameLayer, LoginLogicLayer>(running);
    // A login panel or a pressable home button starts the count again; time in the background
    // leaves it as it is. At half a second a frame, 240 frames reach 120 seconds and pass, the
    // next one breaks.
    if (loginOver || isPressable(engine::ui::findWidget<engine::ui::Button>(board, "home"))) noWayOutSeconds_ = 0;
    else if (!inBackground) noWayOutSeconds_ += frameSeconds_;
    if (noWayOutSeconds_ > MonkeyChecks::PANEL_SECONDS_AT_MOST)
        return MonkeyBreak{"board_way_out", "the rank board's home button took no touches for more than " +
                                                std::to_string(static_cast<int>(MonkeyChecks::PANEL_SECONDS_AT_MOST)) +
                                                " game seconds"};

    engine::ui::ListView* list = board->getRankList();
    // While an answer is awaited the rows and the row count need not agree, so they are compared
    // after it.
    if (list == nullptr || board->isRequestInFlight()) return std::nullopt;
    const auto& rows = list->getItems();
    if (static_cast<int>(rows.size()) != board->getRowCount())
        return MonkeyBreak{"board_rows_whole", "the rank board lists " + std::to_string(rows.size()) + " rows, its answer had " +
                                                   std::to_string(board->getRowCount())};
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto* rank = engine::ui::findWidget<engine::ui::Text>(rows[i], "rank_num");
        if (rank == nullptr || rank->getString().empty())
            return MonkeyBreak{"board_rows_whole", "row " + std::to_string(i + 1) + " of the rank board shows no rank"};
    }
    return std::nullopt;
}
