/*
 * Sets up a Qt core application with the program's name and version, wraps the standard streams,
 * and hands the raw arguments to CommandLine, whose result is the exit code.
 */
#include "cli/CommandLine.h"
#include "storage/Version.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessaly-cli"));
    QCoreApplication::setApplicationVersion(tessaly::programVersion());
    QTextStream out(stdout);
    QTextStream err(stderr);
    QTextStream in(stdin);
    QList<QByteArray> arguments;
    // argv[0] is kept, so the argument list starts with the program name.
    for (int i = 0; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    return tessaly::cli::CommandLine(out, err, in).run(arguments);
}
