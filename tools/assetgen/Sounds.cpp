/*
 * Composes the game's music and effects from numbers and encodes them into the resources folder.
 * The list of sounds is shared out among threads: each takes the next index, has the samples made
 * from the file name and writes the result. The two music pieces turn a chord progression into a
 * tune, lay bass, pads and percussion under it, then apply echo and level; the effects are short
 * recipes picked by name. Random choices start from fixed seeds and each sound has its own buffer,
 * so the samples do not depend on which thread makes them.
 */
#include "Sounds.h"

#include "Mp3Encoder.h"
#include "manager/EffectFiles.h"
#include "engine/base/Log.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace assetgen {
namespace {

// Turns a note number into a frequency in Hz: 69 gives 440, and 12 more doubles it, so 81 gives
// 880. Fractions are allowed.
double midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// One bar's harmony, built on a root. The progressions below hold one entry per bar.
struct Chord {
    int root; // semitones above the key's tonic
    bool minor;
};

// Counts upwards through root, third and fifth and goes on in the next octave: for {9, true},
// which = 4 is the third an octave up, 9 + 3 + 12 = 24. The index must not be negative, since the
// remainder picks an array entry.
int chordTone(const Chord& chord, int which) {
    static const int major[3] = {0, 4, 7};
    static const int minor[3] = {0, 3, 7};
    return chord.root + (chord.minor ? minor[which % 3] : major[which % 3]) + 12 * (which / 3);
}

// A melody for a run of bars: strong beats on chord tones, the rest stepping along the scale.
struct Note {
    double beat;   // from the start of the phrase
    double length; // beats
    int pitch;     // semitones above the key's tonic
};

// Walks bar by bar with a position on the scale (degree). The first note of a bar is pulled to the
// bar's chord, and the others wander from there by small random steps. The note times count from
// the start of the given chords, so a caller who joins phrases has to shift them.
std::vector<Note> melody(const std::vector<Chord>& chords, int beatsPerBar, const int* scale, int scaleSize,
                         uint32_t seed, bool calm) {
    // The lengths in each pattern add up to 4 beats, as do those of the slow set. With beatsPerBar
    // at 4 the bars are filled exactly and no note crosses a bar line.
    static const std::vector<std::vector<double>> busy = {
        {1, 1, 1, 1}, {1.5, 0.5, 1, 1}, {0.5, 0.5, 1, 2}, {1, 0.5, 0.5, 2}, {2, 1, 1}, {1, 1, 2}};
    static const std::vector<std::vector<double>> slow = {{2, 2}, {3, 1}, {4}, {1, 1, 2}};
    const auto& rhythms = calm ? slow : busy;
    // Rhythm and steps draw from this one generator in turn, so an added or dropped draw changes
    // every later note of the phrase.
    Random random(seed);
    std::vector<Note> notes;
    int degree = scaleSize; // scale index, one octave up
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const auto& rhythm = rhythms[static_cast<size_t>(random.below(static_cast<int>(rhythms.size())))];
        double beat = 0;
        for (size_t k = 0; k < rhythm.size(); ++k) {
            int pitch;
            if (k == 0) {
                // Land on the chord tone nearest the line.
                const int current = scale[degree % scaleSize] + 12 * (degree / scaleSize);
                // The candidates are the chord's root, third and fifth, an octave up. With the
                // line at 12 and the chord {7, false} they are 19, 23 and 26, and 19 wins. On a
                // tie the earlier candidate stays.
                int best = chordTone(chords[bar], 0) + 12;
                for (int t = 0; t < 6; ++t) {
                    const int candidate = chordTone(chords[bar], t) + 12 * (t < 3 ? 1 : 0);
                    if (std::abs(candidate - current) < std::abs(best - current)) best = candidate;
                }
                pitch = best;
                // Re-align the scale position with the chosen pitch.
                for (int d = 0; d < scaleSize * 3; ++d) {
                    // Takes the first scale step at or above the pitch. A chord tone may lie
                    // outside the scale: the {7, false} chord in the minor piece has 23, between
                    // 22 and 24, so the note sounds at 23 while the line goes on from the step of
                    // 24.
                    if (scale[d % scaleSize] + 12 * (d / scaleSize) >= pitch) {
                        degree = d;
                        break;
                    }
                }
            } else {
                // Moves by -2 to 2 steps, where 0 repeats the note. For a scale of seven the
                // limits are 5 and 16, which in the major scale keeps these notes between 9 and 28
                // semitones.
                const int step = random.below(5) - 2;
                degree = std::max(scaleSize - 2, std::min(scaleSize * 2 + 2, degree + step));
                pitch = scale[degree % scaleSize] + 12 * (degree / scaleSize);
            }
            notes.push_back({bar * double(beatsPerBar) + beat, rhythm[k], pitch});
            beat += rhythm[k];
        }
    }
    return notes;
}

