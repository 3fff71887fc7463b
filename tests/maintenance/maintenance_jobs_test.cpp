// The maintenance jobs on real databases: what they write, their reports,
// awkward values, and the same tables and reports as the row-by-row way.

#include "maintenance/MaintenanceJobs.h"
#include "storage/RowKey.h"
#include "support/DictionaryTest.h"
#include "support/PerRowSqlJobs.h"

#include <QRandomGenerator>

using namespace tessaly;
using namespace tessaly::test;

namespace {

// A null QVariant carrying the QString type, passed wherever a column should be NULL.
const QVariant kNull{QMetaType::fromType<QString>()};

// zidian2 as (yin, xin) pairs in id order; NULL shows as "<null>".
QStringList listsOf(Database& database)
{
    QStringList lists;
    database.forEachRow(QStringLiteral("select yin, xin from zidian2 order by id"), {}, [&lists](const StatementRow& row) {
        // NULL shows as <null>, so it stays apart from the empty text, which shows as nothing
        // after "=".
        lists << (row.isNull(0) ? QStringLiteral("<null>") : row.value(0).toString()) + QStringLiteral("=")
                + (row.isNull(1) ? QStringLiteral("<null>") : row.value(1).toString());
    });
    return lists;
}

// zidian1 as one line per row in id order, every column.
QStringList entriesOf(Database& database)
{
    QStringList rows;
    database.forEachRow(QStringLiteral("select id, xin, pinyin, yx, yi, li, kx, gy from zidian1 order by id"), {},
                     [&rows](const StatementRow& row) {
                         QStringList cells;
                         // Every selected column in order, joined with "/", so a single string
                         // compares a whole row including its id.
                         for (int i = 0; i < row.columnCount(); ++i)
                             cells << (row.isNull(i) ? QStringLiteral("<null>") : row.value(i).toString());
                         rows << cells.join(u'/');
                     });
    return rows;
}

class ListJobsTest : public ConnectedDictionaryTest {
protected:
    // Each job runs on the test's own connection, so later checks read the tables the job left.
    CharacterListOutcome run(ListJob job) { return runListJob(*db, job, {}); }
};

TEST_P(ListJobsTest, FillByReadingAppendsInIdOrderSkipsEmptyReadingsAndNeverRepeats)
{
    // The entries are added in this order, so in each list 艾 comes before 爱 and before 碍.
    addEntry(*db, QStringLiteral("艾"), QStringLiteral("ai5"), 0);
    addEntry(*db, QStringLiteral("爱"), QStringLiteral("AI5"), 0); // the databases compare readings case-blind
    addEntry(*db, QStringLiteral("碍"), QStringLiteral("ngai6"), 0);
    addEntry(*db, QStringLiteral("艾"), QStringLiteral("ngai6"), 0);
    // Reading 5 is added with a text and then set to NULL directly by the update below.
    test::addReading(*db, QStringLiteral("ai5"), kNull, kNull);          // NULL list
    test::addReading(*db, QStringLiteral("ngai6"), kNull, QStringLiteral("艾")); // already holds one of them
    test::addReading(*db, QStringLiteral("ka5"), kNull, QStringLiteral("")); // no entry has it
    test::addReading(*db, QStringLiteral(""), kNull, QStringLiteral("x")); // empty reading: skipped, not counted
    test::addReading(*db, QStringLiteral("gone"), kNull, kNull);
    db->execute(QStringLiteral("update zidian2 set yin=null where id=5"));

    // The count is 3: ai5, ngai6 and ka5, with the empty and NULL readings skipped. ai5 gets 艾 and
    // then 爱 (AI5 matches case-blind), ngai6 keeps 艾 and gains 碍, and ka5 stays the empty text.
    const CharacterListOutcome first = run(ListJob::FromReadings);
    EXPECT_EQ(first.report(), QStringLiteral("完成，共处理:3"));
    EXPECT_EQ(listsOf(*db), (QStringList{QStringLiteral("ai5=艾|爱"), QStringLiteral("ngai6=艾|碍"),
                                         QStringLiteral("ka5="), QStringLiteral("=x"), QStringLiteral("<null>=<null>")}));
    EXPECT_EQ(first.updates.size(), 2u) << "only the lists that change are written";

    // A second run counts the same readings, finds every list complete, and writes nothing.
    const CharacterListOutcome again = run(ListJob::FromReadings);
    EXPECT_EQ(again.report(), QStringLiteral("完成，共处理:3"));
    EXPECT_TRUE(again.updates.empty());
    EXPECT_EQ(listsOf(*db)[0], QStringLiteral("ai5=艾|爱"));
}

TEST_P(ListJobsTest, FillByMeaningCountsOnlyWholeReadings)
{
    // a1 is cited by the first text only: ka1, ngai1 and a12 hold it but do not cite it.
    addEntry(*db, QStringLiteral("阿"), QStringLiteral("o1"), 0, QStringLiteral("又[A1（亚）]"));
    addEntry(*db, QStringLiteral("家"), QStringLiteral("ga1"), 0, QStringLiteral("又[ka1（卡）]，[ngai1（挨）]"));
    addEntry(*db, QStringLiteral("丫"), QStringLiteral("a12"), 0, QStringLiteral("a12"));
    addEntry(*db, QStringLiteral("鸦"), QStringLiteral("o1"), 0, QStringLiteral("a1"));        // the whole text
    addEntry(*db, QStringLiteral("桠"), QStringLiteral("o1"), 0, QStringLiteral("读若1a1。")); // a digit before is fine
    addEntry(*db, QStringLiteral("哑"), QStringLiteral("o1"), 0, kNull);
    test::addReading(*db, QStringLiteral("a1"), kNull, QStringLiteral(""));
    test::addReading(*db, QStringLiteral("ka1"), kNull, QStringLiteral("卡"));

    // Only a1 and ka1 are readings, so the count is 2. a1 gains 阿, 鸦 and 桠 in id order, and ka1
    // keeps 卡 and gains 家. 哑's NULL meaning cites nothing.
    EXPECT_EQ(run(ListJob::FromMeanings).report(), QStringLiteral("完成，共处理:2"));
    EXPECT_EQ(listsOf(*db), (QStringList{QStringLiteral("a1=阿|鸦|桠"), QStringLiteral("ka1=卡|家")}));
}

TEST_P(ListJobsTest, ClearEmptiesEveryListAsTextAndCountsEveryReading)
{
    test::addReading(*db, QStringLiteral("ai5"), kNull, QStringLiteral("艾|爱"));
    test::addReading(*db, QStringLiteral(""), kNull, kNull);
    test::addReading(*db, QStringLiteral("ka5"), kNull, QStringLiteral(""));

    // Clear counts the empty reading too, so all three rows are counted and rewritten.
    EXPECT_EQ(run(ListJob::Clear).report(), QStringLiteral("完成，共处理:3"));
    EXPECT_EQ(db->scalar(QStringLiteral("select count(*) from zidian2 where xin is not null and xin=''")).toInt(), 3)
        << "an empty list is the empty text, never NULL";
}

TEST_P(ListJobsTest, EmptyTableReportsZero)
{
    // Each of the three jobs reports a zero count on empty tables.
    for (const ListJob job : {ListJob::FromReadings, ListJob::FromMeanings, ListJob::Clear})
        EXPECT_EQ(run(job).report(), QStringLiteral("完成，共处理:0"));
}

TEST_P(ListJobsTest, AwkwardValuesNeedNoEscapingAndCauseNoError)
{
    // Quotes, LIKE wildcards, the escape character, a character outside the
    // BMP and a 100 KB meaning text are taken as they are.
    const QString longMeaning = QString(100 * 1024, QChar(u'义')) + QStringLiteral("[o'1（x）]");
    const QStringList readings{QStringLiteral("o'1"), QStringLiteral("%1"), QStringLiteral("_1"),
                               QStringLiteral("\\1"), QStringLiteral("𠀀1")};
    addEntry(*db, QStringLiteral("𠀀"), QStringLiteral("o'1"), 0, longMeaning);
    addEntry(*db, QStringLiteral("'"), QStringLiteral("%1"), 0, QStringLiteral("见%1与\\1"));
    addEntry(*db, QStringLiteral("%"), QStringLiteral("x1"), 0, QStringLiteral("x1")); // "_1" must not match it
    addEntry(*db, QStringLiteral("\\"), QStringLiteral("\\1"), 0, QStringLiteral("𠀀1"));
    for (const QString& reading : readings)
        test::addReading(*db, reading, kNull, kNull);

    // By reading, each list takes the entries holding that reading exactly. _1 finds no entry,
    // since % and _ are plain characters here, and 𠀀1 has none.
    EXPECT_EQ(run(ListJob::FromReadings).report(), QStringLiteral("完成，共处理:5"));
    EXPECT_EQ(listsOf(*db), (QStringList{QStringLiteral("o'1=𠀀"), QStringLiteral("%1='"), QStringLiteral("_1=<null>"),
                                         QStringLiteral("\\1=\\"), QStringLiteral("𠀀1=<null>")}));
    // Clearing first makes every list the empty text, so the next job shows only what citations
    // add.
    run(ListJob::Clear);
    EXPECT_EQ(run(ListJob::FromMeanings).report(), QStringLiteral("完成，共处理:5"));
    EXPECT_EQ(listsOf(*db), (QStringList{QStringLiteral("o'1=𠀀"), QStringLiteral("%1='"), QStringLiteral("_1="),
                                         QStringLiteral("\\1='"), QStringLiteral("𠀀1=\\")}));
}

class PolyphoneJobTest : public ConnectedDictionaryTest {};

TEST_P(PolyphoneJobTest, AddsTheFirstAnnouncedReadingOnceWithItsTextsAndPriorityZero)
{
    struct Case {
        const char16_t* meaning;
        const char16_t* added; // nullptr: nothing added
    };
    const Case cases[] = {
        {u"艾草。又[AI3（爱）]", u"AI3"},
        {u"[AI4（爱）]，[NGAI7（碍）]", u"AI4"},       // only the first reference
        {u"（古）艾草[AI5（爱）]", nullptr},            // the first "（" comes before any "["
        {u"[AI6]", nullptr},                            // no "）"
        {u"[ AI8（爱）]", u" AI8"},                      // taken as written, blank and all
        {u"[AI9（爱）", nullptr},                        // not closed by "）]"
        {u"[（爱）]", nullptr},                           // empty reading
        {u"[]（爱）]", nullptr},                          // a reading holding "]"
        {u"]见[AI10（爱）", u"AI10"},                    // the text itself begins with "]"
    };
    QStringList expectedLines;
    for (const Case& c : cases) {
        // All nine entries share the character, reading and priority, so only the meaning decides.
        // The other texts are set so the added copy can be checked column by column.
        addEntry(*db, QStringLiteral("艾"), QStringLiteral("NGAI6"), 1, QString::fromUtf16(c.meaning),
                 QStringLiteral("例"), kNull, QStringLiteral("广"));
        if (c.added)
            expectedLines.prepend(QStringLiteral("艾→") + QString::fromUtf16(c.added));
    }
    const QStringList before = entriesOf(*db);

    // Nine entries are searched and four gain a new reading.
    const PolyphoneOutcome outcome = runPolyphoneCompletion(*db, {});
    EXPECT_EQ(outcome.reportLines, expectedLines);
    EXPECT_EQ(outcome.report(),
              QStringLiteral("完成，共搜索表[zidian1]的字形:9 ，其中新增多音字:4(具体报告请看主界面右边栏)"));
    const QStringList after = entriesOf(*db);
    ASSERT_EQ(after.size(), before.size() + 4);
    // The new rows take ids 10 to 13 in the order of the entries announcing them. Each copies the
    // meaning and the other texts, with priority 0 and the announced reading as written.
    EXPECT_EQ(after[9], QStringLiteral("10/艾/AI3/0/艾草。又[AI3（爱）]/例/<null>/广"));
    // after[11] is id 12, whose reading keeps its leading blank.
    EXPECT_EQ(after[11], QStringLiteral("12/艾/ AI8/0/[ AI8（爱）]/例/<null>/广"));

    // Each added entry holds the reading its own meaning announces, so a second run searches 13
    // entries, adds nothing, and leaves the table as it was.
    const PolyphoneOutcome again = runPolyphoneCompletion(*db, {});
    EXPECT_TRUE(again.reportLines.isEmpty());
    EXPECT_EQ(again.report(),
              QStringLiteral("完成，共搜索表[zidian1]的字形:13 ，其中新增多音字:0(具体报告请看主界面右边栏)"));
    EXPECT_EQ(entriesOf(*db), after);
}

TEST_P(PolyphoneJobTest, AReadingPresentInAnotherCaseOrAddedEarlierCountsAsPresent)
{
    // 艾 already has ai3, so the AI3 announced by the second entry counts as present.
    addEntry(*db, QStringLiteral("艾"), QStringLiteral("ai3"), 0, QStringLiteral("x"));
    addEntry(*db, QStringLiteral("艾"), QStringLiteral("ngai6"), 0, QStringLiteral("又[AI3（爱）]"));
    // 爱 announces o'i% and then O'I%. The first is added, and the second then finds it case-blind,
    // so one line is reported and five rows remain. The quote and % are plain characters.
    addEntry(*db, QStringLiteral("爱"), QStringLiteral("oi3"), 0, QStringLiteral("又[o'i%（x）]"));
    addEntry(*db, QStringLiteral("爱"), QStringLiteral("oi4"), 0, QStringLiteral("又[O'I%（y）]"));

    const PolyphoneOutcome outcome = runPolyphoneCompletion(*db, {});
    EXPECT_EQ(outcome.reportLines, QStringList{QStringLiteral("爱→o'i%")});
    EXPECT_EQ(entriesOf(*db).size(), 5);
}

// On the server, an editor adding the same entry (in another letter case)
// holds its key lock: the job waits for it rather than adding a second copy.
class PolyphoneJobBesideAnEditorTest : public ConnectedDictionaryTest {};

TEST_P(PolyphoneJobBesideAnEditorTest, WaitsForTheEditorsEntryAndThenFindsIt)
{
    // The only entry announces AI3, which the editor below adds as ai3.
    addEntry(*db, QStringLiteral("艾"), QStringLiteral("ngai6"), 1, QStringLiteral("又[AI3（爱）]"));
    Database editor = dictionary->open();
    // The lambda below runs while the editor holds the key lock. Without a wait limit on the job's
    // connection, the job would block there and never return.
    db->execute(QStringLiteral("set lock_timeout = 200"));
    // Starts true, so the test fails if the job returns normally while the lock is held.
    bool jobFinished = true;
    // The lock is taken for ai3 while the job wants AI3, so the job waits here only if its lock
    // key does not depend on letter case.
    editor.withKeyLocked(QStringLiteral("zidian1"), rowKey({QStringLiteral("艾"), QStringLiteral("ai3")}), [&] {
        addEntry(editor, QStringLiteral("艾"), QStringLiteral("ai3"), 0, QStringLiteral("x"));
        // The job gives up with MaintenanceError once its wait passes the limit.
        try {
            (void)runPolyphoneCompletion(*db, {});
        } catch (const MaintenanceError&) {
            jobFinished = false;
        }
    });
    EXPECT_FALSE(jobFinished);
    // With the lock released, the job finds the editor's ai3 entry and adds nothing, leaving two
    // rows.
    const PolyphoneOutcome after = runPolyphoneCompletion(*db, {});
    EXPECT_TRUE(after.reportLines.isEmpty());
    EXPECT_EQ(entriesOf(*db).size(), 2);
}

class DuplicateJobTest : public ConnectedDictionaryTest {
protected:
    // Rows 1 to 12; 5, 9 and 12 are 艾/AI3 (one in another case), 7 and 8 爱/AI3.
    void fill()
    {
        for (int id = 1; id <= 12; ++id) {
            QString character = QStringLiteral("字%1").arg(id);
            QString reading = QStringLiteral("zi%1").arg(id);
            // The comma operator sets both the character and the reading in one statement.
            if (id == 5 || id == 9 || id == 12)
                character = QStringLiteral("艾"), reading = id == 9 ? QStringLiteral("ai3") : QStringLiteral("AI3");
            if (id == 7 || id == 8)
                character = QStringLiteral("爱"), reading = QStringLiteral("AI3");
            addEntry(*db, character, reading, 0);
        }
        addEntry(*db, QStringLiteral("艾"), kNull, 0); // 13, 14: NULL readings repeat nothing
        addEntry(*db, QStringLiteral("艾"), kNull, 0);
    }
};

TEST_P(DuplicateJobTest, ListsRepeatsNewestFirstKeepingTheLowestIdAndDeletesOnlyWhenAsked)
{
    fill();
    const DuplicateOutcome found = findDuplicateEntries(*db);
    // Each key keeps its lowest id, 5 for 艾 and 7 for 爱, and ai3 and AI3 count as one key. Within
    // 艾, the newer row 12 is listed before 9.
    EXPECT_EQ(found.reportLines,
              (QStringList{QStringLiteral("爱→准备删除重复字 ID:8"), QStringLiteral("艾→准备删除重复字 ID:12"),
                           QStringLiteral("艾→准备删除重复字 ID:9")}));
    // The question gives all 14 rows searched and the 3 found.
    EXPECT_EQ(found.question(),
              QStringLiteral("您确定要删除这些重复的同形同音字吗？共搜索14个，找到3个。(具体报告请看主界面右边栏)"));
    EXPECT_EQ(entriesOf(*db).size(), 14) << "finding deletes nothing";

    // deleteDuplicates works from the found outcome and returns the number of rows it removed.
    EXPECT_EQ(deleteDuplicates(*db, found, {}), 3);
    QStringList ids;
    // 5 and 7 remain beside the two NULL-reading rows 13 and 14.
    db->forEachRow(QStringLiteral("select id from zidian1 where xin in ('艾', '爱') order by id"), {},
                [&ids](const StatementRow& row) { ids << row.value(0).toString(); });
    EXPECT_EQ(ids, (QStringList{QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("13"), QStringLiteral("14")}));
    // A second search finds nothing and says so in its final title.
    EXPECT_EQ(findDuplicateEntries(*db).finalTitle(), QStringLiteral("zidian1检查没有发现重复字！"));
}

// A dictionary of the shapes that trip the jobs up: readings in mixed case
// and inside one another, NULL and empty lists and values, repeated entries,
// references with blanks and in other cases.
void fillRandomDictionary(Database& database, quint32 seed)
{
    // Seeded, so two dictionaries filled with one seed hold the same rows in the same id order.
    QRandomGenerator random(seed);
    // The readings contain one another (a1 inside ka1, ngai1 and a12), differ only in case or by a
    // leading blank, hold a quote or %, or are empty.
    const QStringList readings{QStringLiteral("a1"), QStringLiteral("A1"), QStringLiteral("ka1"), QStringLiteral("ngai1"),
                               QStringLiteral("a12"), QStringLiteral("ai3"), QStringLiteral("AI3"), QStringLiteral(" ai3"),
                               QStringLiteral("o'1"), QStringLiteral("%1"), QStringLiteral("")};
    const QStringList characters{QStringLiteral("艾"), QStringLiteral("爱"), QStringLiteral("碍"), QStringLiteral("𠀀"),
                                 QStringLiteral("阿"), QStringLiteral("艾爱")};
    auto pick = [&random](const QStringList& from) { return from[int(random.bounded(from.size()))]; };
    auto maybeNull = [&random](const QString& value) { return random.bounded(8) == 0 ? kNull : QVariant(value); };
    // 40 to 79 entries.
    const int entryCount = 40 + int(random.bounded(40));
    for (int i = 0; i < entryCount; ++i) {
        // Every meaning holds one reading loosely. Half also carry an announcing reference, and a
        // quarter get a leading "（古）", which puts a "（" before the first "[".
        QString meaning = QStringLiteral("义") + pick(readings);
        if (random.bounded(2))
            meaning += QStringLiteral("又[") + pick(readings) + QStringLiteral("（") + pick(characters)
                + QStringLiteral("）]");
        if (random.bounded(4) == 0)
            meaning = QStringLiteral("（古）") + meaning;
        // The reading, the meaning and li are each NULL one time in eight, and the priority is 0
        // to 2.
        addEntry(database, pick(characters), maybeNull(pick(readings)), int(random.bounded(3)), maybeNull(meaning),
                 maybeNull(QStringLiteral("例")), kNull, QStringLiteral("广"));
    }
    // 5 to 19 readings. Each list is one or two characters joined by "|", or the empty text one
    // time in three, and otherwise it may still come out NULL.
    const int readingCount = 5 + int(random.bounded(15));
    for (int i = 0; i < readingCount; ++i) {
        const QString list = random.bounded(2) ? pick(characters) : QString(pick(characters) + u'|' + pick(characters));
        addReading(database, pick(readings), kNull, random.bounded(3) == 0 ? QVariant(QStringLiteral("")) : maybeNull(list));
    }
}

class OnePassMatchesPerRowTest : public DictionaryTest {};


// The jobs run in the same sequence on both dictionaries, each on the tables the previous one
// left. A difference early on carries into every later comparison.
TEST_P(OnePassMatchesPerRowTest, SameTablesAndReportsOnRandomDictionaries)
{
    qint64 added = 0;
    qint64 repeated = 0;
    for (const quint32 seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        // Two fresh dictionaries of the same kind per seed: one for the one-pass jobs and one for
        // the row-by-row reference.
        const TestDictionary first(GetParam());
        const TestDictionary second(GetParam());
        Database onePass = first.open();
        Database perRow = second.open();
        fillRandomDictionary(onePass, seed);
        fillRandomDictionary(perRow, seed);

        EXPECT_EQ(runListJob(onePass, ListJob::FromReadings, {}).report(), perrowsql::fillListsFromReadings(perRow).report);
        EXPECT_EQ(listsOf(onePass), listsOf(perRow));
        EXPECT_EQ(runListJob(onePass, ListJob::FromMeanings, {}).report(), perrowsql::fillListsFromMeanings(perRow).report);
        EXPECT_EQ(listsOf(onePass), listsOf(perRow));

        const PolyphoneOutcome completed = runPolyphoneCompletion(onePass, {});
        const perrowsql::Run addedPerRow = perrowsql::completePolyphones(perRow);
        EXPECT_EQ(completed.report(), addedPerRow.report);
        EXPECT_EQ(completed.reportLines, addedPerRow.pane);
        // The totals over the three seeds confirm that the random data reached the polyphone and
        // duplicate paths at least once.
        added += qint64(completed.added.size());
        EXPECT_EQ(entriesOf(onePass), entriesOf(perRow));

        const DuplicateOutcome found = findDuplicateEntries(onePass);
        QStringList questions;
        // questions collects the confirmation text the row-by-row removal asked, if it asked one.
        const perrowsql::Run removedPerRow = perrowsql::removeDuplicates(perRow, true, -1, &questions);
        // The one-pass delete must remove exactly as many rows as it found.
        EXPECT_EQ(deleteDuplicates(onePass, found, {}), found.found());
        repeated += found.found();
        EXPECT_EQ(found.reportLines, removedPerRow.pane);
        EXPECT_EQ(found.finalTitle(), removedPerRow.report);
        // A question is expected only when something was found, and it must read the same on both
        // sides.
        EXPECT_EQ(found.found() > 0 ? QStringList{found.question()} : QStringList{}, questions);
        EXPECT_EQ(entriesOf(onePass), entriesOf(perRow));

        EXPECT_EQ(runListJob(onePass, ListJob::Clear, {}).report(), perrowsql::clearLists(perRow).report);
        EXPECT_EQ(listsOf(onePass), listsOf(perRow));
    }
    EXPECT_GT(added, 0) << "the dictionaries must give the jobs something to do";
    EXPECT_GT(repeated, 0);
}

// Every suite except the editor one runs on both database kinds. The editor test relies on the
// server's key locks and runs on the remote kind only.
INSTANTIATE_TEST_SUITE_P(BothDatabases, ListJobsTest, TESSALY_BOTH_DATABASES, kindName);
INSTANTIATE_TEST_SUITE_P(BothDatabases, PolyphoneJobTest, TESSALY_BOTH_DATABASES, kindName);
INSTANTIATE_TEST_SUITE_P(RemoteOnly, PolyphoneJobBesideAnEditorTest, ::testing::Values(DatabaseKind::Remote), kindName);
INSTANTIATE_TEST_SUITE_P(BothDatabases, DuplicateJobTest, TESSALY_BOTH_DATABASES, kindName);
INSTANTIATE_TEST_SUITE_P(BothDatabases, OnePassMatchesPerRowTest, TESSALY_BOTH_DATABASES, kindName);

} // namespace
