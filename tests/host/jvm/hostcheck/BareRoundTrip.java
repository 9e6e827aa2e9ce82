package hostcheck;

import com.dadizeve.nativeactivity.AppActivity;

import java.util.List;

/** The game's library with a host that lacks methods and the analytics classes: defaults. */
public final class BareRoundTrip {
    private BareRoundTrip() {}

    public static void main(String[] args) {
        Checks check = new Checks();
        Checks.loadLibraries();
        NativeDriver.install();
        List<String> host = AppActivity.journal;

        AppActivity.netAnswer = 1;
        check.equal(NativeDriver.checkNet(), 0, "checkNet of another signature means no network");
        check.equal(NativeDriver.getImei().length, 0, "no GetIemi gives an empty device id");
        for (String scenario : List.of("toast", "feedback", "alarms", "adverts", "others", "analytics")) {
            NativeDriver.run(scenario);
        }
        check.journal(host, List.of(), "nothing reaches methods of other signatures");

        check.export(AppActivity::canshow, "canshow");
        check.that(NativeDriver.adsCanShow(), "the exports work without the host's methods");
        check.export(AppActivity::pushHandle, "pushHandle");
        check.journal(host, List.of(), "the save without alarm methods");

        System.exit(check.finish("BareRoundTrip"));
    }
}
