#pragma once

#include "audio/SentenceReader.h"
#include "lookup/ui/MainWindowControls.h"

#include <QObject>

class QWidget;

namespace tessaly {

class Dialogs;
class MainWindowPort;
class Session;
class SoundOutput;

// Wires the main window's sound commands: the reading slots' play buttons,
// the syllable button and its menu item, the sentence reader and its menu
// item, and the administrator's recording import. The import's progress
// dialog is shown over `window`.
class AudioWiring : public QObject {
    Q_OBJECT

public:
    AudioWiring(MainWindowPort& port, const MainWindowControls& controls, Session& session, Dialogs& dialogs,
                  SoundOutput& sound, QWidget* window);

    SentenceReader& reader() { return reader_; }

private:
    void playReading(const QString& reading);
    void importRecordings();

    MainWindowPort& port_;
    QWidget* window_;
    Session& session_;
    Dialogs& dialogs_;
    SoundOutput& sound_;
    SentenceReader reader_;
};

} // namespace tessaly
