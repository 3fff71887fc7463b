/*
 * Converts stored Jyutping readings into other romanisations, using tables compiled into the
 * program as resources. Each table is parsed once into a RomanisationScheme, which maps initials,
 * finals and tones separately. A syllable is folded, loses its tone digit, is split into the
 * longest initial that leaves a known final, and the two halves are mapped. The tone's letters and
 * marks are then placed within the final and the result is composed to NFC. Readings that cannot
 * be converted are shown as stored, and the same conversion tells whether a list of readings looks
 * like Jyutping.
 */
#include "lookup/Romanisation.h"

#include "base/Text.h"

#include <QFile>
#include <algorithm>

// Kept outside the namespace because Q_INIT_RESOURCE cannot be used from inside one; calling it
// again on each load is harmless.
static void initRomanisationResources() { Q_INIT_RESOURCE(romanisation); }

namespace tessaly {

namespace {

// A shown text may be empty, and convert treats an empty tone mark as no mark to insert.
QString shownText(const QString& cell) { return cell == QLatin1String("-") ? QString() : cell; }

RomanisationScheme load(const QString& name)
{
    initRomanisationResources();
    QFile file(QStringLiteral(":/romanisation/%1.tsv").arg(name));
    // A resource that will not open gives an empty scheme, in which convert knows no final and so
    // returns none: readings then show as stored.
    if (!file.open(QIODevice::ReadOnly))
        return RomanisationScheme::fromTable(QString());
    return RomanisationScheme::fromTable(QString::fromUtf8(file.readAll()));
}

} // namespace

std::optional<Romanisation> romanisationNamed(const QString& name)
{
    if (name == QLatin1String("stored"))
        return Romanisation::Stored;
    if (name == QLatin1String("yale"))
        return Romanisation::Yale;
    if (name == QLatin1String("ipa"))
        return Romanisation::Ipa;
    return std::nullopt;
}

const RomanisationScheme& RomanisationScheme::of(Romanisation romanisation)
{
    // Each table is read once, on first use, and then shared.
    static const RomanisationScheme yale = load(QStringLiteral("yale"));
    static const RomanisationScheme ipa = load(QStringLiteral("ipa"));
    // Any value other than Ipa, Stored included, gives the Yale table; shownReading deals with
    // Stored before it gets here.
    return romanisation == Romanisation::Ipa ? ipa : yale;
}

RomanisationScheme RomanisationScheme::fromTable(const QString& table)
{
    RomanisationScheme scheme;
    // Blank lines and lines starting with '#' are skipped; a line with missing cells reads them as
    // empty, and a tone key longer than one letter is ignored.
    for (const QString& line : table.split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        const QString kind = cells.value(0);
        const QString key = cells.value(1);
        const QString shown = shownText(cells.value(2));
        if (kind == QLatin1String("initial"))
            scheme.initials_.insert(key, shown);
        else if (kind == QLatin1String("final"))
            scheme.finals_.insert(key, shown);
        else if (kind == QLatin1String("initial-before"))
            scheme.initialBefore_.insert(key, shown);
        else if (kind == QLatin1String("vowels"))
            scheme.vowels_ = key;
        else if (kind == QLatin1String("tone-mark") && key.size() == 1)
            scheme.toneMarks_.insert(key[0], shown);
        else if (kind == QLatin1String("tone-low") && key.size() == 1)
            scheme.toneLows_.insert(key[0], shown);
        else if (kind == QLatin1String("tone-suffix") && key.size() == 1)
            scheme.toneSuffixes_.insert(key[0], shown);
    }
    // Longest first, so a syllable starting "gw" tries a "gw" initial before "g"; equal lengths
    // are ordered alphabetically, so the order does not depend on the hash.
    scheme.initialsLongestFirst_ = scheme.initials_.keys();
    std::sort(scheme.initialsLongestFirst_.begin(), scheme.initialsLongestFirst_.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size() || (a.size() == b.size() && a < b); });
    return scheme;
}

std::optional<std::pair<QString, QString>> RomanisationScheme::split(const QString& body) const
{
    // The longest initial that leaves a known final; a syllabic m or ng has none.
    for (const QString& initial : initialsLongestFirst_) {
        // For "gwaa", with initials "gw" and "g", the split is "gw" and "aa" when "aa" is a final;
        // "g" and "waa" are tried only if it is not.
        if (body.startsWith(initial) && finals_.contains(body.mid(initial.size())))
            return std::pair{initial, body.mid(initial.size())};
    }
    if (finals_.contains(body))
        return std::pair{QString(), body};
    return std::nullopt;
}

std::optional<QString> RomanisationScheme::convert(const QString& syllable) const
{
    const QString folded = asciiFolded(syllable);
    // At least one letter before the tone digit.
    if (folded.size() < 2 || !folded.back().isDigit())
        return std::nullopt;
    const QChar tone = folded.back();
    // The digit must be a tone that at least one of the three tone tables knows.
    if (!toneMarks_.contains(tone) && !toneLows_.contains(tone) && !toneSuffixes_.contains(tone))
        return std::nullopt;
    const std::optional<std::pair<QString, QString>> parts = split(folded.chopped(1));
    if (!parts)
        return std::nullopt;
    const auto& [initial, final] = *parts;
    QString shownInitial = initials_.value(initial);
    for (auto it = initialBefore_.cbegin(); it != initialBefore_.cend(); ++it) {
        // A key such as "j yu" overrides the initial "j" when the final starts with "yu".
        const QStringList rule = it.key().split(QLatin1Char(' '));
        if (rule.value(0) == initial && final.startsWith(rule.value(1)))
            shownInitial = it.value();
    }
    QString shownFinal = finals_.value(final);
    // The low-tone letters go after the final's last vowel letter (at its end when it has none).
    qsizetype lastVowel = -1;
    qsizetype firstVowel = -1;
    for (qsizetype i = 0; i < shownFinal.size(); ++i) {
        if (vowels_.contains(shownFinal[i])) {
            lastVowel = i;
            if (firstVowel < 0)
                firstVowel = i;
        }
    }
    shownFinal.insert(lastVowel < 0 ? shownFinal.size() : lastVowel + 1, toneLows_.value(tone));
    // The mark goes on the first vowel letter, or on the first letter of a syllabic nasal.
    if (!toneMarks_.value(tone).isEmpty())
        shownFinal.insert(firstVowel < 0 ? 1 : firstVowel + 1, toneMarks_.value(tone));
    // NFC joins each combining mark with the letter before it where a precomposed letter exists.
    return (shownInitial + shownFinal + toneSuffixes_.value(tone)).normalized(QString::NormalizationForm_C);
}

QString shownReading(const QString& reading, Romanisation romanisation)
{
    if (romanisation == Romanisation::Stored)
        return reading;
    return RomanisationScheme::of(romanisation).convert(reading).value_or(reading);
}

bool looksLikeJyutping(const QStringList& readings)
{
    if (readings.isEmpty())
        return false;
    // Only whether a syllable converts matters here, checked against the Yale table.
    const RomanisationScheme& scheme = RomanisationScheme::of(Romanisation::Yale);
    const qsizetype known = std::count_if(readings.begin(), readings.end(),
                                          [&scheme](const QString& reading) { return scheme.convert(reading).has_value(); });
    // Nine in ten without floating point: 9 of 10 gives 90 >= 90, true; 8 of 10 gives 80 < 90,
    // false.
    return known * 10 >= readings.size() * 9;
}

} // namespace tessaly
