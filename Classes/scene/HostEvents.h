#pragma once
// What the host tells the game besides touches: the phone's back key, the desktop's pause
// keys (Escape, P), and the app going to the background and coming back. Each changes what a
// game being played does (a key presses the pause button; the background pauses the game, whose
// overlay then takes the touches), so whoever records games hears every one, and a recorded
// game played back delivers them again at their frames through here.
//
// Only the game's side of an event is done here: the host's own (the Director's frames stopped
// in the background, the music) stays with the application. Main thread only.

enum class HostEvent : int {
    BACK_KEY,   // the phone's back key
    PAUSE_KEY,  // the desktop's pause keys
    BACKGROUND, // the app went to the background
    FOREGROUND, // the app came back
};

// Told of every event before the game takes it, in the order listeners were added.
class HostEventListener {
public:
    virtual ~HostEventListener() = default;
    virtual void hostEvent(HostEvent event) = 0;
};

// Tells the listeners, then carries the event out on the game: a key presses the pause button
// of a game being played; the background pauses a game being played (not a lost one, which
// keeps its end sequence, nor one waiting on a newbie guide, whose guide the overlay would
// cover); the foreground leaves the game paused for the player to resume. True when the game
// took it (a key pressed the button; the background paused the game).
bool deliverHostEvent(HostEvent event);

// The listener stays the caller's; remove it before destroying it.
void addHostEventListener(HostEventListener* listener);
void removeHostEventListener(HostEventListener* listener);
