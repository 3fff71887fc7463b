#pragma once

#include <QColor>
#include <QDialog>
#include <functional>

class QComboBox;
class QListWidget;

namespace tessaly {

class Session;
class UserFileUnavailable;
class UserPort;

// "生字本": the word lists and the characters of the one chosen. Lists are
// made, renamed and deleted here, characters removed, and activating one
// looks it up.
class WordListsWindow : public QDialog {
    Q_OBJECT

public:
    WordListsWindow(Session& session, UserPort& user, QWidget* parent = nullptr);

    // How a reading is written and coloured (an invalid colour: the list's own).
    void setPresentation(std::function<QString(const QString&)> written, std::function<QColor(const QString&)> colour);

    // Reads the lists again, keeping the chosen one; false when they cannot be read.
    bool refresh();

signals:
    void characterChosen(const QString& character);

private:
    // Runs an action on the learner's file; its failure is said.
    template <class Action>
    void change(Action action);
    void showItems();
    QString chosenList() const;
    void sayUnavailable(const UserFileUnavailable& error);

    Session& session_;
    UserPort& user_;
    QComboBox* lists_ = nullptr;
    QListWidget* items_ = nullptr;
    std::function<QString(const QString&)> written_;
    std::function<QColor(const QString&)> colour_;
};

} // namespace tessaly
