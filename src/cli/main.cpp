#include "cli/CommandLine.h"
#include "storage/Version.h"

#include <QCoreApplication>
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
    return tessaly::cli::CommandLine(out, err, in).run(QCoreApplication::arguments());
}
