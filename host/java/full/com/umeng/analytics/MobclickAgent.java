package com.umeng.analytics;

/** The analytics agent; the game only finds it at start-up. */
public final class MobclickAgent {
    private MobclickAgent() {}
}
