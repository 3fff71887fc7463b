/*
 * Runs a fixed table of commands through one QCommandLineParser, which holds the global options
 * and the per-command options out and gap together. The first positional argument names the
 * command and the rest stay as its arguments. run first splits off the --remote address, parses
 * and checks, then builds a CliContext from the folder, database kind, address, password file,
 * remaining arguments and the per-command options that were set, and calls the command's function.
 * A UsageError gives exit code 2 and a DatabaseError 1, each after the context's output is
 * flushed.
 */
#include "cli/Commands.h"

#include "cli/CliContext.h"
#include "storage/DatabaseError.h"
#include "storage/RemoteSettings.h"

#include <QCommandLineParser>
#include <QTextStream>
#include <array>
#include <cstdio>

namespace tessaly::cli {

namespace {

// The order here is the order in the help text. findCommand returns the first entry with a
// matching name.
constexpr std::array kCommands{
    Command{"init", "init", "create an empty dictionary in the chosen database", initCommand},
    Command{"count", "count", "print the row counts of zidian1 and zidian2", countCommand},
    Command{"lookup", "lookup CHAR", "print the reading slots and the entry text of a character", lookupCommand},
    Command{"import-sound", "import-sound [DIR]",
            "store every WAV file of DIR (default: the sound folder) as a recording (administrator)",
            importSoundCommand},
    Command{"normalise", "normalise [TEXT]",
            "print TEXT as the sentence reader speaks it; without TEXT, each line of standard input",
            normaliseCommand},
    Command{"read", "read TEXT", "print each character of the normalised TEXT with its chosen reading",
            readCommand},
    Command{"say", "say TEXT --out FILE.wav [--gap MS]",
            "write TEXT read aloud as one WAV file (gap 0 to 32767, default: config.slee)", sayCommand},
    Command{"play", "play READING",
            "play the recording of READING on the sound device, as the window does, and wait for its end",
            playCommand},
};

// Options that belong to single commands; each takes a value.
constexpr std::array kCommandOptions{"out", "gap"};

// Gives null when the name is not in kCommands.
const Command* findCommand(const QString& name)
{
    for (const Command& command : kCommands) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

// Appends the table's usage strings to the parser's own help, which already lists the global and
// per-command options.
QString helpText(const QCommandLineParser& parser)
{
    QString text = parser.helpText();
    text += QStringLiteral("\nCommands:\n");
    for (const Command& command : kCommands)
        text += QStringLiteral("  %1\n      %2\n").arg(QLatin1String(command.usage), QLatin1String(command.summary));
    text += QStringLiteral("\nAdministrator commands ask for the password on the terminal, or read it\n"
                           "from the first line of --password-file.\n");
    return text;
}

// "--remote" takes an optional address: the next argument is the address unless
// it is an option or a command name.
QStringList splitRemoteAddress(const QStringList& arguments, QString& address)
{
    QStringList result;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument.startsWith(QLatin1String("--remote="))) {
            address = argument.mid(9);
            result << QStringLiteral("--remote");
            continue;
        }
        result << argument;
        if (argument == QLatin1String("--remote") && i + 1 < arguments.size()) {
            const QString& next = arguments[i + 1];
            if (!next.startsWith(QLatin1Char('-')) && !findCommand(next)) {
                address = next;
                ++i;
            }
        }
    }
    return result;
}

} // namespace

int run(const QStringList& rawArguments)
{
    QTextStream err(stderr);
    QTextStream out(stdout);
    QString remoteAddress;
    const QStringList arguments = splitRemoteAddress(rawArguments, remoteAddress);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tessaly dictionary tool"));
    // Lets options follow the command's text, as in "say TEXT --out f.wav".
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help."));
    parser.addOption(helpOption);
    const QCommandLineOption dataDirOption(QStringLiteral("data-dir"),
        QStringLiteral("Folder holding zidian.mdb, tessaly.ini and sound (default: the program's folder)."),
        QStringLiteral("DIR"));
    const QCommandLineOption localOption(QStringLiteral("local"), QStringLiteral("Use the local database file (default)."));
    const QCommandLineOption remoteOption(QStringLiteral("remote"),
        QStringLiteral("Use the remote database, at host,port if given (default: from tessaly.ini)."));
    const QCommandLineOption passwordFileOption(QStringLiteral("password-file"),
        QStringLiteral("Read the administrator password from the first line of FILE."), QStringLiteral("FILE"));
    parser.addOptions({dataDirOption, localOption, remoteOption, passwordFileOption});
    QList<QCommandLineOption> commandOptions;
    // Each option is appended and then added from the list, so the same objects can be queried
    // after parsing. Since they share the one parser, any command's line accepts them.
    for (const char* name : kCommandOptions) {
        commandOptions.append(QCommandLineOption(QLatin1String(name), QString(), QStringLiteral("VALUE")));
        parser.addOption(commandOptions.last());
    }
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("The command to run (below)."));

    if (!parser.parse(arguments)) {
        err << "tessaly-cli: " << parser.errorText() << '\n';
        return 2;
    }
    if (parser.isSet(helpOption)) {
        out << helpText(parser);
        return 0;
    }
    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        err << "tessaly-cli: no command given (see --help)\n";
        return 2;
    }
    // takeFirst removes the name from the copy, leaving only the command's arguments in
    // positional. The error below reads the parser's unchanged list to show the unknown name.
    const Command* command = findCommand(positional.takeFirst());
    if (!command) {
        err << "tessaly-cli: unknown command '" << parser.positionalArguments().first() << "' (see --help)\n";
        return 2;
    }
    if (parser.isSet(localOption) && parser.isSet(remoteOption)) {
        err << "tessaly-cli: --local and --remote exclude each other\n";
        return 2;
    }
    if (!remoteAddress.isEmpty() && !RemoteAddress::parse(remoteAddress)) {
        err << "tessaly-cli: --remote " << remoteAddress << ": the port must be a number from 1 to 65535\n";
        return 2;
    }
    // Keyed by each option's first name, e.g. "out" to "f.wav". Options that were not set are left
    // out of the map.
    QHash<QString, QString> options;
    for (const QCommandLineOption& option : commandOptions) {
        if (parser.isSet(option))
            options.insert(option.names().first(), parser.value(option));
    }

    const ProgramFolder folder = parser.isSet(dataDirOption) ? ProgramFolder(parser.value(dataDirOption))
                                                            : ProgramFolder::ofExecutable();
    CliContext context(folder, parser.isSet(remoteOption) ? DatabaseKind::Remote : DatabaseKind::Local,
                       remoteAddress, parser.value(passwordFileOption), positional, options);
    // Both handlers flush the context's output first, so the error line comes after anything the
    // command printed. Other exceptions pass through.
    try {
        const int code = command->run(context);
        context.out().flush();
        return code;
    } catch (const UsageError& error) {
        context.out().flush();
        err << "tessaly-cli: " << error.message << '\n';
        return 2;
    } catch (const DatabaseError& error) {
        context.out().flush();
        err << "tessaly-cli: " << error.message() << '\n';
        return 1;
    }
}

} // namespace tessaly::cli
