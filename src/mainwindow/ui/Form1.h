#pragma once

#include "mainwindow/CharacterLookup.h"
#include "mainwindow/MainWindowPort.h"

#include <QMainWindow>
#include <array>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tessaly {

class Clipboard;
class DatabaseError;
class Dialogs;
class Session;

// The main window: the character box and its reading slots on the left, the
// three-view pane on the right, the menus, and the status line in the title.
// Every control carries its object name, so commands built elsewhere find
// their button or menu item with findChild<QAbstractButton*>("Command5") or
// findChild<QAction*>("upwav1").
class Form1 : public QMainWindow, public MainWindowPort {
    Q_OBJECT

public:
    Form1(Session& session, Dialogs& dialogs, Clipboard& clipboard, const QString& scenarioText,
          QWidget* parent = nullptr);

    Session& session() { return session_; }

    // Reading slot i: the option button Option2(i) (tip: the entry's id) and
    // its play button Command8(i) (tip: the reading).
    QRadioButton* slotOption(int i) const { return option2_.at(i); }
    QAbstractButton* slotPlayButton(int i) const;
    // The first selected slot, visible or not; -1 when none is selected.
    int selectedSlot() const;

    // Looks up the first character of Text1 and shows its readings and entry text.
    void lookUpCharacter();
    // Makes the selected slot's reading the common one of its character.
    void setCommonReading();
    // The administrator command that clears every reading priority.
    void resetPriorities();
    // A failed command's message box, naming the database's error.
    void showDatabaseError(const DatabaseError& error);

    // MainWindowPort
    void setTitle(const QString& title) override;
    QString title() const override;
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

    void chooseRemote();
    void chooseLocal();
    void showConnectionTicks();
    void countRows();

    void hideSlots();
    void showLookup(const CharacterLookupResult& result);

    Session& session_;
    Dialogs& dialogs_;
    Clipboard& clipboard_;

    // The kept texts of the pane's views while another view is shown.
    QString text21_;
    QString text22_;
    QString text23_;

    QLineEdit* text1_ = nullptr;
    QPlainTextEdit* text2_ = nullptr;
    QPushButton* command6_ = nullptr;
    QPushButton* command10_ = nullptr;
    QPushButton* command11_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command5_ = nullptr;
    QGroupBox* frame1_ = nullptr;
    QButtonGroup* slotGroup_ = nullptr;
    std::array<QRadioButton*, kReadingSlotCount> option2_{};
    std::array<QPushButton*, kReadingSlotCount> command8_{};
    QAction* mssql_ = nullptr;
    QAction* mdb_ = nullptr;
};

} // namespace tessaly
