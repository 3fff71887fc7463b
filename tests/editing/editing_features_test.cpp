/*
 * Tests the editing operations on a dictionary database. Each test in the first suite runs once
 * per database kind. Each test seeds rows with test helpers and then calls a save, store or
 * setting function. It then checks three things: the rows left in the tables, the SaveOutcome
 * returned, and how many times the overwrite confirmation was called. answer() builds those
 * confirmations around a shared counter, so a test can show that an add or a refused save never
 * asked. A second suite, without a database, feeds typed answers to readingGapOf and checks the
 * kind and the rounded gap it gives back.
 */
#include "audio/RecordingImport.h"
#include "editing/ConfigSettings.h"
#include "editing/EditRefused.h"
#include "editing/NewEntry.h"
#include "editing/NewReading.h"
#include "editing/PhraseRules.h"
#include "editing/Polyphone.h"
#include "storage/RowKey.h"
#include "support/TestStatements.h"
#include "support/DictionaryTest.h"
#include "support/TableRows.h"
#include "support/WavFixture.h"

#include <QDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <thread>

using namespace tessaly;

namespace {

// The texts that break hand-built SQL or patterns, a character outside the
// BMP, and 100 KB: each must come back as typed.
QStringList awkwardTexts()
{
    // The list holds single and double quotes, the LIKE wildcards '%' and '_', and two characters
    // that each take a surrogate pair in a QString. It also holds 100 * 1024 = 102400 'x'
    // characters, and a backslash with a quote and a comment marker.
    return {QStringLiteral("it's \"quoted\""), QStringLiteral("100%_off"), QStringLiteral("𠀀𪚥"),
            QString(100 * 1024, QLatin1Char('x')), QStringLiteral("a\\b';--")};
}

// The fixture is parameterised by database kind at the instantiation below; db and dictionary come
// from ConnectedDictionaryTest.
class EditingFeaturesTest : public test::ConnectedDictionaryTest {
protected:
    std::vector<test::Row> all(const char* table)
    {
        // Ordering by id lets a test index rows in a fixed order, with rows[0] as the lowest id.
        return test::rows(*db, QStringLiteral("select * from %1 order by id").arg(QLatin1String(table)));
    }
    // Each call of the returned confirmation increments *asked and returns yes, so asked must
    // outlive every save that uses it.
    static ConfirmOverwrite answer(bool yes, int* asked)
    {
        return [yes, asked] {
            ++*asked;
            return yes;
        };
    }
};

// The key of an entry is the character together with its reading. "hoi2" and "heoi2" differ, so
// the first save adds a second row without asking. The second save has the same key, so it asks
// once and replaces.
TEST_P(EditingFeaturesTest, EntryIsAddedThenOverwrittenOnlyInTheTextsGiven)
{
    // The seeded row shares the character but not the reading, so every save below must leave it
    // untouched.
    test::addEntry(*db, QStringLiteral("许"), QStringLiteral("hoi2"), 1, QStringLiteral("other"));
    int asked = 0;
    EXPECT_EQ(saveEntry(*db, {QStringLiteral("许"), QStringLiteral("heoi2"), QStringLiteral("义"), QStringLiteral("例"),
                              QStringLiteral("康"), QStringLiteral("广")},
                        answer(true, &asked)),
              SaveOutcome::Added);
    // An add finds no row with its key, so the confirmation is never called.
    EXPECT_EQ(asked, 0);
    // Only the meaning is given: the other columns keep what they hold.
    EXPECT_EQ(saveEntry(*db, {QStringLiteral("许"), QStringLiteral("heoi2"), QStringLiteral("新义"), {}, {}, {}},
                        answer(true, &asked)),
              SaveOutcome::Replaced);
    EXPECT_EQ(asked, 1);
    const auto rows = all("zidian1");
    ASSERT_EQ(rows.size(), 2u);
    // rows[0] is the seeded "hoi2" row, which keeps its own "other".
    EXPECT_EQ(rows[0].value("yi").toString(), QStringLiteral("other"));
    EXPECT_EQ(rows[1].value("pinyin").toString(), QStringLiteral("heoi2"));
    EXPECT_EQ(rows[1].value("yi").toString(), QStringLiteral("新义"));
    EXPECT_EQ(rows[1].value("li").toString(), QStringLiteral("例"));
    EXPECT_EQ(rows[1].value("kx").toString(), QStringLiteral("康"));
    EXPECT_EQ(rows[1].value("gy").toString(), QStringLiteral("广"));
    // Neither save gave "yx", so it stays null rather than becoming an empty string.
    EXPECT_TRUE(rows[1].value("yx").isNull());
}

TEST_P(EditingFeaturesTest, DeclinedOverwriteWritesNothing)
{
    test::addEntry(*db, QStringLiteral("许"), QStringLiteral("heoi2"), 1, QStringLiteral("义"));
    addReading(QStringLiteral("ka5"), test::toneWav(), QStringLiteral("家"), QStringLiteral("说明"));
    int asked = 0;
    // "HEOI2" still finds the stored "heoi2" row. The count of two below shows the entry save
    // asked, and a plain add would not have asked.
    EXPECT_EQ(saveEntry(*db, {QStringLiteral("许"), QStringLiteral("HEOI2"), QStringLiteral("新"), {}, {}, {}},
                        answer(false, &asked)),
              SaveOutcome::Declined);
    EXPECT_EQ(saveReading(*db, {QStringLiteral("ka5"), QStringLiteral("新"), QStringLiteral("新")}, answer(false, &asked)),
              SaveOutcome::Declined);
    // Both saves reached their confirmation, and both were declined.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(all("zidian1")[0].value("yi").toString(), QStringLiteral("义"));
    // The stored reading keeps its lower case, because a declined save writes no column at all,
    // not even the key.
    EXPECT_EQ(all("zidian1")[0].value("pinyin").toString(), QStringLiteral("heoi2"));
    EXPECT_EQ(all("zidian2")[0].value("intro").toString(), QStringLiteral("说明"));
}

TEST_P(EditingFeaturesTest, EntryWithoutReadingIsRefusedAndNothingIsWritten)
{
    // Stored, no reading would be NULL, which the key's text never matches
    // again: every save would add another row.
    int asked = 0;
    // A null string, an empty string, a space and a newline all count as no reading.
    for (const QString& reading : {QString(), QStringLiteral(""), QStringLiteral(" "), QStringLiteral("\n")}) {
        EXPECT_THROW(saveEntry(*db, {QStringLiteral("许"), reading, QStringLiteral("义"), {}, {}, {}},
                               answer(true, &asked)),
                     EditRefused);
    }
    // The refusal comes before the confirmation is ever called.
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(all("zidian1").empty());
}

// Every write of a key refuses blank keys and control characters, whoever
// calls it (a window, the command line), before anything is written.
TEST_P(EditingFeaturesTest, BlankOrControlKeysAreRefusedWhereverKeysAreWritten)
{
    test::addEntry(*db, QStringLiteral("我"), QStringLiteral("ngo5"), 1, QStringLiteral("义"));
    test::addPhraseRule(*db, QStringLiteral("我"), QStringLiteral("我们"), QStringLiteral("ngo5"));
    // A snapshot of every dictionary row, compared once all the refused calls have run.
    const QStringList before = test::dictionaryRows(*db);
    int asked = 0;
    // 0x3000 is the ideographic space, which counts as blank like an ASCII space. 0x85 is the
    // next-line control character, here placed after otherwise valid text.
    for (const QString& bad : {QStringLiteral(" "), QStringLiteral("   "), QString(QChar(0x3000)), QStringLiteral("\t"),
                               QStringLiteral("\x01\x02"), QStringLiteral("a\nb"), QStringLiteral("ngo") + QChar(0x85)}) {
        // The UTF-8 hex keeps the failing value readable in the trace when it holds controls.
        SCOPED_TRACE(bad.toUtf8().toHex().toStdString());
        // The bad text is put in turn into every key part: entry character and reading, reading
        // key, polyphone reading and character, and the rule reading, character and phrase.
        EXPECT_THROW(saveEntry(*db, {bad, QStringLiteral("gaap3"), {}, {}, {}, {}}, answer(true, &asked)), EditRefused);
        EXPECT_THROW(saveEntry(*db, {QStringLiteral("甲"), bad, {}, {}, {}, {}}, answer(true, &asked)), EditRefused);
        EXPECT_THROW(saveReading(*db, {bad, QStringLiteral("说明"), {}}, answer(true, &asked)), EditRefused);
        EXPECT_THROW(createPolyphone(*db, QStringLiteral("我"), bad), EditRefused);
        EXPECT_THROW(createPolyphone(*db, bad, QStringLiteral("ngo4")), EditRefused);
        EXPECT_THROW(savePhraseRule(*db, QStringLiteral("我"), QStringLiteral("我们"), bad), EditRefused);
        // Appending bad to "我" makes the phrase carry the same bad text as the character.
        EXPECT_THROW(savePhraseRule(*db, bad, QStringLiteral("我") + bad, QStringLiteral("ngo5")), EditRefused);
    }
    // A phrase that holds a control character, around a real character.
    EXPECT_THROW(savePhraseRule(*db, QStringLiteral("我"), QStringLiteral("我\t们"), QStringLiteral("ngo5")), EditRefused);
    // Every refusal came before any confirmation.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(test::dictionaryRows(*db), before);
    // Spaces inside a key are text: the near miss is stored.
    EXPECT_EQ(saveReading(*db, {QStringLiteral("ngo 5"), {}, {}}, answer(true, &asked)), SaveOutcome::Added);
}

TEST_P(EditingFeaturesTest, AwkwardTextsAreStoredAsTypedAndTouchNoOtherRow)
{
    // The seeded keys are '%' and '_'. If a lookup matched by pattern instead of by equality, it
    // would reach these rows. The checks after the loop show they still hold "keep".
    test::addEntry(*db, QStringLiteral("x"), QStringLiteral("%"), 0, QStringLiteral("keep"));
    addReading(QStringLiteral("_"), QVariant(), QStringLiteral("keep"), QStringLiteral("keep"));
    int asked = 0;
    for (const QString& text : awkwardTexts()) {
        SCOPED_TRACE(text.left(20).toStdString());
        // Every text shares this character, so each save is keyed only by the awkward text as
        // reading.
        const QString character = QStringLiteral("𠀀");
        // Added and Replaced both pass; only Declined, which would mean nothing was written,
        // fails.
        EXPECT_NE(saveEntry(*db, {character, text, text, text, text, text}, answer(true, &asked)), SaveOutcome::Declined);
        // The row is found by bound parameters, so the awkward text is compared as a plain value.
        const QVariant id = db->scalar(QStringLiteral("select id from zidian1 where xin=? and pinyin=?"), {character, text});
        ASSERT_FALSE(id.isNull());
        const test::Row row = test::rows(*db, QStringLiteral("select * from zidian1 where id=?"), {id})[0];
        for (const char* column : {"pinyin", "yi", "li", "kx", "gy"})
            EXPECT_EQ(row.value(column).toString(), text) << column;

        // Reading keys are cut to 10 characters. The 102400-character text becomes ten 'x', and
        // the pair of supplementary characters (4 UTF-16 units) is kept whole.
        const QString reading = text.left(10);
        EXPECT_NE(saveReading(*db, {reading, text, text}, answer(true, &asked)), SaveOutcome::Declined);
        const test::Row readingRow =
            test::rows(*db, QStringLiteral("select * from zidian2 where yin=? order by id"), {reading})[0];
        EXPECT_EQ(readingRow.value("intro").toString(), text);
        EXPECT_EQ(readingRow.value("xin").toString(), text);
    }
    EXPECT_EQ(all("zidian1")[0].value("yi").toString(), QStringLiteral("keep"));
    EXPECT_EQ(all("zidian2")[0].value("intro").toString(), QStringLiteral("keep"));
    EXPECT_EQ(all("zidian2")[0].value("xin").toString(), QStringLiteral("keep"));
}

TEST_P(EditingFeaturesTest, ReadingIsAddedThenOverwrittenOnlyInTheTextsGiven)
{
    int asked = 0;
    EXPECT_EQ(saveReading(*db, {QStringLiteral("ka5"), QStringLiteral("说明"), QStringLiteral("家|加")},
                          answer(true, &asked)),
              SaveOutcome::Added);
    // The empty intro keeps "说明", while xin becomes "家" alone.
    EXPECT_EQ(saveReading(*db, {QStringLiteral("ka5"), {}, QStringLiteral("家")}, answer(true, &asked)),
              SaveOutcome::Replaced);
    EXPECT_EQ(asked, 1);
    const auto rows = all("zidian2");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value("intro").toString(), QStringLiteral("说明"));
    EXPECT_EQ(rows[0].value("xin").toString(), QStringLiteral("家"));
    // "du" was given by neither save, so it stays null.
    EXPECT_TRUE(rows[0].value("du").isNull());
}

