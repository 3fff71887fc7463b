#include "platform/DataFileLines.h"
#include "support/Bzip2.h"
#include "support/TestDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {

class DataFileLinesTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        test::writeFile(path, bytes);
        return path;
    }

    static QList<QByteArray> linesOf(const QString& path, qsizetype maxLine = 1024)
    {
        DataFileLines lines(path, maxLine);
        QList<QByteArray> read;
        while (const auto line = lines.next())
            read << line->toByteArray();
        return read;
    }

    static QString errorOf(const QString& path, qsizetype maxLine = 1024)
    {
        try {
            linesOf(path, maxLine);
        } catch (const FileReadError& error) {
            return error.message();
        }
        return QStringLiteral("(no error)");
    }

    QTemporaryDir dir;
};

// The same lines come out of the plain and the compressed file, blank lines kept.
TEST_F(DataFileLinesTest, PlainAndCompressedGiveTheSameLines)
{
    const QList<QByteArray> expected{"U+4E00\tkDefinition\tone", "", "# comment", "last"};
    const QByteArray text("U+4E00\tkDefinition\tone\n\n# comment\nlast\n");
    EXPECT_EQ(linesOf(write(QStringLiteral("a.txt"), text)), expected);
    EXPECT_EQ(linesOf(write(QStringLiteral("a.txt.bz2"), test::bzip2(text))), expected);
    EXPECT_TRUE(linesOf(write(QStringLiteral("empty.txt"), QByteArray())).isEmpty());
    // A compressed empty text is a stream with nothing in it.
    EXPECT_TRUE(linesOf(write(QStringLiteral("empty.txt.bz2"), test::bzip2(QByteArray()))).isEmpty());
}

// A last line without its end is where a copy stopped: refused in both kinds
// of file, down to a single byte past the last whole line.
TEST_F(DataFileLinesTest, ALastLineWithoutItsEndIsRefused)
{
    for (const QByteArray& text : {QByteArray("U+4E00\tkDefinition\tone\nU+4E8C\tkDefin"), QByteArray("a\nb"),
                                   QByteArray("x"), QByteArray("a\n\r")}) {
        for (const bool compressed : {false, true}) {
            const QString path = write(compressed ? QStringLiteral("cut.txt.bz2") : QStringLiteral("cut.txt"),
                                       compressed ? test::bzip2(text) : text);
            EXPECT_TRUE(errorOf(path).contains(QStringLiteral("its last line has no end")))
                << text.toStdString() << (compressed ? " compressed: " : " plain: ") << errorOf(path).toStdString();
        }
    }
    // The lines before the cut are still handed out first.
    DataFileLines lines(write(QStringLiteral("cut.txt"), "a\nb"), 100);
    EXPECT_EQ(lines.next()->toByteArray(), QByteArray("a"));
    EXPECT_THROW(lines.next(), FileReadError);
}

// Several megabytes (more than one piece decompressed at a time, several
// compressed blocks), lines crossing every piece boundary, and two streams
// one after the other as parallel compressors write them.
TEST_F(DataFileLinesTest, LongFilesAndSeveralStreams)
{
    QByteArray text;
    QList<QByteArray> expected;
    for (int i = 0; i < 200000; ++i) {
        expected << QByteArray("U+") + QByteArray::number(0x4E00 + i % 20000, 16).toUpper() + "\tkTotalStrokes\t"
                        + QByteArray::number(i % 30 + 1);
        text += expected.last() + '\n';
    }
    EXPECT_EQ(linesOf(write(QStringLiteral("big.txt.bz2"), test::bzip2(text))), expected);

    const qsizetype half = text.indexOf('\n', text.size() / 2) + 1;
    const QByteArray twoStreams = test::bzip2(text.left(half)) + test::bzip2(text.mid(half));
    EXPECT_EQ(linesOf(write(QStringLiteral("two.txt.bz2"), twoStreams)), expected);
}

// The line bound at its value and one past, in both kinds of file.
TEST_F(DataFileLinesTest, LineBoundAtItsValueAndOnePast)
{
    for (const char* name : {"bound.txt", "bound.txt.bz2"}) {
        const bool compressed = QByteArray(name).endsWith(".bz2");
        const auto file = [&](qsizetype length) {
            const QByteArray text = "a\n" + QByteArray(length, 'x') + "\nz\n";
            return write(QString::fromLatin1(name), compressed ? test::bzip2(text) : text);
        };
        EXPECT_EQ(linesOf(file(100), 100).size(), 3) << name;
        EXPECT_TRUE(errorOf(file(101), 100).contains(QStringLiteral("longer than 100 bytes"))) << name;
    }
}

// What is not whole bzip2 is refused with the reason, never read as text.
TEST_F(DataFileLinesTest, BrokenCompressedFilesAreRefused)
{
    QByteArray text;
    for (int i = 0; i < 5000; ++i)
        text += "U+4E00\tkDefinition\tone; a line to fill blocks " + QByteArray::number(i) + '\n';
    const QByteArray whole = test::bzip2(text);

    QByteArray damaged = whole;
    for (qsizetype i = whole.size() / 2; i < whole.size() / 2 + 64; ++i)
        damaged[i] = char(~damaged[i]);

    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"plain text", text, "not a bzip2 file"},
        {"empty", QByteArray(), "empty"},
        {"cut short", whole.left(whole.size() - 10), "cut short"},
        {"only the header", whole.left(4), "cut short"},
        {"damaged", damaged, "damaged"},
        {"whole then garbage", whole + "garbage", "not a bzip2 file"},
    };
    for (const auto& c : cases) {
        const QString error = errorOf(write(QStringLiteral("broken.txt.bz2"), c.bytes));
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.name << ": " << error.toStdString();
    }
}

TEST_F(DataFileLinesTest, OnlyRegularFilesAreOpened)
{
    EXPECT_THROW(DataFileLines(dir.path(), 100), FileReadError);
    EXPECT_THROW(DataFileLines(dir.filePath(QStringLiteral("missing.txt.bz2")), 100), FileReadError);
}

} // namespace