// Cheerful looping music of the welcome and playing scenes: 32 bars at 120 beats a minute.
SoundBuffer backgroundMusic() {
    // Half a second a beat makes a bar 2 seconds and the 32 bars 64 seconds.
    const double beat = 0.5, bar = 4 * beat;
    const int tonic = 60; // C
    const std::vector<Chord> progression = {
        {0, false},
        {7, false},
        {9, true},
        {5, false},
        {0, false},
        {7, false},
        {5, false},
        {7, false},
        {0, false},
        {7, false},
        {9, true},
        {5, false},
        {0, false},
        {7, false},
        {5, false},
        {0, false},
        {5, false},
        {7, false},
        {4, true},
        {9, true},
        {5, false},
        {7, false},
        {9, true},
        {7, false},
        {0, false},
        {7, false},
        {9, true},
        {5, false},
        {5, false},
        {7, false},
        {0, false},
        {7, false},
    };
    // The buffer is exactly as long as the bars and loops, so releases and echoes of the last bar
    // sound in the first.
    SoundBuffer music(progression.size() * bar, true);
    static const int major[7] = {0, 2, 4, 5, 7, 9, 11};
    // Sections A, A', B, A: the first and last share their tune, the second varies its end.
    std::vector<Note> tune;
    // Each phrase is written for its own eight chords with its own seed; changing a seed changes
    // only that phrase.
    const auto a = melody({progression.begin(), progression.begin() + 8}, 4, major, 7, 11, false);
    const auto a2 = melody({progression.begin() + 8, progression.begin() + 16}, 4, major, 7, 12, false);
    const auto b = melody({progression.begin() + 16, progression.begin() + 24}, 4, major, 7, 23, false);
    for (const auto& n : a) tune.push_back(n);
    for (const auto& n : a) {
        // Bars 8 to 13 have the same chords as bars 0 to 5, so the first 24 beats of the tune
        // still fit there. The last two bars come from the second phrase. The offset 32 is 8 bars
        // of 4 beats.
        if (n.beat < 24) tune.push_back({n.beat + 32, n.length, n.pitch});
    }
    for (const auto& n : a2) {
        if (n.beat >= 24) tune.push_back({n.beat + 32, n.length, n.pitch});
    }
    for (const auto& n : b) tune.push_back({n.beat + 64, n.length, n.pitch});
    for (const auto& n : a) tune.push_back({n.beat + 96, n.length, n.pitch});

    const Envelope lead{0.01, 0.12, 0.65, 0.12};
    // The tune is doubled: a soft triangle carries it and a much quieter square adds edge. Notes
    // last 0.9 of their length so that repeated pitches stay apart. The 0 before 0.004 is the
    // default end frequency, written only to reach the vibrato.
    for (const auto& n : tune) {
        const double start = n.beat * beat, length = n.length * beat * 0.9;
        music.tone(start, length, midi(tonic + 12 + n.pitch), Wave::Triangle, lead, 0.15, 0, 0.004);
        music.tone(start, length, midi(tonic + 12 + n.pitch), Wave::Square, lead, 0.035);
    }
    const Envelope bass{0.005, 0.12, 0.5, 0.06};
    const Envelope pad{0.25, 0.4, 0.7, 0.4};
    // With no sustain the note dies away during its decay, which gives the plucked sound.
    const Envelope pluck{0.002, 0.09, 0.0, 0.05};
    // Semitones above the chord's root, one for each eighth note. Only root, fifth and octave
    // occur, so the same pattern fits major and minor chords.
    static const int bassPattern[8] = {0, 0, 7, 0, 12, 0, 7, 0};
    for (size_t i = 0; i < progression.size(); ++i) {
        const double t0 = i * bar;
        const Chord& chord = progression[i];
        for (int k = 0; k < 8; ++k) {
            music.tone(t0 + k * beat / 2, beat / 2 * 0.8, midi(tonic - 24 + chord.root + bassPattern[k]),
                       Wave::Triangle, bass, 0.3);
        }
        // The three chord tones are held for 1.9 seconds and released over 0.4, so each chord
        // fades into the next.
        for (int t = 0; t < 3; ++t) {
            music.tone(t0, bar * 0.95, midi(tonic + chordTone(chord, t)), Wave::Organ, pad, 0.045);
        }
        // A sparkling arpeggio in the second and fourth sections.
        const size_t section = i / 8;
        if (section == 1 || section == 3) {
            // Sixteen steps of an eighth of a second fill the bar. The index runs 0, 1, 2, 1, so a
            // C chord gives C, E, G, E.
            for (int k = 0; k < 16; ++k) {
                music.tone(t0 + k * beat / 4, beat / 4, midi(tonic + 12 + chordTone(chord, k % 4 == 3 ? 1 : k % 4)),
                           Wave::Square, pluck, 0.035);
            }
        }
        // Drums: kick on one and three, snare on two and four, hats on the eighths, and a
        // roll at the end of every section that leads into the next.
        const uint32_t seed = static_cast<uint32_t>(1000 + i * 17);
        music.kick(t0, 0.55);
        music.kick(t0 + 2 * beat, 0.55);
        // An extra, lighter kick half a beat before the next bar, in every second bar.
        if (i % 2 == 1) music.kick(t0 + 3.5 * beat, 0.35);
        for (int k = 0; k < 8; ++k) music.hat(t0 + k * beat / 2, k % 2 ? 0.05 : 0.08, seed + k);
        if (i % 8 == 7) {
            // Eight hits over the last two beats, rising from 0.1 to 0.31. They take the place of
            // the usual two snares in that bar.
            for (int k = 0; k < 8; ++k) music.snare(t0 + 2 * beat + k * beat / 4, 0.1 + k * 0.03, seed + 50 + k);
        } else {
            music.snare(t0 + beat, 0.3, seed + 40);
            music.snare(t0 + 3 * beat, 0.3, seed + 41);
        }
    }
    // The delay is three quarters of a beat, so the repeats fall on the sixteenth grid. The echo
    // adds to the level and therefore has to come before normalize.
    music.echo(0.375, 0.3, 0.22);
    music.normalize(0.85);
    return music;
}

