#pragma once

#include <QByteArray>
#include <vector>

namespace tessaly {

// The bytes of a WAV file holding `samples` (interleaved, full scale at ±1) in
// libsndfile's `format`, e.g. SF_FORMAT_WAV | SF_FORMAT_PCM_16; values beyond
// full scale are clipped. Empty when libsndfile refuses the combination.
QByteArray encodeWav(int format, int sampleRate, int channels, const std::vector<float>& samples);

} // namespace tessaly
