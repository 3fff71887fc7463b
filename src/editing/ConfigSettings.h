#pragma once

#include <QString>
#include <optional>

namespace tessaly {

class Database;

// The latest version config announces, as stored; empty when there is none.
QString storedLatestVersion(Database& database);

// `answer` when it is a version of the form major.minor in decimal digits
// ("1.5", "1.10"), exactly as typed; nullopt otherwise.
std::optional<QString> versionOf(const QString& answer);

// Why an answer is not a version.
QString notAVersionText(const QString& answer);

// Stores the version as text in every config row, so that 1.10 reads back as
// 1.10. Refused (EditRefused) when it is not major.minor or config has no
// row to hold it. Throws DatabaseError.
void setLatestVersion(Database& database, const QString& version);

// The gap an answer gives: the number rounded towards minus infinity.
struct GapAnswer {
    enum class Kind { NotANumber, OutOfRange, Gap } kind = Kind::NotANumber;
    qint16 gap = 0;
};
GapAnswer readingGapOf(const QString& answer);

// Why an answer is outside what the gap can hold.
QString gapOutOfRangeText(const QString& answer);

// Stores the gap in every config row. Refused (EditRefused) when config has
// no row to hold it. Throws DatabaseError.
void setReadingGap(Database& database, qint16 gap);

inline QString settingSavedText() { return QStringLiteral("设置成功！"); }

} // namespace tessaly
