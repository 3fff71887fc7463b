#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tessaly {

// How readings are shown: as stored, or converted from Jyutping.
enum class Romanisation { Stored, Yale, Ipa };

// "stored", "yale", "ipa"; none for anything else.
std::optional<Romanisation> romanisationNamed(const QString& name);

// A romanisation scheme read from its table (one file per scheme, lines of
// "kind<TAB>jyutping<TAB>shown"): how initials, finals and tones of
// Jyutping syllables are written. Kinds: "initial", "final", "initial-before"
// (an initial written otherwise before finals beginning with the second
// word of the key), "vowels" (the letters a tone mark may sit on),
// "tone-mark" (a combining mark after the final's first vowel letter),
// "tone-low" (letters after the final's last vowel letter), "tone-suffix"
// (letters after the syllable). "-" stands for nothing.
class RomanisationScheme {
public:
    // The scheme's table compiled into the program.
    static const RomanisationScheme& of(Romanisation romanisation);
    static RomanisationScheme fromTable(const QString& table);

    // The syllable (ASCII case aside, a tone digit 1 to 9 at its end) in this
    // scheme; none when it is not a syllable the table knows.
    std::optional<QString> convert(const QString& syllable) const;

private:
    // Splits a syllable without its tone into initial and final; none when it is not one.
    std::optional<std::pair<QString, QString>> split(const QString& body) const;

    QHash<QString, QString> initials_;
    QHash<QString, QString> finals_;
    QHash<QString, QString> initialBefore_; // "j yu" -> shown
    QHash<QChar, QString> toneMarks_, toneLows_, toneSuffixes_;
    QString vowels_;
    QStringList initialsLongestFirst_;
};

// A reading as the learner chose to see it: unknown syllables as stored.
QString shownReading(const QString& reading, Romanisation romanisation);

// Whether most readings (nine in ten of those given) are Jyutping syllables.
bool looksLikeJyutping(const QStringList& readings);

} // namespace tessaly
