/*
 * Checks the synthetic voice that stands in for missing recordings. isSpeakableReading decides
 * which readings may be spoken, and SyntheticVoice::speak turns one into WAV bytes. clipOfReading
 * and clipsOfSentence choose between stored bytes and speech. playRecording and
 * lookUpSelectedSyllable mark spoken readings in the title. Synthesis is used only when the
 * setting is on, the reading is speakable and no stored recording is readable audio; otherwise the
 * stored bytes, or nothing, are used as before. Tests that need a working voice start with
 * TESSALY_REQUIRE_SYNTHETIC_VOICE.
 */
#include "audio/PlayRecording.h"
#include "audio/ReadingClip.h"
#include "audio/SyllableLookup.h"
#include "audio/SyntheticVoice.h"
#include "audio/WavStream.h"

#include "support/DictionaryTest.h"
#include "support/FakeMainWindow.h"
#include "support/RecordingSound.h"
#include "support/ScriptedUser.h"
#include "support/SyntheticVoiceRequired.h"
#include "support/WavFixture.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace tessaly {
namespace {

// The cases pin the shape accepted: ASCII letters of either case followed by a single tone digit
// from 1 to 6, at most 10 characters in all, with nothing before or after. The pause reading ccc1
// is refused in any case, while cc1 is allowed.
TEST(SyntheticVoiceTest, OnlyReadingsOfJyutpingsShapeAreSpeakable)
{
    struct Case {
        QString reading;
        bool speakable;
    };
    const Case cases[] = {
        {QStringLiteral("ka5"), true},
        {QStringLiteral("HOENG1"), true},        // ASCII case aside, as keys compare
        {QStringLiteral("a1"), true},
        {QStringLiteral("jyut6"), true},
        {QStringLiteral("abcdefghi1"), true},    // 10 characters, the longest reading stored
        {QStringLiteral("abcdefghij1"), false},  // 11
        {QStringLiteral("ka0"), false},
        {QStringLiteral("ka7"), false},
        {QStringLiteral("ka"), false},
        {QStringLiteral("5"), false},
        {QStringLiteral(""), false},
        {QStringLiteral("ka55"), false},
        {QStringLiteral("k5a"), false},
        {QStringLiteral("ka5 "), false},
        {QStringLiteral(" ka5"), false},
        {QStringLiteral("ka5\n"), false},
        {QStringLiteral("ka 5"), false},
        {QStringLiteral("ka'5"), false},
        {QStringLiteral("é1"), false},
        {QStringLiteral("ｋａ5"), false},        // full-width letters
        {QStringLiteral("<speak>ka5"), false},   // markup
        {QStringLiteral("[[ka5]]"), false},      // phoneme escape
        {QStringLiteral("ccc1"), false},         // the reader's pause
        {QStringLiteral("CCC1"), false},
        {QStringLiteral("cc1"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSpeakableReading(c.reading), c.speakable) << c.reading.toStdString();
}

// Checks the bytes of a canonical WAV header directly: the 16-bit field at offset 20 is the format
// tag, 1 for PCM, and the one at 34 is bits per sample. The audio must also be mono, at least 8000
// Hz, longer than a tenth of a second, and have a sample louder than 0.01.
TEST(SyntheticVoiceTest, SpeaksAReadingAsMono16BitWav)
{
    TESSALY_REQUIRE_SYNTHETIC_VOICE();
    const std::optional<QByteArray> wav = SyntheticVoice::instance().speak(QStringLiteral("HOENG1"));
    ASSERT_TRUE(wav);
    ASSERT_TRUE(isReadableAudio(*wav));
    const std::optional<DecodedAudio> decoded = test::decodeWav(*wav);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->channels, 1);
    EXPECT_GE(decoded->sampleRate, 8000);
    EXPECT_GT(decoded->frames(), decoded->sampleRate / 10) << "at least a tenth of a second";
    EXPECT_TRUE(std::any_of(decoded->samples.begin(), decoded->samples.end(), [](float s) { return std::abs(s) > 0.01f; }))
        << "not silence";
    EXPECT_EQ(wav->mid(20, 2), QByteArray("\x01\x00", 2)) << "PCM";
    EXPECT_EQ(wav->mid(34, 2), QByteArray("\x10\x00", 2)) << "16 bits";
}

// speak refuses the same things isSpeakableReading refuses, including markup, phoneme escapes and
// empty text.
TEST(SyntheticVoiceTest, RefusesWhatIsNotAReading)
{
    TESSALY_REQUIRE_SYNTHETIC_VOICE();
    for (const QString& text : {QStringLiteral("ka7"), QStringLiteral("ccc1"), QStringLiteral("<speak>ka5</speak>"),
                                QStringLiteral("[[k'a5]]"), QStringLiteral("")})
        EXPECT_FALSE(SyntheticVoice::instance().speak(text)) << text.toStdString();
}

// Where the voice steps in: only where nothing decodes, and only when asked.
TEST(ReadingClipTest, SyntheticOnlyWhereNoRecordingDecodes)
{
    TESSALY_REQUIRE_SYNTHETIC_VOICE();
    const QByteArray recorded = test::toneWav();
    const QByteArray garbage("RIFF not audio");
    const std::optional<QByteArray> none;
    struct Case {
        const char* name;
        QString reading;
        std::optional<QByteArray> recording;
        bool synthesis;
        // StoredBytes means stored bytes that do not decode are still handed back unmarked,
        // because synthesis is off or the reading cannot be spoken.
        enum { Nothing, Recorded, Synthetic, StoredBytes } heard;
    };
    const Case cases[] = {
        {"recording, on", QStringLiteral("ka5"), recorded, true, Case::Recorded},
        {"recording, off", QStringLiteral("ka5"), recorded, false, Case::Recorded},
        {"recording, unspeakable", QStringLiteral("zzz9"), recorded, true, Case::Recorded},
        {"none, on", QStringLiteral("ka5"), none, true, Case::Synthetic},
        {"none, off", QStringLiteral("ka5"), none, false, Case::Nothing},
        {"none, unspeakable", QStringLiteral("ccc1"), none, true, Case::Nothing},
        {"garbage, on", QStringLiteral("ka5"), garbage, true, Case::Synthetic},
        {"empty, on", QStringLiteral("ka5"), QByteArray(""), true, Case::Synthetic},
        {"garbage, off", QStringLiteral("ka5"), garbage, false, Case::StoredBytes},
        {"garbage, unspeakable", QStringLiteral("ka7"), garbage, true, Case::StoredBytes},
    };
    // An empty stored array counts as undecodable, just like garbage. Every clip not synthesised
    // must carry the stored bytes exactly.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ReadingClip> clip = clipOfReading(c.reading, c.recording, c.synthesis);
        ASSERT_EQ(clip.has_value(), c.heard != Case::Nothing);
        if (!clip)
            continue;
        EXPECT_EQ(clip->synthetic, c.heard == Case::Synthetic);
        if (c.heard == Case::Synthetic)
            EXPECT_TRUE(isReadableAudio(clip->wav));
        else
            EXPECT_EQ(clip->wav, *c.recording);
    }
}

// jan4 has no recording and appears twice, hou3 holds bytes that are not audio, and ccc1 is the
// pause. The synthetic list names each spoken reading once, in first-seen order. Both jan4 slots
// get identical bytes, so the reading is spoken once and the result reused.
TEST(ReadingClipTest, InASentenceOnlyTheUndecodableReadingsAreSynthesisedEachOnce)
{
    TESSALY_REQUIRE_SYNTHETIC_VOICE();
    const QByteArray hou2 = test::toneWav(8000, 0.1, 440);
    const QHash<QString, QByteArray> recordings{{QStringLiteral("hou2"), hou2},
                                                {QStringLiteral("hou3"), QByteArray("not audio")}};
    const QStringList keys{QStringLiteral("jan4"), QStringLiteral("hou2"), QStringLiteral("ccc1"),
                           QStringLiteral("hou3"), QStringLiteral("jan4")};

    const SentenceClips on = clipsOfSentence(keys, recordings, true);
    ASSERT_EQ(on.clips.size(), keys.size());
    EXPECT_EQ(on.synthetic, (QStringList{QStringLiteral("jan4"), QStringLiteral("hou3")}));
    ASSERT_TRUE(on.clips[0] && on.clips[1] && on.clips[3] && on.clips[4]);
    EXPECT_FALSE(on.clips[2]) << "the pause is never spoken";
    EXPECT_TRUE(on.clips[0]->synthetic && on.clips[3]->synthetic && on.clips[4]->synthetic);
    EXPECT_FALSE(on.clips[1]->synthetic);
    EXPECT_EQ(on.clips[1]->wav, hou2);
    EXPECT_EQ(on.clips[0]->wav, on.clips[4]->wav);

    // With synthesis off, readings without a recording and the pause get no clip, while hou3's
    // undecodable bytes are kept as stored.
    const SentenceClips off = clipsOfSentence(keys, recordings, false);
    EXPECT_TRUE(off.synthetic.isEmpty());
    ASSERT_EQ(off.clips.size(), keys.size());
    EXPECT_FALSE(off.clips[0] || off.clips[2] || off.clips[4]);
    EXPECT_EQ(off.clips[1]->wav, hou2);
    EXPECT_EQ(off.clips[3]->wav, QByteArray("not audio")) << "kept as today";
}

// Playing one reading, from a slot's button or the syllable button, on both databases.
class SyntheticPlaybackTest : public test::DictionaryTest {
protected:
    // The stored readings cover the three kinds: ka5 decodes, ka6 has a null recording and ka3 has
    // bytes that are not audio. hoeng1 is not stored at all.
    void prepare() override
    {
        addReading(QStringLiteral("ka5"), recorded, QStringLiteral("卡"));
        addReading(QStringLiteral("ka6"), QVariant(QMetaType::fromType<QByteArray>()), QStringLiteral("咖"));
        addReading(QStringLiteral("ka3"), QByteArray("not audio"), QStringLiteral("架"));
        session->setRemoteAddress(dictionary->settings().remote.defaultAddress());
    }

