#include "cli/CliContext.h"

#include <QFile>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace tessaly::cli {

CliContext::CliContext(const ProgramFolder& folder, DatabaseKind kind, const QString& remoteAddress,
                       const QString& passwordFile, QStringList arguments, QHash<QString, QString> options)
    : session_(folder), passwordFile_(passwordFile), arguments_(std::move(arguments)),
      options_(std::move(options)), out_(stdout), err_(stderr)
{
    session_.setCurrent(kind);
    if (!remoteAddress.isEmpty())
        session_.setRemoteAddress(remoteAddress);
}

void CliContext::printText(const QString& text)
{
    out_ << QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << '\n';
}

QString CliContext::readPassword()
{
    if (!passwordFile_.isEmpty()) {
        QFile file(passwordFile_);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            throw UsageError{QStringLiteral("cannot read the password file %1").arg(passwordFile_)};
        QString line = QString::fromUtf8(file.readLine());
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        return line;
    }
    err_ << "请输入管理员密码:" << Qt::flush;
    termios saved{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios silent = saved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    QTextStream in(stdin);
    const QString line = in.readLine();
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        err_ << '\n' << Qt::flush;
    }
    return line;
}

bool CliContext::passGate()
{
    if (session_.gate().hasCachedPassword() || session_.gate().accept(readPassword()))
        return true;
    err_ << wrongPasswordText() << '\n' << Qt::flush;
    return false;
}

} // namespace tessaly::cli
