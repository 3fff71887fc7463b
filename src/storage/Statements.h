#pragma once

// Every statement the program runs against the dictionary tables. The texts are
// the same for both databases; values are always bound ("?"), never joined in.
// "order by yx desc" is written with NULLS LAST so a null priority sorts after
// 0 on both databases.

namespace tessaly::sql {

// zidian1: character entries, one row per character and reading.
inline constexpr auto kEntriesOfCharacter = "select * from zidian1 where xin=? order by id";
inline constexpr auto kAllEntries = "select * from zidian1 order by id";
inline constexpr auto kAllEntryIds = "select id, xin from zidian1 order by id";
inline constexpr auto kEntryById = "select * from zidian1 where id=?";
inline constexpr auto kEntryOfCharacterAndReading =
    "select * from zidian1 where xin=? and pinyin=? order by id";
inline constexpr auto kEntriesOfReading = "select * from zidian1 where pinyin=?";
inline constexpr auto kEntriesCitingText = "select * from zidian1 where yi like ? escape '\\'";
inline constexpr auto kDuplicateEntries =
    "select * from zidian1 where pinyin=? and xin=? and id <> ? order by id";
inline constexpr auto kDeleteEntry = "delete from zidian1 where id=?";
inline constexpr auto kCountEntries = "select count(*) from zidian1";
inline constexpr auto kSetPriorityOfCharacter =
    "update zidian1 set yx=case when id=? then 1 else 0 end where xin=?";
inline constexpr auto kInsertEntry =
    "insert into zidian1 (xin, pinyin, yx, yi, li, kx, gy) values (?, ?, ?, ?, ?, ?, ?) returning id";
inline constexpr auto kUpdateEntryTexts =
    "update zidian1 set yx=?, yi=?, li=?, kx=?, gy=? where id=?";
inline constexpr auto kClearAllPriorities = "update zidian1 set yx=0";

// zidian2: readings with their recordings.
inline constexpr auto kReadingRow = "select * from zidian2 where yin=? order by id";
inline constexpr auto kFirstIdOfReading = "select id from zidian2 where yin=? order by id limit 1";
inline constexpr auto kFirstRowOfReading =
    "select id, yin, xin, du from zidian2 where yin=? order by id limit 1";
inline constexpr auto kReadingNamesWithPrefix =
    "select yin from zidian2 where yin like ? escape '\\' order by id";
inline constexpr auto kAllReadings = "select * from zidian2 order by id";
inline constexpr auto kCountReadings = "select count(*) from zidian2";
inline constexpr auto kInsertReading =
    "insert into zidian2 (yin, du, xin, intro) values (?, ?, ?, ?) returning id";
inline constexpr auto kInsertRecording = "insert into zidian2 (yin, du) values (?, ?) returning id";
inline constexpr auto kSetRecording = "update zidian2 set yin=?, du=? where id=?";
inline constexpr auto kSetCharactersOfReading = "update zidian2 set xin=? where id=?";

// zidian3: phrase-specific readings.
inline constexpr auto kPhrasesOfCharacter = "select * from zidian3 where xin=? order by id";
inline constexpr auto kPhraseRule = "select * from zidian3 where xin=? and ci=? order by id";
inline constexpr auto kAllPhrases = "select * from zidian3 order by id";
inline constexpr auto kPhraseRuleWithReading =
    "select * from zidian3 where xin=? and ci=? and yin=? order by id";
inline constexpr auto kInsertPhraseRule =
    "insert into zidian3 (xin, ci, yin) values (?, ?, ?) returning id";
inline constexpr auto kSetPhraseReading = "update zidian3 set yin=? where id=?";

// config: the one settings row; readers take the first.
inline constexpr auto kFirstConfigRow = "select * from config order by id limit 1";
inline constexpr auto kScenarioText = "select qinjin from config order by id limit 1";
inline constexpr auto kReadingGap = "select slee from config order by id limit 1";
inline constexpr auto kLatestVersion = "select ver from config order by id limit 1";
inline constexpr auto kSetLatestVersion = "update config set ver=?";
inline constexpr auto kSetReadingGap = "update config set slee=?";
inline constexpr auto kSetScenarioText = "update config set qinjin=? where id=?";
inline constexpr auto kInsertConfig =
    "insert into config (ver, qinjin, slee) values (?, ?, ?) returning id";

// Sentence loading: each statement serves every distinct character (or reading)
// of a sentence at once, so loading costs one statement per table however long
// the sentence is. "%1" stands for copies of kSentenceLookupRow joined by ", ":
// one row of one bound value per character, and each answer row starts with
// that character. citext is the case-blind text type of the remote database;
// the local file reads that type name as plain text and compares by the
// column's own NOCASE collation.
inline constexpr auto kSentenceLookupRow = "(cast(? as citext))";
inline constexpr auto kPreferredReadingsOfCharacters =
    "select v.column1, (select pinyin from zidian1 where xin=v.column1 "
    "order by yx desc nulls last, id limit 1) from (values %1) as v";
inline constexpr auto kPhraseRulesOfCharacters =
    "select v.column1, z.xin, z.ci, z.yin from (values %1) as v "
    "join zidian3 z on z.xin=v.column1 order by z.id";
inline constexpr auto kRecordingsOfReadings =
    "select v.column1, (select du from zidian2 where yin=v.column1 order by id limit 1) "
    "from (values %1) as v";

// Bulk writes to the local file: one transaction syncs the disk once instead of once per row.
inline constexpr auto kBeginTransaction = "begin";
inline constexpr auto kCommitTransaction = "commit";
inline constexpr auto kRollbackTransaction = "rollback";

// Find-or-add by key. The local file takes its write lock before the lookup, so
// a second writer waits until the first has added its row; the remote database
// serialises on a lock of the table and the key as the columns compare it
// (citext compares lower-cased text), released when the transaction ends.
inline constexpr auto kBeginWriteTransaction = "begin immediate";
inline constexpr auto kLockKey =
    "select pg_advisory_xact_lock(hashtextextended(cast(? as text) || chr(31) || lower(cast(? as text)), 0))";

} // namespace tessaly::sql
