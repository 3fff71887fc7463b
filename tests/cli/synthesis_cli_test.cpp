/*
 * Runs play, say and synthesise-missing through the CLI on both database kinds, to see when the
 * synthetic voice fills in for a missing or undecodable recording. prepare() gives three syllables
 * three kinds of recording: hou2 a generated tone, jan4 NULL and zung1 bytes that are not audio.
 * recordings() reads zidian2 back, so a test can compare the stored state before and after a
 * command. withoutVoice() points ESPEAK_DATA_PATH at an empty temporary folder. Tests guarded by
 * TESSALY_REQUIRE_SYNTHETIC_VOICE need a working voice; the others check the behaviour when the
 * voice is missing.
 */
#include "audio/WavStream.h"
#include "support/CliRunner.h"
#include "support/DictionaryTest.h"
#include "support/SyntheticVoiceRequired.h"
#include "support/TableRows.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {

// play, say and synthesise-missing with the synthetic voice, on both databases:
// 好 reads hou2 (recorded), 人 jan4 (NULL recording), 中 zung1 (bytes that are not audio).
class SynthesisCliTest : public test::DictionaryTest {
protected:
    void prepare() override
    {
        Database database = dictionary->open();
        for (const auto& [character, reading] : {std::pair{"好", "hou2"}, {"人", "jan4"}, {"中", "zung1"}})
            test::addEntry(database, QString::fromUtf8(character), QString::fromUtf8(reading), 1);
        test::addReading(database, QStringLiteral("hou2"), recorded);
        // A null QVariant of byte-array type, so jan4's recording is stored as NULL rather than as
        // an empty blob.
        test::addReading(database, QStringLiteral("jan4"), QVariant(QMetaType::fromType<QByteArray>()));
        test::addReading(database, QStringLiteral("zung1"), QByteArray("not audio"));
    }

    // Takes an environment so tests can change how espeak-ng and audio output are found. The
    // dictionary options always come before the command.
    test::CliResult cli(const QStringList& arguments,
                        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        return test::runCli(test::dictionaryOptions(*dictionary) + arguments, {}, environment);
    }

    // Overwrites password.txt on each call with the given password and a newline, then runs
    // synthesise-missing with it.
    test::CliResult synthesiseMissing(const QString& password,
                                      const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        const QString file = QDir(dictionary->folder()).filePath(QStringLiteral("password.txt"));
        test::writeFile(file, password.toUtf8() + '\n');
        return cli({QStringLiteral("--password-file"), file, QStringLiteral("synthesise-missing")}, environment);
    }

    // Each reading's first recording, "-" for NULL.
    QStringList recordings()
    {
        Database database = dictionary->open();
        QStringList shown;
        // Ordering by id keeps the list in insertion order: hou2, jan4, zung1. The checks run in
        // order: NULL gives "-", the exact tone bytes give "recorded", any other decodable audio
        // gives "audio", and anything else is shown as its Latin-1 bytes, so zung1 starts as "not
        // audio".
        for (const test::Row& row : test::rows(database, QStringLiteral("select yin, du from zidian2 order by id"))) {
            const QVariant du = row.value(QStringLiteral("du"));
            shown << row.value(QStringLiteral("yin")).toString() + QLatin1Char('=')
                         + (du.isNull()                               ? QStringLiteral("-")
                            : du.toByteArray() == recorded            ? QStringLiteral("recorded")
                            : isReadableAudio(du.toByteArray())       ? QStringLiteral("audio")
                                                                      : QString::fromLatin1(du.toByteArray()));
        }
        return shown;
    }

    QString outPath() const { return QDir(dictionary->folder()).filePath(QStringLiteral("sentence.wav")); }

    // Where espeak-ng finds no data: the voice is unavailable.
    QProcessEnvironment withoutVoice() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // noVoiceData is an empty temporary folder that lasts as long as the fixture, so espeak-ng
        // finds no voice data in it.
        environment.insert(QStringLiteral("ESPEAK_DATA_PATH"), noVoiceData.path());
        return environment;
    }

    const QByteArray recorded = test::toneWav(8000, 0.2);
    QTemporaryDir noVoiceData;
};

