/*
 * Fills or clears zidian2's character lists in memory, returning only the rows whose text changes.
 * Both filling jobs number the distinct folded readings once and gather entry indexes per number
 * in ascending id, then pass them to appendCharacters. The reading job matches an entry's own
 * reading; the meaning job lets ReadingCitationScanner report the numbers of readings its meaning
 * cites. The remaining functions format the report and titles.
 */
#include "maintenance/CharacterListJobs.h"

#include "maintenance/EntryOrder.h"
#include "maintenance/ReadingCitationScanner.h"
#include "maintenance/TextKeys.h"

#include <QHash>

namespace tessaly {

namespace {

// Indexes of entries, each list in ascending id, grouped under a reading number.
using EntriesOfReading = std::vector<std::vector<std::size_t>>;

// The distinct folded readings of zidian2 that the filling jobs handle, and
// for each row of `readings` its number among them (-1 when it is skipped).
struct ReadingNumbers {
    // distinct is indexed by reading number in first-seen order; byKey maps a folded key back to
    // its number.
    std::vector<QString> distinct;
    QHash<QString, int> byKey;
    std::vector<int> ofRow;
};

// Readings "Ka5", "ka5", NULL, "si1" give ofRow 0, 0, -1, 1 and two distinct keys.
ReadingNumbers numberReadings(const std::vector<ReadingRow>& readings)
{
    ReadingNumbers numbers;
    numbers.ofRow.reserve(readings.size());
    for (const ReadingRow& row : readings) {
        if (!row.reading || row.reading->isEmpty()) {
            numbers.ofRow.push_back(-1);
            continue;
        }
        const QString key = asciiFolded(*row.reading);
        auto it = numbers.byKey.constFind(key);
        if (it == numbers.byKey.constEnd()) {
            it = numbers.byKey.insert(key, int(numbers.distinct.size()));
            numbers.distinct.push_back(key);
        }
        numbers.ofRow.push_back(*it);
    }
    return numbers;
}

// Appends the characters to the list as the row-by-row job did: the first
// one replaces an empty list, later ones follow a "|" unless the list text
// already contains them.
CharacterListOutcome appendCharacters(const std::vector<EntryRow>& entries,
                                      const std::vector<ReadingRow>& readings,
                                      const ReadingNumbers& numbers, const EntriesOfReading& found)
{
    CharacterListOutcome outcome;
    for (std::size_t r = 0; r < readings.size(); ++r) {
        // Rows with a NULL or empty reading are neither changed nor counted.
        if (numbers.ofRow[r] < 0)
            continue;
        // Counted even when its list ends unchanged.
        ++outcome.handled;
        const NullableText& original = readings[r].characters;
        QString list = original.value_or(QString());
        bool changed = false;
        // Rows sharing one folded reading share one entry list, so each gets the same characters.
        for (const std::size_t e : found[std::size_t(numbers.ofRow[r])]) {
            const NullableText& character = entries[e].character;
            if (!character || character->isEmpty())
                continue;
            if (list.isEmpty()) {
                list = *character;
                changed = true;
            } else if (!list.contains(*character)) {
                list += QLatin1Char('|') + *character;
                changed = true;
            }
        }
        // Unchanged rows are not written, so an untouched NULL list stays NULL.
        if (changed)
            outcome.updates.push_back({readings[r].id, list});
    }
    return outcome;
}

} // namespace

CharacterListOutcome fillListsFromReadings(const std::vector<EntryRow>& entries,
                                           const std::vector<ReadingRow>& readings)
{
    const ReadingNumbers numbers = numberReadings(readings);
    EntriesOfReading found(numbers.distinct.size());
    // Ascending id makes characters append in id order; an entry whose reading no zidian2 row has
    // is dropped.
    for (const std::size_t e : indexesById(entries)) {
        if (!entries[e].reading)
            continue;
        const auto it = numbers.byKey.constFind(asciiFolded(*entries[e].reading));
        if (it != numbers.byKey.constEnd())
            found[std::size_t(*it)].push_back(e);
    }
    return appendCharacters(entries, readings, numbers, found);
}

CharacterListOutcome fillListsFromMeanings(const std::vector<EntryRow>& entries,
                                           const std::vector<ReadingRow>& readings)
{
    const ReadingNumbers numbers = numberReadings(readings);
    // Should the scanner report one number twice for a meaning, the repeat adds nothing, as
    // contains skips it.
    ReadingCitationScanner scanner(numbers.distinct);
    EntriesOfReading found(numbers.distinct.size());
    for (const std::size_t e : indexesById(entries)) {
        if (entries[e].meaning)
            scanner.scan(*entries[e].meaning, [&](int n) { found[std::size_t(n)].push_back(e); });
    }
    return appendCharacters(entries, readings, numbers, found);
}

CharacterListOutcome clearLists(const std::vector<ReadingRow>& readings)
{
    CharacterListOutcome outcome;
    // Every row counts, including those already empty.
    outcome.handled = qint64(readings.size());
    for (const ReadingRow& row : readings) {
        // A NULL list becomes the empty text too.
        if (!row.characters || !row.characters->isEmpty())
            outcome.updates.push_back({row.id, QStringLiteral("")});
    }
    return outcome;
}

QString CharacterListOutcome::report() const
{
    return QStringLiteral("完成，共处理:") + QString::number(handled);
}

QString characterListStartTitle() { return QStringLiteral("正在比较....."); }

QString fillListProgressTitle(qint64 handled, const QString& reading)
{
    return QString::number(handled) + QStringLiteral(")正在比较") + reading;
}

QString clearListProgressTitle(qint64 handled, const QString& reading)
{
    return QString::number(handled) + QStringLiteral(")正在处理") + reading;
}

} // namespace tessaly
