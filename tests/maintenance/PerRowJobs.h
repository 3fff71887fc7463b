/*
 * Reference forms of four maintenance jobs over in-memory row vectors: filling each reading's
 * character list, clearing those lists, adding missing polyphone readings, and removing duplicate
 * entries. Each job first sorts the entries by id, then returns the changed rows together with the
 * report texts a run gives, so tests can compare them with the one-pass jobs. Matching goes
 * through databaseEquals and likeCites, where NULL never matches and only ASCII case is folded.
 */
#pragma once

// The maintenance jobs done the slow way, row by row, as the jobs were first
// described: one lookup per reading or per entry over the whole table, the
// list text searched as it grows, the marked ids kept as one growing text.
// The one-pass jobs must end with the same tables and the same reports.

#include "maintenance/MaintenanceRows.h"

#include <QStringList>
#include <algorithm>
#include <cctype>
#include <vector>

namespace tessaly::perrow {

// Only code units below 0x80 are folded, so "A" becomes "a" while any non-ASCII character is kept
// as it is.
inline QChar lowerAscii(QChar c)
{
    return c.unicode() < 0x80 ? QChar(char16_t(std::tolower(c.unicode()))) : c;
}

inline QString lowerAscii(const QString& text)
{
    QString result;
    for (const QChar c : text)
        result += lowerAscii(c);
    return result;
}

// "column = value" as the databases decide it.
inline bool databaseEquals(const NullableText& column, const NullableText& value)
{
    // A NULL on either side makes the comparison false, so two NULL columns are never equal;
    // "Hang4" equals "hang4".
    return column && value && lowerAscii(*column) == lowerAscii(*value);
}

// "yi like '%reading%'" (the reading taken literally, ASCII case ignored),
// counted only where the reading stands alone: no ASCII letter before it and
// no ASCII digit after it.
inline bool likeCites(const NullableText& yi, const QString& reading)
{
    if (!yi)
        return false;
    const QString text = lowerAscii(*yi);
    const QString part = lowerAscii(reading);
    // Every occurrence is tried, stepping one past the last start, so a rejected early hit does
    // not hide a standalone later one. For example, with "hang4" in "chang4 hang4", the hit at 1
    // has "c" before it and is rejected, while the hit at 7 has a space before it and the text's
    // end after it, so it counts.
    for (qsizetype at = text.indexOf(part); at >= 0; at = text.indexOf(part, at + 1)) {
        const qsizetype end = at + part.size();
        const bool letterBefore = at > 0 && text[at - 1].unicode() < 0x80 && std::isalpha(text[at - 1].unicode());
        const bool digitAfter = end < text.size() && text[end].unicode() < 0x80 && std::isdigit(text[end].unicode());
        if (!letterBefore && !digitAfter)
            return true;
    }
    return false;
}

// stable_sort keeps rows with equal ids in the order they were given.
inline std::vector<EntryRow> byId(std::vector<EntryRow> entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const EntryRow& a, const EntryRow& b) { return a.id < b.id; });
    return entries;
}

struct ListRun {
    std::vector<ReadingRow> readings;
    QString report;
};

template <typename Selects>
ListRun fillLists(const std::vector<EntryRow>& entries, std::vector<ReadingRow> readings, Selects selects)
{
    const std::vector<EntryRow> table = byId(entries);
    qint64 handled = 0;
    for (ReadingRow& row : readings) {
        // NULL or empty readings are neither counted in the report nor filled.
        if (!row.reading || row.reading->isEmpty())
            continue;
        ++handled;
        for (const EntryRow& found : table) {
            if (!selects(found, *row.reading) || !found.character || found.character->isEmpty())
                continue;
            // An empty or NULL list takes the first character alone. Later characters are appended
            // after "|" only if the list text does not already contain them, so 行, 航, 行 gives
            // "行|航".
            if (!row.characters || row.characters->isEmpty())
                row.characters = *found.character;
            else if (!row.characters->contains(*found.character))
                row.characters = *row.characters + QStringLiteral("|") + *found.character;
        }
    }
    return {readings, QStringLiteral("完成，共处理:") + QString::number(handled)};
}

inline ListRun fillListsFromReadings(const std::vector<EntryRow>& entries, std::vector<ReadingRow> readings)
{
    return fillLists(entries, std::move(readings),
                     [](const EntryRow& e, const QString& yin) { return databaseEquals(e.reading, yin); });
}

inline ListRun fillListsFromMeanings(const std::vector<EntryRow>& entries, std::vector<ReadingRow> readings)
{
    return fillLists(entries, std::move(readings),
                     [](const EntryRow& e, const QString& yin) { return likeCites(e.meaning, yin); });
}

inline ListRun clearLists(std::vector<ReadingRow> readings)
{
    qint64 handled = 0;
    // Unlike fillLists, every row is counted and set to the empty string, including rows whose
    // reading is NULL or empty.
    for (ReadingRow& row : readings) {
        ++handled;
        row.characters = QStringLiteral("");
    }
    return {readings, QStringLiteral("完成，共处理:") + QString::number(handled)};
}

struct EntryRun {
    std::vector<EntryRow> entries; // the table afterwards, in id order
    QStringList pane;              // newest line first
    QString report;
};

