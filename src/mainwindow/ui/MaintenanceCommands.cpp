/*
 * Runs the administrator's priority reset from the Data menu. The constructor wires the menu
 * action to the handler through guarded with the shared Dialogs. The handler must first pass the
 * session's admin gate for the Clearing form. It then opens the current database and shows each
 * row it processes in the window title. Finally it reports the total both in the title and in a
 * message box.
 */
#include "mainwindow/ui/MaintenanceCommands.h"

#include "mainwindow/CommonReading.h"
#include "platform/Dialogs.h"
#include "ports/MainWindowPort.h"
#include "storage/Session.h"
#include "widgets/CommandGuard.h"

#include <QAction>

namespace tessaly {

MaintenanceCommands::MaintenanceCommands(MainWindowPort& window, const MainWindowControls& controls,
                                         Session& session, Dialogs& dialogs, QObject* parent)
    : QObject(parent), window_(window), session_(session), dialogs_(dialogs)
{
    connect(controls.actions.resetPriorities, &QAction::triggered, this,
            guarded(dialogs, [this] { resetPriorities(); }));
}

void MaintenanceCommands::resetPriorities()
{
    if (!session_.gate().pass(AdminGate::Form::Clearing, dialogs_))
        return;
    // The database lives only inside the inner block, so it is destroyed before the final title
    // and message are shown.
    qint64 count = 0;
    {
        Database database = session_.openCurrentDatabase();
        window_.setTitle(QStringLiteral("正在设置....."));
        // The callback is called with each processed entry's id and character. It writes them into
        // the title as progress.
        count = tessaly::resetPriorities(database, [this](qint64 id, const QString& character) {
            window_.setTitle(QString::number(id) + QStringLiteral(")正在处理 ") + character);
        });
    }
    window_.setTitle(QStringLiteral("完成，共处理:") + QString::number(count));
    // The message repeats the title just set, so the box and the title show the same count.
    dialogs_.message(window_.title());
}

} // namespace tessaly
