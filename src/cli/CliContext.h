#pragma once

#include "platform/ProgramFolder.h"
#include "storage/Session.h"

#include <QStringList>
#include <QTextStream>
#include <memory>

namespace tessaly::cli {

// A usage error: printed as one line, exit code 2.
struct UsageError {
    QString message;
};

// What every command of the tool gets: the session on the chosen database, the
// command's own arguments and the output streams.
class CliContext {
public:
    CliContext(const ProgramFolder& folder, DatabaseKind kind, const QString& remoteAddress,
               const QString& passwordFile, QStringList arguments, QStringList options);

    Session& session() { return session_; }
    const QStringList& arguments() const { return arguments_; }
    // The value of a command option such as --out, or the empty text.
    QString option(const QString& name) const;
    bool hasOption(const QString& name) const;

    QTextStream& out() { return out_; }
    QTextStream& err() { return err_; }

    // Passes the administrator gate: the password comes from --password-file or
    // is asked on the terminal without echo. On refusal prints "密码错误！".
    bool passGate();

private:
    QString readPassword();

    Session session_;
    QString passwordFile_;
    QStringList arguments_;
    QStringList options_; // name=value pairs of command options
    QTextStream out_;
    QTextStream err_;
};

} // namespace tessaly::cli
