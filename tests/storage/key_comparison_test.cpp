// Text keys compare ignoring ASCII letter case only, on both databases: every
// statement that finds, joins, adds-if-missing or locks by a key agrees with
// asciiFolded, so that É1 and é1 (and İ4 and i4) stay two keys while HOENG1
// finds hoeng1.

#include "base/Text.h"
#include "storage/LikePattern.h"
#include "storage/ScopedTransaction.h"
#include "support/TestStatements.h"
#include "support/DictionaryTest.h"

using namespace tessaly;

namespace {

// ASCII case pairs, the characters beside A-Z and a-z, and letters whose case
// lies outside ASCII (which the server's lower() would fold).
const QStringList kReadings{
    QStringLiteral("hoeng1"), QStringLiteral("HOENG1"), QStringLiteral("Hoeng1"), QStringLiteral("hoeng2"),
    QStringLiteral("AZ1"),    QStringLiteral("az1"),    QStringLiteral("@1"),     QStringLiteral("`1"),
    QStringLiteral("[1"),     QStringLiteral("{1"),     QStringLiteral("É1"),     QStringLiteral("é1"),
    QStringLiteral("İ4"),     QStringLiteral("i4"),     QStringLiteral("I4"),     QStringLiteral("ı4"),
    QStringLiteral("Ǎ1"),     QStringLiteral("ǎ1"),     QStringLiteral("Ａ1"),    QStringLiteral("ａ1"),
    QString(QChar(char16_t(0x212A))) + QStringLiteral("1"), QStringLiteral("k1"),
    QStringLiteral("𐐀1"),    QStringLiteral("𐐨1"),    QStringLiteral("ß1"),     QStringLiteral("SS1"),
    QStringLiteral("hoeng1 "),
};
const QStringList kCharacters{QStringLiteral("É"), QStringLiteral("é"), QStringLiteral("İ"), QStringLiteral("i"),
                              QStringLiteral("I"), QStringLiteral("ı"), QStringLiteral("Z"), QStringLiteral("z"),
                              QStringLiteral("["), QStringLiteral("{"), QStringLiteral("行")};
// Every character gets all four readings: two that fold together (hoeng1, HOENG1) and two that do
// not (é1, É1).
const QStringList kEntryReadings{QStringLiteral("é1"), QStringLiteral("É1"), QStringLiteral("hoeng1"),
                                 QStringLiteral("HOENG1")};

// The test's reference for key equality, so the expected rows below are worked out without the
// database: sameKey("HOENG1", "hoeng1") is true, sameKey("É1", "é1") is false.
bool sameKey(const QString& a, const QString& b) { return asciiFolded(a) == asciiFolded(b); }

// One added row: the id the add helper returned and the key it was added under, kept in the order
// of adding, so expected id lists come out in that order.
struct Stored {
    qint64 id;
    QString key;
};

// Run once per database kind; both helpers keep rows in the order the statement returns them, so
// each comparison also checks the order.
class KeyComparisonTest : public test::ConnectedDictionaryTest {
protected:
    std::vector<qint64> ids(const QString& statement, const QVariantList& params)
    {
        std::vector<qint64> found;
        db->forEachRow(statement, params, [&](const StatementRow& row) { found.push_back(row.integer(0)); });
        return found;
    }
    QStringList texts(const QString& statement, const QVariantList& params, int column)
    {
        QStringList found;
        db->forEachRow(statement, params, [&](const StatementRow& row) { found << row.text(column); });
        return found;
    }
};

// Every reading is both a stored key and a probe, so each probe is checked against every other
// reading.
TEST_P(KeyComparisonTest, ReadingLookupsFindExactlyTheAsciiFoldedMatches)
{
    // Each reading is added with its UTF-8 bytes as the second value, and its id is kept in
    // kReadings order.
    std::vector<Stored> stored;
    for (const QString& reading : kReadings)
        stored.push_back({test::addReading(*db, reading, reading.toUtf8()), reading});

    // Each probe is one of the stored keys, so at least its own row matches, which the
    // ASSERT_FALSE below relies on before front() is taken.
    for (const QString& probe : kReadings) {
        SCOPED_TRACE(probe.toStdString());
        std::vector<qint64> matching;
        QStringList matchingKeys;
        QStringList prefixed;
        // For probe "hoeng1", matching is hoeng1, HOENG1 and Hoeng1 but not "hoeng1 ", whose
        // trailing space makes it another key; prefixed holds all four.
        for (const Stored& row : stored) {
            if (sameKey(row.key, probe)) {
                matching.push_back(row.id);
                matchingKeys << row.key;
            }
            if (asciiFolded(row.key).startsWith(asciiFolded(probe)))
                prefixed << row.key;
        }
        ASSERT_FALSE(matching.empty());
        // The earliest-added spelling among the matches; lookups that return one row must give
        // this spelling, not the probe's own.
        const QString first = matchingKeys.front();

        EXPECT_EQ(ids(sql::kReadingRow, {probe}), matching);
        // The first-id and first-row statements must pick the earliest-added match, e.g. hoeng1's
        // id for probe HOENG1.
        EXPECT_EQ(ids(sql::kFirstIdOfReading, {probe}), std::vector<qint64>{matching.front()});
        EXPECT_EQ(ids(sql::kFirstRowOfReading, {probe}), std::vector<qint64>{matching.front()});
        // withRows builds the statement for one lookup row; column 1 must be the stored spelling,
        // so probe "HOENG1" yields "hoeng1".
        EXPECT_EQ(texts(sql::withRows(sql::kRecordingsOfReadings, sql::kSentenceLookupRow, 1), {probe}, 1),
                  QStringList{first});
        // The LIKE prefix search must agree with a folded startsWith, including probes whose
        // characters, such as @ ` [ and {, sit next to the ASCII letter ranges.
        EXPECT_EQ(texts(sql::kReadingNamesWithPrefix, {likePrefixPattern(probe)}, 0), prefixed);
    }
}

TEST_P(KeyComparisonTest, EntryAndPhraseLookupsFindExactlyTheAsciiFoldedMatches)
{
    struct Entry {
        qint64 id;
        QString character, reading;
    };
    std::vector<Entry> entries;
    std::vector<Stored> phrases; // keyed by character; each phrase is its character and 行
    // Each character gets four entries, all with 0 as the last value, and one phrase rule whose
    // phrase is the character followed by 行.
    for (const QString& character : kCharacters) {
        for (const QString& reading : kEntryReadings)
            entries.push_back({test::addEntry(*db, character, reading, 0), character, reading});
        phrases.push_back({test::addPhraseRule(*db, character, character + QStringLiteral("行"), character), character});
    }

    // E.g. "hoeng1" must find the hoeng1 and HOENG1 entries of all eleven characters, 22 ids,
    // while "é1" finds eleven.
    for (const QString& reading : kEntryReadings) {
        std::vector<qint64> expected;
        for (const Entry& entry : entries)
            if (sameKey(entry.reading, reading))
                expected.push_back(entry.id);
        EXPECT_EQ(ids(sql::kEntriesOfReading, {reading}), expected) << reading.toStdString();
    }
    for (const QString& character : kCharacters) {
        SCOPED_TRACE(character.toStdString());
        std::vector<qint64> ofCharacter;
        for (const Entry& entry : entries)
            if (sameKey(entry.character, character))
                ofCharacter.push_back(entry.id);
        EXPECT_EQ(ids(sql::kEntriesOfCharacter, {character}), ofCharacter);
        EXPECT_EQ(ids(sql::kEntriesOfCharacter, {character}), ofCharacter);
        EXPECT_EQ(ids(sql::kFirstEntryOfCharacter, {character}), std::vector<qint64>{ofCharacter.front()});
        // Every priority is 0, so the preferred reading is the first entry's.
        const auto first = std::find_if(entries.begin(), entries.end(),
                                        [&](const Entry& entry) { return entry.id == ofCharacter.front(); });
        // The first entry of each character always has the reading é1, so é1 is the expected
        // preferred reading for every character.
        EXPECT_EQ(texts(sql::withRows(sql::kPreferredReadingsOfCharacters, sql::kSentenceLookupRow, 1), {character}, 1),
                  QStringList{first->reading});
        // Character and reading must both fold-match: ("I", "HOENG1") must give i's hoeng1 entry,
        // since i's entries were added first.
        for (const QString& reading : kEntryReadings) {
            std::vector<qint64> both;
            for (const Entry& entry : entries)
                if (sameKey(entry.character, character) && sameKey(entry.reading, reading))
                    both.push_back(entry.id);
            EXPECT_EQ(ids(sql::kFirstIdOfEntry, {character, reading}), std::vector<qint64>{both.front()})
                << reading.toStdString();
        }

        std::vector<qint64> phraseIds;
        QStringList phraseCharacters;
        for (const Stored& phrase : phrases) {
            if (sameKey(phrase.key, character)) {
                phraseIds.push_back(phrase.id);
                phraseCharacters << phrase.key;
            }
        }
        // For probe "z", the phrase "z行" must find Z's rule "Z行", added first, so the phrase text
        // is also compared folded.
        const QString phrase = character + QStringLiteral("行");
        EXPECT_EQ(ids(sql::kPhrasesOfCharacter, {character}), phraseIds);
        EXPECT_EQ(texts(sql::kLookupPhrasesOfCharacter, {character}, 1), phraseCharacters);
        EXPECT_EQ(ids(sql::kFirstIdOfPhraseRule, {character, phrase}), std::vector<qint64>{phraseIds.front()});
        EXPECT_EQ(texts(sql::withRows(sql::kPhraseRulesOfCharacters, sql::kSentenceLookupRow, 1), {character}, 1),
                  phraseCharacters);
    }
}

TEST_P(KeyComparisonTest, WritesByKeyTouchOnlyTheAsciiFoldedMatches)
{
    // Two entries that differ only in a non-ASCII letter's case, both with reading é1 and 1 as the
    // last value.
    const qint64 upper = test::addEntry(*db, QStringLiteral("É"), QStringLiteral("é1"), 1);
    const qint64 lower = test::addEntry(*db, QStringLiteral("é"), QStringLiteral("é1"), 1);
    test::addReading(*db, QStringLiteral("É1"), QVariant());
    test::addReading(*db, QStringLiteral("HOENG1"), QVariant());
    test::addReading(*db, QStringLiteral("i4"), QVariant());
    test::addPhraseRule(*db, QStringLiteral("行"), QStringLiteral("É行"), QStringLiteral("hong4"));
    test::addPhraseRule(*db, QStringLiteral("A"), QStringLiteral("AB"), QStringLiteral("a1"));

    // The common reading of É leaves é's alone.
    db->execute(sql::kSetPriorityOfCharacter, {upper, QStringLiteral("É")});
    // Setting É's value leaves both rows of the yx column at 1, and the 0 set for é below changes
    // only the second row, so neither statement reaches the other character.
    EXPECT_EQ(texts(QStringLiteral("select yx from zidian1 order by id"), {}, 0),
              (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
    db->execute(sql::kSetPriorityOfCharacter, {qint64(0), QStringLiteral("é")});
    EXPECT_EQ(texts(QStringLiteral("select yx from zidian1 order by id"), {}, 0),
              (QStringList{QStringLiteral("1"), QStringLiteral("0")}));
    // Sets é's value back to its own entry's id before the imports below.
    db->execute(sql::kSetPriorityOfCharacter, {lower, QStringLiteral("é")});

    // é1 and İ4 are new; hoeng1 folds to HOENG1, I4 folds to i4, and É1 is already stored, so only
    // the first two are added.
    const QStringList readings{QStringLiteral("é1"), QStringLiteral("hoeng1"), QStringLiteral("É1"),
                               QStringLiteral("İ4"), QStringLiteral("I4")};
    db->execute(sql::withRows(sql::kInsertReadingsIfMissing, sql::kImportReadingRow, readings.size()),
                {readings[0], readings[1], readings[2], readings[3], readings[4]});
    // Stored spellings are kept as first added (HOENG1, not hoeng1), and the new readings follow
    // in the order given.
    EXPECT_EQ(texts(sql::kAllReadingNames, {}, 0),
              (QStringList{QStringLiteral("É1"), QStringLiteral("HOENG1"), QStringLiteral("i4"), QStringLiteral("é1"),
                           QStringLiteral("İ4")}));

    // É already has a common reading, é has one too; a new character takes the one given.
    db->execute(sql::withRows(sql::kInsertEntriesIfMissing, sql::kImportEntryRow, 3),
                {QStringLiteral("É"), QStringLiteral("É1"), 1, QStringLiteral("é"), QStringLiteral("é1"), 1,
                 QStringLiteral("İ"), QStringLiteral("i4"), 1});
    QStringList named;
    db->forEachRow(sql::withRows(sql::kInsertEntriesIfMissingNamed, sql::kNewEntryRow, 3),
                   {QStringLiteral("é"), QStringLiteral("É1"), 0, QString(), QString(), QString(), QString(), 0,
                    QStringLiteral("i"), QStringLiteral("İ4"), 0, QString(), QString(), QString(), QString(), 1,
                    QStringLiteral("I"), QStringLiteral("I4"), 0, QString(), QString(), QString(), QString(), 2},
                   [&](const StatementRow& row) { named << row.text(0) + row.text(1); });
    EXPECT_EQ(named, (QStringList{QStringLiteral("éÉ1"), QStringLiteral("iİ4"), QStringLiteral("II4")}));
    // i with i4 folds to the I I4 entry just added, so no row comes back.
    db->forEachRow(sql::withRows(sql::kInsertEntriesIfMissingNamed, sql::kNewEntryRow, 1),
                   {QStringLiteral("i"), QStringLiteral("i4"), 0, QString(), QString(), QString(), QString(), 0},
                   [&](const StatementRow& row) { named << row.text(0) + row.text(1); });
    EXPECT_EQ(named.size(), 3) << "i i4 is I I4 again";
    QStringList entries;
    // Columns 0 to 2 joined: e.g. "İi41" is character İ, reading i4 and the third column's 1.
    db->forEachRow(sql::kAllEntryKeys, {}, [&](const StatementRow& row) {
        entries << row.text(0) + row.text(1) + row.text(2);
    });
    // É É1 got 0 although 1 was given, because É already has a row with 1; é é1 was already
    // present and is not added again.
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Éé11"), QStringLiteral("éé11"), QStringLiteral("ÉÉ10"),
                                    QStringLiteral("İi41"), QStringLiteral("éÉ10"), QStringLiteral("iİ40"),
                                    QStringLiteral("II40")}));

