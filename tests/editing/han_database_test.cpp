/*
 * Tests readHanDatabase, which reads three Unihan files from a folder into one row per character
 * plus per-file line counts. HanDatabaseFolder writes the three files, each behind a three-line
 * header: readings plain, variants and IRG sources compressed. rowOf finds the row of a character.
 * The tests cover gathering fields across files, code point order, malformed lines counted by
 * number, the report text, and the errors a faulty file throws, which name the file and, where
 * there is one, the line.
 */
#include "editing/HanDatabase.h"
#include "support/Bzip2.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {

const QByteArray kHeader = "# Unihan fixture\n#\n\n";
// A line of each file's kind, of a character the tests leave alone, for
// tests about the other files: a file without one is refused.
const QByteArray kVariantLine = "U+4E7E\tkSimplifiedVariant\tU+5E72\n";
// The source line sets a kept field of U+4E7E, so any folder using it has a row for that
// character.
const QByteArray kSourceLine = "U+4E7E\tkTotalStrokes\t11\n";

// A folder with the three files read, Readings plain and the others compressed.
class HanDatabaseFolder {
public:
    // Every file gets kHeader before its lines, and the variants and sources files are
    // bzip2-compressed.
    HanDatabaseFolder(const QByteArray& readings, const QByteArray& variants, const QByteArray& sources)
    {
        test::writeFile(dir.filePath(QStringLiteral("Unihan_Readings.txt")), kHeader + readings);
        test::writeFile(dir.filePath(QStringLiteral("Unihan_Variants.txt.bz2")), test::bzip2(kHeader + variants));
        test::writeFile(dir.filePath(QStringLiteral("Unihan_IRGSources.txt.bz2")), test::bzip2(kHeader + sources));
    }
    QString path() const { return dir.path(); }

    // The folder is public so tests can edit or remove single files. QTemporaryDir deletes it when
    // the folder object goes.
    QTemporaryDir dir;
};

// The scan returns a pointer into han.rows, valid only while han lives, or nullptr when the
// character has no row.
const HanCharacterRow* rowOf(const HanDatabase& han, const QString& character)
{
    for (const HanCharacterRow& row : han.rows) {
        if (row.character == character)
            return &row;
    }
    return nullptr;
}

