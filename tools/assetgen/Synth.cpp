/*
 * Mixes notes and noise bursts sample by sample into one mono buffer, then shapes the buffer as a
 * whole. Pitched voices read cached wavetables through a running phase, noise comes from a seeded
 * generator, and the drums are presets of these two. Both add their samples through one function,
 * which wraps or drops positions outside the buffer. Echo, normalising and fading work on what has
 * been mixed so far, so they come after the notes, with normalising after the echo because the
 * echo changes the peak.
 */
#include "Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace assetgen {

// Integer steps only, so the sequence is exact everywhere. A zero state would stay zero for good,
// which is why the constructor replaces seed 0 with 1.
uint32_t Random::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// Drops the low 8 bits and divides the remaining 24 by 2^24, so 0 can occur but 1 cannot.
double Random::uniform() { return (next() >> 8) / double(1 << 24); }
double Random::noise() { return uniform() * 2 - 1; }
// An n of zero or less gives 0 without advancing the state, so later draws are not shifted.
int Random::below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint32_t>(n)); }

namespace {

constexpr int kTableSize = 4096;
using Table = std::array<float, kTableSize>;

// One period of each waveform, built from a few harmonics so notes stay free of aliasing.
const Table& table(Wave wave) {
    // Built on the first call and only read afterwards; the language runs this once even if
    // several threads arrive together. The 6 and the casts from w rely on the number and order of
    // the Wave values.
    static const std::array<Table, 6> tables = [] {
        std::array<Table, 6> all{};
        for (int w = 0; w < 6; ++w) {
            double peak = 0;
            std::array<double, kTableSize> v{};
            for (int i = 0; i < kTableSize; ++i) {
                const double p = 2 * M_PI * i / kTableSize;
                double s = 0;
                switch (static_cast<Wave>(w)) {
                case Wave::Sine: s = std::sin(p); break;
                case Wave::Triangle:
                    // The sign alternates over the odd harmonics: n / 2 is 0, 1, 2, 3, 4 for n =
                    // 1, 3, 5, 7, 9, giving +, -, +, -, +.
                    for (int n = 1; n <= 9; n += 2) s += ((n / 2) % 2 ? -1 : 1) * std::sin(n * p) / (n * n);
                    break;
                case Wave::Square:
                    for (int n = 1; n <= 11; n += 2) s += std::sin(n * p) / n;
                    break;
                case Wave::Saw:
                    for (int n = 1; n <= 12; ++n) s += std::sin(n * p) / n;
                    break;
                case Wave::Organ:
                    s = std::sin(p) + 0.5 * std::sin(2 * p) + 0.3 * std::sin(3 * p) + 0.15 * std::sin(4 * p);
                    break;
                case Wave::Bell:
                    s = std::sin(p) + 0.4 * std::sin(2 * p) + 0.25 * std::sin(5 * p);
                    break;
                }
                v[i] = s;
                peak = std::max(peak, std::fabs(s));
            }
            // Every table ends up with a peak of 1, so the same gain means the same peak whatever
            // the wave.
            for (int i = 0; i < kTableSize; ++i) all[w][i] = static_cast<float>(v[i] / peak);
        }
        return all;
    }();
    return tables[static_cast<int>(wave)];
}

double envelopeAt(const Envelope& env, double t, double length) {
    double level;
    if (t < env.attack) {
        level = t / env.attack;
    } else if (t < env.attack + env.decay) {
        level = 1 - (1 - env.sustain) * (t - env.attack) / env.decay;
    } else {
        level = env.sustain;
    }
    // The release scales the level the curve has at that moment, so a note shorter than its attack
    // and decay still fades out smoothly. Halfway through the release the factor is 0.25.
    if (t > length) {
        const double r = (t - length) / env.release;
        level *= r >= 1 ? 0 : (1 - r) * (1 - r);
    }
    return level;
}

} // namespace

SoundBuffer::SoundBuffer(double seconds, bool looping)
    : samples_(static_cast<size_t>(std::llround(seconds * kSampleRate)), 0.0f), looping_(looping) {}

void SoundBuffer::add(long index, double value) {
    const long n = static_cast<long>(samples_.size());
    if (n == 0) return;
    if (looping_) {
        // The remainder keeps the sign of index, hence the correction: with n = 44100, index -1
        // becomes 44099.
        index %= n;
        if (index < 0) index += n;
    } else if (index < 0 || index >= n) {
        return;
    }
    samples_[static_cast<size_t>(index)] += static_cast<float>(value);
}

