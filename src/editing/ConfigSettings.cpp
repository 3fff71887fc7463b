/*
 * Reads, validates and writes back the settings an administrator edits in the config table: the
 * announced latest version and the reading gap. Invalid text is refused with EditRefused, and so
 * is an update that reached no config row.
 */
#include "editing/ConfigSettings.h"

#include "editing/EditRefused.h"
#include "storage/Database.h"
#include "storage/ConfigTable.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace tessaly {

namespace {

// An update that touched no row saved nothing, and must not say it did.
void requireConfigRow(int updated)
{
    if (updated == 0)
        throw EditRefused(QStringLiteral("config表中没有设置记录，未保存"));
}

} // namespace

QString storedLatestVersion(Database& database) { return ConfigTable(database).latestVersion().value_or(QString()); }

std::optional<QString> versionOf(const QString& answer)
{
    // Digits, one dot, digits, anchored at both ends: 1.5 and 1.10 match, while 1, 1.5.2 and v1.5
    // do not.
    static const QRegularExpression version(QStringLiteral("^[0-9]+\\.[0-9]+$"));
    if (!version.match(answer).hasMatch())
        return std::nullopt;
    return answer;
}

QString notAVersionText(const QString& answer)
{
    return QStringLiteral("版本号须为“主版本.次版本”的数字，如 1.5，未保存：") + answer;
}

void setLatestVersion(Database& database, const QString& version)
{
    if (!versionOf(version))
        throw EditRefused(notAVersionText(version));
    requireConfigRow(ConfigTable(database).setLatestVersion(version));
}

GapAnswer readingGapOf(const QString& answer)
{
    bool ok = false;
    // The C locale makes the dot the decimal separator whatever the user's locale, and trimming
    // ignores surrounding spaces.
    const double number = QLocale::c().toDouble(answer.trimmed(), &ok);
    // An unparsable or NaN answer gives the default GapAnswer, whose kind is NotANumber.
    if (!ok || std::isnan(number))
        return {};
    // floor rounds towards minus infinity, so 12.7 gives 12 and -0.5 gives -1.
    const double whole = std::floor(number);
    // The range is checked after flooring, so 32767.9 is accepted as 32767, while -32768.1 floors
    // to -32769 and is out of range; infinities are out of range too.
    if (whole < std::numeric_limits<qint16>::min() || whole > std::numeric_limits<qint16>::max())
        return {GapAnswer::Kind::OutOfRange, 0};
    return {GapAnswer::Kind::Gap, static_cast<qint16>(whole)};
}

QString gapOutOfRangeText(const QString& answer)
{
    return QStringLiteral("毫秒数须在-32768到32767之间，未保存：") + answer;
}

void setReadingGap(Database& database, qint16 gap)
{
    requireConfigRow(ConfigTable(database).setReadingGap(gap));
}

} // namespace tessaly
