package hostcheck;

import java.util.ArrayList;
import java.util.List;

/** Collects failed expectations; the program exits with 1 when there is any. */
public final class Checks {
    private final List<String> failures = new ArrayList<>();

    public void that(boolean ok, String what) {
        if (!ok) failures.add(what);
    }

    public void equal(Object actual, Object expected, String what) {
        if (!expected.equals(actual)) failures.add(what + ": expected " + expected + ", got " + actual);
    }

    /** Compares the journal with what is expected, then empties it for the next step. */
    public void journal(List<String> journal, List<String> expected, String what) {
        equal(new ArrayList<>(journal), expected, what);
        journal.clear();
    }

    /** Calls an export; a missing symbol shows as a failure instead of ending the run. */
    public void export(Runnable call, String name) {
        try {
            call.run();
        } catch (UnsatisfiedLinkError missing) {
            failures.add("export " + name + " not found: " + missing.getMessage());
        }
    }

    public static void loadLibraries() {
        System.load(System.getProperty("game.native"));
        System.load(System.getProperty("game.driver"));
    }

    public int finish(String name) {
        for (String failure : failures) System.out.println("FAIL " + failure);
        System.out.println(name + (failures.isEmpty() ? ": all passed" : ": " + failures.size() + " failed"));
        return failures.isEmpty() ? 0 : 1;
    }
}
