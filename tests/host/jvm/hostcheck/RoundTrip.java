package hostcheck;

import com.dadizeve.nativeactivity.AppActivity;
import com.umeng.analytics.game.UMGameAgent;
import com.umeng.analytics.mobclick.game.MobClickCppHelper;

import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import java.util.List;

/** The game's library loaded into a JVM with the full host activity: both ways of every call. */
public final class RoundTrip {
    private RoundTrip() {}

    public static void main(String[] args) {
        Checks check = new Checks();
        Checks.loadLibraries();
        NativeDriver.install();
        List<String> host = AppActivity.journal;

        // Texts arrive as the same characters, also outside the basic plane.
        NativeDriver.run("toast");
        check.journal(host, List.of("showToast(头像上传失败>_<!!! \uD83D\uDE00)"), "toast text");

        NativeDriver.run("feedback");
        check.journal(host, List.of("OnEndLoading(true)", "OnEndLoading(false)"), "feedback results");

        NativeDriver.run("alarms");
        check.journal(host, List.of("delAlarm(1)", "delAlarm(2)", "delAlarm(3)", "addAlarm(Mia,1)"), "alarms");

        NativeDriver.run("adverts");
        check.journal(host, List.of("addVedioAdsCanShow()", "addVedioAds()"), "advert calls");

        NativeDriver.run("others");
        check.journal(host, List.of("addLifeAlarm(life,2)", "addAlias(alias)", "OnAdHandle(ad)",
                "showAlert(Title,Text)", "OnRateHandle()", "OnShareHandle(3,4)", "OnMoregameHander()",
                "OnFeedbackHander()", "OnCheckNewVersionsHander()", "unlockAchievement(first)",
                "incrementAchievement(many,5)", "showAchievements()", "showLeaderboard(board)"), "other calls");

        // Answers come back: the network check's int, the device id as UTF-8 bytes.
        AppActivity.netAnswer = 0;
        check.equal(NativeDriver.checkNet(), 0, "checkNet with no network");
        AppActivity.netAnswer = 5;
        check.equal(NativeDriver.checkNet(), 5, "checkNet with network");
        check.journal(host, List.of("checkNet()", "checkNet()"), "checkNet passes an empty text");
        AppActivity.imeiAnswer = "设备-\uD83D\uDE00";
        check.that(Arrays.equals(NativeDriver.getImei(), AppActivity.imeiAnswer.getBytes(StandardCharsets.UTF_8)),
                "device id bytes");
        AppActivity.imeiAnswer = null;
        check.equal(NativeDriver.getImei().length, 0, "a null device id reads as empty");
        host.clear();

        // A host method that throws: the game clears the exception and takes the default.
        AppActivity.imeiAnswer = "unused";
        AppActivity.throwNext = true;
        check.equal(NativeDriver.getImei().length, 0, "a throwing GetIemi reads as empty");
        AppActivity.throwNext = true;
        check.equal(NativeDriver.checkNet(), 0, "a throwing checkNet means no network");
        AppActivity.throwNext = true;
        NativeDriver.run("feedback");
        check.journal(host, List.of("OnEndLoading(false)"), "calls after a throwing one still arrive");

        // Analytics: events with null labels, the score as text, the bonuses by kind.
        NativeDriver.run("analytics");
        check.journal(MobClickCppHelper.journal, List.of("event(Click,null)", "event(GameOver,345)"), "events");
        check.journal(UMGameAgent.journal, List.of("bonus(1.0,1)", "bonus(bomb,2,5.0,3)"), "bonuses");

        // The exports: found by the JVM under their names, reaching the settings store.
        check.export(AppActivity::canshow, "canshow");
        check.that(NativeDriver.adsCanShow(), "canshow sets the advert flag");
        check.export(AppActivity::cannotshow, "cannotshow");
        check.that(!NativeDriver.adsCanShow(), "cannotshow clears the advert flag");
        NativeDriver.requestAdvert(2, 2);
        check.export(AppActivity::UnityAdsLater, "UnityAdsLater");
        check.equal(NativeDriver.storeJournal(),
                "removeAdsBarrier;resumeBackgroundMusic;resumeRunningScene;post add_limited_coin", "end of advert");
        check.export(AppActivity::pushHandle, "pushHandle");
        check.journal(host, List.of("delAlarm(1)", "delAlarm(2)", "delAlarm(3)", "addAlarm(Mia,1)"),
                "the save re-arms the alarms");
        check.export(AppActivity::exitGame, "exitGame");
        check.export(AppActivity::SendMyDestroy, "SendMyDestroy");
        check.export(AppActivity::SucceedCallBack, "SucceedCallBack");
        check.export(AppActivity::FailCallBack, "FailCallBack");
        check.journal(host, List.of(), "lifecycle reports call nothing back");

        System.exit(check.finish("RoundTrip"));
    }
}
