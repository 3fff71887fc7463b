/*
 * Builds a new dictionary database from open data. It reads the Rime lexicon files and, when
 * installed, the Han database, then writes into a ".partial" file and renames it to the target
 * only when every step succeeded. A lock file beside the target stops a second build of the same
 * path. Every phase goes through step, which checks cancellation before reporting progress. Any
 * exception, cancellation included, deletes the partial file and its SQLite companions.
 * OpenDataReport::text joins the per-file summaries in Chinese, one per line.
 */
#include "editing/OpenDataDictionary.h"

#include "base/Text.h"
#include "editing/RimeDictionary.h"
#include "storage/Database.h"
#include "storage/DatabaseError.h"
#include "storage/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStringList>

namespace tessaly {

namespace {

// SQLite's own files beside a database while it is open or was left open.
void removeWithCompanions(const QString& path)
{
    // The empty suffix removes the database itself; the others are its rollback journal,
    // write-ahead log and shared-memory file.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// "，跳过格式不对的 12 行（第 4、5、… 行）"; empty when none was.
QString malformedText(qint64 count, const QList<int>& first)
{
    if (count == 0)
        return {};
    QStringList numbers;
    for (int line : first)
        numbers << QString::number(line);
    // The trailing "、…" is added only when more lines were malformed than kept, such as 12 skipped
    // with ten numbers shown.
    return QStringLiteral("，跳过格式不对的 %1 行（第 %2%3 行）")
        .arg(count)
        .arg(numbers.join(QStringLiteral("、")))
        .arg(count > first.size() ? QStringLiteral("、…") : QString());
}

QString fileText(const QString& path, qint64 lines, qint64 malformed, const QList<int>& malformedLines)
{
    return QStringLiteral("%1：读入 %2 行").arg(path).arg(lines) + malformedText(malformed, malformedLines);
}

QString lexiconText(const RimeImportReport& lexicon)
{
    QStringList lines;
    lines << fileText(lexicon.characters.path, lexicon.characters.lines, lexicon.characters.malformed,
                      lexicon.characters.malformedLines);
    // Skipped lines are well formed but not of the wanted shape, so they are counted apart from
    // the malformed ones.
    if (lexicon.skippedCharacterLines > 0)
        lines << QStringLiteral("  不是一个字一个音节，跳过 %1 行").arg(lexicon.skippedCharacterLines);
    // The words file is reported only when a path for it was set.
    if (!lexicon.words.path.isEmpty()) {
        lines << fileText(lexicon.words.path, lexicon.words.lines, lexicon.words.malformed,
                          lexicon.words.malformedLines);
        if (lexicon.skippedWordLines > 0)
            lines << QStringLiteral("  不是2到6个字、每字一个音节，跳过 %1 行").arg(lexicon.skippedWordLines);
    }
    lines << QStringLiteral("加入字条 %1 个、读音 %2 个、词组规则 %3 条")
                 .arg(lexicon.entriesAdded)
                 .arg(lexicon.readingsAdded)
                 .arg(lexicon.phraseRulesAdded);
    return lines.join(kLineBreak);
}

QString hanDatabaseText(const HanImportReport& han)
{
    QStringList lines;
    for (const HanDatabaseFile& file : han.files)
        lines << fileText(file.path, file.lines, file.malformed.count, file.malformed.first);
    lines << QStringLiteral("汉字数据库：%1 个字").arg(han.rows);
    return lines.join(kLineBreak);
}

} // namespace

QString OpenDataReport::text() const
{
    QString text = lexiconText(lexicon);
    // The Han database and recording lines are appended only when those steps ran.
    if (hanDatabase)
        text += kLineBreak + hanDatabaseText(*hanDatabase);
    if (recordings)
        text += kLineBreak + recordings->text();
    return text;
}

OpenDataReport createFromOpenData(const QString& databasePath, const OpenDataSources& sources,
                                  const OpenDataProgress& progress, const std::atomic_bool* cancel)
{
    // Sources are checked before the lock is taken or anything is touched.
    if (const std::optional<QString> refusal = sources.refusal())
        throw Error(*refusal);
    // A second build of the same dictionary would write into the first one's
    // partial file: it stops at once and says why.
    QLockFile lock(databasePath + QStringLiteral(".lock"));
    // A timeout of 0 means no waiting: a held lock fails at once.
    if (!lock.tryLock(0)) {
        qint64 process = 0;
        QString host;
        QString program;
        // The holder's process is named only when the lock is held by another; any other lock
        // failure gets the general message.
        const bool known = lock.error() == QLockFile::LockFailedError && lock.getLockInfo(&process, &host, &program);
        throw Error(known ? QStringLiteral("另一个程序（进程 %1）正在建立 %2，请等它完成").arg(process).arg(databasePath)
                          : QStringLiteral("无法锁定 %1.lock，没有建立词典").arg(databasePath));
    }
    // Checked after the lock is taken, so two builds cannot both pass this check; an existing
    // dictionary is never replaced.
    if (QFileInfo::exists(databasePath))
        throw Error(QStringLiteral("%1 已经存在").arg(databasePath));

    // Called at every progress tick, so a cancel request throws out of whichever import is running
    // and reaches the cleanup below.
    const auto step = [&](const QString& name, qint64 done, qint64 total) {
        if (cancel && cancel->load())
            throw OpenDataCancelled();
        if (progress)
            progress(name, done, total);
    };
    const QString partial = databasePath + QStringLiteral(".partial");
    // Leftovers of an earlier interrupted build are removed before the new one starts.
    removeWithCompanions(partial);
    OpenDataReport report;
    try {
        // Every file is read before anything is written: a bad one refuses the whole build.
        step(QStringLiteral("读取粤语词库"), 0, 0);
        const RimeDictionary characters = readRimeDictionary(sources.lexicon.path);
        // No words file gives an empty dictionary, so importRime adds no phrase rules.
        const RimeDictionary words =
            sources.lexiconWords.isEmpty() ? RimeDictionary{} : readRimeDictionary(sources.lexiconWords);
        std::optional<HanDatabase> han;
        if (sources.hanDatabase.installed()) {
            step(QStringLiteral("读取汉字数据库"), 0, 0);
            han = readHanDatabase(sources.hanDatabase.path);
        }
        {
            // The database exists only inside this block, so it is destroyed before the partial
            // file is renamed.
            Database database = Database::createLocal(partial);
            createDictionary(database);
            // The variants first: the lexicon's words get their rules for their variant forms from them.
            if (han)
                report.hanDatabase = importHanDatabase(database, *han, [&](qint64 done, qint64 total) {
                    step(QStringLiteral("写入汉字数据库"), done, total);
                });
            // Runs after the Han import, whose rows it needs for the variant forms of its words.
            report.lexicon = importRime(database, characters, sources.lexicon.path, words, sources.lexiconWords,
                                        [&](qint64 done, qint64 total) {
                                            step(QStringLiteral("写入粤语词库"), done, total);
                                        });
            // Recordings are synthesised only when a voice is installed.
            if (sources.voice.installed())
                report.recordings = synthesiseMissingRecordings(database, [&](qint64 done, qint64 total) {
                    step(QStringLiteral("合成读音录音"), done, total);
                });
            // A last chance to cancel before the file is moved into place.
            step(QStringLiteral("收尾"), 0, 0);
        }
        // QFile::rename does not overwrite, so a file created at the target during the build makes
        // this fail.
        if (!QFile::rename(partial, databasePath))
            throw Error(QStringLiteral("无法把新词典放到 %1").arg(databasePath));
    } catch (...) {
        // The lock file is released as the exception unwinds past the QLockFile.
        removeWithCompanions(partial);
        throw;
    }
    return report;
}

} // namespace tessaly
