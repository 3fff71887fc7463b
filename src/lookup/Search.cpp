/*
 * Runs the searches of the lookup: by characters, by reading with wildcards, by radical or total
 * strokes, and by meaning. With the Auto kind the typed text picks the kind from its form, and a
 * guessed character or reading search that finds nothing is run again as a meaning search. Each
 * search returns the number of entries found together with at most `limit` hits. Every hit carries
 * an excerpt, taken from the start of the meaning or from around the matched text.
 */
#include "lookup/Search.h"

#include "base/Text.h"
#include "lookup/CharacterLookup.h"
#include "storage/EntrySearch.h"

#include <QRegularExpression>
#include <QSet>

namespace tessaly {

namespace {

// Characters of a text searched as characters: enough for any sentence, few
// enough that a pasted page costs no more than a sentence.
constexpr int kMostCharacters = 100;
// Characters of meaning in an excerpt, and how many of them before the match.
constexpr qsizetype kExcerptLength = 30;
constexpr qsizetype kExcerptLead = 10;

const QRegularExpression& readingForm()
{
    // A letter or wildcard first, then letters, digits and wildcards: "gwong2" and "s*" match,
    // while a leading digit is left to the radical form.
    static const QRegularExpression form(QStringLiteral("^[A-Za-z?*][A-Za-z0-9?*]*$"));
    return form;
}

// "85+3" captures 85 and 3, "水+4" captures the character and 4, and "85" alone captures only the
// number; \X takes a single grapheme cluster.
const QRegularExpression& radicalForm()
{
    // A radical number or one character, then "+" and the additional strokes.
    static const QRegularExpression form(QStringLiteral("^(?:([0-9]+)|(\\X))(?:\\+([0-9]+))?$"));
    return form;
}

// The Unicode Kangxi Radicals block holds 214 signs in radical order, so the sign minus 0x2F00,
// plus one, is the radical number.
bool isKangxiRadicalSign(char32_t c) { return c >= 0x2F00 && c <= 0x2FD5; }

bool isHan(char32_t c) { return QChar::script(c) == QChar::Script_Han; }

// Straight or curly double quotes around the text; at least two characters, so a lone quote mark
// is not quoted.
bool quoted(const QString& text)
{
    return text.size() >= 2
           && ((text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
               || (text.startsWith(QChar(0x201C)) && text.endsWith(QChar(0x201D))));
}

QString oneLine(QString text)
{
    // CRLF is replaced first, so a Windows line break becomes one space rather than two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// At most kExcerptLength characters of `text` from `start`, marked where cut.
QString excerptOf(const QString& text, qsizetype start)
{
    // Cut in code points, so a surrogate pair is never split; a negative start reads as 0.
    const std::u32string all = oneLine(text).toStdU32String();
    const std::size_t from = std::size_t(std::max<qsizetype>(0, start));
    QString excerpt = QString::fromStdU32String(all.substr(from, std::size_t(kExcerptLength)));
    if (from > 0)
        excerpt.prepend(QChar(0x2026));
    // For a text of 50 characters from 20, substr gives 30 characters and 20 + 30 is not below 50,
    // so only the leading ellipsis is added.
    if (from + std::size_t(kExcerptLength) < all.size())
        excerpt += QChar(0x2026);
    return excerpt;
}

// The excerpt of the first of the entry's texts that holds `text`, around it.
QString excerptAround(const FoundEntry& found, const QString& text)
{
    const EntryRow& e = found.entry;
    // The fields are tried in this order, nulls skipped, and the first that holds the text gives
    // the excerpt.
    for (const NullableText& field : {e.meaning, found.definition, e.examples, e.kangxi, e.guangyun}) {
        if (!field)
            continue;
        const QString plain = oneLine(*field);
        // Both sides are folded the same way, so ASCII case does not stop a match.
        const qsizetype at = asciiFolded(plain).indexOf(asciiFolded(text));
        if (at < 0)
            continue;
        // Counted in characters, not UTF-16 units.
        const qsizetype characters = qsizetype(plain.left(at).toStdU32String().size());
        // A match at character 25 gives an excerpt from 15, ten characters of lead; one at 4 gives
        // -6, which excerptOf reads as 0.
        return excerptOf(plain, characters - kExcerptLead);
    }
    return {};
}

QString meaningExcerpt(const FoundEntry& found)
{
    const NullableText& meaning = found.entry.meaning;
    // A blank meaning falls back to the Han definition, then to no excerpt.
    if (meaning && !meaning->trimmed().isEmpty())
        return excerptOf(meaning->trimmed(), 0);
    return found.definition ? excerptOf(*found.definition, 0) : QString();
}

SearchHit hitOf(const FoundEntry& found, const QString& excerpt)
{
    const EntryRow& e = found.entry;
    // Null columns read as empty, and priority 1 is the common mark.
    return {e.id, e.character.value_or(QString()), e.reading.value_or(QString()), e.priority == 1, excerpt};
}

SearchResults resultsOf(SearchKind kind, const FoundEntries& found, const QString& matched = {})
{
    SearchResults results;
    results.kind = kind;
    results.total = found.total;
    for (const FoundEntry& row : found.rows)
        results.hits << hitOf(row, matched.isEmpty() ? meaningExcerpt(row) : excerptAround(row, matched));
    return results;
}

SearchResults byCharacters(Database& database, const QString& text, int limit)
{
    SearchResults results;
    results.kind = SearchKind::Character;
    // Repeated characters and spaces are skipped before counting, so a text can hold at most
    // kMostCharacters distinct characters; the next new one stops the loop.
    QSet<char32_t> seen;
    for (char32_t c : text.toStdU32String()) {
        if (QChar::isSpace(c) || seen.contains(c))
            continue;
        if (seen.size() == kMostCharacters)
            break;
        seen.insert(c);
        for (const CharacterRows& rows : rowsOfCharacterOrVariants(database, QString::fromUcs4(&c, 1)).found) {
            for (const EntryRow& entry : rows.entries) {
                // Every entry is counted even past the limit, so total can exceed the number of
                // hits.
                ++results.total;
                if (results.hits.size() < limit) {
                    // The Han definition serves as the excerpt when the entry has no meaning.
                    const NullableText definition = rows.han ? rows.han->definition : std::nullopt;
                    results.hits << hitOf({entry, definition, false}, meaningExcerpt({entry, definition, false}));
                }
            }
        }
    }
    return results;
}

SearchResults byReading(Database& database, const QString& text, int limit)
{
    // ? is one letter and * any run; every other character stands for itself.
    QString pattern;
    // "s?n*" becomes "s_n%"; a literal %, _ or backslash is escaped with a backslash so that it
    // matches only itself.
    for (const QChar c : text) {
        if (c == QLatin1Char('?'))
            pattern += QLatin1Char('_');
        else if (c == QLatin1Char('*'))
            pattern += QLatin1Char('%');
        else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            pattern += QLatin1Char('\\') + c;
        else
            pattern += c;
    }
    // Without a tone digit (or a final run that may hold one), every tone.
    const bool toneless = !text.isEmpty() && !text.back().isDigit() && !text.endsWith(QLatin1Char('*'));
    // "gwong" becomes "gwong_", one more character for the tone digit, while "gwong2" and "gw*"
    // stay as they are.
    if (toneless)
        pattern += QLatin1Char('_');
    return resultsOf(SearchKind::Reading, EntrySearch(database).byReading(pattern, toneless, limit));
}

SearchResults byRadical(Database& database, const QString& text, int limit)
{
    SearchResults none;
    none.kind = SearchKind::Radical;
    EntrySearch entries(database);
    // "#12" searches by total strokes, from 1 to 99; "#+5" is refused because toInt would accept
    // the plus sign.
    if (text.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const int strokes = text.mid(1).toInt(&ok);
        if (!ok || strokes < 1 || strokes > 99 || text.mid(1).startsWith(QLatin1Char('+')))
            return none;
        return resultsOf(SearchKind::Radical, entries.byTotalStrokes(strokes, limit));
    }
    const QRegularExpressionMatch match = radicalForm().match(text);
    if (!match.hasMatch())
        return none;
    std::optional<int> radical;
    if (match.hasCaptured(1)) {
        bool ok = false;
        const int number = match.captured(1).toInt(&ok);
        // A radical number outside 1 to 214 gives no results.
        if (ok && number >= 1 && number <= 214)
            radical = number;
    } else {
        const std::u32string sign = match.captured(2).toStdU32String();
        // A Kangxi sign converts directly; any other single code point is looked up in the
        // database for its radical, and a cluster of several code points gives none.
        if (sign.size() == 1 && isKangxiRadicalSign(sign[0]))
            radical = int(sign[0] - 0x2F00) + 1;
        else if (sign.size() == 1)
            radical = entries.radicalOf(match.captured(2));
    }
    if (!radical)
        return none;
    std::optional<int> additional;
    if (match.hasCaptured(3)) {
        bool ok = false;
        const int strokes = match.captured(3).toInt(&ok);
        // Additional strokes may be 0 to 99.
        if (!ok || strokes > 99)
            return none;
        additional = strokes;
    }
    return resultsOf(SearchKind::Radical, entries.byRadical(*radical, additional, limit));
}

SearchResults byMeaning(Database& database, const QString& text, int limit)
{
    // Empty text returns no results without a query.
    if (text.isEmpty()) {
        SearchResults none;
        none.kind = SearchKind::Meaning;
        return none;
    }
    return resultsOf(SearchKind::Meaning, EntrySearch(database).byMeaning(text, limit), text);
}

} // namespace

std::optional<SearchKind> searchKindNamed(const QString& name)
{
    static const QList<std::pair<QString, SearchKind>> names{
        {QStringLiteral("auto"), SearchKind::Auto},         {QStringLiteral("character"), SearchKind::Character},
        {QStringLiteral("reading"), SearchKind::Reading},   {QStringLiteral("meaning"), SearchKind::Meaning},
        {QStringLiteral("radical"), SearchKind::Radical}};
    for (const auto& [known, kind] : names) {
        if (name == known)
            return kind;
    }
    return std::nullopt;
}

SearchKind guessSearchKind(const QString& typed)
{
    const QString text = typed.trimmed();
    // Empty text goes to meaning, which returns nothing for it.
    if (text.isEmpty() || quoted(text))
        return SearchKind::Meaning;
    // A lone "#" is not a stroke search.
    if (text.startsWith(QLatin1Char('#')) && text.size() > 1)
        return SearchKind::Radical;
    const QRegularExpressionMatch radical = radicalForm().match(text);
    const std::u32string codePoints = text.toStdU32String();
    // A number or a "+strokes" makes the text a radical search; a lone character is one only when
    // it is a Kangxi sign.
    if (radical.hasMatch() && (radical.hasCaptured(1) || radical.hasCaptured(3)))
        return SearchKind::Radical;
    if (codePoints.size() == 1 && isKangxiRadicalSign(codePoints[0]))
        return SearchKind::Radical;
    // The reading form is tested before the Han check.
    if (readingForm().match(text).hasMatch())
        return SearchKind::Reading;
    // All Han or spaces is a character search; Han mixed with anything else searches meanings.
    if (std::all_of(codePoints.begin(), codePoints.end(), [](char32_t c) { return isHan(c) || QChar::isSpace(c); }))
        return SearchKind::Character;
    return SearchKind::Meaning;
}

SearchResults search(Database& database, const QString& typed, SearchKind kind, int limit)
{
    QString text = typed.trimmed();
    const bool guessed = kind == SearchKind::Auto;
    if (guessed)
        kind = guessSearchKind(text);
    // The quotes are stripped only for a meaning search, guessed or asked for.
    if (quoted(text) && (guessed || kind == SearchKind::Meaning))
        text = text.mid(1, text.size() - 2);
    // A negative limit gives no hits, while total is still counted.
    limit = std::max(0, limit);
    EntrySearch(database).prepareIndexes();
    SearchResults results;
    switch (kind) {
    case SearchKind::Character:
        results = byCharacters(database, text, limit);
        break;
    case SearchKind::Reading:
        results = byReading(database, text, limit);
        break;
    case SearchKind::Radical:
        results = byRadical(database, text, limit);
        break;
    case SearchKind::Meaning:
    case SearchKind::Auto:
        // guessSearchKind never returns Auto, so a meaning search, asked for or guessed, returns
        // here without the fallback.
        return byMeaning(database, text, limit);
    }
    // "hello" fits the reading form; when no reading matches "hello_", the same text is searched
    // as a meaning. A guessed radical search has no fallback.
    if (guessed && results.total == 0 && kind != SearchKind::Radical)
        return byMeaning(database, text, limit);
    return results;
}

QString hitLine(const SearchHit& hit, Romanisation romanisation)
{
    // Laid out like a slot caption, with the excerpt after two spaces.
    QString line = hit.character + QStringLiteral(" [") + shownReading(hit.reading, romanisation) + QLatin1Char(']');
    if (hit.common)
        line += QStringLiteral(" [常用]");
    if (!hit.excerpt.isEmpty())
        line += QStringLiteral("  ") + hit.excerpt;
    return line;
}

} // namespace tessaly
