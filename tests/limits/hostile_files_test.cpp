// Files that are not what a command expects: a FIFO that never delivers, a
// device that never ends, a folder, a sparse file of gigabytes that costs no
// disk. Each is refused at once with a reason, under the address-space limit
// (which the command-line tool inherits), and a run that hangs is killed and
// fails the test.

#include "audio/RecordingImport.h"
#include "editing/RimeDictionary.h"
#include "limits/AddressSpace.h"
#include "platform/RegularFile.h"
#include "storage/Statements.h"
#include "support/CliRunner.h"
#include "support/DictionaryTest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tessaly {
namespace {

// Far longer than any of these runs takes when nothing blocks.
constexpr int kRunTimeoutMs = 30000;
// Past every bound, and past what the address-space limit leaves.
constexpr qint64 kHugeBytes = 2'500'000'000;

// A file of `size` bytes with no disk behind them: every byte reads as zero.
QString sparseFile(const QString& path, qint64 size, const QByteArray& start = {})
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(start);
    EXPECT_TRUE(file.resize(size));
    return path;
}

class HostileFilesTest : public test::DictionaryTest {
protected:
    void prepare() override
    {
        test::limitAddressSpace();
        folder_ = QDir(dictionary->folder());
        test::writeFile(path(QStringLiteral("password.txt")), "5169470\n");
    }

    QString path(const QString& name) const { return folder_.filePath(name); }

    QString fifo(const QString& name) const
    {
        EXPECT_EQ(::mkfifo(QFile::encodeName(path(name)).constData(), 0600), 0);
        return path(name);
    }

    // A FIFO nobody writes to, a device without end, a folder.
    QList<QPair<QString, QString>> notFiles() const
    {
        folder_.mkpath(QStringLiteral("a-folder.wav"));
        return {{fifo(QStringLiteral("pipe")), QStringLiteral("it is a FIFO (named pipe), not a regular file")},
                {QStringLiteral("/dev/zero"), QStringLiteral("it is a device, not a regular file")},
                {path(QStringLiteral("a-folder.wav")), QStringLiteral("it is a folder, not a file")}};
    }

    test::CliResult cli(const QStringList& arguments, const QString& passwordFile = {}) const
    {
        const QString password = passwordFile.isEmpty() ? path(QStringLiteral("password.txt")) : passwordFile;
        const test::CliResult result =
            test::runCli(test::dictionaryOptions(*dictionary) << QStringLiteral("--password-file") << password << arguments,
                   {}, QProcessEnvironment::systemEnvironment(), kRunTimeoutMs);
        EXPECT_TRUE(result.finished) << "still running after " << kRunTimeoutMs << " ms: "
                                     << arguments.join(u' ').toStdString();
        return result;
    }

    qint64 readingRows() { return dictionary->open().scalar(QStringLiteral("select count(*) from zidian2")).toLongLong(); }

    QDir folder_;
};

TEST_P(HostileFilesTest, AddReadingRefusesARecordingThatIsNoFileOrPastTheLimit)
{
    QList<QPair<QString, QString>> cases = notFiles();
    cases.append({sparseFile(path(QStringLiteral("past.wav")), kMaxRecordingBytes + 1),
                  QStringLiteral("it holds %1 bytes, more than the %2 bytes allowed")
                      .arg(kMaxRecordingBytes + 1)
                      .arg(kMaxRecordingBytes)});
    cases.append({sparseFile(path(QStringLiteral("huge.wav")), kHugeBytes),
                  QStringLiteral("it holds %1 bytes, more than").arg(kHugeBytes)});
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file.toStdString());
        const test::CliResult result =
            cli({QStringLiteral("add-reading"), QStringLiteral("ka5"), QStringLiteral("--recording"), file});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(QStringLiteral("无法读取文件 %1：%2").arg(file, reason))) << result.err.toStdString();
    }
    EXPECT_EQ(readingRows(), 0);
}