TEST_P(SynthesisCliTest, SaySpeaksOnlyTheSyllablesWithoutARecordingThatDecodesAndNamesThem)
{
    TESSALY_REQUIRE_SYNTHETIC_VOICE();
    // The sentence 好人中好 uses hou2 twice, jan4 once and zung1 once. With synthesis on, all four
    // syllables give clips, and only jan4 and zung1 are listed as synthetic.
    const test::CliResult on = cli({QStringLiteral("say"), QStringLiteral("好人中好"), QStringLiteral("--out"), outPath(),
                                    QStringLiteral("--gap"), QStringLiteral("100")});
    ASSERT_EQ(on.exitCode, 0) << on.err.toStdString();
    // Three clips cut at the gap, the last one whole.
    EXPECT_EQ(on.out, outPath() + QStringLiteral(": 4 clips, 500 ms, synthetic（合成）: jan4, zung1\n"));
    EXPECT_FALSE(on.out.contains(QStringLiteral("not decoded")));

    const test::CliResult off = cli({QStringLiteral("say"), QStringLiteral("好人中好"), QStringLiteral("--out"), outPath(),
                                     QStringLiteral("--gap"), QStringLiteral("100"), QStringLiteral("--no-synthesis")});
    ASSERT_EQ(off.exitCode, 0) << off.err.toStdString();
    // With --no-synthesis only the two hou2 clips are written. zung1's bytes count as one clip not
    // decoded, and jan4, which has no bytes at all, is not counted.
    EXPECT_EQ(off.out, outPath() + QStringLiteral(": 2 clips, 400 ms, 1 clips not decoded\n"));

    // Nothing recorded at all: with the voice, the sentence is still written.
    const test::CliResult unrecorded = cli({QStringLiteral("say"), QStringLiteral("人"), QStringLiteral("--out"), outPath()});
    EXPECT_EQ(unrecorded.exitCode, 0) << unrecorded.err.toStdString();
    EXPECT_TRUE(unrecorded.out.contains(QStringLiteral(": 1 clips, "))) << unrecorded.out.toStdString();
    EXPECT_TRUE(unrecorded.out.endsWith(QStringLiteral(" ms, synthetic（合成）: jan4\n"))) << unrecorded.out.toStdString();
    EXPECT_EQ(cli({QStringLiteral("say"), QStringLiteral("人"), QStringLiteral("--out"), outPath(),
                   QStringLiteral("--no-synthesis")})
                  .exitCode,
              1);
}

// No voice guard here: this test runs wherever espeak-ng data is absent from the given path.
TEST_P(SynthesisCliTest, WithoutTheVoiceSayAndPlayBehaveAsWithTheSettingOff)
{
    const test::CliResult say = cli({QStringLiteral("say"), QStringLiteral("好人中好"), QStringLiteral("--out"), outPath(),
                                     QStringLiteral("--gap"), QStringLiteral("100")},
                                    withoutVoice());
    ASSERT_EQ(say.exitCode, 0) << say.err.toStdString();
    // Same output as the --no-synthesis run in the previous test, even though no flag is given.
    EXPECT_EQ(say.out, outPath() + QStringLiteral(": 2 clips, 400 ms, 1 clips not decoded\n"));
    // play jan4 fails the same way with and without the flag.
    for (const QStringList& extra : {QStringList(), QStringList{QStringLiteral("--no-synthesis")}}) {
        const test::CliResult play = cli(QStringList{QStringLiteral("play"), QStringLiteral("jan4")} + extra, withoutVoice());
        EXPECT_EQ(play.exitCode, 1);
        EXPECT_TRUE(play.err.contains(QStringLiteral("jan4: no recording"))) << play.err.toStdString();
    }
}

