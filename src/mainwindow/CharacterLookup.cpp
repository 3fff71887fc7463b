/*
 * Reads every entry of a character and turns the first eleven into reading slots for the main
 * window. It builds the displayed entry text from the last entry found, appending that character's
 * phrase readings from a second query.
 */
#include "mainwindow/CharacterLookup.h"

#include "base/Text.h"
#include "storage/Statements.h"

#include <QSqlRecord>

namespace tessaly {

namespace {

const QString kPhraseHeading = QStringLiteral("【词组情景读音】");

// A null column reads as the empty text.
QString text(const QSqlRecord& row, const char* column)
{
    return row.value(QLatin1String(column)).toString();
}

bool isCommon(const QSqlRecord& row)
{
    const QVariant priority = row.value(QStringLiteral("yx"));
    // Only a non-null yx of 1 marks a reading common; null or any other value does not.
    return !priority.isNull() && priority.toInt() == 1;
}

void appendSection(QString& entry, const QString& heading, const QString& body)
{
    entry += kLineBreak + kLineBreak + heading + kLineBreak + body;
}

void appendOptionalSection(QString& entry, const QString& heading, const QString& body)
{
    if (!body.isEmpty())
        appendSection(entry, heading, body);
}

// The text the meaning view shows for one entry: the character, its meaning
// (always), examples, the phrases that give it a particular reading, and the
// two classical excerpts, in that order.
QString entryText(Database& database, const QSqlRecord& row)
{
    const QString character = text(row, "xin");
    QString entry = character;
    appendSection(entry, QStringLiteral("【字义】"), text(row, "yi"));
    appendOptionalSection(entry, QStringLiteral("【例子】"), text(row, "li"));
    database.forEach(sql::kPhrasesOfCharacter, {character},
                     [&entry](const QSqlRecord& phrase) {
                         // The phrase heading is added only before the first phrase, so a
                         // character without phrases gets no empty section.
                         if (!entry.contains(kPhraseHeading))
                             entry += kLineBreak + kLineBreak + kPhraseHeading;
                         entry += kLineBreak + text(phrase, "ci") + QStringLiteral(" →此词组中读 [")
                             + text(phrase, "yin") + QLatin1Char(']');
                     });
    appendOptionalSection(entry, QStringLiteral("【《康熙字典》等典籍摘录】"), text(row, "kx"));
    appendOptionalSection(entry, QStringLiteral("【《广韵》字音】"), text(row, "gy"));
    return entry;
}

ReadingSlot slotOf(const QSqlRecord& row)
{
    ReadingSlot slot;
    slot.id = row.value(QStringLiteral("id")).toLongLong();
    slot.reading = text(row, "pinyin");
    slot.common = isCommon(row);
    // Caption example: xin 许 with pinyin xu3 and yx 1 gives "许 → [xu3] [常用]".
    slot.caption = text(row, "xin") + QStringLiteral(" → [") + slot.reading + QLatin1Char(']');
    if (slot.common)
        slot.caption += QStringLiteral(" [常用]");
    return slot;
}

} // namespace

QString firstCharacter(const QString& text)
{
    return leftCharacters(text, 1);
}

CharacterLookupResult lookUpCharacter(Database& database, const QString& character)
{
    CharacterLookupResult result;
    result.character = character;
    const std::vector<QSqlRecord> rows =
        database.rows(sql::kEntriesOfCharacter, {character});
    result.entryCount = int(rows.size());
    for (const QSqlRecord& row : rows) {
        // Slots stop at kReadingSlotCount, but entryCount keeps every row, so a character with 13
        // entries shows 11 slots and a count of 13.
        if (result.readingSlots.size() == kReadingSlotCount)
            break;
        result.readingSlots.append(slotOf(row));
        // A later common slot overrides an earlier one, so selectedSlot ends on the last common
        // reading or stays -1.
        if (result.readingSlots.last().common)
            result.selectedSlot = int(result.readingSlots.size() - 1);
    }
    // Only the last entry's text is kept, so only that one is built.
    if (!rows.empty())
        result.entryText = entryText(database, rows.back());
    return result;
}

} // namespace tessaly
