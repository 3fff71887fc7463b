/*
 * Checks the table copy between the local dictionary file and the server, once per direction
 * through the parameterised fixtures. Each test seeds the source and target databases, runs the
 * copy either through the menu flow with scripted answers or through the fixture's copy helpers,
 * and then compares the target's rows, the counts and the texts shown with what the copy rules
 * require. ScriptedUser hands out queued answers in order and records every title, message and
 * question, so assertions on those lists depend on the order in which the copy asks.
 * SyncToServerFaultTest runs only towards the server, and SyncMatchesRowByRowTest compares the
 * copy with a reference over seeded random tables.
 */
#include "SyncFixture.h"

#include "storage/HanCharacterTable.h"
#include "storage/ScopedTransaction.h"
#include "support/CopyReference.h"
#include "support/Fixtures.h"
#include "support/ScriptedUser.h"

#include <QDir>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace tessaly;
using namespace tessaly::sync;
using test::put;

namespace {

// Wraps a UTF-16 literal as a set NullableText, so row initialisers can mix real text with {} for
// fields left default-constructed.
NullableText t(const char16_t* text) { return QString::fromUtf16(text); }

class SyncCopyTest : public test::SyncTest {
protected:
    // The copy as the menu runs it, with answers scripted in order.
    std::optional<SyncOutcome> runFromMenu(std::initializer_list<bool> answers, QString* finalTitle = nullptr)
    {
        // Only this direction asks for a text input before the questions, so that answer is queued
        // ahead of the yes/no answers that follow.
        if (localToRemote())
            dialogs.answerInput(QStringLiteral("5169470"));
        // The first answer goes to the recordings question and the rest to the table confirmations
        // in zidian1, zidian2, zidian3, config order, as
        // AllTablesDeclinedReadsNothingAndReportsNothing asserts; a yes to the recordings question
        // leaves recordings out.
        for (bool answer : answers)
            dialogs.answerYesNo(answer);
        // Cleared so that titles.first() is this run's start title and not one left from an
        // earlier run in the same test.
        dialogs.titles.clear();
        // Returns an empty optional when the run stops before asking anything, as the missing-file
        // and unreachable-server tests expect.
        auto outcome = runSync(*session, GetParam(), dialogs);
        // The last title shown, which the tests compare with the summary report.
        if (finalTitle)
            *finalTitle = dialogs.title;
        return outcome;
    }

    QString prefix() const
    {
        // Must match the direction prefix that report() puts on the summary, checked in
        // sync_texts_test.
        return localToRemote() ? QStringLiteral("【本地同步到服务器】") : QStringLiteral("【服务器同步到本地】");
    }

