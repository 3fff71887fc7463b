/*
 * Checks the path a recording takes to the device, using real WAV bytes. `WavStream` decodes the
 * bytes, `ClipConverter` applies a `ClipShape` of gain and tempo, and the output is read in the
 * device's float format. `measureLoudness` and `levellingGain` pick the gain, and `LoudnessMeter`
 * measures the result again. `TruePeak` is compared with libebur128's true-peak mode. Tempo and
 * rate conversion are judged by signal analysis: output length and zero crossings for pitch, and
 * Hann-windowed band energy for images above the clip's band.
 */
#include "audio/ClipConverter.h"
#include "audio/Loudness.h"
#include "audio/TruePeak.h"
#include "support/WavFixture.h"

#include <QAudioFormat>
#include <cmath>
#include <cstring>
#include <ebur128.h>
#include <gtest/gtest.h>
#include <numbers>

// A recording on its way to the device: levelled in loudness, stretched in
// tempo and converted in rate, checked on real decoded WAV data.
namespace tessaly {
namespace {

// Only rate, channel count and float samples are set, because `played` copies the device bytes
// straight into floats.
QAudioFormat floatFormat(int sampleRate, int channels)
{
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Float);
    return format;
}

// Everything the device would get of `wav`, as floats, read in small pieces
// as a device reads so the stages are refilled many times.
std::vector<float> played(const QByteArray& wav, ClipShape shape, const QAudioFormat& format)
{
    // The converter takes the decoded stream; the output format is set before the first read, so
    // every byte read is already in the device's format.
    ClipConverter converter(WavStream::open(wav), shape);
    converter.setOutputFormat(format);
    std::vector<float> samples;
    // 1000 bytes is 250 floats, which is also a whole number of stereo frames (125), so the stages
    // are refilled many times per clip.
    char piece[1000];
    for (qint64 read; (read = converter.read(piece, sizeof piece)) > 0;) {
        const std::size_t held = samples.size();
        samples.resize(held + std::size_t(read) / sizeof(float));
        std::memcpy(samples.data() + held, piece, std::size_t(read));
    }
    // Checked after the loop, so a read that returns 0 before the clip is used up fails the test.
    EXPECT_TRUE(converter.atEnd());
    return samples;
}

QByteArray floatWav(int sampleRate, int channels, const std::vector<float>& samples)
{
    // The samples are stored as floats rather than integers, so the converter receives the test's
    // own values.
    return test::makeWav(SF_FORMAT_WAV | SF_FORMAT_FLOAT, sampleRate, channels, samples);
}

ClipLoudness loudnessOf(const std::vector<float>& samples, int channels, int sampleRate)
{
    LoudnessMeter meter(channels, sampleRate);
    // The meter counts frames, not samples: 2 s of stereo at 22050 Hz is 88200 samples, or 44100
    // frames.
    EXPECT_TRUE(meter.add(samples.data(), qint64(samples.size()) / channels));
    return meter.result();
}

float largest(const std::vector<float>& samples)
{
    // Starts at 0, so an empty vector gives 0.
    float peak = 0;
    for (float sample : samples)
        peak = std::max(peak, std::abs(sample));
    return peak;
}

// A tone with a sharp click every 100 ms: quiet as a whole, but peaking near full scale.
std::vector<float> quietToneWithClicks(int sampleRate, double seconds)
{
    std::vector<float> samples = test::sineTone(sampleRate, 1, seconds, 440, 0.01);
    // Every sampleRate/10 samples, starting at sample 0: at 16000 Hz a click every 1600 samples,
    // 20 clicks in 2 s.
    for (std::size_t i = 0; i < samples.size(); i += std::size_t(sampleRate / 10))
        samples[i] = 0.95f;
    return samples;
}

TEST(Levelling, BringsQuietAndLoudClipsToTheTargetWithoutClipping)
{
    struct Case {
        const char* name;
        int channels;
        std::vector<float> samples;
    };
    const int rate = 22050;
    const Case cases[] = {
        {"quiet", 1, test::sineTone(rate, 1, 2.0, 440, 0.01)},
        {"loud", 1, test::sineTone(rate, 1, 2.0, 440, 0.9)},
        {"loud_stereo", 2, test::sineTone(rate, 2, 2.0, 440, 0.9)},
        // Shorter than one 400 ms gating block, as one syllable often is.
        {"short_quiet", 1, test::sineTone(rate, 1, 0.25, 440, 0.02)},
        {"short_loud", 1, test::sineTone(rate, 1, 0.25, 440, 0.8)},
    };
    std::vector<double> levelled;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray wav = floatWav(rate, c.channels, c.samples);
        const std::optional<ClipLoudness> measured = measureLoudness(wav);
        ASSERT_TRUE(measured);
        EXPECT_EQ(measured->method, kLoudnessMethod);
        // Tempo 1.0 and a device format matching the clip's rate and channels, so only the gain
        // changes the samples.
        const std::vector<float> out = played(wav, {levellingGain(*measured), 1.0}, floatFormat(rate, c.channels));
        const ClipLoudness after = loudnessOf(out, c.channels, rate);
        EXPECT_NEAR(after.integratedLufs, kLoudnessTarget, 1.0);
        // The 0.1 dB margin allows for the converter's output being measured again after
        // conversion.
        EXPECT_LE(after.truePeakDbtp, kTruePeakCeiling + 0.1);
        EXPECT_LT(largest(out), 1.0f);
        levelled.push_back(after.integratedLufs);
    }
    // Beyond each case reaching the target, all the levelled clips must lie within 1 LU of one
    // another.
    const auto [lowest, highest] = std::minmax_element(levelled.begin(), levelled.end());
    EXPECT_LE(*highest - *lowest, 1.0);
}

