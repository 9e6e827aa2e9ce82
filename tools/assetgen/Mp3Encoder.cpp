/*
 * Turns float samples into a mono MP3 held in memory and writes it to disk in one go. The encoder
 * is set up first, then fed 16-bit samples in chunks and flushed. Only after that can the info
 * frame at the start be filled in, which is why the data is gathered before the file is opened. A
 * failure that is detected gets logged and returns false.
 */
#include "Mp3Encoder.h"

#include "engine/base/Log.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>

namespace assetgen {
namespace {
// Lets unique_ptr close the encoder on each early return as well as at the end.
struct LameCloser {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};
} // namespace

bool writeMp3(const std::vector<float>& samples, int sampleRate, int kbps, const std::string& path) {
    std::unique_ptr<lame_global_flags, LameCloser> lame(lame_init());
    if (!lame) {
        engine::log("assetgen: cannot start the MP3 encoder for %s", path.c_str());
        return false;
    }
    lame_set_in_samplerate(lame.get(), sampleRate);
    // Equal rates keep LAME from picking an output rate of its own and resampling.
    lame_set_out_samplerate(lame.get(), sampleRate);
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_brate(lame.get(), kbps);
    lame_set_quality(lame.get(), 5);
    lame_set_bWriteVbrTag(lame.get(), 1);
    // A tag written automatically at the front would push the info frame away from offset 0, where
    // it is filled in below.
    lame_set_write_id3tag_automatic(lame.get(), 0);
    if (lame_init_params(lame.get()) < 0) {
        engine::log("assetgen: the MP3 encoder refused its settings for %s", path.c_str());
        return false;
    }

    std::vector<short> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const float clamped = std::clamp(samples[i], -1.0f, 1.0f);
        // Full scale maps to 32767 and -32767; without the clamp, louder samples would not fit a
        // short.
        pcm[i] = static_cast<short>(std::lrint(clamped * 32767.0f));
    }
    std::vector<unsigned char> mp3;
    const int chunk = 8192;
    // LAME's worst case for one call is 1.25 times the samples plus 7200 bytes, here 17440.
    std::vector<unsigned char> buffer(static_cast<size_t>(chunk * 5 / 4 + 7200));
    for (size_t at = 0; at < pcm.size(); at += chunk) {
        const int count = static_cast<int>(std::min<size_t>(chunk, pcm.size() - at));
        short* data = pcm.data() + at;
        // Both channel arguments get the same mono data.
        const int bytes = lame_encode_buffer(lame.get(), data, data, count, buffer.data(),
                                             static_cast<int>(buffer.size()));
        if (bytes < 0) {
            engine::log("assetgen: MP3 encoding of %s failed (%d)", path.c_str(), bytes);
            return false;
        }
        mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + bytes);
    }
    const int tail = lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
    if (tail < 0) {
        engine::log("assetgen: MP3 encoding of %s failed at the end (%d)", path.c_str(), tail);
        return false;
    }
    mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + tail);

    // The first frame was reserved for the info frame; now that the totals are known, fill it.
    unsigned char tag[2880];
    const size_t tagSize = lame_get_lametag_frame(lame.get(), tag, sizeof tag);
    if (tagSize == 0 || tagSize > mp3.size()) {
        engine::log("assetgen: no info frame for %s", path.c_str());
        return false;
    }
    std::copy(tag, tag + tagSize, mp3.begin());

    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(mp3.data()), static_cast<std::streamsize>(mp3.size()));
    if (!file) {
        engine::log("assetgen: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

} // namespace assetgen