    // Tests that run the menu more than once assign a fresh ScriptedUser, so neither queued
    // answers nor recorded texts carry over between runs.
    ScriptedUser dialogs;
};

TEST_P(SyncCopyTest, AllTablesDeclinedReadsNothingAndReportsNothing)
{
    {
        Database db = source();
        put(db, EntryRow{0, t(u"中"), t(u"zung1"), {}, {}, {}, {}, {}});
    }
    QString title;
    // Only the recordings question gets a yes; all four tables are declined.
    const auto outcome = runFromMenu({true, false, false, false, false}, &title);

    ASSERT_TRUE(outcome);
    EXPECT_EQ(title, prefix() + QStringLiteral("共同步数据表0个，同步数据0个"));
    EXPECT_EQ(dialogs.messages.last(), title);
    // The summary message is shown with an empty title; its text is the final title itself.
    EXPECT_EQ(dialogs.messageTitles.last(), QString());
    EXPECT_EQ(dialogs.questionTitles, (QStringList{QStringLiteral("是否同步录音"), QStringLiteral("确认同步"),
                                                   QStringLiteral("确认同步"), QStringLiteral("确认同步"),
                                                   QStringLiteral("确认同步")}));
    // mid(1) drops the recordings question, leaving one confirmation per table in the asked order.
    EXPECT_EQ(dialogs.questions.mid(1), (QStringList{confirmationText(Table::Zidian1), confirmationText(Table::Zidian2),
                                                     confirmationText(Table::Zidian3), confirmationText(Table::Config)}));
    EXPECT_EQ(dialogs.titles.first(), startTitle());
    Database db = target();
    // zidian1 was declined, so the source's row never reaches the target.
    EXPECT_TRUE(test::entries(db).empty());
}

TEST_P(SyncCopyTest, OnlyConfigConfirmedAddsTheLastSourceRowAndCountsEach)
{
    {
        // A new dictionary holds one config row already; the target's goes.
        Database db = target();
        // Emptied so that whatever config row the target holds afterwards came from the copy.
        db.execute(QStringLiteral("delete from config"));
    }
    {
        Database db = source();
        // With the source's own config row these make three rows; 32767 is the largest value a
        // 16-bit signed field holds.
        put(db, ConfigRow{0, t(u"情景一"), t(u"1.0"), 100});
        put(db, ConfigRow{0, t(u"情景二"), t(u"2.5"), 32767});
    }
    QString title;
    // Only the last answer, for config, is a yes.
    ASSERT_TRUE(runFromMenu({true, false, false, false, true}, &title));

    // Three rows counted (the dictionary's own row plus the two added) although the target keeps
    // just one.
    EXPECT_EQ(title, prefix() + QStringLiteral("共同步数据表1个，同步数据3个"));
    Database db = target();
    // Each source row lands on the same target row in turn, so only the last one, 情景二, is left.
    EXPECT_EQ(test::configRows(db), (std::vector<ConfigRow>{{0, t(u"情景二"), t(u"2.5"), 32767}}));
    // config rows show no progress text of their own
    EXPECT_EQ(dialogs.titles.size(), 2);
}

TEST_P(SyncCopyTest, PerTableRulesOnFoundAndMissingRows)
{
    {
        Database db = source();
        // Same character as the target's 中 and the same reading in capitals, so the copy finds the
        // target row and must leave its meaning 旧义 in place.
        put(db, EntryRow{0, t(u"中"), t(u"ZUNG1"), t(u"新义"), {}, {}, {}, 1});
        put(db, EntryRow{0, t(u"国"), t(u"gwok3"), t(u"国义"), t(u""), {}, {}, {}});
        // Both readings fall on the key ka5 that the target's 旧 row holds; readings are matched on
        // the reading alone, not the character.
        put(db, ReadingRow{0, t(u"甲"), t(u"ka5"), t(u"先"), {}});
        put(db, ReadingRow{0, t(u"乙"), t(u"KA5"), t(u"后"), {}});
        // 行 with 银行 matches the target's rule and overwrites its reading; 长 with 长大 is new and is
        // appended.
        put(db, PhraseRuleRow{0, t(u"行"), t(u"银行"), t(u"HONG4")});
        put(db, PhraseRuleRow{0, t(u"长"), t(u"长大"), t(u"zoeng2")});
    }
    {
        Database db = target();
        // The found zidian1 row; it is neither changed nor counted.
        put(db, EntryRow{0, t(u"中"), t(u"zung1"), t(u"旧义"), {}, {}, {}, 0});
        put(db, EntryRow{0, t(u"只在目标"), t(u"x"), {}, {}, {}, {}, {}});
        // Its recording survives because the yes to the recordings question leaves recordings out,
        // even though 乙, written onto this row last, has none.
        put(db, ReadingRow{0, t(u"旧"), t(u"ka5"), t(u"旧介绍"), QByteArray("kept")});
        // A second row on the same key stays as it is: only the key's first row takes the source
        // values.
        put(db, ReadingRow{0, t(u"第二"), t(u"ka5"), t(u"不动"), {}});
        put(db, PhraseRuleRow{0, t(u"行"), t(u"银行"), t(u"hong4")});
    }
    QString title;
    // Every question gets a yes, so all four tables are copied without recordings.
    ASSERT_TRUE(runFromMenu({true, true, true, true, true}, &title));

    // zidian1: the found entry untouched and uncounted; zidian2: both rows
    // counted, the later one's values on the key's first row; zidian3: both counted.
    // and the dictionaries' own config rows: one more.
    EXPECT_EQ(title, prefix() + QStringLiteral("共同步数据表4个，同步数据6个"));
    // After zidian1 the counter reads 1: only the added 国 counts.
    EXPECT_TRUE(dialogs.titles.contains(progressTitle(Table::Zidian1, 1)));
    // The counter runs on across tables: 1 from zidian1 plus 2 from zidian2 plus 2 from zidian3
    // gives 5.
    EXPECT_TRUE(dialogs.titles.contains(progressTitle(Table::Zidian3, 5)));
    Database db = target();
    // Added rows come after the target's existing ones, in source order.
    EXPECT_EQ(test::entries(db), (std::vector<EntryRow>{{0, t(u"中"), t(u"zung1"), t(u"旧义"), {}, {}, {}, 0},
                                                          {0, t(u"只在目标"), t(u"x"), {}, {}, {}, {}, {}},
                                                          {0, t(u"国"), t(u"gwok3"), t(u"国义"), t(u""), {}, {}, {}}}));
    EXPECT_EQ(test::readings(db), (std::vector<ReadingRow>{{0, t(u"乙"), t(u"KA5"), t(u"后"), QByteArray("kept")},
                                                           {0, t(u"第二"), t(u"ka5"), t(u"不动"), {}}}));
    EXPECT_EQ(test::phraseRules(db), (std::vector<PhraseRuleRow>{{0, t(u"行"), t(u"银行"), t(u"HONG4")},
                                                              {0, t(u"长"), t(u"长大"), t(u"zoeng2")}}));
}

// Keys differing only in the case of a letter outside A-Z are different keys
// on both databases, whichever way the copy goes; A-Z case still joins them.
TEST_P(SyncCopyTest, OnlyAsciiLetterCaseJoinsKeys)
{
    {
        Database db = source();
        // É is outside A-Z, so this entry's key differs from the target's é with the same reading
        // and the entry is added.
        put(db, EntryRow{0, t(u"É"), t(u"é1"), t(u"大写"), {}, {}, {}, {}});
        // É1 and é1 differ only outside A-Z, so 甲 is a new reading, while 乙's é1 lands on the
        // target's é1 row.
        put(db, ReadingRow{0, t(u"甲"), t(u"É1"), t(u"源大写"), QByteArray("E-upper")});
        put(db, ReadingRow{0, t(u"乙"), t(u"é1"), t(u"源小写"), QByteArray("e-lower")});
        // İ is not joined with i, so this reading does not land on the target's i4 row.
        put(db, ReadingRow{0, t(u"丙"), t(u"İ4"), t(u"源点"), QByteArray("I-dot")});
        // HOENG1 differs from the target's hoeng1 only in A-Z case, so it overwrites that row,
        // recording included.
        put(db, ReadingRow{0, t(u"丁"), t(u"HOENG1"), t(u"源"), QByteArray("hoeng")});
        // The phrase starts with É here and with é in the target, so the rule is added rather than
        // found.
        put(db, PhraseRuleRow{0, t(u"行"), t(u"É行"), t(u"hong4")});
    }
    {
        Database db = target();
        put(db, EntryRow{0, t(u"é"), t(u"é1"), t(u"小写"), {}, {}, {}, {}});
        put(db, ReadingRow{0, t(u"旧"), t(u"é1"), t(u"旧小写"), QByteArray("old")});
        put(db, ReadingRow{0, t(u"旧"), t(u"i4"), t(u"旧i"), QByteArray("i")});
        put(db, ReadingRow{0, t(u"旧"), t(u"hoeng1"), t(u"旧"), {}});
        put(db, PhraseRuleRow{0, t(u"行"), t(u"é行"), t(u"hong4")});
    }
    // With recordings, so the overwritten rows take the source recordings, as the 乙 and 丁 rows
    // read back show.
    const CopyResult result = copy(true, {Table::Zidian1, Table::Zidian2, Table::Zidian3});
    EXPECT_EQ(result.rows.done(), 6); // the new entry, four readings, the phrase rule
    EXPECT_EQ(result.rows.failed(), 0) << result.rows.causesText().toStdString();

    Database db = target();
    EXPECT_EQ(test::entries(db), (std::vector<EntryRow>{{0, t(u"é"), t(u"é1"), t(u"小写"), {}, {}, {}, {}},
                                                          {0, t(u"É"), t(u"é1"), t(u"大写"), {}, {}, {}, {}}}));
    EXPECT_EQ(test::readings(db),
              (std::vector<ReadingRow>{{0, t(u"乙"), t(u"é1"), t(u"源小写"), QByteArray("e-lower")},
                                       {0, t(u"旧"), t(u"i4"), t(u"旧i"), QByteArray("i")},
                                       {0, t(u"丁"), t(u"HOENG1"), t(u"源"), QByteArray("hoeng")},
                                       {0, t(u"甲"), t(u"É1"), t(u"源大写"), QByteArray("E-upper")},
                                       {0, t(u"丙"), t(u"İ4"), t(u"源点"), QByteArray("I-dot")}}));
    EXPECT_EQ(test::phraseRules(db), (std::vector<PhraseRuleRow>{{0, t(u"行"), t(u"é行"), t(u"hong4")},
                                                              {0, t(u"行"), t(u"É行"), t(u"hong4")}}));

    // Each key is found again on its own: a second run adds nothing.
    copy(true, {Table::Zidian1, Table::Zidian2, Table::Zidian3});
    // The same sizes as after the first run: every key found, none added twice.
    EXPECT_EQ(test::entries(db).size(), 2u);
    EXPECT_EQ(test::readings(db).size(), 5u);
    EXPECT_EQ(test::phraseRules(db).size(), 2u);
}

// Keys that break text joined into SQL, characters outside the basic plane,
// and recordings at the edges: 10 MB, zero bytes and none at all.
TEST_P(SyncCopyTest, UnusualKeysAndRecordingsCopyUnchanged)
{
    // A 10 MB recording whose bytes change along the buffer, so a truncated, shifted or
    // zero-filled write would not compare equal.
    QByteArray large(10 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char(i * 7 + (i >> 13));
    // A quote, SQL LIKE wildcards, a backslash, characters outside the basic plane, an empty
    // recording against a missing one, and bytes holding NUL.
    const std::vector<ReadingRow> rows{
        {0, t(u"'"), t(u"o'neil"), t(u"\"引号\""), large},
        {0, t(u"%"), t(u"100%"), t(u"_"), QByteArray("")},
        {0, t(u"_"), t(u"a_b"), t(u"\\"), {}},
        {0, t(u"𠀀"), t(u"𩸽1"), t(u"𠮷"), QByteArray("\0\1\2", 3)},
    };
    {
        Database db = source();
        for (const auto& row : rows)
            put(db, row);
        // The reading is SQL text; it must arrive as plain data, leaving zidian1 with exactly this
        // one row.
        put(db, EntryRow{0, t(u"𠀀"), t(u"'; drop table zidian1; --"), t(u"%_"), {}, {}, {}, {}});
    }
    // All tables with recordings: four readings, one entry and the config row make the 6 below.
    const CopyResult result = copy(true);
    EXPECT_EQ(result.rows.done(), 6); // and the dictionary's own config row
    EXPECT_EQ(result.rows.failed(), 0) << result.rows.causesText().toStdString();
    Database db = target();
    EXPECT_EQ(test::readings(db), rows);
    EXPECT_EQ(test::entries(db),
              (std::vector<EntryRow>{{0, t(u"𠀀"), t(u"'; drop table zidian1; --"), t(u"%_"), {}, {}, {}, {}}}));

    // The keys are found again: a second run adds nothing.
    const CopyResult again = copy(true);
    EXPECT_EQ(again.rows.done(), 5); // zidian2 and config rows are counted, the found entry is not
    // Found readings are overwritten with the same values, so the table reads back unchanged.
    EXPECT_EQ(test::readings(db), rows);
    EXPECT_EQ(test::entries(db).size(), 1u);
}

TEST_P(SyncCopyTest, RecordingsOnlyWithTheFlag)
{
    {
        Database db = source();
        // A reading new to the target; without the recordings flag it arrives without its
        // recording.
        put(db, ReadingRow{0, t(u"新"), t(u"san1"), {}, QByteArray("new-recording")});
        put(db, ReadingRow{0, t(u"有"), t(u"jau5"), {}, QByteArray("source-recording")});
        put(db, ReadingRow{0, t(u"无"), t(u"mou4"), {}, {}});
    }
    {
        Database db = target();
        // Kept by the run without the flag, replaced by source-recording in the run with it.
        put(db, ReadingRow{0, t(u"有"), t(u"jau5"), {}, QByteArray("target-recording")});
        // The source row has no recording, so the run with the flag clears this one.
        put(db, ReadingRow{0, t(u"无"), t(u"mou4"), {}, QByteArray("target-only")});
    }
    // Opened before both runs and read after each.
    Database db = target();
    copy(false, {Table::Zidian2});
    EXPECT_EQ(test::readings(db), (std::vector<ReadingRow>{{0, t(u"有"), t(u"jau5"), {}, QByteArray("target-recording")},
                                                           {0, t(u"无"), t(u"mou4"), {}, QByteArray("target-only")},
                                                           {0, t(u"新"), t(u"san1"), {}, {}}}));
    copy(true, {Table::Zidian2});
    // A source reading without a recording leaves none: nothing is carried over from another row.
    EXPECT_EQ(test::readings(db), (std::vector<ReadingRow>{{0, t(u"有"), t(u"jau5"), {}, QByteArray("source-recording")},
                                                           {0, t(u"无"), t(u"mou4"), {}, {}},
                                                           {0, t(u"新"), t(u"san1"), {}, QByteArray("new-recording")}}));
    // No temporary recording file is left in the local folder after the copy.
    EXPECT_FALSE(QFileInfo::exists(QDir(local->folder()).filePath(QStringLiteral("temp.wav"))));
}

TEST_P(SyncCopyTest, ManyRowsAcrossBatchesKeepTheirOrderAndCountPast32767)
{
    {
        Database db = source();
        // One transaction for all 33000 inserts, so they are written in a single commit.
        ScopedTransaction transaction(db);
        // 33000 is past 32767, the largest 16-bit signed value, so a 16-bit counter would wrap
        // before the end.
        for (int i = 0; i < 33000; ++i)
            put(db, PhraseRuleRow{0, t(u"字"), QStringLiteral("词%1").arg(i), QStringLiteral("yin%1").arg(i % 7)});
        transaction.commit();
    }
    QString title;
    // Only zidian3, where the rules live, is confirmed.
    ASSERT_TRUE(runFromMenu({true, false, false, true, false}, &title));
    EXPECT_EQ(title, prefix() + QStringLiteral("共同步数据表1个，同步数据33000个"));
    Database db = target();
    const auto rules = test::phraseRules(db);
    ASSERT_EQ(rules.size(), 33000u);
    // First and last rows confirm that the batches are written in source order.
    EXPECT_EQ(rules.front().phrase, t(u"词0"));
    EXPECT_EQ(rules.back().phrase, QStringLiteral("词32999"));
}

TEST_P(SyncCopyTest, MissingOrBrokenLocalFileIsNamedBeforeAnyQuestion)
{
    // The local database file inside the data folder.
    const QString path = QDir(local->folder()).filePath(QStringLiteral("zidian.mdb"));
    // First with no file at all, then with 4096 bytes that are not a database.
    for (const bool missing : {true, false}) {
        QFile::remove(path);
        if (!missing)
            test::writeFile(path, QByteArray(4096, 'x'));
        // A fresh script, so the single message counted below is from this run.
        dialogs = ScriptedUser();
        EXPECT_FALSE(runFromMenu({true, true, true, true, true}));
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(dialogs.messages.first().startsWith(QStringLiteral("无法打开本地数据库"))) << missing;
        EXPECT_TRUE(dialogs.questions.isEmpty());
        EXPECT_TRUE(dialogs.titles.isEmpty());
    }
    // The file is not created by the copy.
    QFile::remove(path);
    // One answer is enough: the run stops before its second question.
    runFromMenu({true});
    // Opening the missing file must not create an empty one.
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_P(SyncCopyTest, UnreachableServerIsNamedBeforeAnyQuestion)
{
    // The same local folder with a server that cannot be reached.
    session = std::make_unique<Session>(DataFolder(local->folder()), test::unreachableRemote());
    EXPECT_FALSE(runFromMenu({true, true, true, true, true}));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.first().startsWith(QStringLiteral("无法连接远程数据库"))) << dialogs.messages.first().toStdString();
    EXPECT_TRUE(dialogs.questions.isEmpty());
    // The local side is unchanged after the failed connection.
    Database db = local->open();
    EXPECT_TRUE(test::entries(db).empty());
}

TEST_P(SyncCopyTest, CurrentDatabaseChoiceIsLeftAsItWas)
{
    // Whichever database the session had as current must be current again after the run.
    for (const DatabaseKind kind : {DatabaseKind::Local, DatabaseKind::Remote}) {
        session->setCurrent(kind);
        dialogs = ScriptedUser();
        ASSERT_TRUE(runFromMenu({true, false, false, false, false}));
        EXPECT_EQ(session->current(), kind);
    }
    // The gate holds a cached password only after a local-to-server run, the direction in which
    // runFromMenu queues an input answer.
    EXPECT_EQ(session->gate().hasCachedPassword(), localToRemote());
}

// The Han database's table belongs to each database: a copy of every table,
// recordings too, leaves both sides' rows as they were.
TEST_P(SyncCopyTest, HanDatabaseTableIsNotCopied)
{
    // A Han character row with only the character and the definition set.
    const auto row = [](const QString& character, const QString& definition) {
        return HanCharacterRow{character, definition, {}, {}, {}, {}, QString(), QString()};
    };
    {
        Database source = this->source();
        Database target = this->target();
        // Two rows in the source and a different definition of 行 in the target, so any copy of
        // this table would show in the counts or the definition.
        HanCharacterTable(source).replaceAll({row(QStringLiteral("行"), QStringLiteral("go")),
                                              row(QStringLiteral("银"), QStringLiteral("silver"))});
        HanCharacterTable(target).replaceAll({row(QStringLiteral("行"), QStringLiteral("row"))});
        // A zidian1 row, so the run does copy something from this source.
        test::addEntry(source, QStringLiteral("行"), QStringLiteral("hang4"), 1);
    }
    // Every table with recordings, and no table fails.
    ASSERT_TRUE(copy(true).failedTables.isEmpty());
    Database source = this->source();
    Database target = this->target();
    EXPECT_EQ(test::entries(target).size(), 1u);
    EXPECT_EQ(HanCharacterTable(source).count(), 2);
    EXPECT_EQ(HanCharacterTable(target).count(), 1);
    // Still the target's own definition, not the source's go.
    EXPECT_EQ(HanCharacterTable(target).of(QStringLiteral("行"))->definition, QStringLiteral("row"));
}

// Every test above runs once per direction.
INSTANTIATE_TEST_SUITE_P(Sync, SyncCopyTest, TESSALY_BOTH_DIRECTIONS, test::directionName);

// Faults on the server's side, which is the target when copying from the local file.
class SyncToServerFaultTest : public test::SyncTest {};

// The server refuses text holding U+0000: that row alone fails, its
// neighbours in the same batch are written, and the report names it.
TEST_P(SyncToServerFaultTest, OneBadRowDoesNotLoseItsNeighbours)
{
    {
        // The third row's phrase ends in U+0000, which the server rejects; the other four are
        // ordinary.
        Database db = source();
        for (int i = 0; i < 5; ++i)
            put(db, PhraseRuleRow{0, t(u"字"), i == 2 ? QStringLiteral("坏") + QChar(0) : QStringLiteral("词%1").arg(i),
                               t(u"yin")});
    }
    // Without recordings, zidian3 only, returning both the result and the report text.
    const SyncOutcome outcome = copyWithReport(false, {Table::Zidian3});
    const CopyResult& result = outcome.result;
    EXPECT_EQ(result.rows.done(), 4);
    EXPECT_EQ(result.rows.failed(), 1);
    EXPECT_TRUE(result.failedTables.isEmpty());
    // The server's own words say why, once, with the one row they cost.
    const QStringList lines = outcome.report.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2) << outcome.report.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("【本地同步到服务器】共同步数据表1个，同步数据4个，失败1个"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("原因（1个）："))) << lines[1].toStdString();
    // The cause line carries the server's words, which name the 0x00 byte.
    EXPECT_TRUE(lines[1].contains(QStringLiteral("0x00"))) << lines[1].toStdString();
    Database db = target();
    // The four good rows are in the target.
    EXPECT_EQ(test::phraseRules(db).size(), 4u);
}