TEST(HanDatabaseTest, GathersEachCharactersFieldsFromEveryFile)
{
    const HanDatabaseFolder folder("U+884C\tkCantonese\thang4\n"
                                   "U+884C\tkDefinition\tgo; walk; move, travel; circulate\n"
                                   "U+884C\tkMandarin\txíng\n"
                                   "U+4E48\tkMandarin\tme yāo\n"
                                   "U+20000\tkDefinition\t(Cant.) to scold\n",
                                   "U+5E72\tkTraditionalVariant\tU+4E7E U+5E72 U+5E79\n"
                                   "U+9280\tkSimplifiedVariant\tU+94F6\n"
                                   "U+94F6\tkTraditionalVariant\tU+9280\n"
                                   "U+53F0\tkSemanticVariant\tU+81FA<kHKGlyph,kLau\n",
                                   "U+884C\tkRSUnicode\t144.0\n"
                                   "U+884C\tkTotalStrokes\t6\n"
                                   "U+4E48\tkRSUnicode\t4.2 202'.0\n"
                                   "U+4E48\tkTotalStrokes\t3 4\n"
                                   "U+4E48\tkIRG_GSource\tG0-3434\n");
    const HanDatabase han = readHanDatabase(folder.path());

    ASSERT_EQ(han.files.size(), 3);
    // Five lines in readings, all field lines; the three header lines are not counted.
    EXPECT_EQ(han.files[0].lines, 5);
    for (const HanDatabaseFile& file : han.files)
        EXPECT_EQ(file.malformed.count, 0) << file.path.toStdString();

    // In code point order, the supplementary plane's character last.
    QStringList order;
    for (const HanCharacterRow& row : han.rows)
        order << row.character;
    // The code points run 4E48, 5E72, 884C, 9280, 94F6, 20000, so the order is ascending by code
    // point.
    EXPECT_EQ(order, (QStringList{QStringLiteral("么"), QStringLiteral("干"), QStringLiteral("行"),
                                  QStringLiteral("銀"), QStringLiteral("银"), QString::fromUcs4(U"\U00020000", 1)}));

    const HanCharacterRow* walk = rowOf(han, QStringLiteral("行"));
    ASSERT_NE(walk, nullptr);
    // The fields are character, definition, Mandarin, radical 144, 0 additional strokes, 6 total
    // strokes, and two empty variant strings.
    EXPECT_EQ(*walk, (HanCharacterRow{QStringLiteral("行"), QStringLiteral("go; walk; move, travel; circulate"),
                                      QStringLiteral("xíng"), 144, 0, 6, QString(), QString()}));
    // The first of several radical-stroke counts and of several stroke counts.
    const HanCharacterRow* me = rowOf(han, QStringLiteral("么"));
    ASSERT_NE(me, nullptr);
    // "4.2 202'.0" gives radical 4 and 2 additional strokes from its first entry; "3 4" gives 3.
    EXPECT_EQ(me->radical, 4);
    EXPECT_EQ(me->additionalStrokes, 2);
    EXPECT_EQ(me->totalStrokes, 3);
    EXPECT_EQ(me->mandarin, QStringLiteral("me yāo"));
    // No definition line for this character, so the field holds no value.
    EXPECT_FALSE(me->definition);
    // Variants as characters, the character itself kept where the file lists it.
    EXPECT_EQ(rowOf(han, QStringLiteral("干"))->traditionalVariants, QStringLiteral("乾干幹"));
    EXPECT_EQ(rowOf(han, QStringLiteral("銀"))->simplifiedVariants, QStringLiteral("银"));
    EXPECT_EQ(rowOf(han, QStringLiteral("银"))->traditionalVariants, QStringLiteral("銀"));
    // A field not kept adds no row.
    EXPECT_EQ(rowOf(han, QStringLiteral("台")), nullptr);
}

