#pragma once
// The world rank board: the best players of level 1 on the game server, up to 50 rows with
// rank, name, score and picture, the player's own row at a fixed place, a home button and, for
// players not logged in through Facebook, a Facebook login button. It asks the game-server
// client for the list a second after it enters the stage, shows a loading panel while it waits
// and a failure panel when the answer is an error. It observes the client while on the stage.
// Main thread only.

#include "net/NetworkObserver.h"
#include "scene/LoginLogicLayer.h"

#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"

#include <vector>

class RankLayer : public engine::Layer, public INetworkObserver {
public:
    static constexpr int MAX_ROWS = 50;
    static constexpr int LOADING_PANEL_TAG = 1001;
    static constexpr int FAILED_PANEL_TAG = 1002;
    // The name prompt for a new guest account, in the running scene.
    static constexpr int FRESH_GUEST_TAG = 1003;
    // The row index when the player has no row on the board.
    static constexpr int NO_ROW = 99999;
    // The mark in the player's own row while the player's best waits for the server's check.
    static constexpr const char* PENDING_MARK_NAME = "pending_mark";

    ENGINE_CREATE_FUNC(RankLayer)
    bool init() override;
    ~RankLayer() override;
    void onEnter() override;
    void onExit() override;

    void requestData(float dt);
    void requestRankData();
    void OnNetworkNotify(int action, STNotifyState state) override;
    void onLoginLogicCallback(ENMUILOGINLOGIC result);
    // The guest login was refused for another device: a tip and the name prompt for a new guest.
    void offerFreshGuest();

    void showLoadingLayer();
    void hideLoadingLayer();
    void showLoadingFailedLayer();
    void hideLoadingFailedLayer();
    void showRankData();
    void showRank();
    void initMyselfItem();

    int getRowCount() const { return rowCount; }
    int getMyRowIndex() const { return myRowIndex; }
    engine::ui::ListView* getRankList() const { return rankList; }
    engine::ui::Button* getLoginButton() const { return loginButton; }
    engine::ui::Widget* getMyselfItem() const { return myselfItem; }
    // A list request was sent and its answer has not come yet.
    bool isRequestInFlight() const { return requestInFlight; }

private:
    // Fills a row's texts and picture from the user with that uid.
    void fillRow(engine::ui::Widget* row, int uid);
    // The remote picture of a user with a picture address or a Facebook account, on "head_image"
    // (in place of one put there before: the own row is filled again with every list).
    void attachHead(engine::ui::Widget* row, class CUser* user);
    void stopObserving();
    // Shows or hides the pending mark on a row of the player's (the fixed one, the listed one).
    void markOwnScorePending(engine::ui::Widget* row, bool pending);

    int level = 1;
    std::vector<int> uids;
    int rowCount = 0;
    int myRowIndex = NO_ROW;
    engine::ui::Widget* itemTemplate = nullptr;
    engine::Node* root = nullptr;
    engine::ui::ListView* rankList = nullptr;
    engine::ui::Widget* myselfItem = nullptr;
    engine::ui::Button* loginButton = nullptr;
    // The login logic layer while a Facebook login runs; held so that a layer the player
    // closed in the meantime is never touched after it is freed.
    engine::RefPtr<LoginLogicLayer> loginLayer;
    bool observing = false;
    bool requestInFlight = false;
    // The own rank was asked before the list, which follows its answer.
    bool ownRankFirst = false;
};
