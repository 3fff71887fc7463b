#include "widgets/CommandGuard.h"

#include "base/Error.h"
#include "platform/Dialogs.h"
#include "storage/DatabaseError.h"

namespace tessaly {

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
