#include "audio/SyntheticVoice.h"

#include "audio/ReadingChoice.h"
#include "audio/WavEncoder.h"
#include "base/Text.h"

#include <QRegularExpression>
#include <espeak-ng/speak_lib.h>
#include <sndfile.h>

namespace tessaly {

namespace {

// The voices start-from-rime.sh records with, the Jyutping one first, and its rate.
constexpr const char* kVoices[] = {"yue-Latn-jyutping", "yue"};
constexpr int kWordsPerMinute = 140;
// The longest reading the dictionary stores.
constexpr qsizetype kLongestReading = 10;

// Collects what espeak-ng produces into the vector its call was given.
int collectSamples(short* samples, int count, espeak_EVENT* events)
{
    if (samples && count > 0 && events) {
        auto& collected = *static_cast<std::vector<short>*>(events->user_data);
        collected.insert(collected.end(), samples, samples + count);
    }
    return 0;
}

} // namespace

bool isSpeakableReading(const QString& reading)
{
    // Anchored to the whole text: "$" would also match before a final line break.
    static const QRegularExpression shape(QRegularExpression::anchoredPattern(QStringLiteral("[a-z]+[1-6]")));
    const QString folded = asciiFolded(reading);
    return folded.size() <= kLongestReading && folded != placeholderReading() && shape.match(folded).hasMatch();
}

SyntheticVoice& SyntheticVoice::instance()
{
    static SyntheticVoice voice;
    return voice;
}

bool SyntheticVoice::initialised()
{
    if (available_)
        return *available_;
    // DONT_EXIT: without its data the library would otherwise end the process.
    sampleRate_ = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    bool voiceSet = false;
    if (sampleRate_ > 0) {
        espeak_SetSynthCallback(collectSamples);
        for (const char* name : kVoices) {
            if (espeak_SetVoiceByName(name) == EE_OK) {
                voiceSet = true;
                break;
            }
        }
    }
    available_ = voiceSet && espeak_SetParameter(espeakRATE, kWordsPerMinute, 0) == EE_OK;
    return *available_;
}

bool SyntheticVoice::isAvailable()
{
    const std::lock_guard lock(mutex_);
    return initialised();
}

std::optional<QByteArray> SyntheticVoice::speak(const QString& reading)
{
    if (!isSpeakableReading(reading))
        return std::nullopt;
    const std::lock_guard lock(mutex_);
    if (!initialised())
        return std::nullopt;
    const QByteArray text = asciiFolded(reading).toLatin1();
    std::vector<short> samples;
    // Plain text, no SSML or phoneme flags: the reading is spoken as written.
    if (espeak_Synth(text.constData(), std::size_t(text.size()) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                     &samples)
            != EE_OK
        || espeak_Synchronize() != EE_OK || samples.empty())
        return std::nullopt;
    std::vector<float> scaled(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        scaled[i] = float(samples[i]) / 32768.0f;
    QByteArray wav = encodeWav(SF_FORMAT_WAV | SF_FORMAT_PCM_16, sampleRate_, 1, scaled);
    if (wav.isEmpty())
        return std::nullopt;
    return wav;
}

} // namespace tessaly
