package com.dadizeve.nativeactivity;

import java.util.concurrent.Callable;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;

/**
 * The host's GL view as the game sees it: a render thread with a GL context on which the
 * surface is reported and every frame drawn. As the phone's view does, it runs the events its
 * UI thread queues (touches, the back key) on the render thread before the next frame. The
 * context comes from whoever embeds the view (the phone's EGL, a test's).
 */
public final class GameGLView {
    /** Makes a GL ES 2 context of the size current on the calling thread, and destroys it. */
    public interface ContextMaker {
        boolean make(int width, int height);
        void destroy();
    }

    private final ExecutorService renderThread = Executors.newSingleThreadExecutor(run -> {
        Thread thread = new Thread(run, "GLThread");
        thread.setDaemon(true);
        return thread;
    });
    private final ContextMaker contexts;
    private int width;
    private int height;

    public GameGLView(ContextMaker contexts) { this.contexts = contexts; }

    /** The surface appears: a context is made current, then the game hears of it. */
    public boolean start(int surfaceWidth, int surfaceHeight) {
        width = surfaceWidth;
        height = surfaceHeight;
        return call(() -> {
            if (!contexts.make(width, height)) return false;
            nativeOnSurfaceCreated();
            nativeOnSurfaceChanged(width, height);
            return true;
        });
    }

    /** The phone destroyed the context (the app was away): a new one, and the game told again. */
    public boolean loseContext() {
        return call(() -> {
            contexts.destroy();
            if (!contexts.make(width, height)) return false;
            nativeOnSurfaceCreated();
            nativeOnSurfaceChanged(width, height);
            return true;
        });
    }

    /** The surface changed size (a turned phone, a split screen); the context stays. */
    public void resizeSurface(int surfaceWidth, int surfaceHeight) {
        call(() -> {
            nativeOnSurfaceChanged(surfaceWidth, surfaceHeight);
            return true;
        });
    }

    /** Runs on the render thread, after what was queued before it. */
    public void queueEvent(Runnable event) { renderThread.execute(event); }

    /** One frame, drawn on the render thread; returns when it is done. */
    public void renderFrame() { call(() -> { nativeOnDrawFrame(); return true; }); }

    public <T> T call(Callable<T> work) {
        Future<T> result = renderThread.submit(work);
        try {
            return result.get();
        } catch (InterruptedException | ExecutionException failed) {
            throw new IllegalStateException("render thread: " + failed, failed);
        }
    }

    // The UI thread's input, run on the render thread as the phone's view does.
    public void touchBegin(int id, float x, float y) { queueEvent(() -> nativeTouchesBegin(id, x, y)); }
    public void touchMove(int[] ids, float[] xs, float[] ys) { queueEvent(() -> nativeTouchesMove(ids, xs, ys)); }
    public void touchEnd(int id, float x, float y) { queueEvent(() -> nativeTouchesEnd(id, x, y)); }
    public void touchCancel(int[] ids, float[] xs, float[] ys) { queueEvent(() -> nativeTouchesCancel(ids, xs, ys)); }
    public void backPressed() { queueEvent(GameGLView::nativeOnBackPressed); }

    /** The activity's onPause and onResume tell the game from the UI thread itself. */
    public void onPause() { nativeOnPause(); }
    public void onResume() { nativeOnResume(); }
    public void onLowMemory() { nativeOnLowMemory(); }

    /** The view goes: its context with it. */
    public void stop() {
        call(() -> { contexts.destroy(); return true; });
        renderThread.shutdown();
    }

    public static native void nativeSetFolders(String resources, String writable);
    public static native void nativeOnSurfaceCreated();
    public static native void nativeOnSurfaceChanged(int width, int height);
    public static native void nativeOnDrawFrame();
    public static native void nativeTouchesBegin(int id, float x, float y);
    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesEnd(int id, float x, float y);
    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
    public static native void nativeOnPause();
    public static native void nativeOnResume();
    public static native void nativeOnBackPressed();
    public static native void nativeOnLowMemory();
}
