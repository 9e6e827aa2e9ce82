package hostcheck;

/** Makes the game's library call into Java, and reads back what the game holds. */
final class NativeDriver {
    private NativeDriver() {}

    /** Gives the settings store a host whose alarms go to the Java host. */
    static native void install();
    /** Runs a named list of the game's calls into Java (see NativeDriver.cpp). */
    static native void run(String scenario);
    static native int checkNet();
    /** The device id as the game holds it: UTF-8 bytes. */
    static native byte[] getImei();
    static native boolean adsCanShow();
    /** Marks an advert as under way for the given source and award. */
    static native void requestAdvert(int source, int award);
    /** What the settings store asked of the scene side since the last read, ";"-separated. */
    static native String storeJournal();
}
