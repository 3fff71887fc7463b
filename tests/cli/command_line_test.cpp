/*
 * Tests the command-line front end, mostly in this process by handing CommandLine three text
 * streams for output, errors and input, and once as a separate process through runCli. The
 * outcomes checked are fixed: help exits 0 with the text on the output, a usage error exits 2 with
 * a single error line and no output, and a failure exits 1 with a message prefixed by the
 * program's name. Arguments can also be given as raw bytes. Bytes that are not valid UTF-8 are
 * refused before the dictionary is touched, which each case proves by counting its entries.
 */
#include "cli/CommandLine.h"

#include "support/CliRunner.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::cli {
namespace {

// The commands whose own help is checked one by one and which the global help must list.
const QStringList kCommands{QStringLiteral("init"), QStringLiteral("count"), QStringLiteral("lookup"),
                            QStringLiteral("import-sound"), QStringLiteral("normalise"), QStringLiteral("read"),
                            QStringLiteral("say"), QStringLiteral("play")};

// The tool run in this process, its output streams held in texts.
struct InProcess {
    // Puts the program's name in front so the list looks like a full argv, and the global options
    // or the command come next. The streams are locals, so they are destroyed and flushed into out
    // and err before the caller reads them. Text builds up across calls on the same object, which
    // is why each test uses a fresh InProcess.
    int run(const QStringList& arguments, const QString& input = QString())
    {
        // A copy, because QTextStream reads from a QString it may modify and the given input is
        // const.
        QString inputText = input;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        QTextStream inStream(&inputText);
        return CommandLine(outStream, errStream, inStream).run(QStringList{QStringLiteral("tessaly-cli")} + arguments);
    }

    QString out;
    QString err;
};

// A usage error: exit code 2, told in one line, nothing on the output.
void expectUsageError(const QStringList& arguments)
{
    SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
    InProcess tool;
    EXPECT_EQ(tool.run(arguments), 2);
    // Exactly one newline means the error is told in exactly one line.
    EXPECT_EQ(tool.err.count(QLatin1Char('\n')), 1) << tool.err.toStdString();
    EXPECT_TRUE(tool.out.isEmpty());
}

// Each command's --help exits 0, starts with a usage line naming that command, and shows neither
// the global help nor anything on the error stream.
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
    // The short -h form works too, and say's help names the value each of its options takes.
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
    // A real folder is given, so each refusal comes from parsing the arguments and not from a
    // missing data directory.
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
    // Each case runs in a fresh tool with the global options in front.
    for (const QStringList& arguments : cases)
        expectUsageError(global + arguments);
}

// Global options without their values, options no one takes, and no command.
TEST(CommandLineInProcess, MissingValuesAndUnknownOptionsAreUsageErrors)
{
    QTemporaryDir folder;
    // Without --data-dir before them, these fail on the global options alone. In the third case
    // the next word is taken as the option's value even though it names a command, so no command
    // is left.
    const QList<QStringList> cases{
        {QStringLiteral("--data-dir")},
        {QStringLiteral("--password-file")},
        {QStringLiteral("--data-dir"), QStringLiteral("count")}, // count is the folder: no command left
        {QStringLiteral("--data-dir"), folder.path()},
        {QStringLiteral("--data-dir"), folder.path(), QStringLiteral("say"), QStringLiteral("好"),
         QStringLiteral("--out")},
        {QStringLiteral("--data-dir"), folder.path(), QStringLiteral("say"), QStringLiteral("好"),
         QStringLiteral("--out"), QStringLiteral("a.wav"), QStringLiteral("--gap")},
        {QStringLiteral("--frobnicate"), QStringLiteral("count")},
        {QStringLiteral("-x"), QStringLiteral("count")},
        {QStringLiteral("--remote=127.0.0.1,1"), QStringLiteral("--local"), QStringLiteral("count")},
    };
    // The --remote and --local case gives both ways of reaching a dictionary at once, and that
    // alone is refused.
    for (const QStringList& arguments : cases)
        expectUsageError(arguments);
}

// A port from 1 to 65535, in either way of giving the address; it is checked
// before the command runs, so a command's help shows whether it was taken.
TEST(CommandLineInProcess, RemotePortsAtTheirBounds)
{
    // taken marks whether the address is accepted. A bare host with no port is accepted, while an
    // empty port after the comma is refused, as are 0 and 65536.
    const struct {
        const char* address;
        bool taken;
    } cases[] = {
        {"127.0.0.1,0", false},     {"127.0.0.1,1", true},  {"127.0.0.1,65535", true},
        {"127.0.0.1,65536", false}, {"127.0.0.1,", false},  {"127.0.0.1", true},
    };
    for (const auto& c : cases) {
        const QString address = QString::fromLatin1(c.address);
        // Each address is tried both as a separate value and joined to the option with "=".
        for (const QStringList& given : {QStringList{QStringLiteral("--remote"), address},
                                         QStringList{QStringLiteral("--remote=") + address}}) {
            // count --help needs no dictionary, so exit 0 with count's usage line shows the
            // address passed the check and nothing was reached.
            const QStringList arguments = given + QStringList{QStringLiteral("count"), QStringLiteral("--help")};
            if (!c.taken) {
                expectUsageError(arguments);
                continue;
            }
            SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
            InProcess tool;
            EXPECT_EQ(tool.run(arguments), 0) << tool.err.toStdString();
            EXPECT_TRUE(tool.out.startsWith(QStringLiteral("Usage: tessaly-cli [global options] count")));
        }
    }
}

