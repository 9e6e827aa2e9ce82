// Sounds: every MP3 decodes; the two pieces of music last a minute or more and loop without a
// click or a gap; the effects are short, audible, unclipped and end in silence.

#include "AssetNames.h"

#include "engine/base/FileUtils.h"

#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Decoded {
    bool ok = false;
    long rate = 0;
    int channels = 0;
    std::vector<float> samples; // the first channel
};

Decoded decode(const std::string& name) {
    Decoded result;
    const std::string path = engine::FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty()) return result;
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    if (handle == nullptr) return result;
    // Gapless decoding (the encoder's delay and padding are removed), as the music player does.
    mpg123_param(handle, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
    mpg123_format_none(handle);
    for (long rate : {22050L, 32000L, 44100L, 48000L}) {
        mpg123_format(handle, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    }
    if (mpg123_open(handle, path.c_str()) == MPG123_OK) {
        int encoding = 0;
        mpg123_getformat(handle, &result.rate, &result.channels, &encoding);
        std::vector<unsigned char> buffer(65536);
        size_t done = 0;
        int status;
        do {
            status = mpg123_read(handle, buffer.data(), buffer.size(), &done);
            const float* frames = reinterpret_cast<const float*>(buffer.data());
            const size_t count = done / sizeof(float);
            for (size_t i = 0; i < count; i += static_cast<size_t>(std::max(1, result.channels))) {
                result.samples.push_back(frames[i]);
            }
        } while (status == MPG123_OK || status == MPG123_NEW_FORMAT);
        result.ok = status == MPG123_DONE && !result.samples.empty();
        mpg123_close(handle);
    }
    mpg123_delete(handle);
    return result;
}

double rms(const std::vector<float>& s, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count && i < s.size(); ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / std::max<size_t>(1, count));
}

float peak(const std::vector<float>& s) {
    float top = 0;
    for (float v : s) top = std::max(top, std::fabs(v));
    return top;
}

class SoundsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        assettest::useGeneratedResources();
        mpg123_init();
    }
};

TEST_F(SoundsTest, MusicLastsAMinuteAndLoopsWithoutAClickOrAGap) {
    for (const auto& file : assettest::musicFiles()) {
        SCOPED_TRACE(file);
        const Decoded music = decode(file);
        ASSERT_TRUE(music.ok);
        const auto& s = music.samples;
        EXPECT_GE(s.size() / double(music.rate), 60.0);
        EXPECT_LT(peak(s), 0.99f);
        // The seam: the jump from the last sample back to the first is no bigger than the
        // steps the music itself makes (a click would be a jump far above them).
        std::vector<float> steps;
        for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        const float typicalLargeStep = steps[steps.size() * 999 / 1000];
        EXPECT_LE(std::fabs(s.back() - s.front()), typicalLargeStep);
        // No silence at either end of the loop (the encoder's delay and padding would leave some
        // 25 ms of it): the music plays right through the seam.
        const size_t tenMs = static_cast<size_t>(music.rate / 100);
        const double body = rms(s, 0, s.size());
        EXPECT_GT(rms(s, 0, tenMs), body * 0.1);
        EXPECT_GT(rms(s, s.size() - tenMs, tenMs), body * 0.1);
    }
}

TEST_F(SoundsTest, EffectsAreShortAudibleUnclippedAndEndInSilence) {
    for (const auto& file : assettest::effectFiles()) {
        SCOPED_TRACE(file);
        const Decoded effect = decode(file);
        ASSERT_TRUE(effect.ok);
        const double seconds = effect.samples.size() / double(effect.rate);
        EXPECT_GT(seconds, 0.03);
        EXPECT_LT(seconds, 2.0);
        const float top = peak(effect.samples);
        EXPECT_GT(top, 0.3f);
        EXPECT_LT(top, 0.99f);
        const size_t tenMs = static_cast<size_t>(effect.rate / 100);
        EXPECT_LT(rms(effect.samples, effect.samples.size() - tenMs, tenMs), 0.02);
    }
}

} // namespace