TEST_P(SynthesisCliTest, PlaySaysTheReadingIsSyntheticOrHasNoRecording)
{
    TESSALY_REQUIRE_SYNTHETIC_VOICE();
    // No sound device here: what matters is what play says before it plays.
    QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An empty runtime folder and a PulseAudio socket path that does not exist.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + runtime.filePath(QStringLiteral("none")));
    // jan4 has a NULL recording, ZUNG1 is zung1 in capitals and hoeng1 is not in the table at all.
    // With synthesis on, each is announced on stdout, spelled as typed.
    for (const QString& reading : {QStringLiteral("jan4"), QStringLiteral("ZUNG1"), QStringLiteral("hoeng1")}) {
        const test::CliResult on = cli({QStringLiteral("play"), reading}, environment);
        EXPECT_EQ(on.out, reading + QStringLiteral("（合成）: no recording, spoken by the synthetic voice\n"));
        EXPECT_FALSE(on.err.contains(QStringLiteral("no recording"))) << on.err.toStdString();
        const test::CliResult off = cli({QStringLiteral("play"), reading, QStringLiteral("--no-synthesis")}, environment);
        EXPECT_EQ(off.exitCode, 1);
        EXPECT_TRUE(off.out.isEmpty());
        // Only ZUNG1 reports bytes that are not audio, so the capitalised lookup found zung1's
        // row; the other two have nothing stored.
        EXPECT_TRUE(off.err.contains(reading == QStringLiteral("ZUNG1") ? QStringLiteral("the recording is not audio")
                                                                        : QStringLiteral("no recording")))
            << off.err.toStdString();
    }
    // hou2 has a real recording, so play prints nothing to stdout before playing.
    const test::CliResult recordedOne = cli({QStringLiteral("play"), QStringLiteral("hou2")}, environment);
    EXPECT_TRUE(recordedOne.out.isEmpty()) << recordedOne.out.toStdString();
}

TEST_P(SynthesisCliTest, SynthesiseMissingStoresTheMissingOnesOnceAndOnlyForTheAdministrator)
{
    TESSALY_REQUIRE_SYNTHETIC_VOICE();
    const QStringList before{QStringLiteral("hou2=recorded"), QStringLiteral("jan4=-"), QStringLiteral("zung1=not audio")};
    // A password one digit short is refused, and zidian2 is left exactly as prepare() made it.
    const test::CliResult refused = synthesiseMissing(QStringLiteral("516947"));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("密码错误！"))) << refused.err.toStdString();
    EXPECT_EQ(recordings(), before);

    const test::CliResult first = synthesiseMissing(QStringLiteral("5169470"));
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    // Two are stored, jan4's and zung1's; hou2's tone is left untouched.
    EXPECT_EQ(first.out, QStringLiteral("已存入合成录音2个\n"));
    EXPECT_EQ(recordings(), (QStringList{QStringLiteral("hou2=recorded"), QStringLiteral("jan4=audio"),
                                         QStringLiteral("zung1=audio")}));

    // A second run stores none, because every reading now decodes as audio.
    const test::CliResult second = synthesiseMissing(QStringLiteral("5169470"));
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_EQ(second.out, QStringLiteral("已存入合成录音0个\n"));
}

// No voice guard: without the voice the command exits 1, gives the reason and leaves every row as
// it was.
TEST_P(SynthesisCliTest, SynthesiseMissingWithoutTheVoiceStoresNothingAndSaysWhy)
{
    const test::CliResult result = synthesiseMissing(QStringLiteral("5169470"), withoutVoice());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("the synthetic voice is not installed"))) << result.err.toStdString();
    EXPECT_EQ(recordings(), (QStringList{QStringLiteral("hou2=recorded"), QStringLiteral("jan4=-"),
                                         QStringLiteral("zung1=not audio")}));
}

// Runs every test above once for each database kind, named by kindName.
INSTANTIATE_TEST_SUITE_P(BothDatabases, SynthesisCliTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