TEST_P(EditingFeaturesTest, UploadStoresEveryReadableEncodingByteForByte)
{
    // The reading row starts without a recording, so each upload fills du in this same row.
    addReading(QStringLiteral("ka5"), QVariant(), QStringLiteral("家"), QStringLiteral("说明"));
    for (const test::WavEncoding& encoding : test::allWavEncodings()) {
        SCOPED_TRACE(encoding.name);
        // Each encoding wraps the same tone, and the file must not come out empty before it is
        // uploaded.
        const QByteArray wav = test::makeWav(encoding.format, 8000, 1, test::sineTone(8000, 1, 0.05, 440));
        ASSERT_FALSE(wav.isEmpty());
        const QString path = QDir(dictionary->folder()).filePath(QStringLiteral("%1.wav").arg(encoding.name));
        test::writeFile(path, wav);
        // "KA5" reaches the "ka5" row, shown by the table still holding one row after every
        // upload.
        storeRecording(*db, QStringLiteral("KA5"), uploadableRecording(path));
        const auto rows = all("zidian2");
        ASSERT_EQ(rows.size(), 1u);
        // The stored bytes equal the file as written, not a re-encoding of it.
        EXPECT_EQ(rows[0].value("du").toByteArray(), wav);
        EXPECT_EQ(rows[0].value("intro").toString(), QStringLiteral("说明"));
    }
}

