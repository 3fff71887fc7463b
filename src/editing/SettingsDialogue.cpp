#include "editing/SettingsDialogue.h"

#include "editing/ConfigSettings.h"
#include "ports/UserPort.h"
#include "storage/ReadingGap.h"
#include "session/Session.h"
#include "storage/Version.h"

namespace tessaly {

void askLatestVersion(Session& session, UserPort& user)
{
    if (!session.passAdministrator(session.current(), AdminGate::Form::Keeping, user))
        return;
    Database database = session.openCurrentDatabase();
    const QString answer = user.input(
        QStringLiteral("请输入要设置的软件最新版本，提示大家升级，当前为:") + storedLatestVersion(database),
        QStringLiteral("输入版本号"), programVersion()).value_or(QString());
    if (answer.isEmpty())
        return;
    // An answer that is not a version is refused, and its message shown, by the command's guard.
    setLatestVersion(database, answer);
    user.message(settingSavedText());
}

void askReadingGap(Session& session, UserPort& user)
{
    if (!session.permits(Work::Administering, user))
        return;
    Database database = session.openCurrentDatabase();
    session.setReadingGap(readReadingGap(database));
    const QString current = QString::number(session.readingGap());
    const QString answer = user.input(QStringLiteral("请输入要设置的句子连读文字相隔毫秒数，当前为:") + current,
                                         QStringLiteral("输入数字"), current).value_or(QString());
    const GapAnswer gap = readingGapOf(answer);
    if (gap.kind == GapAnswer::Kind::NotANumber)
        return;
    if (gap.kind == GapAnswer::Kind::OutOfRange) {
        user.message(gapOutOfRangeText(answer));
        return;
    }
    // Saved first: a refused save leaves the session on what the database holds.
    setReadingGap(database, gap.gap);
    session.setReadingGap(gap.gap);
    user.message(settingSavedText());
}

} // namespace tessaly