    const QByteArray recorded = test::toneWav();
    RecordingSound sound;
    ScriptedUser user;
    test::FakeMainWindow window;
};

// Lookup ignores case, so KA6 finds ka6, but the title keeps the reading as given. "（合成）" is
// appended whenever the clip played was synthesised. ka7 has tone 7, so it cannot be spoken and
// gives NoRecording.
TEST_P(SyntheticPlaybackTest, SlotButtonSpeaksOnlyWhatHasNoRecordingThatDecodesAndSaysSo)
{
    TESSALY_REQUIRE_SYNTHETIC_VOICE();
    session->setSynthesis(true);
    struct Case {
        QString reading;
        PlaybackOutcome outcome;
        QString title;
    };
    const Case cases[] = {
        {QStringLiteral("ka5"), PlaybackOutcome::Started, QStringLiteral("正在朗读字音:ka5")},
        {QStringLiteral("KA6"), PlaybackOutcome::StartedSynthetic, QStringLiteral("正在朗读字音:KA6（合成）")},
        {QStringLiteral("ka3"), PlaybackOutcome::StartedSynthetic, QStringLiteral("正在朗读字音:ka3（合成）")},
        {QStringLiteral("hoeng1"), PlaybackOutcome::StartedSynthetic, QStringLiteral("正在朗读字音:hoeng1（合成）")},
        {QStringLiteral("ka7"), PlaybackOutcome::NoRecording, QStringLiteral("没有录音:ka7")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reading.toStdString());
        sound.played.clear();
        EXPECT_EQ(playRecording(*session, user, sound, c.reading), c.outcome);
        EXPECT_EQ(user.titles.last(), c.title);
        if (c.outcome == PlaybackOutcome::NoRecording) {
            EXPECT_TRUE(sound.played.isEmpty());
            continue;
        }
        ASSERT_EQ(sound.played.size(), 1);
        if (c.outcome == PlaybackOutcome::Started)
            EXPECT_EQ(sound.played[0].bytes, recorded);
        else
            EXPECT_TRUE(isReadableAudio(sound.played[0].bytes));
    }
}

// Three lookups: ka6 is spoken, hoeng1 is spoken though not stored, and ka5 plays its recording.
// hoeng1 sets two titles, a plain one and then the marked one, hence the last four titles. The
// common view has the newest line first, and hoeng1's line has no characters.
TEST_P(SyntheticPlaybackTest, SyllableButtonSpeaksAndNotesTheReadingWithItsCharacters)
{
    TESSALY_REQUIRE_SYNTHETIC_VOICE();
    session->setSynthesis(true);
    for (const QString& selection : {QStringLiteral("[ka6]"), QStringLiteral("hoeng1"), QStringLiteral("ka5")}) {
        window.selection = selection;
        lookUpSelectedSyllable(*session, window, user, sound);
    }
    ASSERT_EQ(sound.played.size(), 3);
    EXPECT_EQ(sound.played[2].bytes, recorded);
    EXPECT_EQ(user.titles.mid(user.titles.size() - 4),
              (QStringList{QStringLiteral("正在朗读字音:ka6（合成）"), QStringLiteral("正在朗读字音:hoeng1"),
                           QStringLiteral("正在朗读字音:hoeng1（合成）"), QStringLiteral("正在朗读字音:ka5")}));
    EXPECT_TRUE(window.views[PaneView::Common].startsWith(QStringLiteral("【ka5】卡\r\n【hoeng1】\r\n【ka6】咖\r\n")))
        << window.views[PaneView::Common].toStdString();
}

// With synthesis off, both the slot button and the syllable button report no recording for a null
// or missing one, and nothing is played.
TEST_P(SyntheticPlaybackTest, WithTheSettingOffNothingIsSpokenAndTheTitleSaysSo)
{
    session->setSynthesis(false);
    for (const QString& reading : {QStringLiteral("ka6"), QStringLiteral("hoeng1")}) {
        EXPECT_EQ(playRecording(*session, user, sound, reading), PlaybackOutcome::NoRecording);
        EXPECT_EQ(user.titles.last(), QStringLiteral("没有录音:") + reading);
        window.selection = reading;
        lookUpSelectedSyllable(*session, window, user, sound);
        EXPECT_EQ(user.titles.last(), QStringLiteral("没有录音:") + reading);
    }
    EXPECT_TRUE(sound.played.isEmpty());
    // Undecodable bytes are handed to the device as before, unmarked.
    EXPECT_EQ(playRecording(*session, user, sound, QStringLiteral("ka3")), PlaybackOutcome::Started);
    EXPECT_EQ(user.titles.last(), QStringLiteral("正在朗读字音:ka3"));
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, SyntheticPlaybackTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
} // namespace tessaly
