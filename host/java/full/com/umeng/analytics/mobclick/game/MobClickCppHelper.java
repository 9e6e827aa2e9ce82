package com.umeng.analytics.mobclick.game;

import java.util.ArrayList;
import java.util.List;

/** The analytics helper the game's events reach. */
public final class MobClickCppHelper {
    public static final List<String> journal = new ArrayList<>();

    private MobClickCppHelper() {}

    public static void event(String id, String label) { journal.add("event(" + id + "," + label + ")"); }
}
