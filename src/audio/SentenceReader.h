#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

namespace tessaly {

class MainWindowPort;
class Session;
class SoundOutput;
class UserPort;

// Reads the selected text of the main window's pane aloud: normalises it,
// chooses a reading per character, writes the recordings as numbered clips
// 1.wav, 2.wav, ... of the `sentence` folder (never the `sound` folder,
// which the recording import reads) and plays them one after another,
// each started the reading gap after the previous one (longer in proportion
// when the learner plays clips slower). A timer paces the clips,
// so the window stays responsive and a stop click takes effect before the
// next clip.
//
// Only characters whose reading has a recording, or is spoken by the
// synthetic voice (see clipOfReading), get a clip, numbered without gaps, so
// every clip played was written for this sentence. The title names the
// readings spoken by the synthetic voice. Without a sound device the title
// says so and the reader is idle again at once.
class SentenceReader : public QObject {
    Q_OBJECT

public:
    SentenceReader(MainWindowPort& window, UserPort& user, SoundOutput& sound, Session& session,
                   QObject* parent = nullptr);

    static QString idleCaption() { return QStringLiteral("选中的整句朗读"); }
    static QString stopCaption() { return QStringLiteral("停止"); }

    // The click of the reader button or its menu item: starts reading the
    // selection, or, while a reading runs, asks it to stop.
    void click();

    bool isReading() const { return reading_; }
    // Clips written for the current or last sentence.
    int loadedClips() const { return loadedClips_; }
    // The readings of the current or last sentence spoken by the synthetic voice.
    const QStringList& syntheticReadings() const { return synthetic_; }
    // Whether a stop was asked for.
    bool stopRequested() const { return stopRequested_; }
    // The wait, in milliseconds, from the start of one clip to the start of the next.
    int clipGap() const { return timer_.interval(); }

signals:
    void clipStarted(int number);
    void finished();

private:
    // Loads the clips of `text`; false, with the error shown, when the database
    // cannot be opened. Once it is open, a failing step is skipped silently.
    bool loadClips(const QString& text);
    void playNextClip();
    void finish();

    MainWindowPort& window_;
    UserPort& user_;
    SoundOutput& sound_;
    Session& session_;
    QTimer timer_;
    bool reading_ = false;
    bool stopRequested_ = false;
    int loadedClips_ = 0;
    QStringList synthetic_;
    QString conversionUnavailable_; // why the text could not be put in the dictionary's script
    bool conversionUnavailableSaid_ = false;
    int nextClip_ = 1;
    QString text_; // the text being read
};

} // namespace tessaly
