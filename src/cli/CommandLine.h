#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <memory>
#include <vector>

namespace tessaly::cli {

class Command;

// The tool: global options up to the command name, then the command with its
// own arguments and options. Exit codes: 0 done, 1 refused or failed, 2 usage.
//
// A new command is a Command subclass in a file of its own, listed in
// CommandLine.cpp's table and in the library's sources.
class CommandLine {
public:
    CommandLine(QTextStream& out, QTextStream& err, QTextStream& in);
    ~CommandLine();

    // Runs `arguments` (the program's name first) and gives the exit code.
    int run(const QStringList& arguments);
    // The same for the arguments as the program got them, which must be UTF-8:
    // decoded otherwise, two different ones could become the same text.
    int run(const QList<QByteArray>& arguments);

private:
    int reportingErrors(const std::function<int()>& work);
    int runCommand(const QStringList& arguments);
    Command* find(const QString& name) const;
    // Where the command name stands: past the global options and their values.
    qsizetype commandPosition(const QStringList& arguments) const;
    QString globalHelp() const;

    QTextStream& out_;
    QTextStream& err_;
    QTextStream& in_;
    std::vector<std::unique_ptr<Command>> commands_;
};

} // namespace tessaly::cli
