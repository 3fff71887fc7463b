/*
 * Turns the program's argument list into one run of a registered command. runCommand finds where
 * the command name stands, parses only the global options before it (with the optional --remote
 * address pulled out first), then parses what follows against the command's own options and checks
 * the count of positional arguments against the ones it declares. It then builds a Session on the
 * chosen data folder and database kind, wraps it with the parsed options and the three streams in
 * a CliContext, connects the keychain to the server password and hands control to the command.
 * Both run overloads go through reportingErrors, which turns a thrown UsageError into exit code 2
 * and any other Error into 1.
 */
#include "cli/CommandLine.h"

#include "base/Text.h"
#include "cli/AddPhraseCommand.h"
#include "cli/AddPolyphoneCommand.h"
#include "cli/CliContext.h"
#include "cli/Command.h"
#include "cli/CountCommand.h"
#include "cli/EditCommands.h"
#include "cli/ImportRimeCommand.h"
#include "cli/ImportUnihanCommand.h"
#include "cli/LearnerCommands.h"
#include "cli/SearchCommand.h"
#include "cli/ImportSoundCommand.h"
#include "cli/SynthesiseMissingCommand.h"
#include "cli/SyncCommand.h"
#include "cli/WhereCommand.h"
#include "cli/InitCommand.h"
#include "platform/KeychainPasswordStore.h"
#include "cli/LookupCommand.h"
#include "cli/MaintenanceCommands.h"
#include "cli/PlayCommand.h"
#include "cli/SentenceCommands.h"
#include "cli/ServerRoleCommands.h"
#include "cli/ServerUpgradeCommand.h"
#include "cli/SetCommonCommand.h"
#include "cli/SettingCommands.h"
#include "storage/DatabaseError.h"
#include "storage/RemoteSettings.h"

#include <QCommandLineParser>

namespace tessaly::cli {

namespace {

const QString kTool = QStringLiteral("tessaly-cli");

// Built anew on each call, unlike the options below, so that the global parser, each command's own
// parser and both help texts are each given their own option object.
QCommandLineOption helpOption()
{
    return QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
}

// As a namespace-scope constant, its help text is built during static initialisation, so
// defaultDataFolderHelp() runs before main.
const QCommandLineOption kDataDir(QStringLiteral("data-dir"),
                                  QStringLiteral("Folder holding zidian.mdb, tessaly.ini and sound (")
                                      + defaultDataFolderHelp() + QStringLiteral(")."),
                                  QStringLiteral("DIR"));
const QCommandLineOption kLocal(QStringLiteral("local"), QStringLiteral("Use the local database file (default)."));
const QCommandLineOption kRemote(QStringLiteral("remote"),
                                 QStringLiteral("Use the remote database, at host,port if given "
                                                "(default: from tessaly.ini)."));
// Takes a value; commandPosition skips that value when it searches for the command name, so a file
// named like a command is not mistaken for one.
const QCommandLineOption kPasswordFile(QStringLiteral("password-file"),
                                       QStringLiteral("Read the administrator password from the first line of FILE."),
                                       QStringLiteral("FILE"));

// The options' lines of a help text.
QString optionLines(const QList<QCommandLineOption>& options)
{
    QString text;
    for (const QCommandLineOption& option : options) {
        if (option.flags().testFlag(QCommandLineOption::HiddenFromHelp))
            continue;
        QStringList names;
        for (const QString& name : option.names())
            names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        QString line = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            line += QLatin1Char(' ') + option.valueName();
        text += QStringLiteral("  %1\n      %2\n").arg(line, option.description());
    }
    return text;
}

// Optional arguments are shown in brackets and required ones bare, e.g. "NAME [DIR]". Both help
// texts use this, and so does the message for a wrong argument count.
QString synopsis(const Command& command)
{
    QString text = command.name();
    for (const Argument& argument : command.arguments())
        text += QLatin1Char(' ') + (argument.required ? argument.name : QLatin1Char('[') + argument.name + QLatin1Char(']'));
    return text;
}

// The help option is always listed first, because runCommand adds it to every command's parser.
QString commandHelp(const Command& command)
{
    QString text = QStringLiteral("Usage: %1 [global options] %2 [options]\n\n%3\n")
                       .arg(kTool, synopsis(command), command.summary());
    if (!command.arguments().isEmpty()) {
        text += QStringLiteral("\nArguments:\n");
        for (const Argument& argument : command.arguments())
            text += QStringLiteral("  %1\n      %2\n").arg(argument.name, argument.description);
    }
    text += QStringLiteral("\nOptions:\n") + optionLines(QList<QCommandLineOption>{helpOption()} + command.options());
    return text;
}

// "--remote" takes an optional address: among the global options, the next
// argument is the address unless it is an option.
QStringList withRemoteAddressTaken(const QStringList& arguments, QString& address)
{
    QStringList result;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // "--remote=host,port" keeps the 9 characters of "--remote=" out of the address and is
        // passed on as a bare --remote, since the parser declares that option without a value.
        if (argument.startsWith(QLatin1String("--remote="))) {
            address = argument.mid(9);
            result << QStringLiteral("--remote");
            continue;
        }
        result << argument;
        // Only the arguments before the command name reach this, so a following word can be taken
        // as the address without checking whether it names a command. A word starting with '-' is
        // never taken.
        if (argument == QLatin1String("--remote") && i + 1 < arguments.size()
            && !arguments[i + 1].startsWith(QLatin1Char('-'))) {
            address = arguments[i + 1];
            ++i;
        }
    }
    return result;
}

} // namespace

