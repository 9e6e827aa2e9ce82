// The game-server client as observer of the Facebook manager: its events become the steps of
// a Facebook login, and the automatic Facebook login at start.
#include "engine/base/Log.h"
#include "tavosns/SNSClientHost.h"
#include "tavosns/SNSManager.h"

// A param of -1 marks a failure whatever the event number: the switch is skipped, so no step of
// the login runs, and the observers are still told, with errCode -1.
void CSNSManager::OnNotify(int event, int param) {
    bool failed = false;
    if (param == -1) {
        engine::log("CSNSManager::OnNotify FB错误 err=========================nEvent=%d", event);
        snsClientHost().endFacebookLoginInProgress();
        failed = true;
    } else {
        switch (event) {
        case 0:
            // While m_bIsOffLogin is set, event 0 ends here: nothing is requested and, unlike on
            // the other paths, the observers hear nothing. Event 3 clears the flag.
            if (m_bIsOffLogin) {
                engine::log("CSNSManager::OnNotify 取消登陆回调");
                return;
            }
            if (snsClientHost().isFacebookLogin()) {
                // Without a network the event counts as failed although param was not -1, so event
                // 0 reaches the observers with success false.
                if (!snsClientHost().checkNet()) {
                    failed = true;
                } else {
                    engine::log("CSNSManager::OnNotify 登录成功----------开始获取token_business");
                    snsClientHost().requestMyselfInfo();
                }
            }
            break;
        case 3:
            engine::log("CSNSManager::OnNotify 注销成功");
            m_bIsLogined = false;
            m_bIsOffLogin = false;
            break;
        case 8:
            engine::log("获取玩游戏的好友信息");
            snsClientHost().requestFriendInfo();
            break;
        case 9:
            m_bIsFBLogined = true;
            ActionLoginPlugin(1);
            engine::log("FB获取所有好友信息。。。。");
            snsClientHost().requestAllFriends();
            break;
        case 12:
            engine::log("所有好友查询完毕 size = %d", static_cast<int>(users_.GetAllFriends().size()));
            break;
        default:
            break;
        }
    }
    STNotifyState outcome;
    outcome.success = !failed;
    outcome.errCode = failed ? -1 : 0;
    outcome.event = event;
    outcome.uid = 0;
    NotifyNetworkObserver(RA_FACEBOOK_EVENT, outcome);
}

void CSNSManager::OnAutoPluginLoagined() {
    engine::log("//CSNSManager::OnAutoPluginLoagined()");
}

// Acts on every second call: the first only arms m_bIsActionAutoLogin, the second disarms it and
// completes the login, so a third call arms it again.
void CSNSManager::OnAutoPluginLoaginedAction() {
    if (!m_bIsActionAutoLogin) {
        m_bIsActionAutoLogin = true;
        return;
    }
    m_bIsActionAutoLogin = false;
    m_bIsFBLogined = true;
    m_bIsAutoLogin = false;
    engine::log("CSNSManager::OnAutoPluginLoagined 自动登录成功,属性更改");
    // A session already logged in is kept; only the flags above change.
    if (!m_bIsLogined) ActionLoginPlugin(1);
}
