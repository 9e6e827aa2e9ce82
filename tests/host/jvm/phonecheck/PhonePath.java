package phonecheck;

import com.dadizeve.nativeactivity.AppActivity;
import com.dadizeve.nativeactivity.GameGLView;
import com.feedback.FeedbackActivity;
import com.fernhill.Utils;
import com.sun.net.httpserver.HttpServer;
import hostcheck.Checks;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.InetSocketAddress;
import java.net.URLDecoder;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * The phone path: the game's library in a JVM with stand-ins of the activity and its GL view,
 * driven only through the view's natives on a render thread with a GL ES 2 context (Mesa,
 * headless): the launch, the welcome screen's start button, a recorded game's touches to its
 * end, then the app going away and coming back, and a lost context. The exports of the
 * utility and feedback classes are called too, against a loopback game server.
 */
public final class PhonePath {
    private PhonePath() {}

    // The view's context and surface; the game is played on a surface of half the size (Mesa
    // draws every one of its thirty thousand frames in software), the pictures are compared on
    // the whole one.
    static final int WIDTH = 540;
    static final int HEIGHT = 960;
    static final int PLAY_WIDTH = 270;
    static final int PLAY_HEIGHT = 480;
    static final float DESIGN_WIDTH = 540f;
    static final float DESIGN_HEIGHT = 960f;
    static int surfaceWidth = WIDTH;
    static int surfaceHeight = HEIGHT;

    /** One touch of a recorded game: frame counted from game start, phase, design point. */
    record Touch(long frame, String phase, float x, float y) {}

    /** The touches and length of a recording (docs/replay-format.md). */
    static final class Recording {
        final List<Touch> touches = new ArrayList<>();
        long frames;

        static Recording read(String path) throws IOException {
            Recording recording = new Recording();
            for (String line : Files.readAllLines(Path.of(path), StandardCharsets.UTF_8)) {
                String[] words = line.trim().split(" ");
                if (words[0].equals("frames")) recording.frames = Long.parseLong(words[1]);
                if (words[0].equals("touch")) {
                    recording.touches.add(new Touch(Long.parseLong(words[1]), words[2], Float.parseFloat(words[3]),
                            Float.parseFloat(words[4])));
                }
            }
            return recording;
        }
    }

    /** A game server on loopback that writes down the form fields of every request. */
    static final class FeedbackServer implements AutoCloseable {
        final List<Map<String, String>> requests = Collections.synchronizedList(new ArrayList<>());
        final HttpServer server;

        FeedbackServer() throws IOException {
            server = HttpServer.create(new InetSocketAddress("127.0.0.1", 0), 0);
            server.createContext("/", exchange -> {
                try (InputStream body = exchange.getRequestBody()) {
                    requests.add(form(new String(body.readAllBytes(), StandardCharsets.UTF_8)));
                }
                byte[] answer = "{\"code\":1}".getBytes(StandardCharsets.UTF_8);
                exchange.getResponseHeaders().add("Content-Type", "application/json");
                exchange.sendResponseHeaders(200, answer.length);
                try (OutputStream out = exchange.getResponseBody()) {
                    out.write(answer);
                }
            });
            server.start();
        }

        String baseUrl() { return "http://127.0.0.1:" + server.getAddress().getPort() + "/services/"; }

        static Map<String, String> form(String text) {
            Map<String, String> fields = new HashMap<>();
            for (String pair : text.split("&")) {
                int at = pair.indexOf('=');
                if (at < 0) continue;
                fields.put(URLDecoder.decode(pair.substring(0, at), StandardCharsets.UTF_8),
                        URLDecoder.decode(pair.substring(at + 1), StandardCharsets.UTF_8));
            }
            return fields;
        }

        @Override
        public void close() { server.stop(0); }
    }

    static float pixelX(float designX) { return designX * surfaceWidth / DESIGN_WIDTH; }
    static float pixelY(float designY) { return (DESIGN_HEIGHT - designY) * surfaceHeight / DESIGN_HEIGHT; }

    static void resize(GameGLView view, int width, int height) {
        surfaceWidth = width;
        surfaceHeight = height;
        view.resizeSurface(width, height);
    }

