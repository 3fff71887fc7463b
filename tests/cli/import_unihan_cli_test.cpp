/*
 * Checks the import-unihan command, which reads three Unihan files from a folder, bzip2-compressed
 * or unpacked, into the HanCharacterTable. It also checks how lookup and read then use that
 * table's variants and readings. Each test writes its files into the temporary folder han with
 * writeHanDatabase, runs the CLI in its own process through cli, and reads the table directly
 * through the fixture's db connection. Cases cover a full import replaced by a second one, then
 * files that are truncated, missing, cut in the middle of a line or empty; each of these must
 * leave the table as the last good import left it.
 */
#include "storage/HanCharacterTable.h"
#include "support/Bzip2.h"
#include "support/CliRunner.h"
#include "support/DictionaryTest.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessaly;
using tessaly::test::runCli;

namespace {

// The three files import-unihan reads, compressed as Debian ships them; the
// variants and sources by default a line of their kind about 乾.
void writeHanDatabase(const QString& folder, const QByteArray& readings,
                      const QByteArray& variants = "U+4E7E\tkSimplifiedVariant\tU+5E72\n",
                      const QByteArray& sources = "U+4E7E\tkTotalStrokes\t11\n")
{
    // Each file is compressed with bzip2 before it is written, so the import finds the .bz2 names.
    const QDir dir(folder);
    test::writeFile(dir.filePath(QStringLiteral("Unihan_Readings.txt.bz2")), test::bzip2(readings));
    test::writeFile(dir.filePath(QStringLiteral("Unihan_Variants.txt.bz2")), test::bzip2(variants));
    test::writeFile(dir.filePath(QStringLiteral("Unihan_IRGSources.txt.bz2")), test::bzip2(sources));
}

// The connected fixture gives db, a live connection to the same dictionary the CLI opens, so
// entries can be added and the table read without going through the CLI.
class ImportUnihanCliTest : public test::ConnectedDictionaryTest {
protected:
    test::CliResult cli(const QStringList& arguments)
    {
        // Every command gets the fixture's dictionary options first, so each run targets the same
        // dictionary as db.
        return runCli(test::dictionaryOptions(*dictionary) + arguments);
    }