// The order of this list is the order of the commands in globalHelp. find returns the first
// command with a given name, so a repeated name would reach only the earlier command.
CommandLine::CommandLine(QTextStream& out, QTextStream& err, QTextStream& in) : out_(out), err_(err), in_(in)
{
    commands_.push_back(std::make_unique<InitCommand>());
    commands_.push_back(std::make_unique<CountCommand>());
    commands_.push_back(std::make_unique<WhereCommand>());
    commands_.push_back(std::make_unique<LookupCommand>());
    commands_.push_back(std::make_unique<SearchCommand>());
    commands_.push_back(std::make_unique<HistoryCommand>());
    commands_.push_back(std::make_unique<ListCommand>());
    commands_.push_back(std::make_unique<ImportSoundCommand>());
    commands_.push_back(std::make_unique<SynthesiseMissingCommand>());
    commands_.push_back(std::make_unique<ImportRimeCommand>());
    commands_.push_back(std::make_unique<ImportUnihanCommand>());
    commands_.push_back(std::make_unique<NormaliseCommand>());
    commands_.push_back(std::make_unique<ReadCommand>());
    commands_.push_back(std::make_unique<SayCommand>());
    commands_.push_back(std::make_unique<PlayCommand>());
    commands_.push_back(std::make_unique<AddEntryCommand>());
    commands_.push_back(std::make_unique<AddReadingCommand>());
    commands_.push_back(std::make_unique<SetVersionCommand>());
    commands_.push_back(std::make_unique<SetGapCommand>());
    commands_.push_back(std::make_unique<SyncCommand>());
    commands_.push_back(std::make_unique<AddPhraseCommand>());
    commands_.push_back(std::make_unique<AddPolyphoneCommand>());
    commands_.push_back(std::make_unique<SetCommonCommand>());
    commands_.push_back(std::make_unique<FillListsCommand>());
    commands_.push_back(std::make_unique<ClearListsCommand>());
    commands_.push_back(std::make_unique<ResetPrioritiesCommand>());
    commands_.push_back(std::make_unique<AddPolyphonesCommand>());
    commands_.push_back(std::make_unique<RemoveDuplicatesCommand>());
    commands_.push_back(std::make_unique<ServerUpgradeCommand>());
    commands_.push_back(std::make_unique<ServerSetupCommand>());
    commands_.push_back(std::make_unique<ServerUserCommand>());
    commands_.push_back(std::make_unique<ServerLogCommand>());
}

CommandLine::~CommandLine() = default;

// A linear search by exact name; it gives null for an unknown name, which runCommand reports as a
// usage error.
Command* CommandLine::find(const QString& name) const
{
    for (const auto& command : commands_) {
        if (command->name() == name)
            return command.get();
    }
    return nullptr;
}

// Starts at 1 to pass the program's name. The two options that take a value skip their next
// argument. After --remote, the next argument is skipped as an address only if it is not an option
// and not a command name. So "--remote count" gives 2, while "--remote db,3050 count" gives 3. The
// list's size means that no command was found.
qsizetype CommandLine::commandPosition(const QStringList& arguments) const
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.startsWith(QLatin1Char('-')))
            return i;
        // Only the separate-word forms need a skip; "--data-dir=X" is a single argument starting
        // with '-' and is passed over like any other option.
        if (argument == QLatin1String("--data-dir") || argument == QLatin1String("--password-file")) {
            ++i;
        } else if (argument == QLatin1String("--remote") && i + 1 < arguments.size()) {
            const QString& next = arguments[i + 1];
            if (!next.startsWith(QLatin1Char('-')) && !find(next))
                ++i;
        }
    }
    return arguments.size();
}

QString CommandLine::globalHelp() const
{
    QString text = QStringLiteral("Usage: %1 [global options] COMMAND [arguments] [options]\n\n"
                                  "Tessaly dictionary tool\n\nGlobal options:\n")
                       .arg(kTool);
    text += optionLines({helpOption(), kDataDir, kLocal, kRemote, kPasswordFile});
    text += QStringLiteral("\nCommands:\n");
    for (const auto& command : commands_)
        text += QStringLiteral("  %1\n      %2\n").arg(synopsis(*command), command->summary());
    text += QStringLiteral("\n'%1 COMMAND --help' shows a command's own options.\n"
                           "Administrator commands ask for the password on the terminal, or read it\n"
                           "from the first line of --password-file. On a server set up with roles\n"
                           "(server-setup) the login's role decides instead, and no password is asked.\n")
                .arg(kTool);
    return text;
}

int CommandLine::run(const QStringList& arguments)
{
    return reportingErrors([&] { return runCommand(arguments); });
}

