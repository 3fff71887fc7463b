#pragma once

#include "editing/RimeDictionary.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <vector>

namespace tessaly {

// What the dictionary already holds, as far as an import needs it. Texts are
// as stored; the plan compares them without regard to ASCII letter case, as
// the database does.
struct ExistingRows {
    QList<QPair<QString, QString>> entries;  // zidian1 (character, reading)
    QHash<QString, QString> commonReadings;  // character -> the reading of its row with yx 1
    QStringList readings;                    // zidian2 readings
    QList<QPair<QString, QString>> phraseRules; // zidian3 (character, phrase)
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
    std::vector<PlannedPhraseRule> phraseRules;

    // Character lines that are not one character with a one-syllable code.
    qint64 skippedCharacterLines = 0;
    // Word lines that are not 2 to 6 characters with one syllable per character.
    qint64 skippedWordLines = 0;
};

// Plans the import of a character dictionary and a word dictionary (either may
// have no entries) into a database that holds `existing`:
// - one entry per character and reading not yet present; of a character's
//   readings in the file, the one with the highest weight (the first among
//   equals, a line without a weight counting as the highest) gets priority 1
//   and the others 0, unless the character already has a common reading;
// - one reading row per reading of those lines and of the new rules, not yet present;
// - for each word, the first line of its text with the highest weight decides
//   its readings; each distinct character of it (at its first place in the
//   word) whose reading there is not its common reading gets a rule, unless the
//   character and phrase already have one. A character without a common
//   reading always gets the rule.
// Running the plan and planning again over the result adds nothing.
RimeImportPlan planRimeImport(const RimeDictionary& characters, const RimeDictionary& words,
                              const ExistingRows& existing);

} // namespace tessaly
