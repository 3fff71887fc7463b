#include "widgets/CommandGuard.h"

#include "base/Error.h"
#include "platform/Dialogs.h"
#include "storage/DatabaseError.h"

namespace tessaly {

QString errorText(const Error& error)
{
    if (dynamic_cast<const DatabaseError*>(&error))
        return QStringLiteral("【数据库错误】") + error.message();
    return error.message();
}

void runCommand(Dialogs& dialogs, const std::function<void()>& command) noexcept
{
    try {
        try {
            command();
        } catch (const Error& error) {
            dialogs.message(errorText(error));
        } catch (const std::exception& error) {
            dialogs.message(QString::fromUtf8(error.what()));
        }
    } catch (...) {
        // Showing the message failed too; the event loop must still not see it.
    }
}

} // namespace tessaly
