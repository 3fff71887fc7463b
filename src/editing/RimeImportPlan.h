#pragma once

#include "base/Script.h"
#include "editing/RimeDictionary.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tessaly {

// A zidian3 row as an import finds it.
struct ExistingPhraseRule {
    qint64 id = 0;
    QString character;
    QString phrase;
    std::optional<QString> reading;
};

// What the dictionary already holds, as far as an import needs it. Texts are
// as stored; the plan compares them without regard to ASCII letter case, as
// the database does.
struct ExistingRows {
    QList<QPair<QString, QString>> entries;  // zidian1 (character, reading), in id order
    QHash<QString, QString> commonReadings;  // character -> the reading of its row with yx 1
    QStringList readings;                    // zidian2 readings
    std::vector<ExistingPhraseRule> phraseRules; // zidian3, in id order
    // Characters the Han database pairs as variant forms of each other
    // (爲 and 為, both traditional forms of 为), each way.
    QHash<QString, QStringList> variants;
};

// One new zidian1 row.
struct PlannedEntry {
    QString character;
    QString reading;
    int priority = 0; // yx: 1 for the common reading
    int line = 0;     // the line of the character file that gave it

    friend bool operator==(const PlannedEntry&, const PlannedEntry&) = default;
};

// One new zidian3 row.
struct PlannedPhraseRule {
    QString character;
    QString phrase;
    QString reading;

    friend bool operator==(const PlannedPhraseRule&, const PlannedPhraseRule&) = default;
};

// The rows an import adds, in the order the files give them, and what it left out.
struct RimeImportPlan {
    std::vector<PlannedEntry> entries;
    QStringList readings; // new zidian2 rows, without a recording
    // The import's rules to write, in this order, once `replacedPhraseRules`
    // are gone: together with the import's rows kept, they stand shortest
    // phrase first in id order.
    std::vector<PlannedPhraseRule> phraseRules;
    // Rows of an earlier import that stand out of that order: removed, and
    // written again among `phraseRules` unless no longer wanted.
    std::vector<ExistingPhraseRule> replacedPhraseRules;
    // Editors' own rules that stood before one of the import's: given new ids
    // after them, as they are, so that they still win where they fit.
    std::vector<ExistingPhraseRule> movedPhraseRules;

    // Character lines that are not one character with a one-syllable code.
    qint64 skippedCharacterLines = 0;
    // Word lines that are not 2 to 6 characters with one syllable per character.
    qint64 skippedWordLines = 0;
};

// The lines of `words` an import reads as words, one per text: of 2 to 6
// characters with one syllable each, the first line of its text with the
// highest weight (a line without a weight counting as the highest), in the
// order the texts first appear. `skipped` gets the lines of another shape.
std::vector<const RimeEntry*> wordLines(const RimeDictionary& words, qint64* skipped = nullptr);

// Plans the import of a character dictionary and a word dictionary (either may
// have no entries) into a database that holds `existing`:
// - one entry per character and reading not yet present; of a character's
//   readings in the file, the one with the highest weight (the first among
//   equals, a line without a weight counting as the highest) gets priority 1
//   and the others 0, unless the character already has a common reading;
// - one reading row per reading of those lines and of the new rules, not yet present;
// - phrase rules such that the reader (chooseReadings: the last fitting rule
//   in id order wins) reads every word as the longest word of the word
//   dictionary that covers a character gives it. A word's readings are those
//   of its wordLines() line. Rules stand shortest phrase first, words of one
//   length in the file's order; a character of a word (at its first place in
//   it) gets a rule where the reader would otherwise read it otherwise: where
//   its reading is not its common reading (always, without a common reading),
//   or where a shorter word's rule would fire inside the word;
// - the same for each other form of a word the reader may meet, unless that
//   form is a word of the file itself: the word put in the dictionary's script
//   as the reader puts a text (`scriptSetting`, else told from the entries as
//   the reader tells it), and the word with one of its characters replaced by a
//   variant form the Han database pairs with it, where the dictionary has
//   entries for that form and the reader keeps it as it is.
// Existing rules whose character, phrase and reading are the ones a word gives
// are the import's own; the others, the editors', are kept, and a character and
// phrase that has one gets no rule. The import's own rows that already stand in
// the planned order are kept; the rest are replaced.
// Running the plan and planning again over the result plans nothing.
RimeImportPlan planRimeImport(const RimeDictionary& characters, const RimeDictionary& words,
                              const ExistingRows& existing, std::optional<Script> scriptSetting = std::nullopt);

} // namespace tessaly