// New rows take ids after the highest one, in the order they are added.
inline EntryRun completePolyphones(const std::vector<EntryRow>& entries)
{
    EntryRun run{byId(entries), {}, {}};
    // The next id is one past the highest id after sorting; an empty table starts at 1.
    qint64 nextId = run.entries.empty() ? 1 : run.entries.back().id + 1;
    const std::size_t present = run.entries.size();
    qint64 searched = 0;
    qint64 added = 0;
    // Only the rows present at the start are scanned, but rows appended earlier in this loop are
    // seen by the presence check below.
    for (std::size_t i = 0; i < present; ++i) {
        const EntryRow row = run.entries[i];
        ++searched;
        // A meaning is taken only if it contains a full-width "）" and some piece after splitting
        // on it starts with "]", such as a "）]" pair.
        if (!row.meaning || !row.meaning->contains(QStringLiteral("）")))
            continue;
        const QStringList pieces = row.meaning->split(QStringLiteral("）"));
        if (std::none_of(pieces.begin(), pieces.end(), [](const QString& p) { return p.startsWith(QStringLiteral("]")); }))
            continue;
        // The new reading is the text after the last "[" that comes before the first "（". For
        // "释义[hong4（见下）]", the head is "释义[hong4" and the reading is "hong4".
        const qsizetype firstOpen = row.meaning->indexOf(QStringLiteral("（"));
        const QString head = firstOpen < 0 ? *row.meaning : row.meaning->left(firstOpen);
        const qsizetype bracket = head.lastIndexOf(QStringLiteral("["));
        if (bracket < 0)
            continue;
        const QString r = head.mid(bracket + 1);
        if (r.isEmpty() || r.contains(QStringLiteral("]")) || !row.character)
            continue;
        // The row is skipped if this character already has this reading under database comparison,
        // including rows this run has added.
        const bool found = std::any_of(run.entries.begin(), run.entries.end(), [&](const EntryRow& e) {
            return databaseEquals(e.reading, r) && databaseEquals(e.character, row.character);
        });
        if (found)
            continue;
        ++added;
        // The new row copies the source's character, meaning, examples, kangxi and guangyun, and
        // the pane gets "character→reading" at its top.
        run.entries.push_back({nextId++, row.character, r, row.meaning, row.examples, row.kangxi, row.guangyun});
        run.pane.prepend(*row.character + QStringLiteral("→") + r);
    }
    run.report = QStringLiteral("完成，共搜索表[zidian1]的字形:") + QString::number(searched)
        + QStringLiteral(" ，其中新增多音字:") + QString::number(added) + QStringLiteral("(具体报告请看主界面右边栏)");
    return run;
}

struct DuplicateRun {
    EntryRun afterYes;  // the table once the deletions are confirmed
    QString question;   // empty when nothing was found
    QString finalTitle;
};

inline DuplicateRun removeDuplicates(const std::vector<EntryRow>& entries)
{
    // The scan runs over a copy of the sorted table; ids are erased from afterYes only after the
    // scan ends.
    DuplicateRun run{{byId(entries), {}, {}}, {}, {}};
    const std::vector<EntryRow> table = run.afterYes.entries;
    QString marked;
    qint64 searched = 0;
    qint64 found = 0;
    for (const EntryRow& r : table) {
        ++searched;
        // A row already marked as an earlier row's duplicate is skipped, so of a pair only the
        // later id is marked: with ids 3 and 8 equal, 3 marks 8 and 8 is skipped. Wrapping in "|"
        // keeps "|1|" from matching inside "|12|".
        if ((QStringLiteral("|") + marked + QStringLiteral("|")).contains(QStringLiteral("|") + QString::number(r.id) + QStringLiteral("|")))
            continue;
        for (const EntryRow& d : table) {
            // Rows with a NULL character or reading never match, because databaseEquals is false
            // on NULL.
            if (databaseEquals(d.reading, r.reading) && databaseEquals(d.character, r.character) && d.id != r.id) {
                run.afterYes.pane.prepend(*r.character + QStringLiteral("→准备删除重复字 ID:") + QString::number(d.id));
                marked += QStringLiteral("|") + QString::number(d.id);
                ++found;
            }
        }
    }
    // When nothing is found, no question is asked and the sorted table comes back unchanged.
    if (found == 0) {
        run.finalTitle = QStringLiteral("zidian1检查没有发现重复字！");
        return run;
    }
    run.question = QStringLiteral("您确定要删除这些重复的同形同音字吗？共搜索") + QString::number(searched)
        + QStringLiteral("个，找到") + QString::number(found) + QStringLiteral("个。(具体报告请看主界面右边栏)");
    // The marked text starts with "|", so element 0 is empty and is skipped; each later element is
    // an id to erase.
    const QStringList elements = marked.split(QStringLiteral("|"));
    for (qsizetype i = 1; i < elements.size(); ++i) {
        bool numeric = false;
        const qint64 id = elements[i].toLongLong(&numeric);
        if (numeric)
            std::erase_if(run.afterYes.entries, [id](const EntryRow& e) { return e.id == id; });
    }
    run.finalTitle = QStringLiteral("完成删除zidian1重复字检查或删除...");
    return run;
}

} // namespace tessaly::perrow