TEST(Levelling, AClipThatWouldClipIsHeldUnderTheTruePeakCeiling)
{
    const int rate = 16000;
    const QByteArray wav = floatWav(rate, 1, quietToneWithClicks(rate, 2.0));
    const ClipLoudness measured = *measureLoudness(wav);
    // Precondition: a gain based on loudness alone would raise this clip by more than 5 dB, which
    // the clicks cannot take.
    ASSERT_LT(measured.integratedLufs, kLoudnessTarget - 5) << "the clip is quiet as a whole";

    const std::vector<float> out = played(wav, {levellingGain(measured), 1.0}, floatFormat(rate, 1));
    const ClipLoudness after = loudnessOf(out, 1, rate);
    // The peaks limit the raise, so the true peak lands on the ceiling rather than below it.
    EXPECT_NEAR(after.truePeakDbtp, kTruePeakCeiling, 0.1);
    EXPECT_LT(after.integratedLufs, kLoudnessTarget - 5) << "raised only as far as the peaks allow";
    EXPECT_LT(largest(out), 1.0f);
}

// The peak between samples, checked against the reference meter's own
// oversampling on signals whose peaks fall between samples, at them, at a
// chunk's edge and at the clip's ends.
TEST(Levelling, TruePeakAgreesWithTheReferenceMeter)
{
    struct Case {
        const char* name;
        int rate;
        int channels;
        std::vector<float> samples;
    };
    // A quarter of the rate, sampled half way between its crests: the samples
    // reach 0.707 of a crest of 0.9.
    std::vector<float> quarter(8000);
    for (std::size_t i = 0; i < quarter.size(); ++i)
        quarter[i] = float(0.9 * std::sin(std::numbers::pi / 2 * double(i) + std::numbers::pi / 4));
    std::vector<float> lateClick(20000, 0.0f);
    lateClick[4095] = 0.8f; // at the edge of a decoding chunk
    // Adjacent samples of opposite sign make the interpolated waveform overshoot between them.
    lateClick[4096] = -0.8f;
    std::vector<float> lastSample = test::sineTone(16000, 1, 0.5, 440, 0.1);
    // A peak of 0.7 at the very end, over a 0.1 tone, must be seen even though no samples follow
    // it.
    lastSample.back() = 0.7f;
    // Swells to full scale and fades, so the peak found so far keeps rising.
    std::vector<float> swelling = test::sineTone(16000, 1, 1.0, 3000, 1.0);
    for (std::size_t i = 0; i < swelling.size(); ++i)
        swelling[i] *= float(std::sin(std::numbers::pi * double(i) / double(swelling.size())));
    const Case cases[] = {
        {"quarter_rate", 16000, 1, quarter},
        {"near_nyquist", 8000, 1, test::sineTone(8000, 1, 1.0, 3700, 0.5)},
        {"click_pair_at_chunk_edge", 16000, 1, lateClick},
        {"peak_in_last_sample", 16000, 1, lastSample},
        {"swelling_to_full_scale", 16000, 1, swelling},
        {"stereo", 44100, 2, test::sineTone(44100, 2, 0.5, 11000, 0.6)},
        {"clicks", 16000, 1, quietToneWithClicks(16000, 1.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ebur128_state* reference = ebur128_init(unsigned(c.channels), unsigned(c.rate), EBUR128_MODE_TRUE_PEAK);
        // The reference is fed all frames at once, as the baseline for the piecewise feed below.
        ebur128_add_frames_float(reference, c.samples.data(), c.samples.size() / std::size_t(c.channels));
        double expected = 0;
        // The reference reports one peak per channel; the largest is kept, since `TruePeak` gives
        // one value across all channels.
        for (int channel = 0; channel < c.channels; ++channel) {
            double peak = 0;
            ebur128_true_peak(reference, unsigned(channel), &peak);
            expected = std::max(expected, peak);
        }
        ebur128_destroy(&reference);

        TruePeak measured(c.channels);
        // In uneven pieces, as decoding hands them over.
        for (std::size_t done = 0, piece = 1; done < c.samples.size() / std::size_t(c.channels); piece = piece * 3 + 1) {
            const std::size_t frames = std::min(piece, c.samples.size() / std::size_t(c.channels) - done);
            measured.add(c.samples.data() + done * std::size_t(c.channels), qint64(frames));
            done += frames;
        }
        const double peak = measured.peak();
        // Compared in decibels, within 0.3 dB of the reference.
        EXPECT_NEAR(20 * std::log10(peak), 20 * std::log10(expected), 0.3);
        EXPECT_GE(peak, double(largest(c.samples))) << "never below the largest sample";
    }
}

TEST(Levelling, GainAtTheEdgesOfTheMeasure)
{
    struct Case {
        const char* name;
        double integrated;
        double truePeak;
        double gainDb;
    };
    // Columns are integrated LUFS, true peak in dBTP, and the expected gain in dB. At −30 LUFS a
    // 10 dB raise reaches the target, but in raise_held_by_peak a −5 dBTP peak allows only 4 dB.
    // Lowering is not limited by the peak. A raise is capped at `kLargestRaiseDb` however quiet
    // the clip is, and a silent clip gets 0 dB.
    const Case cases[] = {
        {"raised_to_target", -30, -20, 10},
        {"lowered_to_target", -10, -0.5, -10},
        {"raise_held_by_peak", -30, -5, 4},
        {"peak_at_ceiling_after_raise", -30, -11, 10}, // both limits give 10 dB
        {"peak_one_past", -30, -10.9, 9.9},
        {"silent", kSilentLoudness, kSilentLoudness, 0},
        {"raise_at_its_largest", kLoudnessTarget - kLargestRaiseDb, -40, kLargestRaiseDb},
        {"raise_one_past_its_largest", kLoudnessTarget - kLargestRaiseDb - 0.1, -40, kLargestRaiseDb},
        {"raise_just_under_its_largest", kLoudnessTarget - kLargestRaiseDb + 0.1, -40, kLargestRaiseDb - 0.1},
        {"just_above_silence", kSilentLoudness + 0.1, -60, kLargestRaiseDb},
        {"target_already", kLoudnessTarget, -3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A `ClipLoudness` is built as {integrated, true peak, method}; the current method is used
        // so the rows are taken as they stand.
        const float gain = levellingGain({c.integrated, c.truePeak, kLoudnessMethod});
        // The linear gain is turned back into dB, with a tolerance of 1e-4 dB.
        EXPECT_NEAR(20 * std::log10(double(gain)), c.gainDb, 1e-4);
    }
}

TEST(Levelling, SilenceAndNoiseAreNotRaisedWithoutBound)
{
    const QByteArray silence = floatWav(8000, 1, std::vector<float>(8000, 0.0f));
    const ClipLoudness measured = *measureLoudness(silence);
    EXPECT_EQ(measured.integratedLufs, kSilentLoudness);
    // Exactly 1: silence is left as it is rather than raised to the largest raise.
    EXPECT_EQ(levellingGain(measured), 1.0f);

    // Bytes that do not decode give no measurement at all, rather than a silent one.
    EXPECT_FALSE(measureLoudness(QByteArrayLiteral("not a recording")));
    EXPECT_EQ(measureLoudness(floatWav(8000, 1, {})), std::nullopt) << "a clip without frames is not audio";
}

// Positive-going zero crossings per second over the middle of a mono signal.
double fundamental(const std::vector<float>& samples, int sampleRate)
{
    // Skips the first and last tenth, where the converter's start-up and tail could shift
    // crossings.
    const std::size_t from = samples.size() / 10;
    const std::size_t to = samples.size() - from;
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        crossings += samples[i - 1] < 0 && samples[i] >= 0;
    // For example, a 220 Hz tone over the middle 17640 samples at 22050 Hz gives about 176 rising
    // crossings: 176·22050/17640 = 220.
    return crossings * double(sampleRate) / double(to - from);
}

TEST(Tempo, ChangesTheLengthButNotThePitch)
{
    struct Case {
        double tempo;
        int deviceRate;
    };
    const int rate = 22050;
    const double hertz = 220;
    const std::vector<float> tone = test::sineTone(rate, 1, 1.0, hertz);
    const QByteArray wav = floatWav(rate, 1, tone);
    // Slowing, speeding and rate changes are mixed; {1.0, rate} is the case where neither tempo
    // nor rate changes.
    const Case cases[] = {{0.5, rate}, {1.5, rate}, {0.75, rate}, {1.25, rate}, {0.5, 48000}, {1.5, 8000}, {1.0, rate}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tempo << "x at " << c.deviceRate);
        const std::vector<float> out = played(wav, {1.0f, c.tempo}, floatFormat(c.deviceRate, 1));
        // Frames × deviceRate / rate / tempo: 22050 frames at tempo 0.5 to a 48000 Hz device gives
        // 96000 samples.
        const double expected = double(tone.size()) * c.deviceRate / rate / c.tempo;
        EXPECT_NEAR(double(out.size()), expected, expected * 0.002);
        // The length follows the tempo, while the pitch stays within 2% of 220 Hz.
        EXPECT_NEAR(fundamental(out, c.deviceRate), hertz, hertz * 0.02);
    }
}

// The energy of a Hann-windowed stretch of `samples` in the bins of [low, high) Hz.
double bandEnergy(const std::vector<float>& samples, int sampleRate, double low, double high)
{
    // rate/10 samples makes bin k lie at k·10 Hz: at 48000 Hz the window is 4800 samples long.
    const std::size_t length = std::size_t(sampleRate / 10); // 10 Hz bins
    // The window is taken from the middle of the signal, away from the edges of the conversion.
    const std::size_t start = (samples.size() - length) / 2;
    double energy = 0;
    // Bins from ceil(low/10) up to, but not including, high/10, never past Nyquist (length/2). For
    // a 3000 Hz tone, the band 2970–3031 Hz is bins 297 to 303.
    for (auto bin = std::size_t(std::ceil(low / 10)); bin < std::size_t(high / 10) && bin <= length / 2; ++bin) {
        double re = 0;
        double im = 0;
        for (std::size_t n = 0; n < length; ++n) {
            const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(n) / double(length));
            // Taking bin·n modulo length keeps the angle within one turn, so cos and sin keep
            // their precision on long windows.
            const double angle = 2 * std::numbers::pi * double(bin * n % length) / double(length);
            re += window * samples[start + n] * std::cos(angle);
            im -= window * samples[start + n] * std::sin(angle);
        }
        energy += re * re + im * im;
    }
    return energy;
}

TEST(RateConversion, ALowRateClipCarriesNoImagesAboveItsBand)
{
    struct Case {
        int clipRate;
        double hertz;
        int deviceRate;
        double bandTop; // Hz above which the clip has no content of its own
    };
    // bandTop lies just above the clip's own Nyquist frequency (4000 Hz for 8000 Hz, 5512.5 Hz for
    // 11025 Hz), where only images could appear.
    const Case cases[] = {
        {8000, 1000, 48000, 4500},
        {8000, 3000, 48000, 4500}, // near the band's edge, where the images lie closest
        {8000, 3000, 44100, 4500},
        {11025, 4000, 48000, 6000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hertz << " Hz at " << c.clipRate << " to " << c.deviceRate);
        const QByteArray wav = floatWav(c.clipRate, 1, test::sineTone(c.clipRate, 1, 0.5, c.hertz));
        const std::vector<float> out = played(wav, {}, floatFormat(c.deviceRate, 1));
        // The tone's own energy is taken within about 30 Hz either side of it.
        const double tone = bandEnergy(out, c.deviceRate, c.hertz - 30, c.hertz + 31);
        const double images = bandEnergy(out, c.deviceRate, c.bandTop, c.deviceRate / 2.0);
        // Images must be at least 60 dB below the tone.
        EXPECT_LE(10 * std::log10(images / tone), -60.0);
    }
}

} // namespace
} // namespace tessaly