// Every kind of bad line is counted by number and skipped; the lines around it still count.
TEST(HanDatabaseTest, MalformedLinesAreCountedAndNamed)
{
    // Each case is one line placed between two good readings lines.
    struct Case {
        const char* name;
        QByteArray line;
        bool malformed;
    };
    // U+10FFFF and U+FDD0 are refused as noncharacters and U+0378 as unassigned. The plane 3 code
    // point and unkept fields are accepted. The value must be UTF-8, radicals must be 1–214 with
    // strokes, and total strokes must be 1–99 without a sign.
    const Case cases[] = {
        {"two fields", "U+4E00\tkDefinition", true},
        {"four fields", "U+4E00\tkDefinition\tone\textra", true},
        {"spaces for tabs", "U+4E00 kDefinition one", true},
        {"empty value", "U+4E00\tkDefinition\t", true},
        {"blank value", "U+4E00\tkDefinition\t  ", true},
        {"lower-case prefix", "u+4E00\tkDefinition\tone", true},
        {"three hex digits", "U+4E0\tkDefinition\tone", true},
        {"seven hex digits", "U+0004E00\tkDefinition\tone", true},
        {"not hex", "U+4E0G\tkDefinition\tone", true},
        {"last code point of Unicode, a noncharacter", "U+10FFFF\tkDefinition\tone", true},
        {"one past Unicode", "U+110000\tkDefinition\tone", true},
        {"surrogate", "U+D800\tkDefinition\tone", true},
        {"noncharacter", "U+FDD0\tkDefinition\tone", true},
        {"unassigned in the BMP", "U+0378\tkDefinition\tone", true},
        {"plane 3, newer than this Unicode", "U+31350\tkDefinition\tone", false},
        {"field without k", "U+4E00\tDefinition\tone", true},
        {"field with a dash", "U+4E00\tkDef-inition\tone", true},
        {"field k alone", "U+4E00\tk\tone", true},
        {"field not kept", "U+4E00\tkIRG_GSource\tG0-523B", false},
        {"not UTF-8", "U+4E00\tkDefinition\t\xff\xfe", true},
        {"radical 1", "U+4E00\tkRSUnicode\t1.0", false},
        {"radical 214", "U+4E00\tkRSUnicode\t214.0", false},
        {"radical 0", "U+4E00\tkRSUnicode\t0.1", true},
        {"radical 215", "U+4E00\tkRSUnicode\t215.0", true},
        {"simplified radical", "U+4E00\tkRSUnicode\t120'.3", false},
        {"negative strokes", "U+4E00\tkRSUnicode\t4.-1", false},
        {"radical without strokes", "U+4E00\tkRSUnicode\t4", true},
        {"second radical bad", "U+4E00\tkRSUnicode\t4.2 x.1", true},
        {"strokes 1", "U+4E00\tkTotalStrokes\t1", false},
        {"strokes 99", "U+4E00\tkTotalStrokes\t99", false},
        {"strokes 0", "U+4E00\tkTotalStrokes\t0", true},
        {"strokes 100", "U+4E00\tkTotalStrokes\t100", true},
        {"strokes with a sign", "U+4E00\tkTotalStrokes\t+5", true},
        {"second stroke count bad", "U+4E00\tkTotalStrokes\t5 x", true},
        {"variant not a code point", "U+4E00\tkSimplifiedVariant\tU+ZZZZ", true},
        {"variant past Unicode", "U+4E00\tkTraditionalVariant\tU+110000", true},
        {"variant with a source", "U+4E00\tkTraditionalVariant\tU+4E01<kFenn", false},
    };
    for (const Case& c : cases) {
        // The good lines before and after show that a bad line neither ends reading nor disturbs
        // its neighbours.
        const HanDatabaseFolder folder("U+4E00\tkMandarin\tyī\n" + c.line + "\nU+4E8C\tkMandarin\tèr\n", kVariantLine,
                                       kSourceLine);
        const HanDatabase han = readHanDatabase(folder.path());
        const HanDatabaseFile& readings = han.files[0];
        // All three lines count, the bad one included.
        EXPECT_EQ(readings.lines, 3) << c.name;
        EXPECT_EQ(readings.malformed.count, c.malformed ? 1 : 0) << c.name;
        if (c.malformed) {
            // Three header lines before: the bad line is the fifth.
            EXPECT_EQ(readings.malformed.first, QList<int>{5}) << c.name;
            // A bad line changes nothing of the character, not even a field it would have set.
            const HanCharacterRow* one = rowOf(han, QStringLiteral("一"));
            ASSERT_NE(one, nullptr) << c.name;
            // Only the Mandarin from the first line is set; every other field is still empty.
            EXPECT_EQ(*one, (HanCharacterRow{QStringLiteral("一"), {}, QStringLiteral("yī"), {}, {}, {}, {}, {}}))
                << c.name;
        }
        // The line after the bad one is still read.
        EXPECT_NE(rowOf(han, QStringLiteral("二")), nullptr) << c.name;
    }
}

TEST(HanDatabaseTest, ReportNamesTheFirstMalformedLines)
{
    QByteArray lines;
    for (int i = 0; i < 12; ++i)
        lines += "bad line\n";
    const HanDatabaseFolder folder(lines + "U+4E00\tkMandarin\tyī\n", kVariantLine, kSourceLine);
    const HanDatabase han = readHanDatabase(folder.path());
    EXPECT_EQ(han.files[0].malformed.count, 12);
    HanImportReport report;
    report.files = han.files;
    // 12 bad lines plus 1 good line make 13 field lines. Only the first ten bad line numbers, 4 to
    // 13, are listed before "...".
    EXPECT_TRUE(report.text().contains(QStringLiteral(
        "Unihan_Readings.txt: 13 field lines, 12 malformed lines skipped (lines 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, ...)")))
        << report.text().toStdString();
}

