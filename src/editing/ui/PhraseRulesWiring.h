#pragma once

#include "editing/ui/PhraseRulesWindow.h"

#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

namespace tessaly {

class Clipboard;
class UserPort;
class MainWindowPort;
class Session;
class SoundOutput;

// The main window's menu entry of the phrase rules window: it puts the pane's
// selection into the window's phrase and shows it, opening it when closed and
// bringing it to the front when open.
class PhraseRulesWiring : public QObject {
    Q_OBJECT

public:
    PhraseRulesWiring(MainWindowPort& port, QAction* menuEntry, Session& session, UserPort& user,
                       Clipboard& clipboard, SoundOutput& sound, QWidget* mainWindow);

    // The open window; null while it is closed.
    PhraseRulesWindow* window() const { return window_; }
    void open();

private:
    MainWindowPort& port_;
    Session& session_;
    UserPort& user_;
    Clipboard& clipboard_;
    SoundOutput& sound_;
    QWidget* mainWindow_;
    QPointer<PhraseRulesWindow> window_;
};

} // namespace tessaly
