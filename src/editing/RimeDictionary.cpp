#include "editing/RimeDictionary.h"

#include "editing/KeyCleaning.h"
#include "editing/NewReading.h"
#include "platform/RegularFile.h"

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

// The entry a line holds, or nothing when it is not one. Its text and
// readings must be what an editing window could store: writable keys (see
// isWritableKey), each reading at most kMaxReadingCharacters once cleaned (and kept cleaned).
std::optional<RimeEntry> parseEntry(QByteArrayView bytes, int lineNumber)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString line = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (fields.size() < 2 || fields.size() > 3 || !isWritableKey(fields[0]))
        return std::nullopt;
    RimeEntry entry;
    entry.text = fields[0];
    entry.line = lineNumber;
    for (const QString& syllable : fields[1].split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const std::optional<QString> reading = storableKey(syllable, kMaxReadingCharacters);
        if (!reading)
            return std::nullopt;
        entry.syllables << *reading;
    }
    if (entry.syllables.isEmpty())
        return std::nullopt;
    bool valid = true;
    if (fields.size() == 3)
        entry.weight = parseWeight(fields[2].trimmed(), &valid);
    if (!valid)
        return std::nullopt;
    return entry;
}

// The line that ends the header: "..." with blanks around it or a comment
// after it, as YAML allows (a comment starts after a blank).
bool isHeaderEnd(QByteArrayView line)
{
    const QByteArrayView trimmed = line.trimmed();
    if (!trimmed.startsWith("..."))
        return false;
    const QByteArrayView rest = trimmed.sliced(3);
    return rest.isEmpty() || (rest.trimmed().startsWith('#') && rest.size() > rest.trimmed().size());
}

QString unquoted(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// Builds a dictionary from its lines as they come, so a file is never held whole.
class Parser {
public:
    explicit Parser(const QString& fileName) : fileName_(fileName) {}

    // Takes the next line, without its "\n"; false once no more are wanted.
    bool add(QByteArrayView line)
    {
        if (++lineNumber_ == 1 && line.startsWith("\xEF\xBB\xBF"))
            line = line.sliced(3);
        if (line.endsWith('\r'))
            line.chop(1);
        if (inHeader_)
            return addHeaderLine(line);
        if (line.startsWith('#') || line.trimmed().isEmpty())
            return true;
        if (std::optional<RimeEntry> entry = parseEntry(line, lineNumber_)) {
            dictionary_.entries.push_back(std::move(*entry));
        } else {
            ++dictionary_.malformedCount;
            if (dictionary_.malformedLines.size() < RimeDictionary::kMalformedLinesKept)
                dictionary_.malformedLines << lineNumber_;
        }
        return true;
    }

    int lineNumber() const { return lineNumber_; }

    RimeDictionary finish()
    {
        if (!headerStarted_)
            throw RimeDictionaryError(
                QStringLiteral("%1 is not a Rime dictionary: it has no header (\"---\" or \"name:\")").arg(fileName_));
        if (inHeader_)
            throw RimeDictionaryError(
                QStringLiteral("%1 is not a Rime dictionary: its header does not end with the line \"...\"").arg(fileName_));
        return std::move(dictionary_);
    }

private:
    bool addHeaderLine(QByteArrayView line)
    {
        const QByteArrayView trimmed = line.trimmed();
        if (trimmed == "---") {
            headerStarted_ = true;
        } else if (line.startsWith("name:")) {
            headerStarted_ = true;
            dictionary_.name = unquoted(QString::fromUtf8(line.sliced(5)));
        } else if (isHeaderEnd(line)) {
            // A header end with no header before it: not a dictionary, whatever follows.
            if (!headerStarted_)
                return false;
            inHeader_ = false;
        }
        return true;
    }

    QString fileName_;
    RimeDictionary dictionary_;
    bool headerStarted_ = false;
    bool inHeader_ = true;
    int lineNumber_ = 0;
};

} // namespace

RimeDictionary parseRimeDictionary(const QByteArray& bytes, const QString& fileName)
{
    Parser parser(fileName);
    for (QByteArrayView rest(bytes); !rest.isEmpty();) {
        const qsizetype end = rest.indexOf('\n');
        const QByteArrayView line = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        if (!parser.add(line))
            break;
    }
    return parser.finish();
}

RimeDictionary readRimeDictionary(const QString& path)
{
    Parser parser(path);
    try {
        RegularFile file(path);
        while (const std::optional<QByteArrayView> line = file.readLine(kLongestRimeLine)) {
            if (!parser.add(*line))
                break;
        }
    } catch (const FileReadError& error) {
        const QString where =
            parser.lineNumber() > 0 ? QStringLiteral(" after line %1").arg(parser.lineNumber()) : QString();
        throw RimeDictionaryError(QStringLiteral("cannot read %1%2: %3").arg(path, where, error.message()));
    }
    return parser.finish();
}

} // namespace tessaly
