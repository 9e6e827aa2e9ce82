#pragma once
// MP3 files from mono sample buffers (libmp3lame). Every file carries the encoder's info frame
// with its delay and padding, so decoders that honour it play exactly the samples given: a
// looping music file then joins its end to its start without a gap.

#include <string>
#include <vector>

namespace assetgen {

bool writeMp3(const std::vector<float>& samples, int sampleRate, int kbps, const std::string& path);

} // namespace assetgen
