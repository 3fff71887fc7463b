/*
 * Plans the polyphone completion. announcedReading pulls a reading out of an entry's meaning text.
 * completePolyphones walks the entries by id and plans an entry for each announced reading whose
 * ASCII-folded character and reading pair is absent. The `present` set persists through the walk,
 * so each pair is planned at most once.
 */
#include "maintenance/PolyphoneCompletion.h"

#include "maintenance/EntryOrder.h"
#include "maintenance/TextKeys.h"

#include <QSet>

namespace tessaly {

namespace {
const QString kOpen = QStringLiteral("（");
const QString kClose = QStringLiteral("）");

using EntryKey = std::pair<QString, QString>; // folded character, folded reading
} // namespace

NullableText announcedReading(const NullableText& meaning)
{
    if (!meaning || !meaning->contains(kClose))
        return std::nullopt;
    // Passes when the text begins with ']' or holds '）]' anywhere.
    if (!meaning->startsWith(QLatin1Char(']')) && !meaning->contains(kClose + QLatin1Char(']')))
        return std::nullopt;
    // `head` is the text before the first '（', or the whole text when there is none. For
    // "[ai3（例）]" it is "[ai3".
    const QStringView head = QStringView(*meaning).left(meaning->indexOf(kOpen) < 0
                                                            ? meaning->size()
                                                            : meaning->indexOf(kOpen));
    const qsizetype bracket = head.lastIndexOf(QLatin1Char('['));
    if (bracket < 0)
        return std::nullopt;
    const QStringView reading = head.mid(bracket + 1);
    // "[]" leaves an empty reading. A head ending "[a]b" gives "a]b", which holds ']' and is
    // rejected.
    if (reading.isEmpty() || reading.contains(QLatin1Char(']')))
        return std::nullopt;
    return reading.toString();
}

PolyphoneOutcome completePolyphones(const std::vector<EntryRow>& entries)
{
    QSet<EntryKey> present;
    present.reserve(qsizetype(entries.size()));
    for (const EntryRow& entry : entries) {
        // Rows missing either key are not recorded, so they never block an addition.
        if (entry.character && entry.reading)
            present.insert({asciiFolded(*entry.character), asciiFolded(*entry.reading)});
    }
    PolyphoneOutcome outcome;
    // indexesById visits positions in ascending id, so the lowest-id entry announcing a pair is
    // the one copied.
    for (const std::size_t e : indexesById(entries)) {
        ++outcome.searched;
        const EntryRow& entry = entries[e];
        const NullableText reading = announcedReading(entry.meaning);
        // A NULL character equals no entry, so it would gain a copy on every run.
        if (!reading || !entry.character)
            continue;
        if (present.contains({asciiFolded(*entry.character), asciiFolded(*reading)}))
            continue;
        // Recording the pair now stops a later entry that announces the same reading from adding
        // it again.
        present.insert({asciiFolded(*entry.character), asciiFolded(*reading)});
        outcome.added.push_back({entry.id, *entry.character, *reading, entry.meaning, entry.examples, entry.kangxi, entry.guangyun});
        outcome.reportLines.prepend(*entry.character + QStringLiteral("→") + *reading);
    }
    return outcome;
}

QString PolyphoneOutcome::report() const
{
    return QStringLiteral("完成，共搜索表[zidian1]的字形:") + QString::number(searched)
        + QStringLiteral(" ，其中新增多音字:") + QString::number(qint64(added.size()))
        + QStringLiteral("(具体报告请看主界面右边栏)");
}

QString polyphoneStartTitle() { return QStringLiteral("正在检查zidian1多音字缺失....."); }

QString polyphoneProgressTitle(qint64 added, const QString& character)
{
    return QString::number(added) + QStringLiteral(")正在检查zidian1多音字缺失..... ") + character;
}

} // namespace tessaly