// A file missing, unreadable as bzip2 or with a line too long refuses the
// whole import, naming the file (and the line where there is one).
TEST(HanDatabaseTest, FileFaultsNameTheFile)
{
    // The message is returned, or "(no error)" so that a failed check prints what happened.
    const auto errorOf = [](const QString& folder) {
        try {
            readHanDatabase(folder);
        } catch (const HanDatabaseError& error) {
            return error.message();
        }
        return QStringLiteral("(no error)");
    };

    const QByteArray readingLine = "U+4E8C\tkMandarin\tèr\n";
    HanDatabaseFolder missing(readingLine, kVariantLine, kSourceLine);
    // With the variants file removed, the error must name it.
    QFile::remove(missing.dir.filePath(QStringLiteral("Unihan_Variants.txt.bz2")));
    EXPECT_TRUE(errorOf(missing.path()).contains(QStringLiteral("Unihan_Variants")));

    HanDatabaseFolder truncated(readingLine, kVariantLine, kSourceLine);
    const QString sources = truncated.dir.filePath(QStringLiteral("Unihan_IRGSources.txt.bz2"));
    const QByteArray whole = test::readFile(sources);
    // Dropping the last four bytes leaves a bzip2 stream that ends early, reported as "cut short".
    test::writeFile(sources, whole.left(whole.size() - 4));
    const QString truncatedError = errorOf(truncated.path());
    EXPECT_TRUE(truncatedError.contains(QStringLiteral("Unihan_IRGSources.txt.bz2"))) << truncatedError.toStdString();
    EXPECT_TRUE(truncatedError.contains(QStringLiteral("cut short"))) << truncatedError.toStdString();

    HanDatabaseFolder notBzip2(readingLine, kVariantLine, kSourceLine);
    test::writeFile(notBzip2.dir.filePath(QStringLiteral("Unihan_Variants.txt.bz2")), "U+4E00\tkDefinition\tone\n");
    EXPECT_TRUE(errorOf(notBzip2.path()).contains(QStringLiteral("Unihan_Variants.txt.bz2: line 1: it is not a bzip2 file")))
        << errorOf(notBzip2.path()).toStdString();

    // The line bound at its value and one past.
    const QByteArray prefix = "U+4E00\tkDefinition\t";
    // Prefix plus filler equals kLongestHanDatabaseLine bytes exactly, before the newline.
    const QByteArray atBound = prefix + QByteArray(kLongestHanDatabaseLine - prefix.size(), 'x') + '\n';
    HanDatabaseFolder longest(atBound, kVariantLine, kSourceLine);
    // Two rows: U+4E00 from this line and U+4E7E from the variant and source lines.
    EXPECT_EQ(readHanDatabase(longest.path()).rows.size(), 2u);
    HanDatabaseFolder tooLong(readingLine + prefix + QByteArray(kLongestHanDatabaseLine - prefix.size() + 1, 'x') + '\n',
                              kVariantLine, kSourceLine);
    EXPECT_TRUE(errorOf(tooLong.path()).contains(QStringLiteral("Unihan_Readings.txt: line 5:")))
        << errorOf(tooLong.path()).toStdString();

    // The unpacked file wins over the compressed one beside it.
    HanDatabaseFolder both(readingLine, kVariantLine, kSourceLine);
    // The unpacked variants holds only the U+9280 line, so the compressed file's U+4E7E line is
    // not read.
    test::writeFile(both.dir.filePath(QStringLiteral("Unihan_Variants.txt")), kHeader + "U+9280\tkSimplifiedVariant\tU+94F6\n");
    const HanDatabase fromBoth = readHanDatabase(both.path());
    EXPECT_NE(rowOf(fromBoth, QStringLiteral("銀")), nullptr);
    // 乾 still has a row from kSourceLine, but no simplified variant, because the compressed
    // variants file was skipped.
    EXPECT_TRUE(rowOf(fromBoth, QStringLiteral("乾"))->simplifiedVariants.isEmpty());
}