TEST_P(EditingFeaturesTest, UnreadableFilesAreRefusedNamingThem)
{
    const QDir folder(dictionary->folder());
    const QString text = folder.filePath(QStringLiteral("notes.wav"));
    test::writeFile(text, QByteArrayLiteral("just some text, renamed"));
    const QString cut = folder.filePath(QStringLiteral("cut.wav"));
    // The first 30 bytes of a valid recording, cut before its data ends.
    test::writeFile(cut, test::toneWav().left(30));
    const QString empty = folder.filePath(QStringLiteral("empty.wav"));
    test::writeFile(empty, {});
    // The four paths are renamed text, a cut file, an empty file and a path with no file behind
    // it.
    for (const QString& path : {text, cut, empty, folder.filePath(QStringLiteral("missing.wav"))}) {
        try {
            (void)uploadableRecording(path);
            ADD_FAILURE() << path.toStdString() << " was accepted";
        } catch (const EditRefused& refusal) {
            // The refusal message must contain the full path of the file it refused.
            EXPECT_TRUE(refusal.message().contains(path)) << refusal.message().toStdString();
        }
    }
}

TEST_P(EditingFeaturesTest, VersionIsStoredAsTextExactly)
{
    // Stored as a number, "1.10" would read back as 1.1 and "10.01" could lose its form; as text
    // each comes back exactly as given.
    for (const QString& version : {QStringLiteral("1.5"), QStringLiteral("1.10"), QStringLiteral("0.0"),
                                   QStringLiteral("10.01")}) {
        setLatestVersion(*db, version);
        EXPECT_EQ(storedLatestVersion(*db), version);
    }
}