void SoundBuffer::tone(double start, double length, double freq, Wave wave, const Envelope& env, double gain,
                       double endFreq, double vibrato) {
    const Table& t = table(wave);
    // The release is rendered after length, so a note takes up more of the buffer than its nominal
    // duration.
    const double total = length + env.release;
    const long first = std::lround(start * kSampleRate);
    const long count = std::lround(total * kSampleRate);
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        const double time = double(i) / kSampleRate;
        // The glide moves by equal ratios in equal times and spans the release too. From 140 to 42
        // Hz it passes about 77 Hz at the midpoint. Both frequencies must be positive for a glide.
        double f = endFreq > 0 ? freq * std::pow(endFreq / freq, std::min(1.0, time / total)) : freq;
        // Vibrato is a fraction of the pitch, swinging 5.5 times a second and growing to full
        // depth over the first 0.2 seconds.
        if (vibrato > 0) f *= 1 + vibrato * std::sin(2 * M_PI * 5.5 * time) * std::min(1.0, time / 0.2);
        const double pos = phase * kTableSize;
        // The mask works as a modulo because kTableSize is a power of two; it also lets the last
        // entry interpolate towards the first.
        const int index = static_cast<int>(pos) & (kTableSize - 1);
        const double frac = pos - std::floor(pos);
        const double sample = t[index] + (t[(index + 1) & (kTableSize - 1)] - t[index]) * frac;
        add(first + i, sample * envelopeAt(env, time, length) * gain);
        // Summing the phase step by step keeps the wave continuous while f changes; computing it
        // from time * f would make it jump.
        phase += f / kSampleRate;
        phase -= std::floor(phase);
    }
}

void SoundBuffer::noise(double start, double length, double gain, double lowPass, double highPass, double decay,
                        uint32_t seed) {
    Random random(seed);
    const long first = std::lround(start * kSampleRate);
    const long count = std::lround(length * kSampleRate);
    // With no low-pass the coefficient is 1 and low follows the input exactly; with no high-pass
    // it is 0, so slow stays 0 and nothing is subtracted below.
    const double lpA = lowPass > 0 ? 1 - std::exp(-2 * M_PI * lowPass / kSampleRate) : 1;
    const double hpA = highPass > 0 ? 1 - std::exp(-2 * M_PI * highPass / kSampleRate) : 0;
    double low = 0, slow = 0;
    for (long i = 0; i < count; ++i) {
        const double time = double(i) / kSampleRate;
        low += lpA * (random.noise() - low);
        slow += hpA * (low - slow);
        const double shaped = low - slow;
        // Ramps of 2 ms in and 4 ms out keep the burst from clicking at its ends.
        const double edge = std::min(1.0, std::min(time / 0.002, (length - time) / 0.004));
        add(first + i, shaped * gain * std::exp(-time / decay) * std::max(0.0, edge));
    }
}

void SoundBuffer::kick(double start, double gain) {
    // With no sustain, the level reaches zero after 0.182 seconds, while the glide is still near
    // 58 Hz.
    Envelope env{0.002, 0.18, 0.0, 0.05};
    tone(start, 0.2, 140, Wave::Sine, env, gain, 42);
}

void SoundBuffer::snare(double start, double gain, uint32_t seed) {
    noise(start, 0.18, gain * 0.9, 7000, 900, 0.05, seed);
    Envelope env{0.001, 0.08, 0.0, 0.03};
    tone(start, 0.08, 190, Wave::Triangle, env, gain * 0.5, 160);
}

void SoundBuffer::hat(double start, double gain, uint32_t seed) { noise(start, 0.05, gain, 0, 6000, 0.015, seed); }

void SoundBuffer::echo(double delay, double feedback, double mix) {
    const size_t n = samples_.size();
    const size_t d = static_cast<size_t>(delay * kSampleRate);
    if (n == 0 || d == 0 || d >= n) return;
    std::vector<float> wet(n, 0.0f);
    // In the first pass the wrapped positions find no earlier echo at the loop's end; each further
    // pass carries the repeats across the seam once more. A one-shot needs one pass, since wet[j]
    // always lies behind i.
    const int passes = looping_ ? 3 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < n; ++i) {
            size_t j;
            if (i >= d) {
                j = i - d;
            } else if (looping_) {
                j = n - d + i; // the echo of the loop's end, from the previous pass
            } else {
                wet[i] = 0.0f;
                continue;
            }
            // Repeats fall by feedback each time: with feedback 0.5 and mix 0.4 they sound at 0.2,
            // 0.1, 0.05 of the original.
            wet[i] = static_cast<float>((samples_[j] + wet[j]) * feedback);
        }
    }
    for (size_t i = 0; i < n; ++i) samples_[i] += static_cast<float>(wet[i] * mix);
}

void SoundBuffer::normalize(double peak) {
    float top = 0;
    for (float s : samples_) top = std::max(top, std::fabs(s));
    // A silent or empty buffer stays as it is, which avoids dividing by zero.
    if (top <= 0) return;
    const double scale = 1.15 / top; // the loudest sample lands on the knee of the soft clip
    // Dividing by tanh(1.15) puts the loudest sample exactly at peak. Quieter ones gain on it:
    // half the top comes out at about 0.63 of peak.
    for (float& s : samples_) s = static_cast<float>(std::tanh(s * scale) / std::tanh(1.15) * peak);
}

void SoundBuffer::fadeOut(double seconds) {
    const size_t count = std::min(samples_.size(), static_cast<size_t>(seconds * kSampleRate));
    // Counts backwards from the end, so the very last sample is multiplied by 0.
    for (size_t i = 0; i < count; ++i) {
        const double level = double(i) / count;
        samples_[samples_.size() - 1 - i] *= static_cast<float>(level * level);
    }
}

} // namespace assetgen