    // (行, é行) is new because é differs from É; (行, É行) is skipped even with another reading, and
    // (a, ab) folds to the stored (A, AB).
    db->execute(sql::withRows(sql::kInsertPhraseRulesIfMissing, sql::kImportPhraseRuleRow, 3),
                {QStringLiteral("行"), QStringLiteral("é行"), QStringLiteral("hong4"), 1, QStringLiteral("行"),
                 QStringLiteral("É行"), QStringLiteral("hang4"), 2, QStringLiteral("a"), QStringLiteral("ab"),
                 QStringLiteral("a2"), 3});
    QStringList rules;
    db->forEachRow(sql::kAllPhraseRuleKeys, {}, [&](const StatementRow& row) { rules << row.text(0) + row.text(1); });
    // Only character and phrase decide whether a rule is present, as the skipped hang4 rule shows.
    EXPECT_EQ(rules, (QStringList{QStringLiteral("行É行"), QStringLiteral("AAB"), QStringLiteral("行é行")}));
}

// The server's key locks follow the same rule: É1 and é1 are two locks,
// HOENG1 and hoeng1 one.
TEST_P(KeyComparisonTest, KeysLockAsTheyCompare)
{
    if (GetParam() != DatabaseKind::Remote)
        GTEST_SKIP() << "the local file's write transaction is its only lock";
    ScopedTransaction transaction(*db, ScopedTransaction::Lock::Writing);
    // Seven keys fold to five: é1, HOENG1 with hoeng1, İ4, É1, and i4 with I4.
    db->lockKeys(QStringLiteral("zidian2"), {QStringLiteral("é1"), QStringLiteral("HOENG1"), QStringLiteral("İ4"),
                                             QStringLiteral("É1"), QStringLiteral("hoeng1"), QStringLiteral("i4"),
                                             QStringLiteral("I4")});
    // pg_locks lists the advisory locks this session holds, one for each distinct folded key.
    EXPECT_EQ(db->scalar(QStringLiteral("select count(*) from pg_locks where locktype='advisory' "
                                        "and pid=pg_backend_pid() and mode='ExclusiveLock'"))
                  .toLongLong(),
              5);
}

// Runs every test of the suite against both database kinds, named by kindName.
INSTANTIATE_TEST_SUITE_P(BothDatabases, KeyComparisonTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
