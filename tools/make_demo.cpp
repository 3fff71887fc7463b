// Builds the demo dictionary: the entries and phrase rules of the data folder,
// one recording per reading (the speech clips of the sound folder, or a tone
// where a clip is missing) and the pause clip of the placeholder reading.

#include "DemoData.h"
#include "SynthesisedClip.h"

#include "audio/ReadingChoice.h"
#include "base/Text.h"
#include "storage/Schema.h"
#include "storage/ScopedTransaction.h"
#include "storage/Statements.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <stdexcept>

using namespace tessaly;
using namespace tessaly::demo;

namespace {

// One distinct reading together with the characters that use it, kept without duplicates.
struct Reading {
    QString reading;
    QStringList characters;
};

// Every reading of the entries and phrase rules, in first-seen order, with
// the characters that have it.
QList<Reading> readingsOf(const QList<DemoEntry>& entries, const QList<DemoPhrase>& phrases)
{
    QList<Reading> readings;
    const auto add = [&readings](const QString& reading, const QString& character) {
        // A linear search by reading; the first entry with that reading is reused.
        auto found = std::find_if(readings.begin(), readings.end(),
                                  [&reading](const Reading& r) { return r.reading == reading; });
        if (found == readings.end())
            found = readings.insert(readings.end(), Reading{reading, {}});
        // When a character reaches the same reading through both an entry and a phrase rule, it is
        // listed only once.
        if (!found->characters.contains(character))
            found->characters.append(character);
    };
    for (const DemoEntry& entry : entries)
        add(entry.reading, entry.character);
    for (const DemoPhrase& phrase : phrases)
        add(phrase.reading, phrase.character);
    return readings;
}

QByteArray recordingOf(const QDir& sounds, const QString& reading)
{
    // The clip is looked up by the reading's name; for example, "hong4" looks for hong4.wav in the
    // sound folder.
    QFile clip(sounds.filePath(reading + QStringLiteral(".wav")));
    if (clip.open(QIODevice::ReadOnly))
        return clip.readAll();
    // A missing or unreadable clip falls back to a synthesised tone, so every reading gets a
    // recording.
    return toneClip(reading);
}

QString scenarioText(const QDir& data)
{
    QFile file(data.filePath(QStringLiteral("scenario.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A missing file yields an empty string, and build then leaves the scenario untouched.
    return QString::fromUtf8(file.readAll()).trimmed().replace(QLatin1Char('\n'), kLineBreak);
}

void build(const QDir& data, const QDir& sounds, const QString& databaseFile, QTextStream& out)
{
    const QList<DemoEntry> entries = readEntries(data.filePath(QStringLiteral("entries.tsv")));
    const QList<DemoPhrase> phrases = readPhrases(data.filePath(QStringLiteral("phrases.tsv")));
    const QList<Reading> readings = readingsOf(entries, phrases);

    // An existing database file is deleted so that the build always starts from an empty file.
    if (QFile::exists(databaseFile) && !QFile::remove(databaseFile))
        throw std::runtime_error(QStringLiteral("cannot replace %1").arg(databaseFile).toStdString());
    Database database = Database::createLocal(databaseFile);
    createDictionary(database);

    // One transaction syncs the disk once instead of once per row.
    ScopedTransaction transaction(database);
    for (const DemoEntry& e : entries) {
        database.insert(sql::kInsertEntry,
                        {e.character, e.reading, e.priority, e.meaning, e.examples, e.excerpts, e.guangyun});
    }
    for (const DemoPhrase& p : phrases)
        database.insert(sql::kInsertPhraseRule, {p.character, p.phrase, p.reading});
    // The characters are stored joined by '|', and the last column is a null string.
    for (const Reading& r : readings) {
        database.insert(sql::kInsertReading,
                        {r.reading, recordingOf(sounds, r.reading), r.characters.join(QLatin1Char('|')),
                         QVariant(QMetaType::fromType<QString>())});
    }
    // The placeholder reading is not one of the readings above; it gets the pause clip as its
    // recording.
    database.insert(sql::kInsertRecording, {placeholderReading(), pauseClip()});

    const QString scenario = scenarioText(data);
    const QVariant configId = database.scalar(sql::kFirstConfigId);
    // The scenario is written only when there is text and a configuration row exists to hold it.
    if (!scenario.isEmpty() && !configId.isNull())
        database.execute(sql::kSetScenarioText, {scenario, configId});
    transaction.commit();

    // The extra 1 counts the placeholder reading, which was added outside the readings list.
    out << databaseFile << ": " << entries.size() << " entries, " << readings.size() + 1 << " readings, "
        << phrases.size() << " phrase rules\n";
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList arguments = QCoreApplication::arguments();
    // The program name is arguments[0], so three paths make four arguments.
    if (arguments.size() != 4) {
        err << "usage: tessaly-make-demo DATA_DIR SOUND_DIR DATABASE_FILE\n";
        // Exit code 2 marks a usage error, 1 a failed build, and 0 success.
        return 2;
    }
    try {
        build(QDir(arguments[1]), QDir(arguments[2]), arguments[3], out);
        return 0;
    } catch (const DatabaseError& error) {
        err << "tessaly-make-demo: " << error.message() << '\n';
    } catch (const std::exception& error) {
        err << "tessaly-make-demo: " << error.what() << '\n';
    }
    return 1;
}
