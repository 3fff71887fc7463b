#include "cli/CliContext.h"

#include "base/Text.h"
#include "cli/Command.h"
#include "platform/RegularFile.h"

#include <QCommandLineParser>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <termios.h>
#include <unistd.h>

namespace tessaly::cli {

namespace {

// Longer than any password typed; a longer first line is not a password.
constexpr qsizetype kLongestPasswordLine = 1024;

// The first line of the password file, without its line end.
QString passwordFileLine(const QString& path)
{
    QString text;
    try {
        RegularFile file(path);
        if (const std::optional<QByteArrayView> line = file.readLine(kLongestPasswordLine))
            text = QString::fromUtf8(*line);
    } catch (const FileReadError& error) {
        throw UsageError(QStringLiteral("cannot read the password file %1: %2").arg(path, error.message()));
    }
    while (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

// Said when the input ended before a password was typed, rather than that it was wrong.
QString noAdministratorPasswordText()
{
    return QStringLiteral("没有给出管理员密码：没有终端可以询问，请用全局选项 --password-file FILE 给出"
                          "（FILE 的第一行是密码）。");
}

// The terminal's settings from before the prompt, for a signal handler to put back.
termios terminalBeforePrompt{};
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void restoreTerminalAndEnd(int signal)
{
    tcsetattr(STDIN_FILENO, TCSANOW, &terminalBeforePrompt);
    ::signal(signal, SIG_DFL);
    raise(signal);
}

// Turns the terminal's echo off for as long as it lives. However the prompt
// ends (an answer, an exception, Ctrl-C or another signal that ends the
// program) the terminal gets its settings back.
class EchoOff {
public:
    EchoOff() : active_(isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &terminalBeforePrompt) == 0)
    {
        if (!active_)
            return;
        struct sigaction handler {};
        handler.sa_handler = restoreTerminalAndEnd;
        sigemptyset(&handler.sa_mask);
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
            sigaction(kEndingSignals[i], &handler, &previous_[i]);
        termios silent = terminalBeforePrompt;
        silent.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }

    ~EchoOff()
    {
        if (!active_)
            return;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &terminalBeforePrompt);
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
            sigaction(kEndingSignals[i], &previous_[i], nullptr);
    }

    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

    bool active() const { return active_; }

private:
    bool active_;
    struct sigaction previous_[std::size(kEndingSignals)] {};
};

} // namespace

ProgressLine::ProgressLine(QTextStream& stream, int fileDescriptor)
    : stream_(stream), watched_(isatty(fileDescriptor))
{
}

void ProgressLine::show(const QString& text) { stream_ << '\r' << text << Qt::flush; }

void ProgressLine::erase()
{
    if (watched_)
        stream_ << "\r\x1b[K";
}

std::function<void(qint64 written, qint64 total)> ProgressLine::rowsWritten()
{
    if (!watched_)
        return {};
    return [this](qint64 written, qint64 total) {
        show(QStringLiteral("writing rows: %1 of %2").arg(written).arg(total));
    };
}

CliContext::CliContext(Session& session, const QString& passwordFile, const QCommandLineParser& parsed,
                       Streams streams)
    : session_(session), passwordFile_(passwordFile), parsed_(parsed), arguments_(parsed.positionalArguments()),
      streams_(streams)
{
}

QString CliContext::option(const QString& name) const { return parsed_.value(name); }
bool CliContext::hasOption(const QString& name) const { return parsed_.isSet(name); }

ProgressLine CliContext::outProgressLine() { return {streams_.out, STDOUT_FILENO}; }
ProgressLine CliContext::errProgressLine() { return {streams_.err, STDERR_FILENO}; }

void CliContext::printText(const QString& text)
{
    streams_.out << QString(text).replace(kLineBreak, QStringLiteral("\n")) << '\n';
}

std::optional<QString> CliContext::readPassword(const QString& prompt, const QString& file)
{
    if (!file.isEmpty())
        return passwordFileLine(file);
    streams_.err << prompt << Qt::flush;
    QString line;
    bool given = false;
    {
        const EchoOff echoOff;
        // One character past the bound tells a line that is too long, without
        // reading on. Input that ends before a line gives none: nobody typed.
        given = streams_.in.readLineInto(&line, kLongestPasswordLine + 1);
        if (echoOff.active())
            streams_.err << '\n' << Qt::flush;
    }
    if (line.size() > kLongestPasswordLine)
        throw UsageError(QStringLiteral("the password given is longer than %1 characters").arg(kLongestPasswordLine));
    if (!given)
        return std::nullopt;
    return line;
}

std::optional<QString> CliContext::askServerPassword(const PasswordAccount& account, bool again)
{
    return readPassword(serverPasswordQuestion(account, again), QString());
}

void CliContext::tellAboutPassword(const QString& text) { streams_.err << text << '\n' << Qt::flush; }

bool CliContext::passGate()
{
    if (session_.gate().hasCachedPassword())
        return true;
    const std::optional<QString> answer = readPassword(QStringLiteral("请输入管理员密码:"), passwordFile_);
    if (answer && session_.gate().accept(*answer))
        return true;
    if (answer)
        streams_.err << wrongPasswordText() << '\n' << Qt::flush;
    else
        streams_.err << '\n' << noAdministratorPasswordText() << '\n' << Qt::flush;
    return false;
}

bool CliContext::authorise(Work work, DatabaseKind kind, bool needsPassword)
{
    if (const std::optional<QString> refused = session_.refusal(work, kind)) {
        streams_.err << QString(*refused).replace(kLineBreak, QStringLiteral("\n")) << '\n' << Qt::flush;
        return false;
    }
    if (needsPassword && !session_.rightsOn(kind).managed())
        return passGate();
    return true;
}

} // namespace tessaly::cli
