/*
 * Stands in for the main window in tests. Each override reads or writes a public field, so a test
 * sets the selection or the pane beforehand and checks the fields after a command. The pane and
 * the per-view map are kept apart: saveCurrentView copies the pane into the current view's entry,
 * and showView copies an entry back into the pane.
 */
#pragma once

#include "ports/MainWindowPort.h"

#include <QMap>
#include <QStringList>

namespace tessaly::test {

// A main window without widgets that records what commands do to it; the
// title goes through the user port (ScriptedUser).
class FakeMainWindow : public MainWindowPort {
public:
    QString paneSelection() const override { return selection; }
    QString paneText() const override { return pane; }
    void setPaneText(const QString& text) override { pane = text; }

    PaneView currentView() const override { return view; }
    QString viewText(PaneView which) const override { return views.value(which); }
    void setViewText(PaneView which, const QString& text) override { views[which] = text; }
    void saveCurrentView() override { views[view] = pane; }
    void showView(PaneView which) override;

    void setReaderButton(const QString& caption, bool enabled) override;
    void setSyllableButtonEnabled(bool enabled) override { syllableButtonEnabled = enabled; }

    QString selection;
    QString pane;
    // Starts on the Meaning view, whose entry stays empty until it is set or saved.
    PaneView view = PaneView::Meaning;
    QMap<PaneView, QString> views;
    QString readerCaption = QStringLiteral("选中的整句朗读");
    bool readerEnabled = true;
    bool syllableButtonEnabled = true;
};

} // namespace tessaly::test