TEST(CommandLineInProcess, ReadsTheGivenInputStream)
{
    InProcess tool;
    // normalise reads its lines from the given input stream and writes each one out converted, one
    // output line per input line.
    EXPECT_EQ(tool.run({QStringLiteral("normalise")}, QStringLiteral("105元\n12\n")), 0);
    EXPECT_EQ(tool.out, QStringLiteral("一百零五元\n一二\n"));
}

TEST(CommandLineInProcess, FailuresExitOneWithTheMessage)
{
    // The empty folder makes lookup fail at the point where it opens the dictionary file.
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
    // A separate process, so the exit code is the one the program really returns. It is still 2,
    // with the error on one line.
    const test::CliResult result =
        test::runCli({QStringLiteral("--data-dir"), folder.path(), QStringLiteral("count"), QStringLiteral("--out"),
                      QStringLiteral("x")});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err.count(QLatin1Char('\n')), 1) << result.err.toStdString();
}

// Arguments as the program gets them: bytes that are not UTF-8 are refused as
// a usage error naming the argument, before anything is opened or written;
// decoded, two different ones would both become U+FFFD and collide.
TEST(CommandLineInProcess, RefusesArgumentsThatAreNotUtf8)
{
    // A local dictionary that is shared by all cases. Each refused case must leave it empty, and
    // the accepted case, which comes last, adds the only entry.
    test::TestDictionary dictionary(DatabaseKind::Local);
    const QByteArray folder = dictionary.folder().toUtf8();
    const struct {
        const char* name;
        // Arguments are counted from 1 after the program's name, so the key after add-entry is
        // argument 4 and the value of --reading is argument 6.
        QList<QByteArray> arguments; // after the program's name
        // In the message each bad byte is written as \x and two hex digits, and the valid
        // characters around it are kept as they are.
        QString refused;             // empty: accepted
    } cases[] = {
        {"lone continuation byte", {"--data-dir", folder, "add-entry", "\x80", "--reading", "a1"},
         QStringLiteral("argument 4 is not valid UTF-8: \\x80")},
        {"lead byte without its continuation", {"--data-dir", folder, "add-entry", "\xc3", "--reading", "a1"},
         QStringLiteral("argument 4 is not valid UTF-8: \\xc3")},
        {"overlong slash", {"--data-dir", folder, "add-entry", "\xc0\xaf", "--reading", "a1"},
         QStringLiteral("argument 4 is not valid UTF-8: \\xc0\\xaf")},
        {"encoded surrogate", {"--data-dir", folder, "add-entry", "\xed\xa0\x80", "--reading", "a1"},
         QStringLiteral("argument 4 is not valid UTF-8: \\xed\\xa0\\x80")},
        {"cut four-byte character", {"--data-dir", folder, "add-entry", "\xf0\xa0\x80", "--reading", "a1"},
         QStringLiteral("argument 4 is not valid UTF-8: \\xf0\\xa0\\x80")},
        {"in an option's value", {"--data-dir", folder, "add-entry", "\xe8\xae\xb8", "--reading", "a\xff" "1"},
         QStringLiteral("argument 6 is not valid UTF-8: a\\xff1")},
        {"in a global option", {"--data-dir", folder + "\xfe", "count"},
         QStringLiteral("argument 2 is not valid UTF-8: ") + dictionary.folder() + QStringLiteral("\\xfe")},
        {"four-byte character", {"--data-dir", folder, "add-entry", "\xf0\xa0\x80\x80", "--reading", "a1"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString out;
        QString err;
        QString input;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        QTextStream inStream(&input);
        // This overload takes raw bytes, the way a program receives them, instead of already
        // decoded text.
        const int code = CommandLine(outStream, errStream, inStream).run(QList<QByteArray>{"tessaly-cli"} + c.arguments);
        Database database = dictionary.open();
        // The entry count shows whether anything was written, for refused and accepted cases
        // alike.
        const int entries = database.scalar(QStringLiteral("select count(*) from zidian1")).toInt();
        if (c.refused.isEmpty()) {
            EXPECT_EQ(code, 0) << err.toStdString();
            EXPECT_EQ(entries, 1);
        } else {
            EXPECT_EQ(code, 2);
            EXPECT_EQ(err, QStringLiteral("tessaly-cli: ") + c.refused + QLatin1Char('\n'));
            EXPECT_EQ(entries, 0);
        }
    }
}

} // namespace
} // namespace tessaly::cli