// One file past the limit costs the import that file only: it is named, the
// others are stored. A FIFO named like a recording is not a recording file.
TEST_P(HostileFilesTest, ImportSoundSkipsRecordingsPastTheLimitAndPassesOverFifos)
{
    folder_.mkpath(QStringLiteral("sound"));
    test::writeFile(path(QStringLiteral("sound/ka5.wav")), test::toneWav());
    sparseFile(path(QStringLiteral("sound/past.wav")), kMaxRecordingBytes + 1);
    sparseFile(path(QStringLiteral("sound/huge.wav")), kHugeBytes);
    fifo(QStringLiteral("sound/pipe.wav"));

    const test::CliResult result = cli({QStringLiteral("import-sound")});

    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("共搜索文件3个，成功处理wav格式录音1个\n大于%1字节，未导入：huge.wav、past.wav\n")
                              .arg(kMaxRecordingBytes));
    EXPECT_EQ(readingRows(), 1);
}

TEST_P(HostileFilesTest, ImportRimeRefusesADictionaryThatIsNoFileOrHasNoLineEnd)
{
    const QString tooLong = QStringLiteral("a line is longer than %1 bytes").arg(kLongestRimeLine);
    QList<QPair<QString, QString>> cases; // the file, and the message after its name
    for (const auto& [file, reason] : notFiles())
        cases.append({file, QStringLiteral(": ") + reason});
    cases.append({sparseFile(path(QStringLiteral("zeros.dict.yaml")), kHugeBytes), QStringLiteral(": ") + tooLong});
    cases.append({sparseFile(path(QStringLiteral("header.dict.yaml")), kHugeBytes, "---\nname: t\n...\n"),
                  QStringLiteral(" after line 3: ") + tooLong});
    for (const auto& [file, rest] : cases) {
        SCOPED_TRACE(file.toStdString());
        const test::CliResult result = cli({QStringLiteral("import-rime"), file});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(QStringLiteral("cannot read ") + file + rest)) << result.err.toStdString();
    }
    EXPECT_EQ(readingRows(), 0);
}

TEST_P(HostileFilesTest, PasswordFileThatIsNoFileOrHasNoLineEndIsRefused)
{
    QList<QPair<QString, QString>> cases = notFiles();
    cases.append({sparseFile(path(QStringLiteral("zeros.txt")), kHugeBytes),
                  QStringLiteral("a line is longer than 1024 bytes")});
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file.toStdString());
        const test::CliResult result = cli({QStringLiteral("import-sound")}, file);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.contains(QStringLiteral("cannot read the password file %1: %2").arg(file, reason)))
            << result.err.toStdString();
    }
}

// Typed at the prompt, the password is bounded as well: standard input that
// never ends is refused, not read.
TEST_P(HostileFilesTest, PasswordPromptRefusesInputWithoutEnd)
{
    QProcess process;
    process.setStandardInputFile(QStringLiteral("/dev/zero"));
    process.start(QStringLiteral(TESSALY_CLI_PATH), test::dictionaryOptions(*dictionary) << QStringLiteral("import-sound"));
    const bool finished = process.waitForFinished(kRunTimeoutMs);
    if (!finished)
        process.kill();
    ASSERT_TRUE(finished) << "still reading after " << kRunTimeoutMs << " ms";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_TRUE(process.readAllStandardError().contains("the password given is longer than 1024 characters"));
}

// The bound itself, on files that cost no disk: a recording of exactly the
// limit is opened, one byte more is refused without a byte read.
TEST(HostileFilesAtTheLimit, ARecordingOfTheLimitOpensAndOneByteMoreIsRefusedUnread)
{
    test::limitAddressSpace();
    QTemporaryDir dir;
    const QString at = sparseFile(dir.filePath(QStringLiteral("at.wav")), kMaxRecordingBytes);
    const QString past = sparseFile(dir.filePath(QStringLiteral("past.wav")), kMaxRecordingBytes + 1);
    EXPECT_NO_THROW(RegularFile(at, kMaxRecordingBytes));
    EXPECT_THROW(RegularFile(past, kMaxRecordingBytes), FileTooLargeError);
    EXPECT_THROW(readRecordingFile(past, QStringLiteral("past.wav")), RecordingImportError);
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, HostileFilesTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
} // namespace tessaly
