#pragma once

#include "platform/DataFolder.h"
#include "platform/DataFolderChoice.h"
#include "platform/PasswordStore.h"
#include "session/Session.h"

#include <QStringList>
#include <QTextStream>
#include <functional>

class QCommandLineParser;

namespace tessaly::cli {

// A progress line redrawn in place on one of a command's streams, only while
// that stream is a terminal: where nobody watches, the output keeps the report alone.
class ProgressLine {
public:
    ProgressLine(QTextStream& stream, int fileDescriptor);

    bool watched() const { return watched_; }
    // Puts `text` over the line shown before.
    void show(const QString& text);
    // Erases the line, leaving the cursor where it began.
    void erase();
    // Runs `work` and erases the line, also when it throws: the message of a
    // failure goes below the progress line, not after it.
    template <class Work>
    auto erasedAfter(Work work) -> decltype(work())
    {
        try {
            auto result = work();
            erase();
            return result;
        } catch (...) {
            erase();
            throw;
        }
    }
    // Shows "writing rows: N of M" as rows are written; nothing where nobody watches.
    std::function<void(qint64 written, qint64 total)> rowsWritten();

private:
    QTextStream& stream_;
    bool watched_;
};

// What a running command gets: the session on the chosen database, its own
// parsed arguments and options, and the streams it reads and writes. It asks
// for the server's password on the terminal as it asks for the administrator's.
class CliContext : public PasswordPrompt {
public:
    struct Streams {
        QTextStream& out;
        QTextStream& err;
        QTextStream& in;
    };

    CliContext(Session& session, const QString& passwordFile, const QCommandLineParser& parsed, Streams streams);

    Session& session() { return session_; }
    // Why the session's folder was chosen.
    DataFolderOrigin folderOrigin() const { return folderOrigin_; }
    void setFolderOrigin(DataFolderOrigin origin) { folderOrigin_ = origin; }
    // The command's positional arguments.
    const QStringList& arguments() const { return arguments_; }
    // The value of one of the command's options, or the empty text.
    QString option(const QString& name) const;
    bool hasOption(const QString& name) const;

    QTextStream& out() { return streams_.out; }
    QTextStream& err() { return streams_.err; }
    QTextStream& in() { return streams_.in; }
    ProgressLine outProgressLine();
    ProgressLine errProgressLine();
    // Prints a text of the program, its CR LF line breaks as the terminal's, and a line break.
    void printText(const QString& text);

    // Passes the administrator gate: the password comes from --password-file or
    // is asked on the terminal without echo. On refusal prints "密码错误！";
    // with no password given at all (no terminal, no file), says so instead.
    [[nodiscard]] bool passGate();
    // Checks that the login may do `work` on the database of `kind`: on a
    // server set up with roles its role decides, and a refusal is printed;
    // elsewhere work that `needsPassword` passes the gate, as before roles.
    [[nodiscard]] bool authorise(Work work, DatabaseKind kind, bool needsPassword);

    // A password typed on the terminal without echo after `prompt`, or the
    // first line of `file` when one is given; nothing when the input ended
    // before a line (no terminal, nothing piped in).
    std::optional<QString> readPassword(const QString& prompt, const QString& file);

    std::optional<QString> askServerPassword(const PasswordAccount& account, bool again) override;
    void tellAboutPassword(const QString& text) override;

private:

    Session& session_;
    QString passwordFile_;
    const QCommandLineParser& parsed_;
    QStringList arguments_;
    Streams streams_;
    DataFolderOrigin folderOrigin_ = DataFolderOrigin::Named;
};

} // namespace tessaly::cli
