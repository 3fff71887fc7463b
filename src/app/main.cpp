#include "app/StartUp.h"
#include "mainwindow/ui/AudioCommands.h"
#include "mainwindow/ui/Form1.h"
#include "platform/QtSoundOutput.h"
#include "platform/ui/QtClipboard.h"
#include "platform/ui/QtDialogs.h"
#include "storage/Session.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

// Qt's own complaint about a missing display is several lines of plugin names;
// say plainly what is wrong and how to run without a screen.
bool displayAvailable()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
           || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tessaly dictionary window"));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Folder holding zidian.mdb and the other data files "
                                                    "(default: the program's folder)."),
                                     QStringLiteral("DIR"));
    parser.addOption(dataDir);
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "tessaly: %s\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(helpOption)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(dataDir) && !QFileInfo(parser.value(dataDir)).isDir()) {
        std::fprintf(stderr, "tessaly: no such folder: %s\n", qPrintable(parser.value(dataDir)));
        return 2;
    }
    if (!displayAvailable()) {
        std::fputs("tessaly: no display available (DISPLAY and WAYLAND_DISPLAY are unset); "
                   "run it under a virtual one, e.g. xvfb-run -a build/src/tessaly --data-dir demo\n",
                   stderr);
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaly"));

    const tessaly::ProgramFolder folder = parser.isSet(dataDir)
                                              ? tessaly::ProgramFolder(QDir(parser.value(dataDir)).absolutePath())
                                              : tessaly::ProgramFolder::ofExecutable();
    tessaly::Session session(folder);
    tessaly::QtDialogs dialogs;
    tessaly::QtClipboard clipboard;

    const tessaly::StartUpOutcome outcome = tessaly::startUp(session, dialogs);
    if (!outcome.showWindow)
        return outcome.exitCode;

    tessaly::QtSoundOutput sound;
    tessaly::Form1 window(session, dialogs, clipboard, outcome.scenarioText);
    tessaly::AudioCommands audioCommands(window, dialogs, sound);
    window.show();
    return app.exec();
}
