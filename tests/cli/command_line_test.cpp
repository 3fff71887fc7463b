#include "cli/CommandLine.h"

#include "support/CliRunner.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::cli {
namespace {

const QStringList kCommands{QStringLiteral("init"), QStringLiteral("count"), QStringLiteral("lookup"),
                            QStringLiteral("import-sound"), QStringLiteral("normalise"), QStringLiteral("read"),
                            QStringLiteral("say"), QStringLiteral("play")};

// The tool run in this process, its output streams held in texts.
struct InProcess {
    int run(const QStringList& arguments, const QString& input = QString())
    {
        QString inputText = input;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        QTextStream inStream(&inputText);
        return CommandLine(outStream, errStream, inStream).run(QStringList{QStringLiteral("tessaly-cli")} + arguments);
    }

    QString out;
    QString err;
};

TEST(CommandLineInProcess, EachCommandPrintsItsOwnHelp)
{
    for (const QString& command : kCommands) {
        SCOPED_TRACE(command.toStdString());
        InProcess tool;
        EXPECT_EQ(tool.run({command, QStringLiteral("--help")}), 0);
        EXPECT_TRUE(tool.out.startsWith(QStringLiteral("Usage: tessaly-cli [global options] ") + command))
            << tool.out.toStdString();
        EXPECT_FALSE(tool.out.contains(QStringLiteral("Commands:"))) << "the global help instead";
        EXPECT_TRUE(tool.err.isEmpty());
    }
    InProcess say;
    say.run({QStringLiteral("say"), QStringLiteral("-h")});
    EXPECT_TRUE(say.out.contains(QStringLiteral("--out FILE.wav")));
    EXPECT_TRUE(say.out.contains(QStringLiteral("--gap MS")));
}

TEST(CommandLineInProcess, GlobalHelpListsEveryCommand)
{
    InProcess tool;
    EXPECT_EQ(tool.run({QStringLiteral("--help")}), 0);
    for (const QString& command : kCommands)
        EXPECT_TRUE(tool.out.contains(QStringLiteral("\n  ") + command)) << command.toStdString();
}

// An option or an argument a command does not take is a usage error, told in one line.
TEST(CommandLineInProcess, WhatACommandDoesNotTakeIsAUsageError)
{
    QTemporaryDir folder;
    const QStringList global{QStringLiteral("--data-dir"), folder.path()};
    const QList<QStringList> cases{
        {QStringLiteral("count"), QStringLiteral("--out"), QStringLiteral("x")},
        {QStringLiteral("normalise"), QStringLiteral("--gap"), QStringLiteral("5"), QStringLiteral("好")},
        {QStringLiteral("lookup"), QStringLiteral("--out"), QStringLiteral("x"), QStringLiteral("许")},
        {QStringLiteral("init"), QStringLiteral("--gap"), QStringLiteral("1")},
        {QStringLiteral("say"), QStringLiteral("好"), QStringLiteral("--out"), QStringLiteral("a.wav"),
         QStringLiteral("--loud")},
        // Global options belong before the command name.
        {QStringLiteral("count"), QStringLiteral("--remote")},
        {QStringLiteral("count"), QStringLiteral("--data-dir"), folder.path()},
        // Positional arguments: none, one too many.
        {QStringLiteral("count"), QStringLiteral("extra")},
        {QStringLiteral("lookup")},
        {QStringLiteral("lookup"), QStringLiteral("许"), QStringLiteral("多")},
        {QStringLiteral("import-sound"), QStringLiteral("a"), QStringLiteral("b")},
        {QStringLiteral("normalise"), QStringLiteral("a"), QStringLiteral("b")},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        InProcess tool;
        EXPECT_EQ(tool.run(global + arguments), 2);
        EXPECT_EQ(tool.err.count(QLatin1Char('\n')), 1) << tool.err.toStdString();
        EXPECT_TRUE(tool.out.isEmpty());
    }
}

TEST(CommandLineInProcess, ReadsTheGivenInputStream)
{
    InProcess tool;
    EXPECT_EQ(tool.run({QStringLiteral("normalise")}, QStringLiteral("105元\n12\n")), 0);
    EXPECT_EQ(tool.out, QStringLiteral("一百零五元\n一二\n"));
}

TEST(CommandLineInProcess, FailuresExitOneWithTheMessage)
{
    QTemporaryDir folder; // no zidian.mdb
    InProcess tool;
    EXPECT_EQ(tool.run({QStringLiteral("--data-dir"), folder.path(), QStringLiteral("lookup"), QStringLiteral("许")}), 1);
    EXPECT_TRUE(tool.err.startsWith(QStringLiteral("tessaly-cli: "))) << tool.err.toStdString();
    EXPECT_TRUE(tool.err.contains(QStringLiteral("zidian.mdb"))) << tool.err.toStdString();
}

// The process-level exit code of an option a command does not take.
TEST(CommandLineProcess, UnknownCommandOptionExitsTwo)
{
    QTemporaryDir folder;
    const test::CliResult result =
        test::runCli({QStringLiteral("--data-dir"), folder.path(), QStringLiteral("count"), QStringLiteral("--out"),
                      QStringLiteral("x")});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err.count(QLatin1Char('\n')), 1) << result.err.toStdString();
}

} // namespace
} // namespace tessaly::cli