    // One temporary folder per test; later writes overwrite the same file names in it.
    QTemporaryDir han;
};

TEST_P(ImportUnihanCliTest, ImportThenLookUpThroughVariants)
{
    test::addEntry(*db, QStringLiteral("銀"), QStringLiteral("ngan4"), 1, QStringLiteral("金属"));
    test::addEntry(*db, QStringLiteral("行"), QStringLiteral("hong4"), 0, QStringLiteral("行列"));
    test::addEntry(*db, QStringLiteral("行"), QStringLiteral("hang4"), 1, QStringLiteral("走"));
    test::addPhraseRule(*db, QStringLiteral("行"), QStringLiteral("銀行"), QStringLiteral("hong4"));
    // The readings hold six lines, the last of them malformed. The variants link 銀 (U+9280) and 银
    // (U+94F6) in both directions, and the sources give 行 its radical-stroke and stroke-count
    // fields.
    writeHanDatabase(han.path(),
                     "U+884C\tkDefinition\tgo; walk\nU+884C\tkMandarin\txíng\nU+9280\tkDefinition\tsilver\n"
                     "U+9280\tkMandarin\tyín\nU+94F6\tkMandarin\tyín\nbad line\n",
                     "U+9280\tkSimplifiedVariant\tU+94F6\nU+94F6\tkTraditionalVariant\tU+9280\n",
                     "U+884C\tkRSUnicode\t144.0\nU+884C\tkTotalStrokes\t6\n");

    // The counts are taken first, so the end of the test can show that two imports left the
    // dictionary's own tables untouched.
    const QString countsBefore = cli({QStringLiteral("count")}).out;
    const test::CliResult imported = cli({QStringLiteral("import-unihan"), han.path()});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    // Five good field lines plus "bad line" make six; only the sixth is skipped, and it is named
    // by its number.
    EXPECT_TRUE(imported.out.contains(QStringLiteral("Unihan_Readings.txt.bz2: 6 field lines, 1 malformed lines skipped (line 6)")))
        << imported.out.toStdString();
    // Three characters get rows, 行, 銀 and 银, and the table was empty before.
    EXPECT_TRUE(imported.out.contains(QStringLiteral("characters: 3 (before: 0)"))) << imported.out.toStdString();

    const test::CliResult lookup = cli({QStringLiteral("lookup"), QStringLiteral("银")});
    EXPECT_EQ(lookup.exitCode, 0) << lookup.err.toStdString();
    // Looking up the simplified 银 reaches the traditional entry 銀 through the variant, and the
    // Unihan English and Mandarin fields are added after the definition.
    EXPECT_EQ(lookup.out, QStringLiteral("銀 → [ngan4] [常用]\n\n银 → 銀\n\n銀\n\n【字义】\n金属\n\n"
                                         "【英文】silver\n【普通话】yín\n"));

    // The reader: simplified text read with the traditional dictionary, printed as typed.
    const test::CliResult read = cli({QStringLiteral("read"), QStringLiteral("银行行")});
    EXPECT_EQ(read.exitCode, 0) << read.err.toStdString();
    // Each typed character is mapped to a traditional entry: 银 is read as 銀. The phrase rule for
    // 銀行 picks hong4 for the first 行, the second 行, outside the phrase, gets hang4, and the output
    // keeps the characters as they were typed.
    EXPECT_EQ(read.out, QStringLiteral("银\tngan4\n行\thong4\n行\thang4\n"));
    EXPECT_TRUE(read.err.isEmpty()) << read.err.toStdString();

    // Run again on other files: the table is replaced whole, the dictionary left as it was.
    writeHanDatabase(han.path(), "U+884C\tkMandarin\tháng\n");
    const test::CliResult again = cli({QStringLiteral("import-unihan"), han.path()});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    // The count falls from 3 to 2, so the old rows are dropped rather than merged with the new
    // ones.
    EXPECT_TRUE(again.out.contains(QStringLiteral("characters: 2 (before: 3)"))) << again.out.toStdString();
    // Without the variant rows, the lookup of 银 no longer reaches 銀.
    EXPECT_FALSE(cli({QStringLiteral("lookup"), QStringLiteral("银")}).out.contains(QStringLiteral("銀")));
    EXPECT_TRUE(cli({QStringLiteral("lookup"), QStringLiteral("行")}).out.endsWith(QStringLiteral("【普通话】háng\n")));
    EXPECT_EQ(cli({QStringLiteral("count")}).out, countsBefore);
}

// A bad file refuses the import before the database is touched.
TEST_P(ImportUnihanCliTest, BadFilesLeaveTheTableAsItWas)
{
    // A first good import gives the table a known state to compare against after the refused runs.
    writeHanDatabase(han.path(), "U+884C\tkMandarin\txíng\n");
    ASSERT_EQ(cli({QStringLiteral("import-unihan"), han.path()}).exitCode, 0);

    const QString readings = QDir(han.path()).filePath(QStringLiteral("Unihan_Readings.txt.bz2"));
    // 1000 copies of one line compress into a stream whose second half is then cut off, so the
    // bzip2 data ends too early.
    const QByteArray whole = test::bzip2(QByteArray("U+9280\tkMandarin\tyín\n").repeated(1000));
    test::writeFile(readings, whole.left(whole.size() / 2));
    const test::CliResult truncated = cli({QStringLiteral("import-unihan"), han.path()});
    EXPECT_EQ(truncated.exitCode, 1);
    // The error names the file that failed.
    EXPECT_TRUE(truncated.err.contains(QStringLiteral("Unihan_Readings.txt.bz2"))) << truncated.err.toStdString();

    QFile::remove(readings);
    const test::CliResult missing = cli({QStringLiteral("import-unihan"), han.path()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("Unihan_Readings"))) << missing.err.toStdString();

    // There are still the two rows of the first import, and 行 keeps its Mandarin reading: neither
    // failed run reached the database.
    EXPECT_EQ(HanCharacterTable(*db).count(), 2);
    EXPECT_EQ(HanCharacterTable(*db).of(QStringLiteral("行"))->mandarin, QStringLiteral("xíng"));
}

// Unpacked files are held to the same checks: one cut in the middle of a
// line, or one without a line of its kind, refuses the import and the table
// stays as the last import left it.
TEST_P(ImportUnihanCliTest, CutOrEmptyUnpackedFilesLeaveTheTableAsItWas)
{
    // The variants file gives 水 itself as its traditional variant, so 水 has a row with that field
    // to compare.
    writeHanDatabase(han.path(), "U+6C34\tkDefinition\twater\nU+6CB3\tkDefinition\triver\n",
                     "U+6C34\tkTraditionalVariant\tU+6C34\n");
    ASSERT_EQ(cli({QStringLiteral("import-unihan"), han.path()}).exitCode, 0);
    // rows opens the table again on each call and returns the rows of 水 and 河, which are compared
    // whole before and after each refused run.
    const auto rows = [&] {
        HanCharacterTable table(*db);
        return std::pair{table.of(QStringLiteral("水")), table.of(QStringLiteral("河"))};
    };
    const auto before = rows();
    ASSERT_EQ(before.first->traditionalVariants, QStringLiteral("水"));
    ASSERT_EQ(before.second->definition, QStringLiteral("river"));

    const QDir dir(han.path());
    // plain writes an uncompressed .txt beside the .bz2 files, and the errors below show the
    // import reading the .txt.
    const auto plain = [&](const QString& name, const QByteArray& text) {
        test::writeFile(dir.filePath(name + QStringLiteral(".txt")), text);
    };
    plain(QStringLiteral("Unihan_Readings"), "U+6C34\tkDefinition\twater\nU+6CB3\tkDefin");
    const test::CliResult cut = cli({QStringLiteral("import-unihan"), han.path()});
    EXPECT_EQ(cut.exitCode, 1);
    EXPECT_TRUE(cut.err.contains(QStringLiteral("Unihan_Readings.txt: line 2: its last line has no end")))
        << cut.err.toStdString();
    EXPECT_EQ(rows(), before);

    plain(QStringLiteral("Unihan_Readings"), "U+6C34\tkDefinition\twater\n");
    // The readings file is whole again, but an empty variants file has not one line of its kind
    // and is refused.
    plain(QStringLiteral("Unihan_Variants"), "");
    const test::CliResult empty = cli({QStringLiteral("import-unihan"), han.path()});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_TRUE(empty.err.contains(QStringLiteral("Unihan_Variants.txt: not one line of"))) << empty.err.toStdString();
    EXPECT_EQ(rows(), before);

    // Mended, the unpacked files are imported.
    plain(QStringLiteral("Unihan_Variants"), "U+6C34\tkTraditionalVariant\tU+6C34\n");
    // Once mended, the unpacked files are imported, and 水 and 河 again make two rows.
    ASSERT_EQ(cli({QStringLiteral("import-unihan"), han.path()}).exitCode, 0);
    EXPECT_EQ(HanCharacterTable(*db).count(), 2);
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, ImportUnihanCliTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