// Calm looping music of the result panel: 24 bars in A minor at 84 beats a minute.
SoundBuffer endMusic() {
    // About 0.714 seconds a beat, so the 24 bars last about 68.6 seconds.
    const double beat = 60.0 / 84.0, bar = 4 * beat;
    const int tonic = 57; // A
    const std::vector<Chord> progression = {
        {0, true},
        {8, false},
        {3, false},
        {10, false},
        {0, true},
        {8, false},
        {10, false},
        {10, false},
        {8, false},
        {10, false},
        {7, true},
        {0, true},
        {5, true},
        {10, false},
        {3, false},
        {7, false},
        {0, true},
        {8, false},
        {3, false},
        {10, false},
        {5, true},
        {8, false},
        {7, false},
        {7, false},
    };
    SoundBuffer music(progression.size() * bar, true);
    static const int minor[7] = {0, 2, 3, 5, 7, 8, 10};
    // A single phrase over all the chords, with the slow rhythms.
    const auto tune = melody(progression, 4, minor, 7, 77, true);
    const Envelope soft{0.08, 0.3, 0.6, 0.5};
    for (const auto& n : tune) {
        music.tone(n.beat * beat, n.length * beat * 0.92, midi(tonic + 12 + n.pitch), Wave::Sine, soft, 0.17, 0,
                   0.005);
    }
    const Envelope piano{0.004, 1.1, 0.0, 0.3};
    const Envelope pad{0.6, 0.8, 0.6, 0.8};
    const Envelope bass{0.02, 0.6, 0.6, 0.3};
    // Indices for chordTone, up and down again; 3 is the root an octave higher. Over the first
    // chord the notes are 57, 60, 64, 69, 64, 60, 57, 60.
    static const int arpeggio[8] = {0, 1, 2, 3, 2, 1, 0, 1};
    for (size_t i = 0; i < progression.size(); ++i) {
        const double t0 = i * bar;
        const Chord& chord = progression[i];
        for (int k = 0; k < 8; ++k) {
            music.tone(t0 + k * beat / 2, beat / 2, midi(tonic + chordTone(chord, arpeggio[k])), Wave::Bell, piano,
                       0.07);
        }
        for (int t = 0; t < 3; ++t) {
            music.tone(t0, bar, midi(tonic - 12 + chordTone(chord, t)), Wave::Organ, pad, 0.03);
        }
        // Half a bar on the root and half on the fifth, the second a little quieter.
        music.tone(t0, 2 * beat * 0.95, midi(tonic - 24 + chord.root), Wave::Sine, bass, 0.18);
        music.tone(t0 + 2 * beat, 2 * beat * 0.95, midi(tonic - 24 + chord.root + 7), Wave::Sine, bass, 0.15);
        for (int k = 0; k < 8; ++k) {
            music.hat(t0 + k * beat / 2, k % 2 ? 0.025 : 0.04, static_cast<uint32_t>(5000 + i * 13 + k));
        }
    }
    // Again close to three quarters of a beat, here 0.536 seconds.
    music.echo(0.535, 0.35, 0.3);
    // Softer than the playing music: it accompanies the result, it does not drive a game.
    music.normalize(0.55);
    return music;
}