TEST_P(EditingFeaturesTest, VersionThatIsNotMajorMinorIsRefusedUnwritten)
{
    setLatestVersion(*db, QStringLiteral("1.4"));
    // The inputs cover a missing part, surrounding spaces, a third part, a comma, signs, fullwidth
    // digits, letters and an exponent.
    for (const char* answer : {"1.", ".5", "1", "a.b", " 1.5", "1.5 ", "1.4.2", "1,5", "-1.5", "+1.5", "１.５", "1.5a",
                               "1e1.5", "1..5"}) {
        // versionOf gives no value for any of these, and setLatestVersion refuses each of them.
        EXPECT_FALSE(versionOf(QString::fromUtf8(answer))) << answer;
        EXPECT_THROW(setLatestVersion(*db, QString::fromUtf8(answer)), EditRefused) << answer;
    }
    // The "1.4" set before the loop survives every refusal.
    EXPECT_EQ(storedLatestVersion(*db), QStringLiteral("1.4"));
}

TEST_P(EditingFeaturesTest, SettingsUpdateEveryConfigRowAndRefuseAnEmptyTable)
{
    db->execute(QStringLiteral("insert into config (ver, qinjin, slee) values ('1.0', '', 1)"));
    // -32768 is the smallest value of a 16-bit signed gap, which readingGapOf still accepts.
    setReadingGap(*db, -32768);
    setLatestVersion(*db, QStringLiteral("2.0"));
    // The loop checks every config row, including the one inserted above.
    for (const test::Row& row : all("config")) {
        EXPECT_EQ(row.value("slee").toInt(), -32768);
        EXPECT_EQ(row.value("ver").toString(), QStringLiteral("2.0"));
    }
    db->execute(QStringLiteral("delete from config"));
    // With no config row, both setters throw instead of silently updating nothing.
    EXPECT_THROW(setReadingGap(*db, 600), EditRefused);
    EXPECT_THROW(setLatestVersion(*db, QStringLiteral("2.1")), EditRefused);
}

