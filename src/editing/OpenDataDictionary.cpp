#include "editing/OpenDataDictionary.h"

#include "audio/SyntheticVoice.h"
#include "base/Text.h"
#include "editing/RimeDictionary.h"
#include "storage/Database.h"
#include "storage/DatabaseError.h"
#include "storage/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tessaly {

namespace {

QString existingFile(const QString& path)
{
    return QFileInfo(path).isFile() ? path : QString();
}

QString folderFrom(const char* variable, const QString& fallback)
{
    const QString named = qEnvironmentVariable(variable);
    return named.isEmpty() ? fallback : named;
}

// SQLite's own files beside a database while it is open or was left open.
void removeWithCompanions(const QString& path)
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace

OpenDataSources OpenDataSources::onThisMachine()
{
    const QDir rime(folderFrom("TESSALY_RIME_DIR", QStringLiteral("/usr/share/rime-data")));
    const QDir unicode(folderFrom("TESSALY_UNIHAN_DIR", QStringLiteral("/usr/share/unicode")));
    OpenDataSources sources;
    sources.lexicon = {existingFile(rime.filePath(QStringLiteral("jyut6ping3.chars.dict.yaml"))),
                       QStringLiteral("rime-data-jyut6ping3")};
    if (sources.lexicon.installed())
        sources.lexiconWords = existingFile(rime.filePath(QStringLiteral("jyut6ping3.words.dict.yaml")));
    const QString readings = unicode.filePath(hanDatabaseFiles().first().name);
    const bool han = QFileInfo::exists(readings + QLatin1String(".txt"))
                     || QFileInfo::exists(readings + QLatin1String(".txt.bz2"));
    sources.hanDatabase = {han ? unicode.absolutePath() : QString(), QStringLiteral("unicode-data")};
    sources.voice = {SyntheticVoice::instance().isAvailable() ? QStringLiteral("espeak-ng") : QString(),
                     QStringLiteral("espeak-ng")};
    return sources;
}

QString OpenDataReport::text() const
{
    QString text = lexicon.text();
    if (hanDatabase)
        text += kLineBreak + hanDatabase->text();
    if (recordings)
        text += kLineBreak + recordings->text();
    return text;
}

OpenDataReport createFromOpenData(const QString& databasePath, const OpenDataSources& sources,
                                  const OpenDataProgress& progress, const std::atomic_bool* cancel)
{
    if (!sources.canBuild())
        throw Error(QStringLiteral("the Cantonese lexicon is not installed (package %1)").arg(sources.lexicon.package));
    if (QFileInfo::exists(databasePath))
        throw Error(QStringLiteral("%1 already exists").arg(databasePath));

    const auto step = [&](const QString& name, qint64 done, qint64 total) {
        if (cancel && cancel->load())
            throw OpenDataCancelled();
        if (progress)
            progress(name, done, total);
    };
    const QString partial = databasePath + QStringLiteral(".partial");
    removeWithCompanions(partial);
    OpenDataReport report;
    try {
        // Every file is read before anything is written: a bad one refuses the whole build.
        step(QStringLiteral("reading the lexicon"), 0, 0);
        const RimeDictionary characters = readRimeDictionary(sources.lexicon.path);
        const RimeDictionary words =
            sources.lexiconWords.isEmpty() ? RimeDictionary{} : readRimeDictionary(sources.lexiconWords);
        std::optional<HanDatabase> han;
        if (sources.hanDatabase.installed()) {
            step(QStringLiteral("reading the Han database"), 0, 0);
            han = readHanDatabase(sources.hanDatabase.path);
        }
        {
            Database database = Database::createLocal(partial);
            createDictionary(database);
            report.lexicon = importRime(database, characters, sources.lexicon.path, words, sources.lexiconWords,
                                        [&](qint64 done, qint64 total) {
                                            step(QStringLiteral("writing the lexicon"), done, total);
                                        });
            if (han)
                report.hanDatabase = importHanDatabase(database, *han, [&](qint64 done, qint64 total) {
                    step(QStringLiteral("writing the Han database"), done, total);
                });
            if (sources.voice.installed())
                report.recordings = synthesiseMissingRecordings(database, [&](qint64 done, qint64 total) {
                    step(QStringLiteral("recording the readings"), done, total);
                });
            step(QStringLiteral("finishing"), 0, 0);
        }
        if (!QFile::rename(partial, databasePath))
            throw Error(QStringLiteral("cannot put the new dictionary in place at %1").arg(databasePath));
    } catch (...) {
        removeWithCompanions(partial);
        throw;
    }
    return report;
}

} // namespace tessaly
