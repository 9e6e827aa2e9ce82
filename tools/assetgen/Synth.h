#pragma once
// A small deterministic synthesiser for the game's sounds: wavetable voices with envelopes,
// noise, simple filters and drums, mixed into a mono buffer. A looping buffer wraps every note
// tail and echo round to its start, so the last sample joins the first without a click.

#include <cstdint>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;

// A fixed-seed generator (xorshift): the same seed gives the same sounds on every machine.
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed ? seed : 1) {}
    uint32_t next();
    double uniform(); // 0..1
    double noise();   // -1..1
    int below(int n);

private:
    uint32_t state_;
};

enum class Wave { Sine,
                  Triangle,
                  Square,
                  Saw,
                  Organ,
                  Bell };

struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.08;
};

class SoundBuffer {
public:
    SoundBuffer(double seconds, bool looping);
    std::vector<float>& samples() { return samples_; }
    const std::vector<float>& samples() const { return samples_; }
    double seconds() const { return samples_.size() / double(kSampleRate); }

    // A note from start for length seconds (plus its release), gliding from freq to endFreq.
    void tone(double start, double length, double freq, Wave wave, const Envelope& env, double gain,
              double endFreq = 0, double vibrato = 0);
    // Noise through a one-pole low-pass (cutoff in Hz; 0 = none) and high-pass, with an
    // exponential decay of the given time constant.
    void noise(double start, double length, double gain, double lowPass, double highPass, double decay,
               uint32_t seed);
    // Drums.
    void kick(double start, double gain);
    void snare(double start, double gain, uint32_t seed);
    void hat(double start, double gain, uint32_t seed);

    // A feedback echo (delay in seconds); on a looping buffer it runs round the loop twice so
    // the echo of the end sounds at the start.
    void echo(double delay, double feedback, double mix);
    // Scales the peak to the given level and rounds the edges off with a soft clip.
    void normalize(double peak);
    // Fades the last seconds to silence (one-shot effects only).
    void fadeOut(double seconds);

private:
    void add(long index, double value);
    std::vector<float> samples_;
    bool looping_;
};

} // namespace assetgen
