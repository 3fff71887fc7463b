#include "audio/ShapedClip.h"
#include "connection/StartUp.h"
#include "connection/ui/FirstStartDialog.h"
#include "editing/ui/PhraseRulesWiring.h"
#include "lookup/ui/AudioWiring.h"
#include "lookup/ui/EditingWiring.h"
#include "lookup/ui/MainWindow.h"
#include "platform/DataFolderChoice.h"
#include "platform/KeychainPasswordStore.h"
#include "platform/QtSoundOutput.h"
#include "platform/ui/QtClipboard.h"
#include "platform/ui/CjkFont.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/QtFileChooser.h"
#include "platform/ui/QtPasswordPrompt.h"
#include "platform/ui/QtTranslation.h"
#include "session/Session.h"
#include "widgets/WindowUserPort.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

namespace {

// The folder of the running program, known before Qt's application exists.
QString programFolder() { return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path(); }

// Qt's own complaint about a missing display is several lines of plugin names;
// say plainly what is wrong and how to run without a screen, with the command
// this copy of the program is run by.
void explainMissingDisplay()
{
    const bool installed = !tessaly::installedResourceFolder(programFolder()).isEmpty();
    std::fprintf(stderr, "tessaly: no display available; run it under a virtual one, e.g. %s\n",
                 installed ? "xvfb-run -a tessaly" : "xvfb-run -a build/src/tessaly --data-dir demo");
}

bool displayNamed()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
           || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// Messages of Qt's start, held back until it is known whether a display was reached.
QStringList& startMessages()
{
    static QStringList messages;
    return messages;
}

// A display that is named but cannot be reached ends in Qt's fatal platform
// error; catch that one and explain it the same way, without Qt's lines.
void holdStartMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg && message.contains(QLatin1String("platform plugin"))) {
        explainMissingDisplay();
        std::_Exit(1);
    }
    if (type != QtDebugMsg)
        startMessages() << message;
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
                                     QStringLiteral("Folder holding zidian.mdb and the other data files (")
                                         + tessaly::defaultDataFolderHelp() + QStringLiteral(")."),
                                     QStringLiteral("DIR"));
    parser.addOption(dataDir);
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "tessaly: %s\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(helpOption)) {
        // Before Qt's application exists the parser cannot name the program itself.
        std::fputs(qPrintable(parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("tessaly"))),
                   stdout);
        return 0;
    }
    if (parser.isSet(dataDir) && !QFileInfo(parser.value(dataDir)).isDir()) {
        std::fprintf(stderr, "tessaly: no such folder: %s\n", qPrintable(parser.value(dataDir)));
        return 2;
    }
    if (!displayNamed()) {
        explainMissingDisplay();
        return 1;
    }

    const QtMessageHandler previousHandler = qInstallMessageHandler(holdStartMessage);
    QApplication app(argc, argv);
    qInstallMessageHandler(previousHandler);
    for (const QString& message : startMessages())
        std::fprintf(stderr, "%s\n", qPrintable(message));
    QApplication::setApplicationName(QStringLiteral("Tessaly"));
    tessaly::useQtChineseTexts();
    tessaly::useCjkFamiliesThroughout();

    const tessaly::DataFolder folder(tessaly::chooseRunningDataFolder(parser.value(dataDir)).path);
    tessaly::QtDialogs dialogs;
    tessaly::QtClipboard clipboard;
    tessaly::KeychainPasswordStore keyring;
    tessaly::QtPasswordPrompt passwordPrompt(dialogs);

    if (tessaly::needsFirstStart(folder)) {
        tessaly::FirstStartDialog firstStart(folder, tessaly::OpenDataSources::onThisMachine(), dialogs, keyring);
        if (firstStart.exec() != QDialog::Accepted)
            return 0;
    }
    tessaly::Session session(folder);
    session.serverPassword().use(&keyring, &passwordPrompt);
    tessaly::StartUpOutcome outcome;
    {
        // Before any window: its messages stand alone.
        tessaly::WindowUserPort startUpUser(nullptr, dialogs);
        outcome = tessaly::startUp(session, startUpUser);
    }
    if (!outcome.showWindow)
        return outcome.exitCode;

    tessaly::QtSoundOutput sound(tessaly::learnerClipOpener(session));
    tessaly::MainWindow window(session, dialogs, clipboard, outcome.scenarioText);
    tessaly::AudioWiring audioCommands(window, window.controls(), session, window.user(), sound, &window);
    QObject::connect(&sound, &tessaly::QtSoundOutput::finished, &audioCommands, &tessaly::AudioWiring::soundEnded);
    tessaly::QtFileChooser fileChooser;
    tessaly::EditingWiring editingCommands(window.controls(), session, window.user(), clipboard, fileChooser, sound, &window);
    tessaly::PhraseRulesWiring phraseRuleCommands(window, window.controls().actions.addPhraseRule, session,
                                                   window.user(), clipboard, sound, &window);
    window.show();
    return app.exec();
}
