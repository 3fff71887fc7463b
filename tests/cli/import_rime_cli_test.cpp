/*
 * Drives import-rime on both database kinds, using dictionary files that each test writes into the
 * fixture's folder. It reads the results back over the fixture's connection db: the zidian1
 * entries with their priority, the reading names, and the zidian3 phrase rules of one character.
 * The tests pin down the summary the tool prints and which lines it counts, skips as out of shape
 * or names as malformed. They also cover how it picks or keeps a common reading, that a second run
 * adds nothing, how a failure part way is reported and completed by a rerun, and that a file
 * without a Rime header stops the whole import.
 */
#include "support/TestStatements.h"
#include "support/CliRunner.h"
#include "support/DictionaryTest.h"
#include "support/TableRows.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tessaly;
using tessaly::test::runCli;

namespace {

// Builds a QString from a UTF-16 literal, so a character outside the BMP such as 𠮶 arrives as one
// surrogate pair.
QString s(const char16_t* text) { return QString::fromUtf16(text); }

constexpr char kHeader[] = "# a comment before the header\n---\nname: t\nversion: \"1\"\nsort: by_weight\n...\n";

class ImportRimeCliTest : public test::ConnectedDictionaryTest {
protected:
    // Writes a dictionary file of the given entry lines (after kHeader's six lines).
    QString dictionaryFile(const QString& name, const QByteArray& lines, const QByteArray& header = kHeader)
    {
        // Files go into the dictionary fixture's own folder; passing an empty header gives a file
        // that the tool refuses as not a Rime dictionary.
        const QString path = QDir(dictionary->folder()).filePath(name);
        test::writeFile(path, header + lines);
        return path;
    }

    test::CliResult importRime(const QStringList& files)
    {
        // The files follow import-rime in the order given.
        return runCli(test::dictionaryOptions(*dictionary) << QStringLiteral("import-rime") << files);
    }

    // zidian1 as "character reading priority", in id order.
    QStringList entries()
    {
        QStringList rows;
        // Columns 0 to 2 of each row are the character, the reading and the priority.
        for (const test::Row& row : test::rows(*db, sql::kAllEntryKeys))
            rows << QStringLiteral("%1 %2 %3").arg(row.value(0).toString(), row.value(1).toString(),
                                                   row.value(2).toString());
        return rows;
    }

    QStringList readings()
    {
        QStringList rows;
        for (const test::Row& row : test::rows(*db, sql::kAllReadingNames))
            rows << row.value(0).toString();
        return rows;
    }

    // zidian3 rules of `character` as "phrase reading".
    QStringList rulesOf(const QString& character)
    {
        QStringList rows;
        // Read by column name: ci holds the phrase and yin its reading.
        for (const test::Row& row : test::rows(*db, sql::kPhrasesOfCharacter, {character}))
            rows << row.value(QStringLiteral("ci")).toString() + u' ' + row.value(QStringLiteral("yin")).toString();
        return rows;
    }
};

TEST_P(ImportRimeCliTest, ImportsCharactersReadingsAndRulesAndAddsNothingTheSecondTime)
{
    // Five entry lines, because the commented 行 haang4 line is not counted. Weights may be
    // percentages or plain numbers: hong4 at 8% beats hang4 at 5% for priority 1, and jan4 at 2
    // beats jan2 at 1, while rows keep the file's order.
    const QString characters = dictionaryFile(QStringLiteral("c.dict.yaml"), "行\thang4\t5%\n"
                                                                            "行\thong4\t8%\n"
                                                                            "# 行\thaang4\n"
                                                                            "銀\tngan4\n"
                                                                            "人\tjan4\t2\n"
                                                                            "人\tjan2\t1\n");
    // Only 行人 yields a rule. 銀 and 人 read their common readings in every line, and 行 reads its
    // common hong4 in 銀行. Of the two 行人 lines, the heavier one (weight 3) gives 行 hang4.
    const QString words = dictionaryFile(QStringLiteral("w.dict.yaml"), "銀行\tngan4 hong4\n"
                                                                       "行人\thang4 jan4\t3\n"
                                                                       "行人\thong4 jan4\t1\n");

    const test::CliResult first = importRime({characters, words});
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, QStringLiteral("%1: 5 entry lines\n%2: 3 entry lines\n"
                                        "added: 5 entries, 5 readings, 1 phrase rules\n")
                             .arg(characters, words));
    const QStringList expectedEntries{s(u"行 hang4 0"), s(u"行 hong4 1"), s(u"銀 ngan4 1"), s(u"人 jan4 1"),
                                      s(u"人 jan2 0")};
    EXPECT_EQ(entries(), expectedEntries);
    EXPECT_EQ(readings(), (QStringList{"hang4", "hong4", "ngan4", "jan4", "jan2"}));
    // 銀行 reads 行 as its common reading: no rule; the heavier line of 行人 decides.
    EXPECT_EQ(rulesOf(s(u"行")), QStringList{s(u"行人 hang4")});