// Another writer adds the same key after the save looked for it and before
// the save holds the key: a window's answer was never asked about that row,
// so the save is refused; an answer given in advance (--replace) replaces it.
TEST_P(EditingFeaturesTest, RowAddedMeanwhileIsReplacedOnlyWhenAnsweredInAdvance)
{
    // Each case pairs a confirmation with whether the save should end up replacing the other
    // writer's row.
    const struct {
        ConfirmOverwrite confirm;
        bool replaces;
    } cases[] = {
        {ConfirmOverwrite([] { return true; }), false},
        {ConfirmOverwrite::answeredInAdvance(false), false},
        {ConfirmOverwrite::answeredInAdvance(true), true},
    };
    // round gives each case its own reading (heoi1, heoi2, heoi3), so rows left by earlier cases
    // never collide.
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(round);
        const QString reading = QStringLiteral("heoi%1").arg(++round);
        std::promise<void> added;
        std::atomic<bool> saving = false;
        // The other thread opens its own connection and holds the key's lock while it adds its
        // row.
        std::thread other([&] {
            Database writer = dictionary->open();
            writer.withKeyLocked(QStringLiteral("zidian1"), rowKey({QStringLiteral("许"), reading}), [&] {
                test::addEntry(writer, QStringLiteral("许"), reading, 0, QStringLiteral("别人的"));
                // This signals that the row now exists; the lock is still held.
                added.set_value();
                // The thread keeps the lock until the main thread is about to save.
                while (!saving)
                    std::this_thread::yield();
                // Long enough for the save to look, find nothing and wait for the key.
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            });
        });
        // The wait makes the other thread's row exist before saveEntry starts.
        added.get_future().wait();
        saving = true;
        std::optional<SaveOutcome> outcome;
        try {
            outcome = saveEntry(*db, {QStringLiteral("许"), reading, QStringLiteral("我的"), {}, {}, {}}, c.confirm);
        } catch (const EditRefused& refused) {
            // Only a refusal carrying this message is accepted; any other exception escapes the
            // test.
            EXPECT_TRUE(refused.message().contains(QStringLiteral("刚刚被别人添加"))) << refused.message().toStdString();
        }
        // Joining first means the lock is released and the other row is committed before the rows
        // are read.
        other.join();
        const auto rows = test::rows(*db, sql::kEntriesOfReading, {reading});
        // Exactly one row for the reading: the save never adds a duplicate beside the other
        // writer's row.
        ASSERT_EQ(rows.size(), 1u);
        // A refused save leaves outcome empty, because it threw before assigning.
        EXPECT_EQ(outcome, c.replaces ? std::optional(SaveOutcome::Replaced) : std::nullopt);
        EXPECT_EQ(rows[0].value("yi").toString(), c.replaces ? QStringLiteral("我的") : QStringLiteral("别人的"));
    }
}

