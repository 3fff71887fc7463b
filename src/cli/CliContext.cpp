#include "cli/CliContext.h"

#include "base/Text.h"
#include "cli/Command.h"

#include <QCommandLineParser>
#include <QFile>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace tessaly::cli {

CliContext::CliContext(Session& session, const QString& passwordFile, const QCommandLineParser& parsed,
                       Streams streams)
    : session_(session), passwordFile_(passwordFile), parsed_(parsed), arguments_(parsed.positionalArguments()),
      streams_(streams)
{
}

QString CliContext::option(const QString& name) const { return parsed_.value(name); }
bool CliContext::hasOption(const QString& name) const { return parsed_.isSet(name); }

void CliContext::printText(const QString& text)
{
    streams_.out << QString(text).replace(kLineBreak, QStringLiteral("\n")) << '\n';
}

QString CliContext::readPassword()
{
    if (!passwordFile_.isEmpty()) {
        QFile file(passwordFile_);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            throw UsageError(QStringLiteral("cannot read the password file %1").arg(passwordFile_));
        QString line = QString::fromUtf8(file.readLine());
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        return line;
    }
    streams_.err << "请输入管理员密码:" << Qt::flush;
    termios saved{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios silent = saved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    const QString line = streams_.in.readLine();
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        streams_.err << '\n' << Qt::flush;
    }
    return line;
}

bool CliContext::passGate()
{
    if (session_.gate().hasCachedPassword() || session_.gate().accept(readPassword()))
        return true;
    streams_.err << wrongPasswordText() << '\n' << Qt::flush;
    return false;
}

} // namespace tessaly::cli
