#pragma once

#include "audio/SentenceReader.h"

#include <QObject>

namespace tessaly {

class Dialogs;
class Form1;
class SoundOutput;

// Connects the main window's sound commands to its controls: the eleven "读音"
// buttons, the syllable button and its menu item, the sentence reader and its
// menu item, and the administrator's recording import.
class AudioCommands : public QObject {
    Q_OBJECT

public:
    AudioCommands(Form1& window, Dialogs& dialogs, SoundOutput& sound);

    SentenceReader& reader() { return reader_; }

private:
    void playSlot(int slot);
    void lookUpSyllable();
    void importRecordings();

    Form1& window_;
    Dialogs& dialogs_;
    SoundOutput& sound_;
    SentenceReader reader_;
};

} // namespace tessaly
