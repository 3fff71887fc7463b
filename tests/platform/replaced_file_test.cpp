/*
 * Tests writeReplacedFile and checkReplaceable. A new name or an existing regular file gets the
 * given bytes and keeps its permission bits. A symbolic link, FIFO, folder or device at the name
 * is refused with a FileWriteError naming the path and the kind, and is left as it was. A missing
 * folder, a full disk and a read-only disk each get their own message. Each test works in its own
 * temporary folder, with a second folder outside it for link targets, and names() shows that no
 * partial file is left behind.
 */
#include "platform/ReplacedFile.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace tessaly {
namespace {

class ReplacedFileTest : public ::testing::Test {
protected:
    // A write that blocks on a FIFO ends the program with SIGALRM instead of hanging it.
    void SetUp() override { ::alarm(30); }
    // Cancels the alarm so it cannot fire during a later test in the same process.
    void TearDown() override { ::alarm(0); }

    QString path(const QString& name) const { return dir_.filePath(name); }

    static QByteArray contentOf(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty, the same as an empty file, so tests that
        // must tell them apart check the type as well.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        // ASSERT returns only from this helper, so a failed open is recorded but the calling test
        // goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    static mode_t typeOf(const QString& path)
    {
        struct stat info {};
        // lstat reports a link as S_IFLNK instead of what it points at; a name that does not exist
        // gives 0, which matches none of the expected types.
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
    }

    // The names in the folder: no partial file is ever left beside the target.
    QStringList names() const { return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot); }

    QTemporaryDir dir_;
    // Link targets live here, so anything written through a link would not show up in names() but
    // would change the files checked at the end.
    QTemporaryDir outside_;
};

TEST_F(ReplacedFileTest, WritesANewNameOrReplacesARegularFileKeepingItsPermissions)
{
    writeReplacedFile(path(QStringLiteral("new.csv")), "first");
    EXPECT_EQ(contentOf(path(QStringLiteral("new.csv"))), "first");

    const QString kept = path(QStringLiteral("kept.csv"));
    // The old content is longer than the new, so a write that did not truncate would leave
    // trailing old bytes.
    write(kept, "a much longer old content than the new one");
    ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0640), 0);
    writeReplacedFile(kept, "new");
    EXPECT_EQ(contentOf(kept), "new");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &info), 0);
    // 07777 keeps only the permission, setuid, setgid and sticky bits and drops the file type.
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // Empty content still creates a regular file.
    writeReplacedFile(path(QStringLiteral("empty.csv")), "");
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("empty.csv"))).isFile());
    // The exact, name-sorted list shows that no partial file is left beside any of the three
    // targets.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("empty.csv"), QStringLiteral("kept.csv"), QStringLiteral("new.csv")}));
}

// What holds the name and is not a regular file stays as it was, and whatever
// a link points at is never written.
TEST_F(ReplacedFileTest, RefusesLinksDevicesFifosAndFolders)
{
    const QString victim = outside_.filePath(QStringLiteral("victim.txt"));
    write(victim, "keep me");
    ASSERT_TRUE(QFile::link(victim, path(QStringLiteral("link.csv"))));
    // If the write followed this link it would create absent.txt in the outside folder, which the
    // end of the test checks for.
    ASSERT_TRUE(QFile::link(outside_.filePath(QStringLiteral("absent.txt")), path(QStringLiteral("dangling.csv"))));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo.csv"))).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.csv")));
    // A device like /dev/full, made here; only root may make one.
    const bool device = ::mknod(QFile::encodeName(path(QStringLiteral("full.csv"))).constData(), S_IFCHR | 0666,
                                makedev(1, 7))
                        == 0;
    // Taken after every entry is made, so refusals must leave the folder exactly as it was.
    const QStringList before = names();
    const struct {
        const char* name;
        mode_t type;
        const char* reason;
    } cases[] = {
        {"link.csv", S_IFLNK, "symbolic link"},     {"dangling.csv", S_IFLNK, "symbolic link"},
        {"fifo.csv", S_IFIFO, "FIFO"},              {"folder.csv", S_IFDIR, "folder"},
        {"full.csv", S_IFCHR, "device"},
    };
    for (const auto& c : cases) {
        const QString target = path(QLatin1String(c.name));
        // Without root, mknod failed above and there is no device to test.
        if (c.type == S_IFCHR && !device)
            continue;
        // Both the check alone and the full write must refuse, and each must throw rather than
        // return.
        for (const bool checkOnly : {true, false}) {
            try {
                if (checkOnly)
                    checkReplaceable(target);
                else
                    writeReplacedFile(target, "planted");
                ADD_FAILURE() << c.name << " was accepted";
            } catch (const FileWriteError& error) {
                EXPECT_TRUE(error.message().startsWith(target)) << error.what();
                EXPECT_TRUE(error.message().contains(QLatin1String(c.reason))) << error.what();
            }
            // Checked after each attempt, so a refusal that replaced the entry with a regular file
            // is caught.
            EXPECT_EQ(typeOf(target), c.type) << c.name;
        }
    }
    EXPECT_EQ(contentOf(victim), "keep me");
    EXPECT_FALSE(QFileInfo::exists(outside_.filePath(QStringLiteral("absent.txt"))));
    EXPECT_EQ(names(), before);
}

TEST_F(ReplacedFileTest, AMissingFolderIsNamed)
{
    const QString target = path(QStringLiteral("no/such/folder/x.csv"));
    try {
        writeReplacedFile(target, "x");
        ADD_FAILURE() << "written into a missing folder";
    } catch (const FileWriteError& error) {
        EXPECT_EQ(error.message(), target + QStringLiteral(" could not be written: the folder does not exist"));
    }
}

// A full disk is named as such, with the file; the old file stays whole and
// no partial file is left taking up the little room there is.
TEST_F(ReplacedFileTest, AFullDiskSaysSoAndKeepsTheOldFile)
{
    test::SmallDisk disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "only root may mount a small disk";
    const QString target = disk.filePath(QStringLiteral("list.csv"));
    write(target, "old");
    // Twice what the disk holds.
    try {
        writeReplacedFile(target, QByteArray(128 * 1024, 'x'));
        ADD_FAILURE() << "more than the disk holds was written";
    } catch (const FileWriteError& error) {
        EXPECT_EQ(error.message(), target + QStringLiteral(" could not be written: the disk is full"));
    }
    EXPECT_EQ(contentOf(target), "old");
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), QStringList{QStringLiteral("list.csv")});

    ASSERT_TRUE(disk.makeReadOnly());
    try {
        writeReplacedFile(target, "new");
        ADD_FAILURE() << "written on a read-only disk";
    } catch (const FileWriteError& error) {
        EXPECT_EQ(error.message(), target + QStringLiteral(" could not be written: the disk is read-only"));
    }
    EXPECT_EQ(contentOf(target), "old");
}

} // namespace
} // namespace tessaly
