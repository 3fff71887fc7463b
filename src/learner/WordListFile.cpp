/*
 * Reads a word-list file back into raw rows for the import. textOf loads the file up to a size
 * limit and refuses text that is not UTF-8 or holds control characters. readWordListFile then
 * skips "#" header lines, taking the separator from them, and hands the rest to RowReader, which
 * splits quoted fields and counts lines so each row keeps the line it starts on. The export's
 * header row is dropped, and for comma files each field's spreadsheet guard is undone;
 * spreadsheetSafe and spreadsheetSafeUndone share one pattern so they stay inverses.
 */
#include "learner/WordListFile.h"

#include "platform/RegularFile.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace tessaly {

namespace {

// The largest file of a list read back: far beyond any list, short of memory trouble.
constexpr qint64 kLargestListFile = 256 * 1024 * 1024;

bool isLineBreak(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

// The file's text; WordListFileError when it is not UTF-8 text.
QString textOf(const QString& path)
{
    QByteArray bytes;
    try {
        // FileReadError is rewrapped so callers see one error type, its message prefixed with the
        // path.
        bytes = RegularFile(path, kLargestListFile).readAll();
    } catch (const FileReadError& error) {
        throw WordListFileError(QStringLiteral("%1: %2").arg(path, error.message()));
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    // Invalid UTF-8 anywhere refuses the file whole, before any row is read.
    if (decoder.hasError())
        throw WordListFileError(QStringLiteral("%1: not a list file: it is not UTF-8 text").arg(path));
    int line = 1;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            ++line;
        else if ((c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\r')) || c.unicode() == 0x7f)
            throw WordListFileError(
                QStringLiteral("%1: not a list file: line %2 holds control character U+%3, as binary files do")
                    .arg(path)
                    .arg(line)
                    .arg(c.unicode(), 4, 16, QLatin1Char('0')));
    }
    return text;
}

// Reads rows of quoted fields from the text after the header lines.
class RowReader {
public:
    RowReader(const QString& text, qsizetype start, int line, QChar separator)
        : text_(text), at_(start), line_(line), separator_(separator)
    {
    }

    std::vector<WordListFileRow> rows()
    {
        std::vector<WordListFileRow> rows;
        // A blank line reads as a single empty field and is dropped; ",," has three fields and is
        // kept, and a row with a fault is always kept.
        while (at_ < text_.size()) {
            WordListFileRow row = next();
            if (!row.fault.isEmpty() || row.fields.size() > 1 || !row.fields.value(0).isEmpty())
                rows.push_back(std::move(row));
        }
        return rows;
    }

private:
    // Steps over a line break at the cursor, CR LF as one.
    void skipLineBreak()
    {
        // Called only with the cursor on a CR or LF, so CR LF, lone CR and lone LF each count as
        // one line.
        if (text_[at_] == QLatin1Char('\r') && at_ + 1 < text_.size() && text_[at_ + 1] == QLatin1Char('\n'))
            ++at_;
        ++at_;
        ++line_;
    }

    WordListFileRow next()
    {
        // The row's line is fixed here, before any quoted field can span further lines.
        WordListFileRow row{line_, {}, {}};
        QString field;
        bool fieldStart = true;
        while (at_ < text_.size()) {
            const QChar c = text_[at_];
            // A quote later in a field is an ordinary character: ab"c stays ab"c.
            if (fieldStart && c == QLatin1Char('"')) {
                const int opened = line_;
                // An unclosed quote consumes the rest of the text, so the row returns with its
                // fault and rows() stops, the cursor being at the end.
                if (!readQuoted(field)) {
                    row.fault = QStringLiteral("the quote opened on line %1 is never closed").arg(opened);
                    return row;
                }
                // Text after the closing quote joins the same field: "ab"c reads as abc.
                fieldStart = false;
            } else if (c == separator_) {
                row.fields << field;
                field.clear();
                fieldStart = true;
                ++at_;
            } else if (isLineBreak(c)) {
                skipLineBreak();
                break;
            } else {
                field += c;
                fieldStart = false;
                ++at_;
            }
        }
        // The last field is added however the row ended, so "a," gives two fields, "a" and "".
        row.fields << field;
        return row;
    }

    // Reads a quoted field from its opening quote to its closing one, ""
    // standing for a quote; false when the text ends first.
    bool readQuoted(QString& field)
    {
        for (++at_; at_ < text_.size();) {
            const QChar c = text_[at_];
            // A doubled quote is checked before the closing quote, so "" inside a quoted field
            // gives one quote.
            if (c == QLatin1Char('"') && at_ + 1 < text_.size() && text_[at_ + 1] == QLatin1Char('"')) {
                field += c;
                at_ += 2;
            } else if (c == QLatin1Char('"')) {
                ++at_;
                return true;
            } else if (isLineBreak(c)) {
                // A line break inside quotes is kept as written, CR LF as two characters, while
                // line_ still advances so later rows keep true line numbers.
                const qsizetype from = at_;
                skipLineBreak();
                field += text_.mid(from, at_ - from);
            } else {
                field += c;
                ++at_;
            }
        }
        return false;
    }

    // A reference: the text must outlive the reader, as it does for the one call in
    // readWordListFile.
    const QString& text_;
    qsizetype at_;
    int line_;
    QChar separator_;
};

const QRegularExpression& formulaStart()
{
    // Any apostrophes, then a formula start: "=1" and "'=1" match, "'a" does not. Static so the
    // pattern is compiled once.
    static const QRegularExpression start(QStringLiteral("^'*[=+\\-@\\t\\r]"));
    return start;
}

} // namespace

std::vector<WordListFileRow> readWordListFile(const QString& path)
{
    const QString text = textOf(path);
    // Header lines of a notes file start with #; a tab separator is named there.
    QChar separator = QLatin1Char(',');
    qsizetype start = 0;
    int line = 1;
    while (start < text.size() && text[start] == QLatin1Char('#')) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        // Only a line beginning "#separator:tab" changes the separator; other header lines are
        // skipped. A header line with no LF ends the text.
        if (text.mid(start, end < 0 ? -1 : end - start).startsWith(QLatin1String("#separator:tab")))
            separator = QLatin1Char('\t');
        start = end < 0 ? text.size() : end + 1;
        // Counts header lines so row numbers stay those of the file.
        ++line;
    }
    std::vector<WordListFileRow> rows = RowReader(text, start, line, separator).rows();
    // Only an exact header row, and only as the first non-blank row, is dropped.
    if (!rows.empty() && rows.front().fields == wordListFields())
        rows.erase(rows.begin());
    // Only the CSV export guards its cells; a notes file keeps its text.
    if (separator == QLatin1Char(','))
        for (WordListFileRow& row : rows)
            for (QString& field : row.fields)
                field = spreadsheetSafeUndone(field);
    return rows;
}

QString spreadsheetSafe(const QString& cell)
{
    // Exactly one apostrophe is added: "=1" becomes "'=1" and "'=1" becomes "''=1", so undoing
    // removes exactly one.
    return formulaStart().match(cell).hasMatch() ? QLatin1Char('\'') + cell : cell;
}

QString spreadsheetSafeUndone(const QString& cell)
{
    // Removes the apostrophe only when, after it and any further apostrophes, a formula start
    // follows: "'=1" gives "=1", "''=1" gives "'=1", and "'abc" is kept as it is.
    return cell.startsWith(QLatin1Char('\'')) && formulaStart().match(cell).hasMatch() ? cell.mid(1) : cell;
}

} // namespace tessaly
