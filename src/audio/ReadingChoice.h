#pragma once

#include "base/Script.h"
#include "storage/Database.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <string>

namespace tessaly {

// The reading used for a character that has none, the pause mark included.
inline QString placeholderReading() { return QStringLiteral("ccc1"); }

// One character (one code point) of a normalised sentence and the reading it is spoken with.
struct ChosenReading {
    QString character;
    QString key;

    friend bool operator==(const ChosenReading&, const ChosenReading&) = default;
};

// A phrase rule holds a phrase of this many characters (code points); the
// editing windows refuse others and a rule of another length never applies.
inline constexpr qsizetype kShortestPhrase = 2;
inline constexpr qsizetype kLongestPhrase = 6;

// A phrase rule of zidian3: `character` takes `reading` where it stands in
// `phrase` at its first place there. Texts are in code points.
struct PhraseRule {
    std::u32string character;
    std::u32string phrase;
    QVariant reading; // null: the rule leaves the key as it was
};

// What the readings of a sentence are chosen from, per distinct character.
// Either part may be empty (a loading step that failed): the characters then
// keep the placeholder, or no phrase rule applies.
struct ReadingSources {
    QHash<QString, QString> preferred;              // characters with a preferred reading
    QHash<QString, QList<PhraseRule>> phraseRules;  // in id order
};

// The distinct characters (code points) of a text, in order of first appearance.
QStringList distinctCharacters(const QString& text);

// The two loading steps. Each serves all the given characters in one statement
// for any passage a reader selects, so loading does not grow with the text.
// Both throw DatabaseError.
// The preferred reading is that of the entry with the highest yx, then the
// lowest id; a character whose preferred entry has no reading is absent.
QHash<QString, QString> loadPreferredReadings(Database& database, const QStringList& characters);
QHash<QString, QList<PhraseRule>> loadPhraseRules(Database& database, const QStringList& characters);

// Entries the dictionary's script is told from: enough for a clear majority,
// few enough to read at every sentence.
inline constexpr int kScriptSampleEntries = 1000;

// The script the dictionary is written in: `setting` when there is one, else
// the script most of its first kScriptSampleEntries entries are written in; none when that cannot
// be told. Throws DatabaseError.
std::optional<Script> dictionaryScript(Database& database, std::optional<Script> setting);

// A normalised sentence in the dictionary's script, one code point for one
// (see ScriptConverter); the text itself without a script or when the
// conversion is unavailable, `unavailable` then getting the reason.
QString inDictionaryScript(const QString& text, std::optional<Script> script, QString* unavailable = nullptr);

// `chosen`, made for a converted text, with the characters of the original
// `text` it was converted from (one code point for one).
QList<ChosenReading> withCharactersOf(QList<ChosenReading> chosen, const QString& text);

// Chooses the reading of every character of a normalised sentence: the
// character's preferred reading, unless a phrase rule fits the text around it,
// the last fitting rule in id order winning; the placeholder without either.
QList<ChosenReading> chooseReadings(const QString& text, const ReadingSources& sources);
// The same, loading the sources first: chosen on the text converted to the
// dictionary's script (`scriptSetting`, else detected), for the original
// characters. Throws DatabaseError.
QList<ChosenReading> chooseReadings(Database& database, const QString& text,
                                    std::optional<Script> scriptSetting = std::nullopt,
                                    QString* conversionUnavailable = nullptr);

// The readings chosen, in the sentence's order.
QStringList keysOf(const QList<ChosenReading>& chosen);

// The recording of each distinct reading: the du of its first zidian2 row (lowest
// id). Readings without a row, or whose first row holds no recording, are absent.
// Throws DatabaseError.
QHash<QString, QByteArray> loadRecordings(Database& database, const QStringList& keys);

} // namespace tessaly
