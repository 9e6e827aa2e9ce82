#pragma once
// The game's sounds by number: two looping music tracks (1 the background music, 12 the end
// music) and ten one-shot effects (2 to 11). Starting the music that is already the current
// one does nothing, so entering a scene again never restarts it. The volumes are kept here
// and the music volume is also stored in the player data, from which the welcome scene
// restores both at start.
//
// A process-wide instance made on first use: creation preloads the background music and the
// ten effects, destruction unloads the effects. Main thread only.

#include <string>

class SimpleAudio {
public:
    // The sound numbers.
    enum audioEffectType : int {
        AUDIO_BACKGROUND = 1,   // music, looping: the welcome and playing scenes
        AUDIO_CLICK = 2,        // button presses, pause and resume
        AUDIO_BREAK_RECORD = 3, // a new best score at game end
        AUDIO_SHOOT = 4,        // a shot
        AUDIO_FALL = 5,         // bricks settling after a cancellation
        AUDIO_BOMB = 6,         // bomb cancellations
        AUDIO_CELL_LIFE = 7,    // a life cell
        AUDIO_CELL_NONE = 8,    // a shot that cancels nothing
        AUDIO_CELL_V_OR_H = 9,  // line cancellations
        AUDIO_CELL_OTHER = 10,  // other special cells, random cancellation
        AUDIO_USE_SKILL = 11,   // the energy bar becoming full
        AUDIO_END = 12,         // music, looping: the result panel at game end
    };
    // Which music was started last.
    enum MusicState : int { MUSIC_NONE = 0,
                            MUSIC_BACKGROUND = 1,
                            MUSIC_END = 2 };

    static SimpleAudio* getInstance();
    // Deletes the instance (unloading the effects); the next getInstance makes a fresh one.
    static void destroyInstance();

    // The file of a sound number ("sound/click.mp3"), or empty for a number outside 1..12.
    static std::string fileOf(int type);

    // 1 and 12 start their music looping unless it is the one started last; 2 to 11 play the
    // effect once; any other number does nothing.
    void playAudioEffect(int type);
    // 1 pauses the music; any other number stops every effect.
    void pauseAudioEffect(int type);
    // 1 resumes the music; any other number does nothing.
    void resumeAudioEffect(int type);

    // Sets both volumes on the audio player, keeps them and stores the music volume in the
    // player data ("userdata_audio").
    void setVolume(float music, float effects);
    float getBackgroundVolume() const { return backgroundVolume; }
    float getOtherEffectVolume() const { return otherEffectVolume; }
    // Applies the two kept volumes to the audio player again.
    void loadVolume();

    int getMusicState() const { return musicState; }

    ~SimpleAudio();
    SimpleAudio(const SimpleAudio&) = delete;
    SimpleAudio& operator=(const SimpleAudio&) = delete;

private:
    SimpleAudio();
    // Starts the music of the state unless it is the one started last.
    void startMusic(MusicState state, int type);

    int musicState = MUSIC_NONE;
    float backgroundVolume = 0.5f;
    float otherEffectVolume = 1.0f;
};
