/*
 * Finds zidian1 entries that repeat an earlier entry's folded character and reading, and words the
 * confirmation and titles around deleting them. Walking by ascending id makes each group's first
 * entry its lowest id.
 */
#include "maintenance/DuplicateRemoval.h"

#include "maintenance/EntryOrder.h"
#include "maintenance/TextKeys.h"

#include <QHash>

namespace tessaly {

DuplicateOutcome findDuplicates(const std::vector<EntryRow>& entries)
{
    // Each group's kept entry, by folded character and reading; then the
    // group's other entries in ascending id, as the kept entry's lookup lists them.
    QHash<std::pair<QString, QString>, std::size_t> groupOf;
    std::vector<std::size_t> kept;
    std::vector<std::vector<std::size_t>> repeats;
    DuplicateOutcome outcome;
    for (const std::size_t e : indexesById(entries)) {
        ++outcome.searched;
        const EntryRow& entry = entries[e];
        // Such an entry still counts as searched but joins no group.
        if (!entry.character || !entry.reading)
            continue;
        const std::pair<QString, QString> key{asciiFolded(*entry.character), asciiFolded(*entry.reading)};
        const auto it = groupOf.constFind(key);
        if (it != groupOf.constEnd()) {
            repeats[*it].push_back(e);
            continue;
        }
        // A group's number is its place in kept; repeats gets a matching empty list.
        groupOf.insert(key, kept.size());
        kept.push_back(e);
        repeats.emplace_back();
    }
    // Ids go group by group, not globally by id; with kept id 1 repeated by 5 and 9, ids are 5, 9
    // and the report begins with the 9 line.
    for (std::size_t g = 0; g < kept.size(); ++g) {
        for (const std::size_t d : repeats[g]) {
            outcome.duplicateIds.push_back(entries[d].id);
            outcome.reportLines.prepend(*entries[kept[g]].character + QStringLiteral("→准备删除重复字 ID:")
                                        + QString::number(entries[d].id));
        }
    }
    return outcome;
}

QString DuplicateOutcome::question() const
{
    return QStringLiteral("您确定要删除这些重复的同形同音字吗？共搜索") + QString::number(searched)
        + QStringLiteral("个，找到") + QString::number(found()) + QStringLiteral("个。(具体报告请看主界面右边栏)");
}

QString DuplicateOutcome::finalTitle() const
{
    return found() == 0 ? QStringLiteral("zidian1检查没有发现重复字！")
                        : QStringLiteral("完成删除zidian1重复字检查或删除...");
}

QString duplicateStartTitle() { return QStringLiteral("正在检查zidian1重复字....."); }

QString duplicateQuestionTitle() { return QStringLiteral("是否删除"); }

} // namespace tessaly