// Each branch builds a one-shot buffer: voices first, then echo and fade where used, and normalize
// last, so the gains inside a recipe only set the balance between its layers. The buffer length
// has to leave room for the releases, because nothing wraps round here.
SoundBuffer effect(const std::string& file) {
    if (file == effectfiles::CLICK_SOUND) {
        // A short, soft tick for every button.
        SoundBuffer s(0.08, false);
        s.tone(0, 0.02, 1800, Wave::Sine, {0.001, 0.02, 0.0, 0.02}, 0.6, 1400);
        // The arguments after the gain are the low-pass and the high-pass, so this click keeps
        // roughly 2000 to 8000 Hz, fading with a time constant of 3 ms.
        s.noise(0, 0.01, 0.15, 8000, 2000, 0.003, 7);
        s.normalize(0.7);
        return s;
    }
    if (file == effectfiles::BREAK_RECORD_SOUND) {
        // A bright fanfare for a new best score.
        SoundBuffer s(1.6, false);
        // C, E, G and the C above, one every 0.11 seconds. The last ends at 0.43, just before the
        // full chord of the same four notes enters at 0.46.
        const double notes[] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i) {
            s.tone(i * 0.11, 0.1, midi(notes[i]), Wave::Square, {0.005, 0.05, 0.6, 0.05}, 0.25);
            s.tone(i * 0.11, 0.1, midi(notes[i]), Wave::Triangle, {0.005, 0.05, 0.6, 0.05}, 0.3);
        }
        for (double n : {72.0, 76.0, 79.0, 84.0}) {
            // Held to 1.16 and released by 1.51, within the 1.6 seconds of the buffer.
            s.tone(0.46, 0.7, midi(n), Wave::Saw, {0.01, 0.3, 0.5, 0.35}, 0.12, 0, 0.006);
        }
        for (int i = 0; i < 6; ++i) {
            s.tone(0.5 + i * 0.08, 0.05, midi(96 + (i % 3) * 4), Wave::Bell, {0.002, 0.2, 0.0, 0.1}, 0.08);
        }
        s.echo(0.12, 0.25, 0.3);
        s.fadeOut(0.1);
        s.normalize(0.85);
        return s;
    }
    if (file == effectfiles::SHOOT_SOUND) {
        // A quick rising "pew" with a breath of air.
        SoundBuffer s(0.22, false);
        // The last argument is the end frequency: the tone glides up from 320 to 1300 Hz.
        s.tone(0, 0.12, 320, Wave::Triangle, {0.003, 0.08, 0.3, 0.06}, 0.6, 1300);
        s.noise(0, 0.15, 0.25, 5000, 800, 0.05, 11);
        s.fadeOut(0.02);
        s.normalize(0.75);
        return s;
    }
    if (file == effectfiles::FALL_SOUND) {
        // Bricks settling: a soft wooden knock.
        SoundBuffer s(0.2, false);
        s.tone(0, 0.1, 180, Wave::Sine, {0.002, 0.08, 0.0, 0.05}, 0.7, 90);
        s.noise(0, 0.05, 0.3, 2500, 200, 0.012, 13);
        s.normalize(0.7);
        return s;
    }
    if (file == effectfiles::BOMB_SOUND) {
        // An explosion: a deep boom under a burst of rumbling noise.
        SoundBuffer s(0.9, false);
        s.tone(0, 0.35, 110, Wave::Sine, {0.002, 0.3, 0.2, 0.3}, 0.8, 35);
        // Two noises with different decays: the dull one rumbles on, the brighter one below it is
        // gone quickly and gives the crack.
        s.noise(0, 0.85, 0.9, 1800, 40, 0.22, 17);
        s.noise(0, 0.2, 0.4, 9000, 1500, 0.05, 19);
        s.fadeOut(0.15);
        s.normalize(0.9);
        return s;
    }
    if (file == effectfiles::CELL_LIFE_SOUND) {
        // A life cell survives: a warm two-note healing chime.
        SoundBuffer s(0.8, false);
        s.tone(0, 0.2, midi(79), Wave::Bell, {0.003, 0.4, 0.1, 0.3}, 0.35);
        // Seven semitones, a fifth, above the first note, which still rings when this one enters.
        // The quiet sine on 91 is the octave of that first note.
        s.tone(0.12, 0.3, midi(86), Wave::Bell, {0.003, 0.4, 0.1, 0.3}, 0.35);
        s.tone(0.12, 0.3, midi(91), Wave::Sine, {0.003, 0.4, 0.0, 0.3}, 0.12);
        s.echo(0.09, 0.3, 0.3);
        s.fadeOut(0.1);
        s.normalize(0.75);
        return s;
    }
    if (file == effectfiles::CELL_NONE_SOUND) {
        // A shot that cancels nothing: a dull, falling "bonk".
        SoundBuffer s(0.3, false);
        // Two layers an octave apart at the start, both gliding down.
        s.tone(0, 0.16, 190, Wave::Square, {0.003, 0.1, 0.3, 0.08}, 0.25, 120);
        s.tone(0, 0.16, 95, Wave::Sine, {0.003, 0.1, 0.3, 0.08}, 0.4, 70);
        s.fadeOut(0.03);
        s.normalize(0.65);
        return s;
    }
    if (file == effectfiles::CELL_V_OR_H_SOUND) {
        // A line cleared: a laser zap sweeping down.
        SoundBuffer s(0.4, false);
        s.tone(0, 0.28, 1600, Wave::Saw, {0.002, 0.2, 0.4, 0.08}, 0.3, 180);
        s.tone(0, 0.28, 2400, Wave::Sine, {0.002, 0.15, 0.2, 0.08}, 0.15, 300);
        s.noise(0, 0.2, 0.15, 9000, 3000, 0.06, 23);
        s.fadeOut(0.04);
        s.normalize(0.75);
        return s;
    }
    if (file == effectfiles::CELL_OTHER_SOUND) {
        // A brick popped: a round, bright bubble pop.
        SoundBuffer s(0.2, false);
        // Gliding upwards, from 520 to 980 Hz, is what makes this a pop and not a knock.
        s.tone(0, 0.06, 520, Wave::Sine, {0.001, 0.05, 0.0, 0.04}, 0.7, 980);
        s.tone(0.02, 0.05, midi(88), Wave::Bell, {0.001, 0.08, 0.0, 0.05}, 0.15);
        s.noise(0, 0.012, 0.2, 6000, 1500, 0.004, 29);
        s.normalize(0.7);
        return s;
    }
    if (file == effectfiles::USE_SKILL_SOUND) {
        // The energy bar is full: a rising power-up shimmer.
        SoundBuffer s(0.9, false);
        for (int i = 0; i < 8; ++i) {
            // Climbs in steps of three semitones from 60 to 81. The held note after the loop is
            // 84, the next step, and starts at 0.48, exactly when a ninth step would.
            const double n = 60 + i * 3;
            s.tone(i * 0.06, 0.08, midi(n), Wave::Square, {0.002, 0.05, 0.4, 0.05}, 0.12);
            s.tone(i * 0.06, 0.08, midi(n + 12), Wave::Triangle, {0.002, 0.05, 0.4, 0.05}, 0.15);
        }
        s.tone(0.48, 0.3, midi(84), Wave::Saw, {0.005, 0.2, 0.5, 0.1}, 0.12, 0, 0.01);
        s.echo(0.08, 0.3, 0.3);
        s.fadeOut(0.08);
        s.normalize(0.8);
        return s;
    }
    // An unknown name is logged and yields a short buffer with no voices in it. It does not count
    // as an error for writeSounds.
    engine::log("assetgen: no sound is made for %s", file.c_str());
    return SoundBuffer(0.1, false);
}

} // namespace