// The connection to the server ends in the middle of the run: the table being
// written is left as it was, its rows are reported failed, the tables after it
// copy on a new connection, and a second run completes the copy.
TEST_P(SyncToServerFaultTest, ConnectionLostMidRunLeavesNothingHalfWrittenAndARerunCompletes)
{
    {
        // 1200 readings, each with a 100-byte recording, enough that zidian2 is still being
        // written when its first progress arrives.
        Database db = source();
        ScopedTransaction transaction(db);
        for (int i = 0; i < 1200; ++i)
            put(db, ReadingRow{0, t(u"字"), QStringLiteral("yin%1").arg(i), {}, QByteArray(100, char(i))});
        // zidian3's single row, copied after zidian2 on a new connection.
        put(db, PhraseRuleRow{0, t(u"字"), t(u"词"), t(u"yin")});
        transaction.commit();
    }
    // The connections are cut only once, at the first zidian2 progress with a row done.
    bool cut = false;
    const CopyResult result = copy(true, {Table::Zidian2, Table::Zidian3}, [&](const CopyProgress& progress) {
        if (cut || progress.table != Table::Zidian2 || progress.tableRowsDone == 0)
            return;
        // Ends every connection to the test database but this one, as a server going away does.
        Database admin = remote->open();
        // PostgreSQL's pg_terminate_backend ends every other session on this database; the count
        // only makes the statement return one value.
        admin.scalar(QStringLiteral("select count(pg_terminate_backend(pid)) from pg_stat_activity "
                                    "where datname = current_database() and pid <> pg_backend_pid()"));
        cut = true;
    });
    ASSERT_TRUE(cut);
    // The next table runs on a connection opened again, so only the cut one fails.
    EXPECT_EQ(result.rows.done(), 1);
    EXPECT_EQ(result.rows.failed(), 1200);
    // Only zidian3 counts as a copied table; zidian2 is listed among the failed tables instead.
    EXPECT_EQ(result.tables, 1);
    ASSERT_EQ(result.failedTables.size(), 1);
    EXPECT_EQ(result.failedTables[0].table, Table::Zidian2);
    EXPECT_FALSE(result.complete());
    {
        Database db = target();
        // The cut table holds no rows: none of the readings written before the cut remains.
        EXPECT_TRUE(test::readings(db).empty());
        EXPECT_EQ(test::phraseRules(db).size(), 1u);
    }
    const CopyResult again = copy(true, {Table::Zidian2, Table::Zidian3});
    // 1200 readings plus the found rule, which is counted again.
    EXPECT_EQ(again.rows.done(), 1201);
    EXPECT_EQ(again.rows.failed(), 0);
    Database db = target();
    EXPECT_EQ(test::readings(db).size(), 1200u);
    // The last reading's recording is char(1199), so the rerun kept the rows in order and wrote
    // them whole.
    EXPECT_EQ(test::readings(db).back().recording, QByteArray(100, char(1199)));
}

