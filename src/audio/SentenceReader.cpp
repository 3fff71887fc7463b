#include "audio/SentenceReader.h"

#include "audio/PlayRecording.h"
#include "audio/ReadingChoice.h"
#include "audio/ReadingClip.h"
#include "audio/SentenceNormaliser.h"
#include "learner/PlaybackPreferences.h"
#include "ports/MainWindowPort.h"
#include "ports/UserPort.h"
#include "platform/ScratchFile.h"
#include "platform/SoundOutput.h"
#include "session/Session.h"

#include <QDir>
#include <optional>

namespace tessaly {

namespace {

// Longer selections are read only after the user confirms.
constexpr qsizetype kLongestUnconfirmedSelection = 20;

// Runs one loading step; a database failure leaves its result as it was.
template <typename Step>
void skippingFailure(Step step)
{
    try {
        step();
    } catch (const DatabaseError&) {
    }
}

} // namespace

SentenceReader::SentenceReader(MainWindowPort& window, UserPort& user, SoundOutput& sound,
                               Session& session, QObject* parent)
    : QObject(parent), window_(window), user_(user), sound_(sound), session_(session)
{
    timer_.setSingleShot(true);
    // A coarse timer may fire up to 5% early; the next clip must not start before the gap is over.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &SentenceReader::playNextClip);
}

void SentenceReader::click()
{
    stopRequested_ = false;
    if (reading_) {
        stopRequested_ = true;
        window_.setReaderButton(stopCaption(), false);
        return;
    }
    QDir().mkpath(session_.folder().sentenceClipFolder()); // a failure shows later as clips that cannot be written

    const QString selection = window_.paneSelection();
    if (selection.isEmpty())
        return;
    if (selection.toUcs4().size() > kLongestUnconfirmedSelection
        && !user_.askYesNo(QStringLiteral("【注意】您选中的字数较多，这是单线程版本，开始后程序可能无响应，"
                                          "无法停止，要读到结束...您确定要开始吗？"),
                           QStringLiteral("是否开始.."), DefaultAnswer::Yes)) {
        return;
    }
    const QString text = normaliseSentence(selection);
    if (text.isEmpty())
        return;
    if (!loadClips(text))
        return;
    text_ = text;

    QString title = QStringLiteral("载入完成 正在朗读...");
    if (!synthetic_.isEmpty())
        title += QStringLiteral("（合成：") + synthetic_.join(QStringLiteral("、")) + QStringLiteral("）");
    // Said once a run: the reader goes on with the text as it is.
    if (!conversionUnavailable_.isEmpty() && !conversionUnavailableSaid_) {
        title += QStringLiteral("（简繁转换不可用：") + conversionUnavailable_ + QStringLiteral("）");
        conversionUnavailableSaid_ = true;
    }
    user_.setTitle(title);
    nextClip_ = 1;
    // Clips played slower last longer: the gap grows with them, so none is cut.
    timer_.setInterval(gapAtTempo(qMax(0, int(session_.readingGap())), loadPlaybackPreferences(session_).tempo));
    playNextClip();
}

bool SentenceReader::loadClips(const QString& text)
{
    std::optional<Database> database;
    try {
        database.emplace(session_.openCurrentDatabase());
    } catch (const DatabaseError& error) {
        user_.message(QStringLiteral("【错误】无法载入字音：") + error.message());
        return false;
    }
    loadedClips_ = 0;
    reading_ = true;
    window_.setReaderButton(stopCaption(), true);
    window_.setSyllableButtonEnabled(false);

    // Once connected, a failing step is skipped on its own and the reading goes
    // on with what the other steps loaded: a sentence is still heard, in part,
    // from a dictionary with a damaged table.
    // Readings are chosen on the text in the dictionary's script, for the characters as selected.
    std::optional<Script> script;
    skippingFailure([&] { script = dictionaryScript(*database, session_.settings().dictionaryScript); });
    const QString converted = inDictionaryScript(text, script, &conversionUnavailable_);
    const QStringList characters = distinctCharacters(converted);
    ReadingSources sources;
    skippingFailure([&] { sources.preferred = loadPreferredReadings(*database, characters); });
    skippingFailure([&] { sources.phraseRules = loadPhraseRules(*database, characters); });
    const QList<ChosenReading> chosen = withCharactersOf(chooseReadings(converted, sources), text);
    QHash<QString, QByteArray> recordings;
    const QStringList keys = keysOf(chosen);
    skippingFailure([&] { recordings = loadRecordings(*database, keys); });
    const SentenceClips clips = clipsOfSentence(keys, recordings, session_.synthesis());
    synthetic_ = clips.synthetic;

    for (qsizetype i = 0; i < chosen.size(); ++i) {
        const ChosenReading& reading = chosen[i];
        const std::optional<ReadingClip>& clip = clips.clips[i];
        const QString loading = QStringLiteral("正在载入字音:") + reading.character;
        user_.setTitle(loading);
        user_.setTitle(loading + QLatin1Char(' ') + reading.key + (clip && clip->synthetic ? syntheticMark() : QString()));
        // A clip that cannot be written is left out, so the numbers stay without gaps.
        if (clip && writeScratchFile(session_.folder().numberedClipPath(loadedClips_ + 1), clip->wav))
            ++loadedClips_;
    }
    return true;
}

void SentenceReader::playNextClip()
{
    if (stopRequested_ || nextClip_ > loadedClips_) {
        finish();
        return;
    }
    const int number = nextClip_++;
    // Without a device no clip would be heard: stop at once and say so, the
    // word outlasting the idle title the end of a reading brings back.
    if (sound_.playFile(session_.folder().numberedClipPath(number)) == SoundStart::NoDevice) {
        finish();
        user_.setTitle(noSoundDeviceTitle(text_));
        return;
    }
    emit clipStarted(number);
    timer_.start();
}

void SentenceReader::finish()
{
    timer_.stop();
    reading_ = false;
    window_.setReaderButton(idleCaption(), true);
    window_.setSyllableButtonEnabled(true);
    emit finished();
}

} // namespace tessaly
