#include "editing/RimeDictionary.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace tessaly {

namespace {

// A weight is a plain decimal count or a percentage; signs and exponents are
// not part of the format.
std::optional<double> parseWeight(const QString& field, bool* valid)
{
    static const QRegularExpression number(QStringLiteral("^[0-9]+(\\.[0-9]+)?(%?)$"));
    *valid = true;
    if (field.isEmpty())
        return std::nullopt;
    const QRegularExpressionMatch match = number.match(field);
    if (!match.hasMatch()) {
        *valid = false;
        return std::nullopt;
    }
    const bool percentage = !match.captured(2).isEmpty();
    const double value = field.left(field.size() - (percentage ? 1 : 0)).toDouble();
    return percentage ? value / 100 : value;
}

// The entry a line holds, or nothing when it is not one.
std::optional<RimeEntry> parseEntry(QByteArrayView bytes, int lineNumber)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString line = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (fields.size() < 2 || fields.size() > 3 || fields[0].isEmpty())
        return std::nullopt;
    RimeEntry entry;
    entry.text = fields[0];
    entry.syllables = fields[1].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    entry.line = lineNumber;
    if (entry.syllables.isEmpty())
        return std::nullopt;
    bool valid = true;
    if (fields.size() == 3)
        entry.weight = parseWeight(fields[2].trimmed(), &valid);
    if (!valid)
        return std::nullopt;
    return entry;
}

QString unquoted(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

RimeDictionary parseRimeDictionary(const QByteArray& bytes, const QString& fileName)
{
    QByteArrayView rest(bytes);
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);

    RimeDictionary dictionary;
    bool headerStarted = false;
    bool inHeader = true;
    int lineNumber = 0;
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf('\n');
        QByteArrayView line = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        ++lineNumber;
        if (line.endsWith('\r'))
            line.chop(1);

        if (inHeader) {
            const QByteArrayView trimmed = line.trimmed();
            if (trimmed == "---") {
                headerStarted = true;
            } else if (line.startsWith("name:")) {
                headerStarted = true;
                dictionary.name = unquoted(QString::fromUtf8(line.sliced(5)));
            } else if (trimmed == "...") {
                if (!headerStarted)
                    break;
                inHeader = false;
            }
            continue;
        }

        if (line.startsWith('#') || line.trimmed().isEmpty())
            continue;
        if (std::optional<RimeEntry> entry = parseEntry(line, lineNumber)) {
            dictionary.entries.push_back(std::move(*entry));
        } else {
            ++dictionary.malformedCount;
            if (dictionary.malformedLines.size() < RimeDictionary::kMalformedLinesKept)
                dictionary.malformedLines << lineNumber;
        }
    }

    if (!headerStarted)
        throw RimeDictionaryError(
            QStringLiteral("%1 is not a Rime dictionary: it has no header (\"---\" or \"name:\")").arg(fileName));
    if (inHeader)
        throw RimeDictionaryError(
            QStringLiteral("%1 is not a Rime dictionary: its header does not end with the line \"...\"").arg(fileName));
    return dictionary;
}

RimeDictionary readRimeDictionary(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw RimeDictionaryError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return parseRimeDictionary(file.readAll(), path);
}

} // namespace tessaly