// While a table is copied, another writer's find-or-add of a key waits for
// the copy and then finds the copied row instead of adding a second.
TEST_P(SyncToServerFaultTest, KeyAddedByAnEditorDuringTheCopyIsNotDuplicated)
{
    {
        Database db = source();
        put(db, ReadingRow{0, t(u"字"), t(u"ka5"), {}, {}});
    }
    // Stays true only if the editor's find-or-add returns without throwing.
    bool editorAdded = true;
    bool waited = false;
    // Runs on the first progress call only, while the copy is still working on zidian2.
    copy(false, {Table::Zidian2}, [&](const CopyProgress&) {
        if (waited)
            return;
        waited = true;
        // The copy holds the table: the editor's lock cannot be had now.
        Database editor = remote->open();
        // PostgreSQL lock_timeout in milliseconds: the editor gives up after 200 ms instead of
        // waiting for the copy.
        editor.execute(QStringLiteral("set lock_timeout = 200"));
        try {
            // Looks up the reading KA5 and inserts it with a recording if missing; the copied row
            // is ka5.
            editor.findOrInsert(QStringLiteral("zidian2"), QStringLiteral("KA5"), sql::kFirstIdOfReading,
                                {QStringLiteral("KA5")}, sql::kInsertRecording, {QStringLiteral("KA5"), QByteArray("x")});
        } catch (const DatabaseError&) {
            editorAdded = false;
        }
    });
    EXPECT_TRUE(waited);
    // The lock timed out, so the editor added nothing during the copy.
    EXPECT_FALSE(editorAdded);
    Database editor = remote->open();
    // After the copy the same call finds the copied ka5 row by A-Z case-insensitive match.
    const auto found = editor.findOrInsert(QStringLiteral("zidian2"), QStringLiteral("KA5"), sql::kFirstIdOfReading,
                                           {QStringLiteral("KA5")}, sql::kInsertRecording,
                                           {QStringLiteral("KA5"), QByteArray("x")});
    EXPECT_FALSE(found.inserted);
    EXPECT_EQ(test::readings(editor).size(), 1u);
}

