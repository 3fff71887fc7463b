#pragma once

#include "learner/DisplayPreferences.h"
#include "learner/PlaybackPreferences.h"

#include "lookup/ui/MainWindowControls.h"
#include "ports/MainWindowPort.h"
#include "widgets/WindowUserPort.h"

#include <QMainWindow>
#include <QPixmap>
#include <functional>
#include <optional>
#include <vector>

class QLabel;

namespace tessaly {

class Clipboard;
class ConnectionWiring;
class LookupWiring;
class MaintenanceWiring;
class SyncWiring;
class PaneEditWiring;
class SearchWiring;
class ToneHighlighter;
class HistoryWindow;
class WordListsWindow;
class ReadingSlots;
class Session;

// The main window: the character box and its reading slots on the left, the
// three-view pane on the right, the menus, and the status line in the title.
// It shows and keeps the pane's views itself; each feature's commands object
// wires the typed controls to that feature. Those needing only the session
// and the window's user port are made here; the sound commands are made by
// whoever owns the sound device. Its user port asks through `dialogs` and
// shows titles and progress on this window.
class MainWindow : public QMainWindow, public MainWindowPort {
    Q_OBJECT

public:
    MainWindow(Session& session, Dialogs& dialogs, Clipboard& clipboard, const QString& scenarioText,
          QWidget* parent = nullptr);

    Session& session() { return session_; }
    const MainWindowControls& controls() const { return controls_; }
    ReadingSlots& readingSlots() const { return *controls_.readingSlots; }
    UserPort& user() { return user_; }

    // MainWindowPort
    QString paneSelection() const override;
    QString paneText() const override;
    void setPaneText(const QString& text) override;
    PaneView currentView() const override;
    QString viewText(PaneView view) const override;
    void setViewText(PaneView view, const QString& text) override;
    void saveCurrentView() override;
    void showView(PaneView view) override;
    void setReaderButton(const QString& caption, bool enabled) override;
    void setSyllableButtonEnabled(bool enabled) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void connectCommands();

    QPushButton* viewButton(PaneView view) const;
    void switchView(PaneView view);
    void pasteIntoCharacterBox();
    void pasteIntoCommonView();
    void showAboutAuthor();
    // Looks a character up as the lookup button does, from the search, history or word lists.
    void lookUpFromLearnerWindow(const QString& character);
    void showHistory();
    void connectDisplay();
    // Draws the window as the display preferences say.
    void applyDisplay();
    bool darkColours() const;
    // The "声音" menu: loudness levelling and tempo, kept in the learner's file.
    void buildSoundMenu();
    bool readingsAreJyutping();
    // Ctrl+D: the character the reading slots show, with the chosen reading, into the default word list.
    void addShownCharacterToWordList();
    void showWordLists();
    // Ctrl+F: shows the search panel with its box focused, or hides it when the box has the focus.
    void toggleSearchPanel();

    Session& session_;
    WindowUserPort user_;
    Clipboard& clipboard_;
    MainWindowControls controls_;

    // The kept texts of the pane's views while another view is shown.
    QString text21_;
    QString text22_;
    QString text23_;

    LookupWiring* lookupCommands_ = nullptr;
    ConnectionWiring* connectionCommands_ = nullptr;
    MaintenanceWiring* maintenanceCommands_ = nullptr;
    SyncWiring* syncCommands_ = nullptr;
    PaneEditWiring* paneEditCommands_ = nullptr;
    SearchWiring* searchCommands_ = nullptr;
    DisplayPreferences display_;
    PlaybackPreferences playback_;
    bool desktopDark_ = false; // the desktop's colours when the window was made
    bool paneDark_ = false;    // the pane drawn in the dark colours
    std::vector<std::pair<QLabel*, QPixmap>> pictures_; // the banner and background as drawn
    ToneHighlighter* paneTones_ = nullptr;
    std::optional<bool> readingsAreJyutping_; // told once from the readings
    // How readings are written and coloured in the learner's windows.
    std::pair<std::function<QString(const QString&)>, std::function<QColor(const QString&)>> readingPresentation_;

    HistoryWindow* historyWindow_ = nullptr;
    WordListsWindow* wordListsWindow_ = nullptr;
};

} // namespace tessaly
