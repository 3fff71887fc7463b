/*
 * Checks RegularFile, which opens a path only when it leads to a regular file and reads it whole
 * or line by line within a byte bound. The cases expect FileReadError with a reason in words
 * otherwise. The fixture writes files and FIFOs into a temporary folder and arms a 30 s alarm
 * around each test. refusal turns each outcome into a string: empty for a read, "null" for a null
 * result, or the error's message. The cases cover symlinks, folders, devices, missing paths, the
 * size bound at its value and one past it, a file that grows after it is opened, and line reading
 * with a 4-byte bound.
 */
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaly {
namespace {

class RegularFileTest : public ::testing::Test {
protected:
    // A read that blocks ends the program with SIGALRM instead of hanging it.
    void SetUp() override { ::alarm(30); }
    void TearDown() override { ::alarm(0); }

    // Builds a path inside the temporary folder; the file need not exist.
    QString path(const char* name) const { return QDir(dir_.path()).filePath(QLatin1String(name)); }

    // Truncates, so writing a name again leaves only the new bytes; the growing test relies on
    // this on each pass.
    QString write(const char* name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return file.fileName();
    }

    // mkfifo with mode 0600 makes a named pipe; opening one for reading would wait for a writer,
    // which the alarm bounds.
    QString fifo(const char* name) const
    {
        EXPECT_EQ(::mkfifo(QFile::encodeName(path(name)).constData(), 0600), 0);
        return path(name);
    }

private:
    QTemporaryDir dir_;
};

// The message says why, in words of its own; the reader names the file.
QString refusal(const QString& path, qint64 maxBytes = 1000)
{
    try {
        RegularFile file(path, maxBytes);
        // An empty file must read as an empty array, not a null one, so a null result is reported
        // separately.
        return file.readAll().isNull() ? QStringLiteral("null") : QString();
    } catch (const FileReadError& error) {
        return error.message();
    }
}

TEST_F(RegularFileTest, RefusesAnythingButARegularFileBeforeReading)
{
    const QString regular = write("regular", "bytes");
    const QString pipe = fifo("pipe");
    const QString linkToRegular = path("to-regular");
    const QString linkToPipe = path("to-pipe");
    // Links to a regular file are followed and read, while a link to a FIFO is refused just like
    // the FIFO itself.
    ASSERT_TRUE(QFile::link(regular, linkToRegular));
    ASSERT_TRUE(QFile::link(pipe, linkToPipe));
    struct Case {
        QString path;
        QString reason; // empty: read
    };
    // A missing path and a path below a file give the system's error texts for ENOENT and ENOTDIR.
    const Case cases[] = {
        {regular, {}},
        {linkToRegular, {}},
        {QFileInfo(regular).absolutePath(), QStringLiteral("it is a folder, not a file")},
        {pipe, QStringLiteral("it is a FIFO (named pipe), not a regular file")},
        {linkToPipe, QStringLiteral("it is a FIFO (named pipe), not a regular file")},
        {QStringLiteral("/dev/zero"), QStringLiteral("it is a device, not a regular file")},
        {QStringLiteral("/dev/null"), QStringLiteral("it is a device, not a regular file")},
        {path("missing"), QStringLiteral("No such file or directory")},
        {regular + QStringLiteral("/below"), QStringLiteral("Not a directory")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(refusal(c.path), c.reason);
    }
}

TEST_F(RegularFileTest, ReadsAWholeFileUpToItsBound)
{
    // A bound of 0 still reads an empty file, and one byte over any bound is refused with both
    // sizes in the message.
    EXPECT_EQ(refusal(write("empty", ""), 0), QString()); // zero bytes, not null
    EXPECT_EQ(refusal(write("one", "x"), 0), QStringLiteral("it holds 1 bytes, more than the 0 bytes allowed"));
    EXPECT_EQ(refusal(write("at", QByteArray(100, 'x')), 100), QString());
    EXPECT_EQ(refusal(write("past", QByteArray(101, 'x')), 100),
              QStringLiteral("it holds 101 bytes, more than the 100 bytes allowed"));
    // More than a piece read at a time, to the byte.
    const QByteArray large(3 * 1024 * 1024 + 7, 'y');
    // 3 MiB plus 7 bytes, bounded at exactly its size, must come back byte for byte.
    EXPECT_EQ(RegularFile(write("large", large), large.size()).readAll(), large);
}

TEST_F(RegularFileTest, RefusesAFileThatGrowsPastItsBoundOnceOpened)
{
    // Each pass rewrites the file with 100 bytes, opens it with a bound of 100 or 101, then
    // appends one byte before reading.
    for (const qint64 added : {0, 1}) {
        SCOPED_TRACE(added);
        const QString name = write("growing", QByteArray(100, 'x'));
        RegularFile opened(name, 100 + added);
        QFile more(name);
        ASSERT_TRUE(more.open(QIODevice::Append));
        more.write(QByteArray(1, 'y'));
        more.close();
        // With a bound of 101 the grown file still fits, and all 101 bytes are read.
        if (added == 1) {
            EXPECT_EQ(opened.readAll().size(), 101);
            continue;
        }
        // With a bound of 100 the read sees the extra byte and throws FileTooLargeError.
        try {
            opened.readAll();
            ADD_FAILURE() << "read past its bound";
        } catch (const FileTooLargeError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("it grew past the 100 bytes allowed while read"));
        }
    }
}

TEST_F(RegularFileTest, ReadsLinesUpToTheirBound)
{
    struct Case {
        QByteArray file;
        QList<QByteArray> lines; // what is read before the end or the refusal
        bool refused;
    };
    // The 4-byte bound is inclusive: abcd is read and abcde is refused, and lines before a line
    // that is too long are handed out first.
    const Case cases[] = {
        {"", {}, false},
        {"\n", {""}, false},
        {"abcd\n", {"abcd"}, false},
        {"abcd", {"abcd"}, false},                 // no line end at the end
        {"ab\r\n\ncd", {"ab\r", "", "cd"}, false}, // a CR is the reader's to chop
        {QByteArray("a\0b\n", 4), {QByteArray("a\0b", 3)}, false},
        {"abcde\n", {}, true},
        {"abcde", {}, true},
        {"ab\nabcde\nab\n", {"ab"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        RegularFile file(write("lines", c.file));
        QList<QByteArray> lines;
        try {
            // readLine returns a view without the newline and an empty optional at the end; each
            // view is copied with toByteArray before the next call.
            while (const std::optional<QByteArrayView> line = file.readLine(4))
                lines << line->toByteArray();
            EXPECT_FALSE(c.refused);
        } catch (const FileReadError& error) {
            EXPECT_TRUE(c.refused);
            EXPECT_EQ(error.message(), QStringLiteral("a line is longer than 4 bytes"));
        }
        EXPECT_EQ(lines, c.lines);
    }
}

} // namespace
} // namespace tessaly