// Only towards the server, where these faults can be caused.
INSTANTIATE_TEST_SUITE_P(Sync, SyncToServerFaultTest, ::testing::Values(Direction::LocalToRemote),
                         test::directionName);

// Randomised tables built from few keys in several spellings: the batched
// copy on real databases ends with the same target as the row-by-row copy.
class SyncMatchesRowByRowTest : public test::SyncTest {};

// Draws rows from a seeded QRandomGenerator, so each seed gives the same tables on every run.
class RandomRows {
public:
    explicit RandomRows(quint32 seed) : random_(seed) {}
    NullableText key(const QStringList& pool)
    {
        // One pick past the pool stands for a null key: with six pool entries, pick 6 of 0..6 is
        // null.
        const int pick = int(random_.bounded(pool.size() + 1));
        return pick == pool.size() ? NullableText() : NullableText(pool[pick]);
    }
    NullableText value()
    {
        // One in four null, one in four empty, and otherwise 值 followed by a digit from 0 to 8, so
        // values repeat often.
        const int pick = int(random_.bounded(4));
        return pick == 0 ? NullableText() : pick == 1 ? NullableText(QString(QStringLiteral(""))) : NullableText(QStringLiteral("值%1").arg(random_.bounded(9)));
    }
    NullableBytes bytes()
    {
        const int pick = int(random_.bounded(3));
        // Null, empty or the decimal text of a number below 1000.
        return pick == 0 ? NullableBytes() : pick == 1 ? NullableBytes(QByteArray("")) : NullableBytes(QByteArray::number(random_.bounded(1000)));
    }
    NullableSmallInt small()
    {
        // Small values and both ends of the 16-bit range; pick 5 is null.
        static const qint16 values[] = {0, 1, 2, -32768, 32767};
        const int pick = int(random_.bounded(6));
        return pick == 5 ? NullableSmallInt() : NullableSmallInt(values[pick]);
    }
    // Inclusive: count(25) gives 0 to 25.
    int count(int most) { return int(random_.bounded(most + 1)); }

private:
    QRandomGenerator random_;
};

