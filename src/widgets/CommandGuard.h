#pragma once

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

} // namespace tessaly
