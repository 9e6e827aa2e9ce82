package com.umeng.analytics.game;

import java.util.ArrayList;
import java.util.List;

/** The analytics game agent the game's bonuses reach. */
public final class UMGameAgent {
    public static final List<String> journal = new ArrayList<>();

    private UMGameAgent() {}

    public static void bonus(double coin, int source) { journal.add("bonus(" + coin + "," + source + ")"); }

    public static void bonus(String item, int amount, double price, int source) {
        journal.add("bonus(" + item + "," + amount + "," + price + "," + source + ")");
    }
}
