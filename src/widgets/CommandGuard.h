#pragma once

#include "session/Session.h"

#include <QString>
#include <functional>

namespace tessaly {

class Dialogs;

// Runs one window command. An error it throws is shown in a message box and
// goes no further, so no exception ever reaches Qt's event loop.
void runCommand(Dialogs& dialogs, const std::function<void()>& command) noexcept;

// `command` made ready to connect to a signal, run through runCommand.
template <typename Command>
auto guarded(Dialogs& dialogs, Command command)
{
    return [&dialogs, command] { runCommand(dialogs, command); };
}

// `command` made ready to connect, run only when the session's login may do
// `work` on the current database; otherwise the refusal is shown and nothing
// is asked or written.
template <typename Command>
auto guardedFor(Dialogs& dialogs, Session& session, Work work, Command command)
{
    return [&dialogs, &session, work, command] {
        runCommand(dialogs, [&] {
            if (session.permits(work, dialogs))
                command();
        });
    };
}

} // namespace tessaly
