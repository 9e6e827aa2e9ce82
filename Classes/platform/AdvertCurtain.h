#pragma once
// What the screen does before the host plays a video advert: a touch barrier over the running
// scene (so nothing underneath reacts), the background music paused and the running scene
// paused. The end of the advert undoes it through the settings store's host adapter. The
// scene side installs one implementation at start-up (SceneAdvertCurtain); without one an
// advert is still asked for, with a log line. Main thread only.

class IAdvertCurtain {
public:
    virtual ~IAdvertCurtain() = default;
    virtual void raise() = 0;
};

// Not owned; null removes it.
void setAdvertCurtain(IAdvertCurtain* curtain);
IAdvertCurtain* getAdvertCurtain();
