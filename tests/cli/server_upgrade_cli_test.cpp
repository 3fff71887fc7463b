// server-upgrade from the command line: an old server refused by the other
// commands until an administrator has run it, and a second run changing nothing.

#include "support/TestStatements.h"
#include "support/CitextServer.h"
#include "support/CliRunner.h"
#include "support/Fixtures.h"
#include "support/TableRows.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tessaly;
using tessaly::test::runCli;

namespace {

// Remote-only fixture. SetUp rebuilds the server dictionary with remakeWithCitextKeys and adds two
// readings that differ only in letter case, "É1" and "é1", plus one entry. It then writes two
// password files into the server folder. The test later checks that the upgrade keeps these rows
// apart.
class ServerUpgradeCliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
        server = std::make_unique<test::TestDictionary>(DatabaseKind::Remote);
        test::remakeWithCitextKeys(*server);
        Database database = test::openAcceptingCitextKeys(*server);
        test::addReading(database, QStringLiteral("É1"), QByteArray("upper"));
        test::addReading(database, QStringLiteral("é1"), QByteArray("lower"));
        test::addEntry(database, QStringLiteral("好"), QStringLiteral("hou2"), 1);
        const QDir folder(server->folder());
        // password.txt holds the password the tool accepts and wrong.txt one it refuses, as the
        // upgrade runs below show: exit 0 with the first and exit 1 with the second.
        test::writeFile(folder.filePath(QStringLiteral("password.txt")), "5169470\n");
        test::writeFile(folder.filePath(QStringLiteral("wrong.txt")), "1234\n");
        options = test::dictionaryOptions(*server);
    }

    // Every command gets the dictionary options and an absolute --password-file, even read-only
    // commands like count. passwordFile is a file name inside the server folder, not a full path.
    test::CliResult cli(const QStringList& command, const QString& passwordFile = QStringLiteral("password.txt"))
    {
        return runCli(options
                      + QStringList{QStringLiteral("--password-file"), QDir(server->folder()).filePath(passwordFile)}
                      + command);
    }

    std::unique_ptr<test::TestDictionary> server;
    QStringList options;
};

TEST_F(ServerUpgradeCliTest, OtherCommandsAreRefusedUntilTheUpgradeAndItRunsOnce)
{
    // Each of these commands must exit 1 on the server before the upgrade, and its error must name
    // the command that fixes it.
    const QStringList refusedCommands[] = {
        {QStringLiteral("count")},
        {QStringLiteral("lookup"), QStringLiteral("好")},
        {QStringLiteral("reset-priorities")},
        {QStringLiteral("sync"), QStringLiteral("local-to-remote")},
    };
    for (const QStringList& command : refusedCommands) {
        // Tags any failure inside the loop with the command that produced it.
        SCOPED_TRACE(command.join(u' ').toStdString());
        const test::CliResult refused = cli(command);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.err.contains(QStringLiteral("tessaly-cli server-upgrade"))) << refused.err.toStdString();
    }

    // A wrong password must leave the server as it was, so count is tried again and must still be
    // refused.
    const test::CliResult wrong = cli({QStringLiteral("server-upgrade")}, QStringLiteral("wrong.txt"));
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_EQ(cli({QStringLiteral("count")}).exitCode, 1) << "a wrong password upgrades nothing";

    const test::CliResult upgraded = cli({QStringLiteral("server-upgrade")});
    EXPECT_EQ(upgraded.exitCode, 0) << upgraded.err.toStdString();
    EXPECT_TRUE(upgraded.out.contains(QStringLiteral("every row kept"))) << upgraded.out.toStdString();

    const test::CliResult count = cli({QStringLiteral("count")});
    EXPECT_EQ(count.exitCode, 0) << count.err.toStdString();
    // Opens the server directly, not through the CLI. Exactly one row comes back for "é1", so the
    // lookup does not also return the "É1" row added in SetUp.
    Database database = server->open();
    EXPECT_EQ(test::rows(database, sql::kReadingRow, {QStringLiteral("é1")}).size(), 1u);

    // A second upgrade still exits 0 and reports "nothing changed", so running it twice is
    // harmless.
    const test::CliResult again = cli({QStringLiteral("server-upgrade")});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains(QStringLiteral("nothing changed"))) << again.out.toStdString();
}

} // namespace
