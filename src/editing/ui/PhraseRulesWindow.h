#pragma once

#include "widgets/WindowUserPort.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace tessaly {

class Clipboard;
class ReadingSlots;
class Session;
class SoundOutput;

// The phrase rules window: a phrase, one of its characters, that character's
// readings to listen to, and the one chosen saved as the reading the
// character takes inside the phrase. Modeless; closing it discards it.
class PhraseRulesWindow : public QWidget {
    Q_OBJECT

public:
    PhraseRulesWindow(Session& session, Dialogs& dialogs, Clipboard& clipboard, SoundOutput& sound, QWidget* parent = nullptr);

    // Replaces the phrase (cut to six characters).
    void setPhrase(const QString& phrase);
    ReadingSlots& readingSlots() const { return *readingSlots_; }

private:
    void buildControls();
    void cutPhrase();
    void takeSelectedCharacter();
    void queryReadings();
    void playReading(const QString& reading);
    void save();

    Session& session_;
    WindowUserPort user_;
    Clipboard& clipboard_;
    SoundOutput& sound_;
    QLineEdit* phraseBox_ = nullptr;    // Text1
    QLineEdit* characterBox_ = nullptr; // Text2
    QPushButton* paste_ = nullptr;      // Command2
    QPushButton* takeCharacter_ = nullptr; // Command1
    QPushButton* query_ = nullptr;      // Command4
    QPushButton* saveButton_ = nullptr; // Command9
    ReadingSlots* readingSlots_ = nullptr;
};

} // namespace tessaly
