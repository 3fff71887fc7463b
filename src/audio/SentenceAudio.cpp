/*
 * Builds one mono 16-bit WAV from a sentence's clips by streaming. SentenceMixer writes silence up
 * to each clip's start, then the clip converted to the common rate and shaped, cut where the next
 * clip begins. Written frames are tracked so that each write is checked against the WAV size
 * limit. The output goes through QSaveFile, so it appears at the path only when committed.
 */
#include "audio/SentenceAudio.h"

#include "audio/ClipConverter.h"
#include "audio/WavEncoder.h"
#include "audio/WavStream.h"
#include "learner/PlaybackPreferences.h"

#include <QSaveFile>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tessaly {

namespace {

// Silence and clip audio both pass through buffers of at most 16384 frames, so memory stays
// bounded however long the sentence is.
constexpr qint64 kChunkFrames = 1 << 14;

// The rate of the first clip that holds any sound.
int firstClipRate(const QList<QByteArray>& clips)
{
    // A clip that opens but yields no first frame is skipped as well; 0 means no clip gave a
    // frame, which writeSentenceWav reports as none decoding.
    for (const QByteArray& clip : clips) {
        const std::unique_ptr<WavStream> stream = WavStream::open(clip);
        if (!stream)
            continue;
        std::vector<float> frame(std::size_t(stream->channels()));
        if (stream->read(frame.data(), 1) > 0)
            return stream->sampleRate();
    }
    return 0;
}

QString tooLongText() { return QStringLiteral("the audio would pass the 4 GB limit of a WAV file"); }

// Mixes clip after clip into `writer`, counting the frames written.
class SentenceMixer {
public:
    SentenceMixer(WavWriter& writer, int rate) : writer_(writer), rate_(rate) {}

    qint64 written() const { return written_; }

    // Silence up to frame `end`.
    bool padTo(qint64 end)
    {
        // The buffer is sized to the shortfall, capped at one chunk, and reused: padding 40000
        // frames writes 16384, 16384 and 7232. When end is not past written_, nothing is written.
        const std::vector<float> silence(std::size_t(std::min(kChunkFrames, std::max<qint64>(0, end - written_))));
        while (written_ < end) {
            if (!put(silence.data(), std::min<qint64>(qint64(silence.size()), end - written_)))
                return false;
        }
        return true;
    }

    // The clip shaped and converted to the mix's rate, up to frame `end` (or its own end).
    // `silenced` tells whether any sample written was not a number.
    bool addClip(std::unique_ptr<WavStream> stream, ClipShape shape, qint64 end, bool& silenced)
    {
        QAudioFormat format;
        format.setSampleRate(rate_);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Float);
        ClipConverter converter(std::move(stream), shape);
        converter.setOutputFormat(format);
        std::vector<float> chunk(static_cast<std::size_t>(kChunkFrames));
        while (written_ < end) {
            // Bounded by end, so a clip is cut where the next one starts; a clip that runs out
            // earlier leaves the rest of its slot to the next padTo.
            const qint64 wanted = std::min<qint64>(kChunkFrames, end - written_);
            const qint64 bytes = converter.read(reinterpret_cast<char*>(chunk.data()), wanted * qint64(sizeof(float)));
            if (bytes <= 0)
                break;
            if (!put(chunk.data(), bytes / qint64(sizeof(float))))
                return false;
        }
        silenced = converter.silencedSamples() > 0;
        return true;
    }

    QString error;

private:
    bool put(const float* samples, qint64 frames)
    {
        // Checked before writing, so the output never passes the limit; error keeps the reason for
        // writeSentenceWav.
        if (!fitsInPcm16Wav(written_ + frames)) {
            error = tooLongText();
            return false;
        }
        if (!writer_.write(samples, frames)) {
            error = QStringLiteral("cannot write the audio");
            return false;
        }
        written_ += frames;
        return true;
    }

    WavWriter& writer_;
    int rate_;
    qint64 written_ = 0;
};

} // namespace

SentenceWav writeSentenceWav(const QString& path, const QList<QByteArray>& clips, int gapMs,
                             const SentenceShaping& shaping)
{
    SentenceWav result;
    const int rate = firstClipRate(clips);
    if (rate == 0) {
        result.undecoded = clips.size();
        return result;
    }
    // Negative gaps count as zero, and the gap is scaled for tempo.
    const int gap = gapAtTempo(std::max(0, gapMs), shaping.tempo);
    // Each start is computed from the index, not by adding gaps, so rounding never accumulates:
    // with a 250 ms gap at 44100 Hz, clip 3 starts at llround(3*250*44100/1000) = 33075.
    const auto startOf = [&](qsizetype index) { return qint64(std::llround(double(index) * gap * rate / 1000.0)); };
    // Refused before anything is written when the header of the last clip
    // already says the result will not fit.
    if (const std::unique_ptr<WavStream> last = WavStream::open(clips.last());
        !fitsInPcm16Wav(startOf(clips.size() - 1)
                        + (last ? qint64(std::ceil(double(last->frames()) * rate / last->sampleRate() / shaping.tempo))
                                : 0))) {
        // The estimate is the last clip's start plus its header length, converted to the mix rate,
        // stretched by tempo and rounded up. Earlier clips are cut at the next start and cannot
        // reach past it, and a last clip that does not open adds nothing.
        result.error = tooLongText();
        return result;
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = file.errorString();
        return result;
    }
    WavWriter writer(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, 1);
    SentenceMixer mixer(writer, rate);
    // A writer that fails to open skips the loop and ends in the error path.
    bool ok = writer.isOpen();
    for (qsizetype index = 0; ok && index < clips.size(); ++index) {
        // Padding comes before the decode check, so a clip that does not decode still keeps its
        // slot as silence.
        ok = mixer.padTo(startOf(index));
        std::unique_ptr<WavStream> stream = WavStream::open(clips[index]);
        if (!stream) {
            ++result.undecoded;
            continue;
        }
        ++result.decoded;
        const bool last = index + 1 == clips.size();
        const ClipShape shape{shaping.gainOf ? shaping.gainOf(clips[index]) : 1.0f, shaping.tempo};
        bool silenced = false;
        ok = ok && mixer.addClip(std::move(stream), shape,
                                 last ? std::numeric_limits<qint64>::max() : startOf(index + 1), silenced);
        if (silenced)
            ++result.silenced;
    }
    // The writer is closed even after a failure, and a failing close fails the result too.
    ok = writer.close() && ok;
    if (!ok || !file.commit()) {
        // The mixer's message comes first, then the file's, then a general encoding message;
        // cancelWriting discards the temporary output so nothing is left at path.
        result.error = !mixer.error.isEmpty() ? mixer.error
                       : file.error() != QFileDevice::NoError ? file.errorString()
                                                               : QStringLiteral("cannot encode the audio");
        file.cancelWriting();
        return result;
    }
    result.sampleRate = rate;
    result.frames = mixer.written();
    return result;
}

} // namespace tessaly
