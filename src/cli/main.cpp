#include "cli/CliContext.h"
#include "cli/Commands.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessaly-cli"));
    QCoreApplication::setApplicationVersion(tessaly::programVersion());
    return tessaly::cli::run(QCoreApplication::arguments());
}