// A file cut in the middle of a line, or without a single line of the fields
// it is the file of, would empty those fields of the characters it lost: it
// refuses the import, unpacked or compressed alike, naming the file.
TEST(HanDatabaseTest, CutOrEmptyFilesAreRefusedInEitherForm)
{
    // Two complete readings lines that the cut cases extend with a third, unfinished one.
    const QByteArray readings = "U+4E00\tkDefinition\tone\nU+6C34\tkDefinition\twater\n";
    const struct {
        const char* name;
        int file; // in hanDatabaseFiles() order
        QByteArray text;
        const char* reason;
    } cases[] = {
        {"readings cut mid-line", 0, readings + "U+6C35\tkDefinition\twat", "line 3: its last line has no end"},
        {"readings cut after the field name", 0, readings + "U+6C35\tkDefinition", "line 3: its last line has no end"},
        {"readings cut to one byte of a line", 0, readings + "U", "line 3: its last line has no end"},
        {"variants empty", 1, "", "not one line of kSimplifiedVariant or kTraditionalVariant"},
        {"variants of comments only", 1, "# Unihan_Variants\n\n", "not one line of kSimplifiedVariant"},
        // Lines of other fields (here the readings file's) are not a variants file.
        {"variants file holding readings", 1, readings, "not Unihan_Variants"},
        // Lines of its fields that are all malformed are none of its kind.
        {"variants all malformed", 1, "U+9280\tkSimplifiedVariant\tU+ZZZZ\n", "not one line of"},
        {"sources with a field not kept only", 2, "U+4E00\tkIRG_GSource\tG0-523B\n",
         "not one line of kRSUnicode or kTotalStrokes"},
        {"sources empty", 2, "", "Unihan_IRGSources"},
    };
    // The full text of each file, used for every file except the one a case replaces.
    const QByteArray whole[] = {readings, kVariantLine, kSourceLine};
    for (const auto& c : cases) {
        for (const bool compressed : {false, true}) {
            QTemporaryDir dir;
            for (int i = 0; i < 3; ++i) {
                const QString name = hanDatabaseFiles()[i].name + QLatin1String(compressed ? ".txt.bz2" : ".txt");
                // The case's text is written without kHeader, so an empty case gives a truly empty
                // file.
                const QByteArray text = i == c.file ? c.text : kHeader + whole[i];
                test::writeFile(QDir(dir.path()).filePath(name), compressed ? test::bzip2(text) : text);
            }
            QString error = QStringLiteral("(no error)");
            try {
                readHanDatabase(dir.path());
            } catch (const HanDatabaseError& e) {
                error = e.message();
            }
            // The error must name the file with the extension it was written under, followed by ":
            // ".
            const QString file = hanDatabaseFiles()[c.file].name + QLatin1String(compressed ? ".txt.bz2: " : ".txt: ");
            EXPECT_TRUE(error.contains(file) && error.contains(QLatin1String(c.reason)))
                << c.name << (compressed ? " (compressed): " : " (unpacked): ") << error.toStdString();
        }
    }
    // One well-read line of its kind is enough, and whole files read.
    QTemporaryDir dir;
    // Without headers and unpacked, the three files give rows for U+4E00, U+6C34 and U+4E7E.
    for (int i = 0; i < 3; ++i)
        test::writeFile(QDir(dir.path()).filePath(hanDatabaseFiles()[i].name + QStringLiteral(".txt")), whole[i]);
    EXPECT_EQ(readHanDatabase(dir.path()).rows.size(), 3u);
}

} // namespace
