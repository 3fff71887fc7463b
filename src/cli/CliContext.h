#pragma once

#include "platform/DataFolder.h"
#include "storage/Session.h"

#include <QStringList>
#include <QTextStream>

class QCommandLineParser;

namespace tessaly::cli {

// What a running command gets: the session on the chosen database, its own
// parsed arguments and options, and the streams it reads and writes.
class CliContext {
public:
    struct Streams {
        QTextStream& out;
        QTextStream& err;
        QTextStream& in;
    };

    CliContext(Session& session, const QString& passwordFile, const QCommandLineParser& parsed, Streams streams);

    Session& session() { return session_; }
    // The command's positional arguments.
    const QStringList& arguments() const { return arguments_; }
    // The value of one of the command's options, or the empty text.
    QString option(const QString& name) const;
    bool hasOption(const QString& name) const;

    QTextStream& out() { return streams_.out; }
    QTextStream& err() { return streams_.err; }
    QTextStream& in() { return streams_.in; }
    // Prints a text of the program, its CR LF line breaks as the terminal's, and a line break.
    void printText(const QString& text);

    // Passes the administrator gate: the password comes from --password-file or
    // is asked on the terminal without echo. On refusal prints "密码错误！".
    [[nodiscard]] bool passGate();

private:
    QString readPassword();

    Session& session_;
    QString passwordFile_;
    const QCommandLineParser& parsed_;
    QStringList arguments_;
    Streams streams_;
};

} // namespace tessaly::cli
