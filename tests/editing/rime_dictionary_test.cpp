#include "editing/RimeDictionary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly {
namespace {

const QByteArray kHeader = "# a comment before the header\n"
                           "---\n"
                           "name: jyut_test\n"
                           "version: \"1\"\n"
                           "sort: by_weight\n"
                           "...\n";
constexpr int kHeaderLines = 6;

class RimeDictionaryFileTest : public ::testing::Test {
protected:
    QString write(const QByteArray& bytes)
    {
        const QString path = QDir(dir_.path()).filePath(QStringLiteral("test.dict.yaml"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    RimeDictionary read(const QByteArray& bytes) { return readRimeDictionary(write(bytes)); }

private:
    QTemporaryDir dir_;
};

QString s(const char16_t* text) { return QString::fromUtf16(text); }

TEST_F(RimeDictionaryFileTest, ReadsEachKindOfLine)
{
    struct Case {
        QByteArray line;
        bool entry;
        const char16_t* text = u"";
        QStringList syllables = {};
        std::optional<double> weight = std::nullopt;
    };
    const Case cases[] = {
        {"一\tjat1\t12", true, u"一", {"jat1"}, 12.0},
        {"一\tjat1\t0", true, u"一", {"jat1"}, 0.0},
        {"一\tjat1\t0.5", true, u"一", {"jat1"}, 0.5},
        {"一\tjat1\t5%", true, u"一", {"jat1"}, 0.05},
        {"一\tjat1\t100%", true, u"一", {"jat1"}, 1.0},
        {"一\tjat1\t 7 ", true, u"一", {"jat1"}, 7.0},
        {"一\tjat1", true, u"一", {"jat1"}},
        {"一\tjat1\t", true, u"一", {"jat1"}},           // an empty weight field is no weight
        {"𠀀\tsup1\t3", true, u"𠀀", {"sup1"}, 3.0},
        {"銀行\tngan4 hong4\t3", true, u"銀行", {"ngan4", "hong4"}, 3.0},
        {"銀行\t ngan4  hong4 ", true, u"銀行", {"ngan4", "hong4"}},
        {"一\tJat1", true, u"一", {"Jat1"}},             // readings as written
        {"一\tjat1\r", true, u"一", {"jat1"}},           // CR LF line ends
        {"# 一\tjat1", false},
        {"", false},
        {"   ", false},
        {" \t ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const RimeDictionary dictionary = read(kHeader + c.line + "\n");
        EXPECT_EQ(dictionary.malformedCount, 0);
        if (!c.entry) {
            EXPECT_TRUE(dictionary.entries.empty());
            continue;
        }
        ASSERT_EQ(dictionary.entries.size(), 1u);
        const RimeEntry& entry = dictionary.entries.front();
        EXPECT_EQ(entry.text, s(c.text));
        EXPECT_EQ(entry.syllables, c.syllables);
        EXPECT_EQ(entry.weight, c.weight);
        EXPECT_EQ(entry.line, kHeaderLines + 1);
    }
}

TEST_F(RimeDictionaryFileTest, CountsMalformedLinesWithTheirNumbers)
{
    const QByteArray lines[] = {
        "一",                      // no code
        "\tjat1",                  // no text
        "一\t",                    // empty code
        "一\t   ",                 // code of spaces only
        "一\tjat1\tx",             // weight not a number
        "一\tjat1\t-1",            // no sign in a weight
        "一\tjat1\t1e3",           // no exponent
        "一\tjat1\t5%%",
        "一\tjat1\t%",
        "一\tjat1\t3\textra",      // a fourth field
        "\xff\xfe\tjat1",          // not UTF-8
        "\tjat1\t3",
    };
    QByteArray file = kHeader + "好\thou2\t1\n";
    for (const QByteArray& line : lines)
        file += line + "\n# comment between\n\n";
    const RimeDictionary dictionary = read(file);

    ASSERT_EQ(dictionary.entries.size(), 1u);
    EXPECT_EQ(dictionary.malformedCount, 12);
    QList<int> expected;
    for (int i = 0; i < RimeDictionary::kMalformedLinesKept; ++i)
        expected << kHeaderLines + 2 + 3 * i;
    EXPECT_EQ(dictionary.malformedLines, expected);
}

// What no editing window could store is a malformed line: a reading longer
// than ten characters once cleaned, a control character in a reading or in
// the text. A reading that fits once cleaned is kept cleaned.
TEST_F(RimeDictionaryFileTest, TakesOnlyTextsAndReadingsAWindowCouldStore)
{
    struct Case {
        QByteArray line;
        QStringList syllables; // empty: malformed
    };
    const Case cases[] = {
        {"一\tabcdefghij", {"abcdefghij"}},
        {"一\tabcdefghijk", {}},
        {"一\tabcdefghij'", {"abcdefghij"}},
        {"一\t'jat'1", {"jat1"}},
        {"一\t[jat1]", {"jat1"}},
        {"一\t''", {}},
        {"一二\tjat1 abcdefghijk", {}},
        {"一二\tjat1 " + QByteArray(10 * 1000 * 1000, 'a'), {}},
        {QByteArray("一\tja\0t1", 8), {}},
        {"一\tjat1\x01", {}},
        {"一\tjat1\x7f", {}},
        {"一\tjat1\xc2\x85", {}},                // U+0085, a C1 control
        {"一\tjat1\xc2\xa0", {"jat1\u00a0"}},    // U+00A0, no control
        {QByteArray("\0\tjat1", 6), {}},
        {"\x1b\tjat1", {}},
        {"一\x0b二\tjat1 ji6", {}},
        {"一二\tjat1\x0bji6", {}},                 // only a space separates syllables
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.left(40).toStdString());
        const RimeDictionary dictionary = read(kHeader + c.line + "\n");
        if (c.syllables.isEmpty()) {
            EXPECT_TRUE(dictionary.entries.empty());
            EXPECT_EQ(dictionary.malformedLines, QList<int>{kHeaderLines + 1});
            continue;
        }
        ASSERT_EQ(dictionary.entries.size(), 1u);
        EXPECT_EQ(dictionary.entries.front().syllables, c.syllables);
    }
}

// Lines are read one at a time up to a bound: a line of the bound's length
// is read (and judged), one byte more ends the reading with the line's place.
TEST_F(RimeDictionaryFileTest, RefusesALineLongerThanTheBound)
{
    const auto lineOf = [](qsizetype length) { return "一\t" + QByteArray(length - 4, 'a'); }; // 一 is 3 bytes
    struct Case {
        QByteArray tail;
        int stoppedAfter; // the last line read before the long one; 0 when the file is read
    };
    const Case cases[] = {
        {lineOf(kLongestRimeLine) + "\n好\thou2\n", 0},
        {lineOf(kLongestRimeLine) + "\r\n好\thou2\n", kHeaderLines}, // the CR counts: it is chopped once read
        {"好\thou2\n" + lineOf(kLongestRimeLine), 0},                 // no line end at the end of the file
        {lineOf(kLongestRimeLine + 1) + "\n好\thou2\n", kHeaderLines},
        {"好\thou2\n" + lineOf(kLongestRimeLine + 1), kHeaderLines + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail.size());
        const QString path = write(kHeader + c.tail);
        try {
            const RimeDictionary dictionary = readRimeDictionary(path);
            EXPECT_EQ(c.stoppedAfter, 0);
            EXPECT_EQ(dictionary.entries.size(), 1u);
            EXPECT_EQ(dictionary.malformedCount, 1);
        } catch (const RimeDictionaryError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("cannot read %1 after line %2: a line is longer than %3 bytes")
                                           .arg(path)
                                           .arg(c.stoppedAfter)
                                           .arg(kLongestRimeLine));
        }
    }
}

TEST_F(RimeDictionaryFileTest, KeepsTheFirstTenMalformedLineNumbersAtTheBound)
{
    for (const int count : {9, 10, 11}) {
        SCOPED_TRACE(count);
        QByteArray file = kHeader;
        for (int i = 0; i < count; ++i)
            file += "bad line\n";
        const RimeDictionary dictionary = read(file);
        EXPECT_EQ(dictionary.malformedCount, count);
        EXPECT_EQ(dictionary.malformedLines.size(), std::min(count, RimeDictionary::kMalformedLinesKept));
        EXPECT_EQ(dictionary.malformedLines.last(), kHeaderLines + std::min(count, RimeDictionary::kMalformedLinesKept));
    }
}

TEST_F(RimeDictionaryFileTest, AcceptsEitherHeaderStart)
{
    struct Case {
        QByteArray file;
        const char* name;
    };
    const Case cases[] = {
        {"---\nname: a\n...\n一\tjat1\n", "a"},
        {"name: \"quoted\"\n...\n一\tjat1\n", "quoted"},
        {"---\n...\n一\tjat1\n", ""},
        {"\xEF\xBB\xBF---\r\nname: bom\r\n...\r\n一\tjat1\r\n", "bom"},
        // Entry-like lines inside the header are header, not entries.
        {"---\nname: b\n好\thou2\n...\n一\tjat1\n", "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const RimeDictionary dictionary = read(c.file);
        EXPECT_EQ(dictionary.name, QString::fromUtf8(c.name));
        ASSERT_EQ(dictionary.entries.size(), 1u);
        EXPECT_EQ(dictionary.entries.front().text, s(u"一"));
    }
}

// The header's last line may carry blanks around "..." or a comment after it;
// the lines after it are entries, not header.
TEST_F(RimeDictionaryFileTest, HeaderEndsAtDotsWithBlanksOrAComment)
{
    const char* const ends[] = {
        "... ", "...\t", "  ...", "\t... \t", "... # end of the header", "...\t#", "  ... #comment  ",
    };
    for (const char* end : ends) {
        SCOPED_TRACE(end);
        const RimeDictionary dictionary = read(QByteArray("---\nname: e\n") + end + "\n一\tjat1\n");
        EXPECT_EQ(dictionary.name, QStringLiteral("e"));
        ASSERT_EQ(dictionary.entries.size(), 1u);
        EXPECT_EQ(dictionary.entries.front().text, s(u"一"));
        EXPECT_EQ(dictionary.entries.front().line, 4);
    }
}

TEST_F(RimeDictionaryFileTest, RefusesAFileThatIsNotADictionary)
{
    struct Case {
        QByteArray file;
        const char* because;
    };
    const Case cases[] = {
        {"", "no header"},
        {"一\tjat1\n好\thou2\n", "no header"},
        {"...\n一\tjat1\n", "no header"},
        {"# only a comment\n...\n一\tjat1\n", "no header"},
        {"---\nname: x\n一\tjat1\n", "does not end"},
        {"---\nname: x\n....\n一\tjat1\n", "does not end"},
        // A comment starts after a blank; anything else after the dots is no end.
        {"---\nname: x\n...#x\n一\tjat1\n", "does not end"},
        {"---\nname: x\n... x\n一\tjat1\n", "does not end"},
        {"---\nname: x\n.. .\n一\tjat1\n", "does not end"},
        {"... # end\n一\tjat1\n", "no header"},
        {"\x89PNG\r\n\x1a\n", "no header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QString path = write(c.file);
        try {
            readRimeDictionary(path);
            ADD_FAILURE() << "accepted";
        } catch (const RimeDictionaryError& error) {
            EXPECT_TRUE(error.message().contains(path)) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QLatin1String(c.because))) << error.message().toStdString();
        }
    }
}

TEST_F(RimeDictionaryFileTest, RefusesAMissingFile)
{
    EXPECT_THROW(readRimeDictionary(QDir::temp().filePath(QStringLiteral("no-such-dictionary.dict.yaml"))),
                 RimeDictionaryError);
}

} // namespace
} // namespace tessaly
