package com.feedback;

/** The feedback screen as the game sees it: it hands the player's text to the game. */
public final class FeedbackActivity {
    private FeedbackActivity() {}

    public static native void SNSActionFeedback(String text);
}