    static void send(GameGLView view, Touch touch) {
        float x = pixelX(touch.x()), y = pixelY(touch.y());
        switch (touch.phase()) {
            case "began" -> view.touchBegin(0, x, y);
            case "moved" -> view.touchMove(new int[] {0}, new float[] {x}, new float[] {y});
            case "ended" -> view.touchEnd(0, x, y);
            default -> throw new IllegalArgumentException("touch phase " + touch.phase());
        }
    }

    /** Frames until the condition holds on the render thread, at most `limit`; false if never. */
    static boolean framesUntil(GameGLView view, int limit, java.util.function.BooleanSupplier condition) {
        for (int i = 0; i < limit; ++i) {
            if (view.call(condition::getAsBoolean)) return true;
            view.renderFrame();
        }
        return view.call(condition::getAsBoolean);
    }

    public static void main(String[] args) throws Exception {
        Checks check = new Checks();
        System.load(System.getProperty("game.native"));
        System.load(System.getProperty("game.helper"));
        Helper.captureLog();
        String shots = System.getProperty("game.screenshots");
        Recording recording = Recording.read(System.getProperty("game.replay"));

        try (FeedbackServer server = new FeedbackServer()) {
            Helper.setServerUrl(server.baseUrl());
            AppActivity.netAnswer = 1;
            AppActivity.imeiAnswer = "phone-imei-42";
            GameGLView.nativeSetFolders(System.getProperty("game.resources"), System.getProperty("game.writable"));
            check.that(Helper.preparePlayer(System.getProperty("game.replay")), "the recording's player is written");

            // Feedback sent before the game has started its server client (the feedback screen
            // may come first): it still carries the Java host's device id and the product code.
            FeedbackActivity.SNSActionFeedback("great game \uD83D\uDE00");

            GameGLView view = new GameGLView(new GameGLView.ContextMaker() {
                public boolean make(int width, int height) { return Helper.makeContext(width, height); }
                public void destroy() { Helper.destroyContext(); }
            });
            check.that(view.start(WIDTH, HEIGHT), "a GL ES 2 context is current on the render thread");
            resize(view, PLAY_WIDTH, PLAY_HEIGHT);

            // The launch screen, then the welcome screen with the background music.
            check.that(framesUntil(view, 600, () -> Helper.widgetCentre("startBtn") != null),
                    "the welcome screen's start button takes touches after the launch");
            check.that(AppActivity.sounds.contains("playMusic(sound/background.mp3,true)"),
                    "the background music goes to the host's sound methods: " + AppActivity.sounds);
            float[] start = view.call(() -> Helper.widgetCentre("startBtn"));

            // The recorded game, from the press on the start button on: the clock of the
            // recording, its touches at their frames, until the game is lost.
            view.call(() -> { Helper.startGameClock(); return true; });
            view.touchBegin(0, pixelX(start[0]), pixelY(start[1]));
            view.touchEnd(0, pixelX(start[0]), pixelY(start[1]));
            int next = 0;
            boolean sawPlaying = false;
            for (long frame = 0; frame <= recording.frames; ++frame) {
                if (view.call(Helper::gameLost)) break;
                while (next < recording.touches.size() && recording.touches.get(next).frame() == frame) {
                    send(view, recording.touches.get(next++));
                }
                view.renderFrame();
                if (!sawPlaying) sawPlaying = view.call(Helper::sceneType) == 1;
            }
            check.that(sawPlaying, "the start button leads to the playing scene");
            check.that(view.call(Helper::gameLost), "the recorded game is lost at its end");
            check.equal(view.call(Helper::score), Integer.getInteger("game.replay.score"), "the recorded game's score");
            check.equal(Long.toHexString(view.call(Helper::stateHash)), System.getProperty("game.replay.hash"),
                    "the recorded game's end");
            check.that(AppActivity.sounds.stream().anyMatch(s -> s.startsWith("playEffect(sound/shoot.mp3,false,")),
                    "shots play their effect through the host");

            // The last frame on the whole surface beside our rasteriser's picture of its draw list.
            resize(view, WIDTH, HEIGHT);
            view.renderFrame();
            double endShare = view.call(() -> Helper.compareWithRasterizer(shots + "/phone_path_end_gles.png",
                    shots + "/phone_path_end_rasterizer.png", 12));
            System.out.printf("phone path: game's end, %.2f %% of pixels within 12%n", 100 * endShare);
            check.that(endShare >= 0.99, "the surface shows the rasteriser's picture of the game's end: " + endShare);

            // The app goes away (told from the UI thread) and comes back.
            AppActivity.sounds.clear();
            view.onPause();
            view.renderFrame();
            check.that(!view.call(Helper::frameLoopRunning), "the frame loop stops in the background");
            check.that(AppActivity.sounds.contains("pauseMusic()"), "the music pauses: " + AppActivity.sounds);
            long drawn = view.call(Helper::framesDrawn);
            view.renderFrame();
            check.equal(view.call(Helper::framesDrawn), drawn, "nothing is drawn in the background");
            view.onResume();
            view.renderFrame();
            check.that(view.call(Helper::frameLoopRunning), "the frame loop runs again");
            check.that(AppActivity.sounds.contains("resumeMusic()"), "the music resumes: " + AppActivity.sounds);

            // The phone destroyed the context meanwhile: a new one, and the game draws again.
            check.that(view.loseContext(), "a new context after the old one was lost");
            check.equal(view.call(Helper::surfacesCreated), 2, "the game heard of the new surface");
            for (int i = 0; i < 30; ++i) view.renderFrame();
            double againShare = view.call(() -> Helper.compareWithRasterizer(
                    shots + "/phone_path_after_lost_context_gles.png", shots + "/phone_path_after_lost_context_rasterizer.png", 12));
            System.out.printf("phone path: after the lost context, %.2f %% of pixels within 12%n", 100 * againShare);
            check.that(againShare >= 0.99, "after the lost context the surface shows the game again: " + againShare);

            view.backPressed();
            view.onLowMemory();
            view.renderFrame();
            check.that(view.call(() -> Helper.logContains("low memory")), "low memory reaches the engine");

            // The exports of the feedback and utility classes, on the render thread as the host
            // delivers them. A host without a device id gives none: no stand-in's id is sent.
            AppActivity.imeiAnswer = null;
            view.call(() -> { FeedbackActivity.SNSActionFeedback("no id"); return true; });
            for (int wait = 0; wait < 500 && server.requests.size() < 2; ++wait) {
                view.renderFrame();
                Thread.sleep(10);
            }
            List<Map<String, String>> sent = new ArrayList<>(server.requests);
            check.equal(sent.size(), 2, "two feedback requests reach the server");
            if (sent.size() == 2) {
                Map<String, String> first = sent.get(0).get("feedback.fkcontent") != null
                        && sent.get(0).get("feedback.fkcontent").startsWith("great") ? sent.get(0) : sent.get(1);
                Map<String, String> second = first == sent.get(0) ? sent.get(1) : sent.get(0);
                check.equal(first.get("feedback.fkcontent"), "great game \uD83D\uDE00", "the feedback text");
                check.equal(first.get("feedback.imei"), "phone-imei-42", "the Java host's device id");
                check.equal(first.get("feedback.ptcode"), Helper.productCode(), "the product code");
                check.that(!Helper.productCode().isEmpty(), "a product code is set");
                check.equal(second.get("feedback.imei"), "", "no device id from the host stays empty");
            }
            view.call(() -> {
                Utils.nativeCallback(3, null);
                Utils.nativeCallback(8, "not json");
                Utils.nativeNotifyObserver(7, 8);
                Utils.nativeAutoLoginedNotifyObserver();
                return true;
            });
            check.that(Helper.logContains("JNI>>NotifyObserver cbEvent=7,params=8"), "nativeNotifyObserver arrives");
            check.that(Helper.logContains("JNI>>nativeAutoLoginedNotifyObserver"), "nativeAutoLoginedNotifyObserver arrives");
            check.that(Helper.logContains("FacebookMgr: result 8 is not JSON"), "nativeCallback reaches the Facebook manager");
            view.stop();
        }
        System.exit(check.finish("PhonePath"));
    }
}
