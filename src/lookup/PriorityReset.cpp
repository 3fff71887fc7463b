/*
 * Resets every reading priority behind the clearing gate, naming each entry in the title as it is
 * written, then reports the count.
 */
#include "lookup/PriorityReset.h"

#include "lookup/CommonReading.h"
#include "ports/UserPort.h"
#include "session/Session.h"

namespace tessaly {

void resetAllPriorities(Session& session, UserPort& user)
{
    if (!session.passAdministrator(session.current(), AdminGate::Form::Clearing, user))
        return;
    qint64 count = 0;
    {
        Database database = session.openCurrentDatabase();
        user.setTitle(QStringLiteral("正在设置....."));
        count = resetPriorities(database, [&user](qint64 id, const QString& character) {
            user.setTitle(QString::number(id) + QStringLiteral(")正在处理 ") + character);
        });
    }
    user.setTitle(resetPrioritiesReport(count));
    user.message(resetPrioritiesReport(count));
}

} // namespace tessaly