const std::vector<SoundSpec>& soundList() {
    // Built once, on the first call, and kept for the whole run, so references to it stay valid in
    // the worker threads.
    static const std::vector<SoundSpec> all = [] {
        // Music first: the longest to synthesise start first.
        std::vector<SoundSpec> sounds;
        // Two passes over the table, music and then the rest, keep the table's order within each
        // group.
        for (const bool music : {true, false}) {
            for (const effectfiles::Sound& sound : effectfiles::SOUNDS) {
                if (sound.music == music) sounds.push_back({sound.file, sound.music});
            }
        }
        return sounds;
    }();
    return all;
}

// The two music pieces have their own functions; any other name goes to the effect recipes.
SoundBuffer synthesize(const std::string& file) {
    if (file == effectfiles::BACKGROUND_MUSIC) return backgroundMusic();
    if (file == effectfiles::END_MUSIC) return endMusic();
    return effect(file);
}

// Blocks until the whole list has been handled. A failed file only lowers the flag, so the other
// sounds are still written.
bool writeSounds(const std::string& resourcesDir, unsigned threads) {
    const auto& list = soundList();
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    auto worker = [&] {
        // The atomic increment hands each index to one worker only, and a worker ends when its
        // index is past the list. Long and short sounds thus even out without a fixed split.
        for (size_t i = next++; i < list.size(); i = next++) {
            const SoundBuffer sound = synthesize(list[i].file);
            if (!writeMp3(sound.samples(), kSampleRate, list[i].music ? 112 : 96, resourcesDir + "/res/" + list[i].file)) {
                ok = false;
            }
        }
    };
    std::vector<std::thread> pool;
    // At least one worker runs even when threads is 0. The workers use the local variables by
    // reference, so they must be joined before the return.
    for (unsigned t = 0; t < std::max(1u, threads); ++t) pool.emplace_back(worker);
    for (auto& thread : pool) thread.join();
    return ok;
}

} // namespace assetgen
