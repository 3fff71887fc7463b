#pragma once

#include "storage/ColumnValues.h"
#include "storage/Database.h"

#include <functional>
#include <optional>
#include <vector>

namespace tessaly {

// What Unicode's Han database says of one character (han_characters).
struct HanCharacterRow {
    QString character;              // one code point
    NullableText definition;        // English
    NullableText mandarin;          // in pinyin with tone marks, readings separated by spaces
    NullableSmallInt radical;       // Kangxi radical number of the first radical-stroke count
    NullableSmallInt additionalStrokes;
    NullableSmallInt totalStrokes;
    QString simplifiedVariants;     // the characters, in the database's order; empty when none
    QString traditionalVariants;
    bool operator==(const HanCharacterRow&) const = default;
};

// The variant forms the Han database gives a character (the characters, in
// the database's order).
struct HanVariantRow {
    QString character;
    QString simplifiedVariants;
    QString traditionalVariants;
};

// The table's name, for Database::hasTable.
inline QString hanCharacterTableName() { return QStringLiteral("han_characters"); }

// The local file's full-text table of the definitions, rebuilt with each import.
inline QString hanDefinitionIndexName() { return QStringLiteral("han_definitions"); }

// A row of a statement that reads every column in the table's order (kHanCharacter).
HanCharacterRow hanCharacterRowOf(const StatementRow& row);

// Rows written so far out of all the rows being written.
using HanCharacterProgress = std::function<void(qint64 written, qint64 total)>;

// The Han database's rows as features read and replace them. A database made
// before the table existed reads as one without rows. Throws DatabaseError.
class HanCharacterTable {
public:
    explicit HanCharacterTable(Database& database) : database_(database) {}

    std::optional<HanCharacterRow> of(const QString& character);
    qint64 count();
    // The rows that give a character variant forms.
    std::vector<HanVariantRow> variants();
    // Puts `rows` in place of every row, in one transaction (creating the
    // table when it is missing): a failure leaves the rows as they were.
    void replaceAll(const std::vector<HanCharacterRow>& rows, const HanCharacterProgress& progress = {});

private:
    Database& database_;
};

} // namespace tessaly