// test::kindName names each instantiation by its database kind.
INSTANTIATE_TEST_SUITE_P(BothDatabases, EditingFeaturesTest, TESSALY_BOTH_DATABASES, test::kindName);

// One typed answer, the kind it must give, and the gap, which is checked only when the kind is
// Gap.
struct GapCase {
    const char* answer;
    GapAnswer::Kind kind;
    int gap;
};

// gtest uses this to print the quoted answer text in the name of a failing case.
void PrintTo(const GapCase& c, std::ostream* out) { *out << '"' << c.answer << '"'; }

class ReadingGapAnswerTest : public ::testing::TestWithParam<GapCase> {};

TEST_P(ReadingGapAnswerTest, RoundsDownAndKeepsTo16Bits)
{
    const GapCase& c = GetParam();
    const GapAnswer answer = readingGapOf(QString::fromUtf8(c.answer));
    EXPECT_EQ(answer.kind, c.kind);
    if (c.kind == GapAnswer::Kind::Gap) {
        EXPECT_EQ(answer.gap, c.gap);
    }
}

using K = GapAnswer::Kind;
// Gaps round toward negative infinity: "600.7" gives 600 and "-0.5" gives -1. For the same reason
// "-32768.5" falls to -32769, which is out of range, while "32767.9" stays at 32767. "inf" is out
// of range but "nan" is not a number, and spaces around the digits are allowed while trailing
// letters are not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingGapAnswerTest,
    ::testing::Values(GapCase{"600", K::Gap, 600}, GapCase{"600.7", K::Gap, 600}, GapCase{"500.9", K::Gap, 500},
                      GapCase{"-0.5", K::Gap, -1}, GapCase{"0", K::Gap, 0}, GapCase{" 480 ", K::Gap, 480},
                      GapCase{"32767", K::Gap, 32767}, GapCase{"32767.9", K::Gap, 32767},
                      GapCase{"32768", K::OutOfRange, 0}, GapCase{"-32768", K::Gap, -32768},
                      GapCase{"-32768.5", K::OutOfRange, 0}, GapCase{"-32769", K::OutOfRange, 0},
                      GapCase{"1e9", K::OutOfRange, 0}, GapCase{"inf", K::OutOfRange, 0},
                      GapCase{"abc", K::NotANumber, 0}, GapCase{"", K::NotANumber, 0},
                      GapCase{"nan", K::NotANumber, 0}, GapCase{"12ms", K::NotANumber, 0}));

} // namespace
