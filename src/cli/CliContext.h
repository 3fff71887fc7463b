#pragma once

#include "platform/ProgramFolder.h"
#include "storage/Session.h"

#include <QHash>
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
               const QString& passwordFile, QStringList arguments, QHash<QString, QString> options);

    Session& session() { return session_; }
    const QStringList& arguments() const { return arguments_; }
    // The value of a command option such as --out, or the empty text.
    QString option(const QString& name) const { return options_.value(name); }
    bool hasOption(const QString& name) const { return options_.contains(name); }

    QTextStream& out() { return out_; }
    // Prints a text of the program, its CR LF line breaks as the terminal's, and a line break.
    void printText(const QString& text);
    QTextStream& err() { return err_; }

    // Passes the administrator gate: the password comes from --password-file or
    // is asked on the terminal without echo. On refusal prints "密码错误！".
    bool passGate();

private:
    QString readPassword();

    Session session_;
    QString passwordFile_;
    QStringList arguments_;
    QHash<QString, QString> options_; // command options by name
    QTextStream out_;
    QTextStream err_;
};

} // namespace tessaly::cli
