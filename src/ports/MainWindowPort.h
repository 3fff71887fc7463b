#pragma once

#include "ports/PaneView.h"

#include <QString>

namespace tessaly {

// What the commands of the main window need from it, so that they live outside
// the window class: the right-hand pane and its views, and the two buttons the
// sentence reader drives. The title goes through the window's `UserPort`.
// `MainWindow` implements it; tests use a plain fake.
class MainWindowPort {
public:
    virtual ~MainWindowPort() = default;

    // The selected text of the pane (`Text2`).
    virtual QString paneSelection() const = 0;
    // The whole live text of the pane, and replacing it.
    virtual QString paneText() const = 0;
    virtual void setPaneText(const QString& text) = 0;

    // The view whose button is disabled.
    virtual PaneView currentView() const = 0;
    // The kept text of a view (`text21`, `text22`, `text23`); current only after saveCurrentView().
    virtual QString viewText(PaneView view) const = 0;
    virtual void setViewText(PaneView view, const QString& text) = 0;
    // Copies the pane into the current view's text.
    virtual void saveCurrentView() = 0;
    // Shows a view: its text into the pane, the buttons, the colour.
    virtual void showView(PaneView view) = 0;

    // The sentence reader's button (`Command5`) and the syllable button (`Command1`).
    virtual void setReaderButton(const QString& caption, bool enabled) = 0;
    virtual void setSyllableButtonEnabled(bool enabled) = 0;
};

} // namespace tessaly
