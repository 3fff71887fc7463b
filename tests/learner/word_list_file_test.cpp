#include "learner/WordListFile.h"
#include "support/TestDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {

QString s(const char16_t* text) { return QString::fromUtf16(text); }

class WordListFileTest : public ::testing::Test {
protected:
    std::vector<WordListFileRow> read(const QByteArray& content)
    {
        const QString path = dir.filePath(QStringLiteral("list.csv"));
        test::writeFile(path, content);
        return readWordListFile(path);
    }

    // The message a file refused whole gives.
    QString refusal(const QByteArray& content)
    {
        try {
            read(content);
        } catch (const WordListFileError& error) {
            return error.message();
        }
        return {};
    }

    QTemporaryDir dir;
};

TEST_F(WordListFileTest, RowsKeepTheLineTheyStartOn)
{
    const std::vector<WordListFileRow> rows = read("character,reading,meaning,examples,definition,note,sound\r\n"
                                                   "\xe8\xa1\x8c,hang4,,,,\"two\nlines\",\n"
                                                   "\n"
                                                   "\xe5\x86\x87\r"
                                                   ",,,,,,\n"
                                                   "hello world\n");
    const std::vector<WordListFileRow> expected{
        {2, {s(u"行"), QStringLiteral("hang4"), {}, {}, {}, QStringLiteral("two\nlines"), {}}, {}},
        {5, {s(u"冇")}, {}},
        {6, QStringList(7, QString()), {}},
        {7, {QStringLiteral("hello world")}, {}},
    };
    EXPECT_EQ(rows, expected);
}

// As RFC 4180 has it, a quote is special only where a field starts.
TEST_F(WordListFileTest, AQuoteInsideAFieldIsAnOrdinaryCharacter)
{
    const std::vector<WordListFileRow> rows = read("\xe8\xa1\x8c,hang4,,,,5\" tall,\n"
                                                   "\xe5\x86\x87,mou5,,,,say \"hi\",\n"
                                                   "\xe5\x86\x87,mou2,,,,\"a \"\"b\"\", c\",\n");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].fields.value(5), QStringLiteral("5\" tall"));
    EXPECT_EQ(rows[1].fields.value(5), QStringLiteral("say \"hi\""));
    EXPECT_EQ(rows[2].fields.value(5), QStringLiteral("a \"b\", c"));
    EXPECT_EQ(rows[2].line, 3);
}

// A quote left open takes the rest of the file: that rest is one faulty row,
// named by the line the quote opened on, and the rows before it stand.
TEST_F(WordListFileTest, AnUnclosedQuoteIsAFaultOfItsLine)
{
    const std::vector<WordListFileRow> rows = read("\xe8\xa1\x8c,hang4\n"
                                                   "\xe5\x86\x87,mou5,,,,\"never closed\n"
                                                   "\xe9\xa6\x99,hoeng1\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].fields, (QStringList{s(u"行"), QStringLiteral("hang4")}));
    EXPECT_EQ(rows[1].line, 2);
    EXPECT_EQ(rows[1].fault, QStringLiteral("the quote opened on line 2 is never closed"));
    // Closed by the last byte of the file: no fault.
    EXPECT_EQ(read("\xe8\xa1\x8c,hang4,,,,\"closed\"").front().fault, QString());
}

TEST_F(WordListFileTest, AFileThatIsNotUtf8TextIsRefusedWhole)
{
    const struct {
        QByteArray content;
        const char* reason;
    } cases[] = {
        {QByteArray("\xe8\xa1\x8c,hang4\n\xff\xfe,x\n"), "not UTF-8 text"},
        {QByteArray("\xe8\xa1\x8c,hang4\n\xe8\xa1\n"), "not UTF-8 text"}, // a character cut short
        {QByteArray("\xe8\xa1\x8c,hang4\nab\0cd\n", 16), "line 2 holds control character U+0000"},
        {QByteArray("PK\n\n\n\x1b[0m"), "line 4 holds control character U+001b"},
        {QByteArray("\x7f" "ELF"), "line 1 holds control character U+007f"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(refusal(c.content).contains(QLatin1String(c.reason))) << refusal(c.content).toStdString();
    // A byte-order mark, tabs and CR LF are text.
    const std::vector<WordListFileRow> rows = read("\xef\xbb\xbf\xe8\xa1\x8c,hang4,,,,a\tb\r\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].fields.value(0), s(u"行"));
    EXPECT_EQ(rows[0].fields.value(5), QStringLiteral("a\tb"));
}

TEST_F(WordListFileTest, ANotesFileNamesTheTabAndKeepsItsText)
{
    const std::vector<WordListFileRow> rows =
        read("#separator:tab\n#html:false\n#columns:character\treading\n\xe8\xa1\x8c\thang4\t,\t\t\t'=1+2\t\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].line, 4);
    EXPECT_EQ(rows[0].fields, (QStringList{s(u"行"), QStringLiteral("hang4"), QStringLiteral(","), {}, {},
                                           QStringLiteral("'=1+2"), {}}));
}

// A formula's first character behind an apostrophe, as spreadsheet-safe
// exporters write it; undone on reading a CSV file, so every text comes back.
TEST_F(WordListFileTest, SpreadsheetSafeCellsComeBackAsTheyWere)
{
    const struct {
        QString cell;
        QString safe;
    } cases[] = {
        {QStringLiteral("=HYPERLINK(\"http://x\"&A1,\"y\")"), QStringLiteral("'=HYPERLINK(\"http://x\"&A1,\"y\")")},
        {QStringLiteral("+1"), QStringLiteral("'+1")},
        {QStringLiteral("-1"), QStringLiteral("'-1")},
        {QStringLiteral("@SUM(A1)"), QStringLiteral("'@SUM(A1)")},
        {QStringLiteral("\t=1"), QStringLiteral("'\t=1")},
        {QStringLiteral("\r=1"), QStringLiteral("'\r=1")},
        {QStringLiteral("'=1"), QStringLiteral("''=1")}, // an apostrophe of the text's own stays
        {QStringLiteral("''-"), QStringLiteral("'''-")},
        {QStringLiteral("'quoted'"), QStringLiteral("'quoted'")},
        {QStringLiteral("a=1"), QStringLiteral("a=1")},
        {QStringLiteral(" =1"), QStringLiteral(" =1")},
        {s(u"＝1"), s(u"＝1")},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spreadsheetSafe(c.cell), c.safe) << c.cell.toStdString();
        EXPECT_EQ(spreadsheetSafeUndone(c.safe), c.cell) << c.safe.toStdString();
    }
    // Read back from CSV, undone; a cell never guarded is read as it stands.
    const std::vector<WordListFileRow> rows = read("\xe8\xa1\x8c,'-1,'=x,=y,'z,''@,\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].fields, (QStringList{s(u"行"), QStringLiteral("-1"), QStringLiteral("=x"), QStringLiteral("=y"),
                                           QStringLiteral("'z"), QStringLiteral("'@"), {}}));
}

} // namespace