// Argument 0, the program's name, is not checked. Any other argument that is not UTF-8 throws
// inside the lambda, so reportingErrors turns it into exit code 2 with the bytes shown escaped.
int CommandLine::run(const QList<QByteArray>& arguments)
{
    return reportingErrors([&] {
        QStringList decoded;
        for (qsizetype i = 0; i < arguments.size(); ++i) {
            if (i > 0 && !isUtf8(arguments[i]))
                throw UsageError(QStringLiteral("argument %1 is not valid UTF-8: %2").arg(i).arg(escapedUtf8(arguments[i])));
            decoded << QString::fromUtf8(arguments[i]);
        }
        return runCommand(decoded);
    });
}

// Standard output is flushed before the message is written, so the message follows any output the
// command printed. Exceptions that do not derive from Error are not caught here.
int CommandLine::reportingErrors(const std::function<int()>& work)
{
    int code = 0;
    QString failure;
    try {
        code = work();
    } catch (const UsageError& error) {
        code = 2;
        failure = error.message();
    } catch (const Error& error) {
        code = 1;
        failure = error.message();
    }
    out_.flush();
    if (!failure.isEmpty())
        err_ << kTool << ": " << failure.replace(kLineBreak, QStringLiteral("\n")) << '\n';
    err_.flush();
    return code;
}

int CommandLine::runCommand(const QStringList& arguments)
{
    // The global parser sees only arguments[0, position), so a command's own options such as
    // --help never reach it.
    const qsizetype position = commandPosition(arguments);
    QString remoteAddress;
    QCommandLineParser global;
    const QCommandLineOption help = helpOption();
    global.addOptions({help, kDataDir, kLocal, kRemote, kPasswordFile});
    // The slice keeps the program's name at index 0, which QCommandLineParser expects there.
    if (!global.parse(withRemoteAddressTaken(arguments.mid(0, position), remoteAddress)))
        throw UsageError(global.errorText());
    // The global --help wins before any command is looked up, so "tessaly-cli --help nosuch" still
    // prints the help.
    if (global.isSet(help)) {
        out_ << globalHelp();
        return 0;
    }
    if (!global.positionalArguments().isEmpty())
        throw UsageError(QStringLiteral("unexpected '%1' before the command").arg(global.positionalArguments().first()));
    if (position == arguments.size())
        throw UsageError(QStringLiteral("no command given (see --help)"));
    Command* command = find(arguments[position]);
    if (!command)
        throw UsageError(QStringLiteral("unknown command '%1' (see --help)").arg(arguments[position]));
    if (global.isSet(kLocal) && global.isSet(kRemote))
        throw UsageError(QStringLiteral("--local and --remote exclude each other"));
    // Here the address is only checked, e.g. "db,70000" is refused. The Session is given it later,
    // and only when one was typed; without it the address comes from the settings.
    if (!remoteAddress.isEmpty() && !RemoteAddress::parse(remoteAddress))
        throw UsageError(QStringLiteral("--remote %1: the port must be a number from 1 to 65535").arg(remoteAddress));

    QCommandLineParser own;
    // ParseAsOptions lets options follow positional text, as in "NAME TEXT --out f.wav". The
    // parser is given kTool in front because it treats its first element as the program's name.
    own.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    own.addOption(help);
    own.addOptions(command->options());
    if (!own.parse(QStringList{kTool} + arguments.mid(position + 1)))
        throw UsageError(command->name() + QStringLiteral(": ") + own.errorText());
    if (own.isSet(help)) {
        out_ << commandHelp(*command);
        return 0;
    }
    // The number given must lie between the required count and the declared count. One required
    // argument means exactly one; a single optional one accepts zero or one. A text of several
    // words splits into several arguments, which is why the message suggests quoting.
    const QList<Argument> declared = command->arguments();
    const qsizetype required = std::count_if(declared.begin(), declared.end(),
                                             [](const Argument& argument) { return argument.required; });
    const qsizetype given = own.positionalArguments().size();
    if (given < required || given > declared.size())
        throw UsageError(QStringLiteral("usage: %1 %2 (quote a text of several words)").arg(kTool, synopsis(*command)));

    // The data folder is chosen only after every usage check, so a malformed command line never
    // touches the folder.
    const DataFolderChoice folder = chooseRunningDataFolder(global.value(kDataDir));
    Session session{DataFolder(folder.path)};
    session.setCurrent(global.isSet(kRemote) ? DatabaseKind::Remote : DatabaseKind::Local);
    if (!remoteAddress.isEmpty())
        session.setRemoteAddress(remoteAddress);
    // An absent --password-file gives an empty value. The context keeps the command's parser so
    // the command can read its own options and arguments.
    CliContext context(session, global.value(kPasswordFile), own, {out_, err_, in_});
    context.setFolderOrigin(folder.origin);
    // The keyring and context are locals that outlive command->run, which returns before either is
    // destroyed. The password is connected to them before the command starts, so a login made
    // while it runs can use both.
    KeychainPasswordStore keyring;
    session.serverPassword().use(&keyring, &context);
    return command->run(context);
}

} // namespace tessaly::cli