// An A-Z case pair, a non-ASCII case pair that must stay apart, and an empty key.
const QStringList kCharacters{QStringLiteral("中"), QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("ǎ"),
                              QStringLiteral("Ǎ"), QStringLiteral("")};
// Three A-Z spellings of one reading, an apostrophe, and fullwidth letters, which lie outside A-Z
// and so are never joined by case.
const QStringList kReadings{QStringLiteral("ka5"), QStringLiteral("KA5"), QStringLiteral("Ka5"), QStringLiteral("o'k"),
                            QStringLiteral("ｋａ"), QStringLiteral("ＫＡ")};

// Clears ids, which the reference sets in insertion order, so its rows compare with the rows read
// back.
template <class Row>
std::vector<Row> withoutIds(std::vector<Row> rows)
{
    for (Row& row : rows)
        row.id = 0;
    return rows;
}

TEST_P(SyncMatchesRowByRowTest, RandomisedTablesEndIdentical)
{
    // Six seeds; the databases are rebuilt for each one.
    for (quint32 seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        // Called here because the loop runs inside one test, so each seed starts from fresh
        // databases.
        SetUp();
        RandomRows random(seed);
        // Even seeds copy recordings and odd seeds do not.
        const bool recordings = seed % 2 == 0;
        std::vector<EntryRow> sourceEntries, targetEntries;
        std::vector<ReadingRow> sourceReadings, targetReadings;
        std::vector<PhraseRuleRow> sourceRules, targetRules;
        std::vector<ConfigRow> sourceConfig, targetConfig;
        auto fill = [&](std::vector<EntryRow>& e, std::vector<ReadingRow>& r, std::vector<PhraseRuleRow>& p,
                        std::vector<ConfigRow>& c) {
            for (int i = random.count(25); i > 0; --i)
                e.push_back({0, random.key(kCharacters), random.key(kReadings), random.value(), random.value(),
                             random.value(), random.value(), random.small()});
            for (int i = random.count(25); i > 0; --i)
                r.push_back({0, random.value(), random.key(kReadings), random.value(), random.bytes()});
            for (int i = random.count(25); i > 0; --i)
                p.push_back({0, random.key(kCharacters), random.key(kCharacters), random.key(kReadings)});
            // Up to three config rows, which all end on one target row.
            for (int i = random.count(3); i > 0; --i)
                c.push_back({0, random.value(), random.value(), random.small()});
        };
        // Source first, then target, so the same seed always gives the same pair of tables.
        fill(sourceEntries, sourceReadings, sourceRules, sourceConfig);
        fill(targetEntries, targetReadings, targetRules, targetConfig);
        {
            Database s = source();
            Database tg = target();
            // Only the generated rows: a new dictionary's own config row goes.
            s.execute(QStringLiteral("delete from config"));
            tg.execute(QStringLiteral("delete from config"));
            for (auto& row : sourceEntries) put(s, row);
            for (auto& row : sourceReadings) put(s, row);
            for (auto& row : sourceRules) put(s, row);
            for (auto& row : sourceConfig) put(s, row);
            // The reference numbers the target's rows in insertion order, as the database does.
            qint64 id = 0;
            // Ids restart at 1 per table, matching a fresh table's numbering.
            for (auto& row : targetEntries) { put(tg, row); row.id = ++id; }
            id = 0;
            for (auto& row : targetReadings) { put(tg, row); row.id = ++id; }
            id = 0;
            for (auto& row : targetRules) { put(tg, row); row.id = ++id; }
            id = 0;
            for (auto& row : targetConfig) { put(tg, row); row.id = ++id; }
        }
        // Applies each source row to the target's reference rows in place and returns how many
        // rows the copy should count.
        qint64 counted = test::copyRowByRow(targetEntries, sourceEntries);
        counted += test::copyRowByRow(targetReadings, sourceReadings, recordings);
        counted += test::copyRowByRow(targetRules, sourceRules);
        counted += test::copyRowByRow(targetConfig, sourceConfig);

        // All tables in one batched run, with the same recordings choice as the reference.
        const CopyResult result = copy(recordings);
        EXPECT_EQ(result.rows.done(), counted);
        EXPECT_EQ(result.rows.failed(), 0) << result.rows.causesText().toStdString();
        Database db = target();
        EXPECT_EQ(test::entries(db), withoutIds(targetEntries));
        EXPECT_EQ(test::readings(db), withoutIds(targetReadings));
        EXPECT_EQ(test::phraseRules(db), withoutIds(targetRules));
        EXPECT_EQ(test::configRows(db), withoutIds(targetConfig));
    }
}

// Both directions, since either side's database can be the target.
INSTANTIATE_TEST_SUITE_P(Sync, SyncMatchesRowByRowTest, TESSALY_BOTH_DIRECTIONS, test::directionName);

} // namespace