    // Running the same files again must add nothing and leave every count as it was.
    const test::CliResult second = importRime({characters, words});
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_TRUE(second.out.endsWith(QStringLiteral("added: 0 entries, 0 readings, 0 phrase rules\n")))
        << second.out.toStdString();
    EXPECT_EQ(entries(), expectedEntries);
    EXPECT_EQ(readings().size(), 5);
    EXPECT_EQ(rulesOf(s(u"行")).size(), 1);
}

TEST_P(ImportRimeCliTest, ACharacterThatHasACommonReadingKeepsIt)
{
    // Existing data: a common reading in another letter case, a non-common 銀 entry and a hong4
    // reading row.
    test::addEntry(*db, s(u"行"), QStringLiteral("HONG4"), 1);
    test::addEntry(*db, s(u"銀"), QStringLiteral("ngan2"), 0);
    test::addReading(*db, QStringLiteral("hong4"), QVariant());
    // 行 haang4 is new, 行 hong4 matches HONG4 and is not added, and 銀 ngan4 at 1% is 銀's only line.
    const QString characters = dictionaryFile(QStringLiteral("c.dict.yaml"), "行\thaang4\n"
                                                                            "行\thong4\n"
                                                                            "銀\tngan4\t1%\n");

    const test::CliResult result = importRime({characters});

    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // hong4 is there in another letter case; 銀 had no common reading, so it gains one.
    EXPECT_EQ(entries(), (QStringList{s(u"行 HONG4 1"), s(u"銀 ngan2 0"), s(u"行 haang4 0"), s(u"銀 ngan4 1")}));
    // Only the earlier hong4 and the two new readings appear: nothing is added for HONG4, and
    // ngan2, added only as an entry, has no reading row.
    EXPECT_EQ(readings(), (QStringList{"hong4", "haang4", "ngan4"}));
}

TEST_P(ImportRimeCliTest, SkipsCharacterLinesAndWordsOutsideTheirShapeAndReadsNonBmpCharacters)
{
    // Character lines need one character and one syllable. The two-syllable 行 line and the
    // two-character 行人 line are skipped, while 𠮶, outside the BMP, counts as one character.
    const QString characters = dictionaryFile(QStringLiteral("c.dict.yaml"), "行\thong4\n"
                                                                            "行\thang4 jan4\n"
                                                                            "行人\thang4\n"
                                                                            "𠮶\tko3\n"
                                                                            "一\tjat1\n");
    // Word lines need 2 to 6 characters with one syllable each. The 1-character line, the
    // 7-character line and the line a syllable short are skipped, leaving 3 word lines.
    const QString words = dictionaryFile(QStringLiteral("w.dict.yaml"),
                                         "行\thang4\n"                               // 1 character
                                         "行一\thang4 jat1\n"                         // 2
                                         "一一一一一行\tjat1 jat1 jat1 jat1 jat1 hang6\n" // 6
                                         "一一一一一一行\tjat1 jat1 jat1 jat1 jat1 jat1 hang5\n" // 7
                                         "一行一\tjat1 hang2\n"                        // a syllable short
                                         "𠮶行\tgo2 hang4\n");

    const test::CliResult result = importRime({characters, words});

    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("%1: 5 entry lines\n"
                                         "  2 lines skipped: not one character with one syllable\n"
                                         "%2: 6 entry lines\n"
                                         "  3 lines skipped: not 2 to 6 characters with one syllable each\n"
                                         "added: 3 entries, 6 readings, 4 phrase rules\n")
                              .arg(characters, words))
        << result.out.toStdString();
    // Only the three character lines in shape make entries; each is its character's only reading,
    // and so its common one.
    EXPECT_EQ(entries(), (QStringList{s(u"行 hong4 1"), s(u"𠮶 ko3 1"), s(u"一 jat1 1")}));
    // Shortest phrase first.
    EXPECT_EQ(rulesOf(s(u"行")),
              (QStringList{s(u"行一 hang4"), s(u"𠮶行 hang4"), s(u"一一一一一行 hang6")}));
    // 𠮶行 gives a rule for each character whose syllable differs from its common reading: go2 for 𠮶
    // and hang4 for 行. 一 reads its common jat1 in every phrase, so it gets no rule.
    EXPECT_EQ(rulesOf(s(u"𠮶")), QStringList{s(u"𠮶行 go2")});
    EXPECT_TRUE(rulesOf(s(u"一")).isEmpty());
    // Readings from word lines are added too, in the order they are met.
    EXPECT_EQ(readings(), (QStringList{"hong4", "ko3", "jat1", "hang4", "go2", "hang6"}));
}

