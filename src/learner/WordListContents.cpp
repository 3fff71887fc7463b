/*
 * Turns the characters and readings a user names, one at a time or as rows of an imported list
 * file, into word-list items checked against the dictionary. Each row goes through checkCharacter
 * and, when it names readings, knownReading, which swaps the given spelling for the dictionary's
 * own. importWordList catches each row's WordListRefusal, records it as "line N: why" and goes on
 * with the other rows. Items are written to the user file only after every row has been read, so a
 * file whose rows are all refused calls no add at all.
 */
#include "learner/WordListContents.h"

#include "base/HanScript.h"
#include "base/Text.h"
#include "learner/WordListFile.h"
#include "storage/EntryTable.h"

#include <QRegularExpression>

namespace tessaly {

namespace {

// The dictionary's readings of the character, each once, as it spells them.
QStringList readingsOf(Database& dictionary, const QString& character)
{
    // Readings are compared ASCII-folded, so entries whose readings differ only in letter case
    // give one reading, spelled as the first such entry spells it; absent or empty readings are
    // skipped.
    QStringList readings;
    QStringList folded;
    for (const EntryRow& entry : EntryTable(dictionary).ofCharacter(character)) {
        const QString reading = entry.reading.value_or(QString());
        if (!reading.isEmpty() && !folded.contains(asciiFolded(reading))) {
            readings << reading;
            folded << asciiFolded(reading);
        }
    }
    return readings;
}

QString shown(const QString& text)
{
    // Long enough to recognise, never a whole pasted line.
    constexpr qsizetype kShown = 20;
    // Length is counted with characterCount, not UTF-16 units: a 25-character text shows as its
    // first 20 characters and an ellipsis, all inside quotes.
    return QStringLiteral("\"%1\"").arg(characterCount(text) > kShown ? leftCharacters(text, kShown) + QStringLiteral("…")
                                                                      : text);
}

void checkCharacter(const QString& character)
{
    // Checked first so an empty field gets its own message rather than being reported as 0
    // characters.
    if (character.isEmpty())
        throw WordListRefusal(QStringLiteral("no character given"));
    if (characterCount(character) != 1)
        throw WordListRefusal(
            QStringLiteral("%1 is %2 characters, not one").arg(shown(character)).arg(characterCount(character)));
    // Reached only with exactly one character, so isHanCharacter judges a single character.
    if (!isHanCharacter(character))
        throw WordListRefusal(QStringLiteral("%1 is not a Han character").arg(shown(character)));
}

// The reading as the dictionary spells it, one of `readings`.
QString knownReading(const QString& character, const QString& reading, const QStringList& readings)
{
    // An empty reading is refused rather than taken as "every reading"; only an absent reading
    // means all.
    if (reading.isEmpty())
        throw WordListRefusal(QStringLiteral("an empty reading; leave the reading out for every reading"));
    // Whitespace means several readings in one string; itemsOfRow splits its field before calling,
    // so this catches direct callers.
    if (reading.contains(QRegularExpression(QStringLiteral("\\s"))))
        throw WordListRefusal(QStringLiteral("%1 is several readings, not one").arg(shown(reading)));
    // The match ignores ASCII letter case, and the dictionary's spelling is what is returned:
    // given "Abc" with readings {"abc"}, the item keeps "abc".
    for (const QString& known : readings)
        if (asciiFolded(known) == asciiFolded(reading))
            return known;
    // No readings at all means the character has no dictionary entry with a reading, so the
    // message says that instead of listing an empty set.
    if (readings.isEmpty())
        throw WordListRefusal(QStringLiteral("%1 has no reading %2: it is not in the dictionary").arg(character, shown(reading)));
    throw WordListRefusal(QStringLiteral("%1 has no reading %2 (its readings: %3)")
                              .arg(character, shown(reading), readings.join(QLatin1Char(' '))));
}

// The items one row of a file names.
std::vector<WordListItem> itemsOfRow(Database& dictionary, const WordListFileRow& row)
{
    // Fields are taken by position as wordListFields orders them: 0 the character, 1 the readings,
    // 5 the note. QStringList::value gives an empty string for a missing field, so a one-field row
    // is a character with no readings. Only the character is trimmed; the note is kept as written.
    const QString character = row.fields.value(0).trimmed();
    const QString note = row.fields.value(5);
    checkCharacter(character);
    // Readings are separated by whitespace, matching notesOf, which joins them with spaces on
    // export.
    const QStringList given = row.fields.value(1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // No reading given: one item standing for every reading, with no dictionary lookup.
    if (given.isEmpty())
        return {{character, std::nullopt, note}};
    const QStringList readings = readingsOf(dictionary, character);
    QStringList chosen;
    // knownReading throws at the first unknown reading, so one bad reading refuses the whole row;
    // readings that resolve to the same dictionary spelling are kept once.
    for (const QString& reading : given)
        if (const QString known = knownReading(character, reading, readings); !chosen.contains(known))
            chosen << known;
    // Naming every reading of a character with several collapses to one all-readings item, the
    // form an export writes for such an item; one reading of a one-reading character stays a
    // specific item.
    if (chosen.size() > 1 && chosen.size() == readings.size())
        return {{character, std::nullopt, note}};
    std::vector<WordListItem> items;
    for (const QString& reading : chosen)
        items.push_back({character, reading, note});
    return items;
}

} // namespace

// An absent reading means all readings and needs no lookup; only a given reading is checked
// against readingsOf.
WordListItem checkedWordListItem(Database& dictionary, const QString& character, const NullableText& reading,
                                 const QString& note)
{
    checkCharacter(character);
    if (!reading)
        return {character, std::nullopt, note};
    return {character, knownReading(character, *reading, readingsOf(dictionary, character)), note};
}

std::vector<WordListItem> itemsOfExistingList(UserFile& file, const QString& list)
{
    QStringList names;
    // Names are gathered while searching so that, when none matches, the refusal can list them
    // all.
    for (const WordListSummary& summary : file.lists()) {
        if (summary.name == list)
            return file.items(list);
        names << summary.name;
    }
    throw WordListRefusal(names.isEmpty() ? QStringLiteral("there is no list named \"%1\"; there are no lists yet").arg(list)
                                          : QStringLiteral("there is no list named \"%1\"; the lists are: %2")
                                                .arg(list, names.join(QStringLiteral(", "))));
}

WordListImport importWordList(UserFile& file, Database& dictionary, const QString& list, const QString& path)
{
    WordListImport result;
    std::vector<WordListItem> items;
    // A WordListFileError from reading the file is not caught here and ends the whole import; only
    // per-row faults and refusals are collected.
    for (const WordListFileRow& row : readWordListFile(path)) {
        if (!row.fault.isEmpty()) {
            result.refused << QStringLiteral("line %1: %2").arg(row.line).arg(row.fault);
            continue;
        }
        try {
            // itemsOfRow returns its whole vector before any item is moved in, so a refused row
            // adds nothing to items.
            for (WordListItem& item : itemsOfRow(dictionary, row))
                items.push_back(std::move(item));
        } catch (const WordListRefusal& refusal) {
            result.refused << QStringLiteral("line %1: %2").arg(row.line).arg(refusal.message());
        }
    }
    // added counts only the calls for which file.add returns true, so it can be less than
    // items.size().
    for (const WordListItem& item : items)
        result.added += file.add(list, item.character, item.reading, item.note) ? 1 : 0;
    return result;
}

} // namespace tessaly