TEST_P(ImportRimeCliTest, CountsMalformedLinesAndNamesTheFirstTen)
{
    struct Case {
        int malformed;
        QString listed;
    };
    // Entry lines start at line 7, after the header.
    const Case cases[] = {
        {1, QStringLiteral("1 malformed lines skipped (line 7)")},
        {10, QStringLiteral("10 malformed lines skipped (lines 7, 8, 9, 10, 11, 12, 13, 14, 15, 16)")},
        {11, QStringLiteral("11 malformed lines skipped (lines 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, ...)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.malformed);
        QByteArray lines;
        // Alternates a line with three tab-separated fields and a line with no tab; both kinds are
        // malformed, and the good x a1 line follows them.
        for (int i = 0; i < c.malformed; ++i)
            lines += i % 2 ? "no tab here\n" : "x\ta1\tmany\n";
        lines += "x\ta1\n";
        const QString characters = dictionaryFile(QStringLiteral("c.dict.yaml"), lines);

        const test::CliResult result = importRime({characters});

        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        // Only the first ten malformed line numbers are named; an eleventh shows as "...".
        EXPECT_TRUE(result.out.startsWith(QStringLiteral("%1: 1 entry lines, %2\n").arg(characters, c.listed)))
            << result.out.toStdString();
    }
    // Each iteration rewrites the file with the same good line, so the three imports leave a
    // single entry.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("x a1 1")});
}

// What no editor could store is a malformed line, on either database (the
// server used to refuse the whole import over one NUL, naming no line).
TEST_P(ImportRimeCliTest, CountsAndNamesLinesNoEditorCouldStore)
{
    const QString characters = dictionaryFile(
        QStringLiteral("c.dict.yaml"),
        "一\tabcdefghij\n"                           // 7: ten characters
        "二\tabcdefghijk\n"                          // 8: eleven
        "三\tklmnopqrs't\n"                          // 9: eleven, ten once cleaned
        + QByteArray("四\tse\0i3\n", 12)             // 10
        + "五\tng5\x01\n"                            // 11
        + "六\tluk6\x7f\n"                           // 12
        + "七\t" + QByteArray(10 * 1000 * 1000, 'a') + "\n" // 13
        + "\x02\tjat1\n");                           // 14: a control character as the character
    const QString words = dictionaryFile(QStringLiteral("w.dict.yaml"), "一三\tabcdefghij xyz\n"
                                                                       "一\x03三\tabcdefghij xyz ji6\n"
                                                                       "一三\tabcdefghij abcdefghijk\n");

    const test::CliResult result = importRime({characters, words});

    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("%1: 2 entry lines, 6 malformed lines skipped (lines 8, 10, 11, 12, 13, 14)\n"
                                         "%2: 1 entry lines, 2 malformed lines skipped (lines 8, 9)\n"
                                         "added: 2 entries, 3 readings, 1 phrase rules\n")
                              .arg(characters, words));
    EXPECT_EQ(entries(), (QStringList{s(u"一 abcdefghij 1"), s(u"三 klmnopqrst 1")}));
    // xyz comes from the word line; no rejected line leaves a reading behind.
    EXPECT_EQ(readings(), (QStringList{"abcdefghij", "klmnopqrst", "xyz"}));
    EXPECT_EQ(rulesOf(s(u"三")), QStringList{s(u"一三 xyz")});
}

// A real failure part way (a trigger raising as a full disk would) keeps the
// batches written before it; the message says how much they added, and a
// second run adds the rest.
TEST_P(ImportRimeCliTest, AnImportStoppedPartWaySaysWhatItAddedAndARerunCompletesIt)
{
    constexpr int kCharacters = 1200;
    // The trigger fires on the character at index 1000, the 1001st of the 1200 lines written.
    const QString stopAt = QString(QChar(0x4e00 + 1000));
    // Each kind needs its own trigger syntax: raise() in a SQLite trigger for the local file, and
    // a PL/pgSQL function for the server.
    if (GetParam() == DatabaseKind::Local) {
        db->execute(QStringLiteral("create trigger stop before insert on zidian1 when new.xin = '%1' "
                                   "begin select raise(abort, 'disk full'); end").arg(stopAt));
    } else {
        db->execute(QStringLiteral("create function stop() returns trigger language plpgsql as $$ begin "
                                   "if new.xin = '%1' then raise exception 'disk full'; end if; return new; end $$")
                        .arg(stopAt));
        db->execute(QStringLiteral("create trigger stop before insert on zidian1 for each row execute function stop()"));
    }
    QByteArray lines;
    for (int i = 0; i < kCharacters; ++i)
        lines += (QString(QChar(0x4e00 + i)) + QStringLiteral("\tjat1\n")).toUtf8();
    const QString characters = dictionaryFile(QStringLiteral("c.dict.yaml"), lines);

    const test::CliResult stopped = importRime({characters});

    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_TRUE(stopped.err.contains(QStringLiteral("disk full"))) << stopped.err.toStdString();
    // The error keeps the database's message, then reports what the kept part added: the 1000
    // entries before the stopping one, and jat1.
    EXPECT_TRUE(stopped.err.endsWith(QStringLiteral("\nimport stopped; added before it stopped: 1000 entries, 1 readings, "
                                                    "0 phrase rules (run it again to add the rest)\n")))
        << stopped.err.toStdString();
    EXPECT_EQ(entries().size(), 1000);

    // PostgreSQL needs the table named in drop trigger; SQLite does not.
    db->execute(QStringLiteral("drop trigger stop") + (GetParam() == DatabaseKind::Local ? QString()
                                                                                              : QStringLiteral(" on zidian1")));
    const test::CliResult rerun = importRime({characters});

    EXPECT_EQ(rerun.exitCode, 0) << rerun.err.toStdString();
    // The rerun adds only the 200 missing entries, since jat1 is already there.
    EXPECT_TRUE(rerun.out.endsWith(QStringLiteral("added: 200 entries, 0 readings, 0 phrase rules\n")))
        << rerun.out.toStdString();
    EXPECT_EQ(entries().size(), kCharacters);
}

TEST_P(ImportRimeCliTest, RefusesAFileThatIsNotARimeDictionaryAndWritesNothing)
{
    const QString characters = dictionaryFile(QStringLiteral("c.dict.yaml"), "行\thong4\n");
    // Written with an empty header, so it has no Rime header.
    const QString notRime = dictionaryFile(QStringLiteral("w.txt"), "行人\thang4 jan4\n", "");

    // Refused alone and after a valid file alike; entries are still empty at the end, so the valid
    // file is not imported either.
    for (const QStringList& files : {QStringList{notRime}, QStringList{characters, notRime}}) {
        const test::CliResult result = importRime(files);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(notRime + QStringLiteral(" is not a Rime dictionary")))
            << result.err.toStdString();
    }
    const test::CliResult missing = importRime({QDir(dictionary->folder()).filePath(QStringLiteral("none.yaml"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("cannot read"))) << missing.err.toStdString();
    // Giving no file, or three files, is a usage error with exit code 2.
    EXPECT_EQ(importRime({}).exitCode, 2);
    EXPECT_EQ(importRime({characters, characters, characters}).exitCode, 2);
    EXPECT_TRUE(entries().isEmpty());
}

// Each TEST_P in this file runs once per database kind.
INSTANTIATE_TEST_SUITE_P(BothDatabases, ImportRimeCliTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
