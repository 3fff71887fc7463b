#pragma once

// Every statement the program runs against the dictionary tables. The texts are
// the same for both databases; values are always bound ("?"), never joined in.
// Each passes to Database as it is. A statement is kept here only while
// something runs it.
// Text keys (xin, pinyin, yin, ci) compare ignoring ASCII letter case only, on
// both databases: each side of such a comparison is written in braces,
// "{xin}={?}", and each database reads them its own way (StatementMarks.h).
// "order by yx desc" is written with NULLS LAST so a null priority sorts after
// 0 on both databases.

#include <QLatin1String>
#include <QString>
#include <QStringList>

namespace tessaly::sql {

// zidian1: character entries, one row per character and reading.
// Every column, in the order EntryTable reads them.
inline constexpr QLatin1String kEntriesOfCharacter{
    "select id, xin, pinyin, yi, li, kx, gy, yx from zidian1 where {xin}={?} order by id"};
inline constexpr QLatin1String kLookupPhrasesOfCharacter{"select ci, yin from zidian3 where {xin}={?} order by id"};
inline constexpr QLatin1String kAllEntryIds{"select id, xin from zidian1 order by id"};
inline constexpr QLatin1String kFirstEntryCharacters{"select xin from zidian1 order by id limit ?"};
inline constexpr QLatin1String kCharacterOfEntry{"select xin from zidian1 where id=?"};
inline constexpr QLatin1String kCountEntries{"select count(*) from zidian1"};
inline constexpr QLatin1String kSetPriorityOfCharacter{
    "update zidian1 set yx=case when id=? then 1 else 0 end where {xin}={?}"};
inline constexpr QLatin1String kInsertEntry{
    "insert into zidian1 (xin, pinyin, yx, yi, li, kx, gy) values (?, ?, ?, ?, ?, ?, ?) returning id"};
inline constexpr QLatin1String kClearAllPriorities{"update zidian1 set yx=0"};
inline constexpr QLatin1String kFirstEntryOfCharacter{
    "select id, xin, pinyin, yi, li, kx, gy, yx from zidian1 where {xin}={?} order by id limit 1"};
inline constexpr QLatin1String kFirstIdOfEntry{
    "select id from zidian1 where {xin}={?} and {pinyin}={?} order by id limit 1"};
// A null value keeps the column as it is.
inline constexpr QLatin1String kUpdateEntryTexts{
    "update zidian1 set pinyin=coalesce(?, pinyin), yi=coalesce(?, yi), li=coalesce(?, li), "
    "kx=coalesce(?, kx), gy=coalesce(?, gy) where id=?"};

// zidian2: readings with their recordings.
inline constexpr QLatin1String kFirstIdOfReading{"select id from zidian2 where {yin}={?} order by id limit 1"};
inline constexpr QLatin1String kFirstRowOfReading{
    "select id, yin, xin, du from zidian2 where {yin}={?} order by id limit 1"};
inline constexpr QLatin1String kReadingNamesWithPrefix{
    "select yin from zidian2 where {yin} like {?} escape '\\' order by id"};
inline constexpr QLatin1String kCountReadings{"select count(*) from zidian2"};
inline constexpr QLatin1String kInsertReading{
    "insert into zidian2 (yin, du, xin, intro) values (?, ?, ?, ?) returning id"};
inline constexpr QLatin1String kInsertRecording{"insert into zidian2 (yin, du) values (?, ?) returning id"};
inline constexpr QLatin1String kSetRecording{"update zidian2 set yin=?, du=? where id=?"};
inline constexpr QLatin1String kSetRecordingOfRow{"update zidian2 set du=? where id=?"};
inline constexpr QLatin1String kRecordingsInOrder{"select id, yin, du from zidian2 order by id"};
// A null value keeps the column as it is.
inline constexpr QLatin1String kUpdateReadingTexts{
    "update zidian2 set intro=coalesce(?, intro), xin=coalesce(?, xin) where id=?"};

// zidian3: phrase-specific readings.
inline constexpr QLatin1String kInsertPhraseRule{
    "insert into zidian3 (xin, ci, yin) values (?, ?, ?) returning id"};
inline constexpr QLatin1String kFirstIdOfPhraseRule{
    "select id from zidian3 where {xin}={?} and {ci}={?} order by id limit 1"};
inline constexpr QLatin1String kSetPhraseRule{"update zidian3 set xin=?, ci=?, yin=? where id=?"};

// config: the one settings row; readers take the first.
inline constexpr QLatin1String kFirstConfigRow{"select id, qinjin, ver, slee from config order by id limit 1"};
inline constexpr QLatin1String kScenarioText{"select qinjin from config order by id limit 1"};
inline constexpr QLatin1String kReadingGap{"select slee from config order by id limit 1"};
inline constexpr QLatin1String kLatestVersion{"select ver from config order by id limit 1"};
inline constexpr QLatin1String kFirstConfigId{"select id from config order by id limit 1"};
inline constexpr QLatin1String kSetReadingGap{"update config set slee=?"};
inline constexpr QLatin1String kSetLatestVersion{"update config set ver=?"};
inline constexpr QLatin1String kSetScenarioText{"update config set qinjin=? where id=?"};
inline constexpr QLatin1String kInsertConfig{
    "insert into config (ver, qinjin, slee) values (?, ?, ?) returning id"};
inline constexpr QLatin1String kInsertScenarioConfig{"insert into config (ver, qinjin) values (?, ?) returning id"};

// Sentence loading: each statement serves every distinct character (or reading)
// of a sentence at once, so loading costs one statement per table however long
// the sentence is. "%1" stands for copies of kSentenceLookupRow joined by ", ":
// one row of one bound value per character, and each answer row starts with
// that character.
inline constexpr QLatin1String kSentenceLookupRow{"(cast(? as text))"};
inline constexpr QLatin1String kPreferredReadingsOfCharacters{
    "select v.column1, (select pinyin from zidian1 where {xin}={v.column1} "
    "order by yx desc nulls last, id limit 1) from (values %1) as v"};
inline constexpr QLatin1String kPhraseRulesOfCharacters{
    "select v.column1, z.xin, z.ci, z.yin from (values %1) as v "
    "join zidian3 z on {z.xin}={v.column1} order by z.id"};
inline constexpr QLatin1String kRecordingsOfReadings{
    "select v.column1, (select du from zidian2 where {yin}={v.column1} order by id limit 1) "
    "from (values %1) as v"};

// The maintenance jobs read each table once and write only the rows that
// change, a batch per statement: "%1" stands for copies of the row pattern
// joined by ", ". Ids are cast so both databases compare them as integers.
inline constexpr QLatin1String kEntriesForMaintenance{
    "select id, xin, pinyin, yi, li, kx, gy from zidian1 order by id"};
inline constexpr QLatin1String kEntryKeysForMaintenance{"select id, xin, pinyin from zidian1 order by id"};
inline constexpr QLatin1String kReadingListsForMaintenance{"select id, yin, xin from zidian2 order by id"};
inline constexpr QLatin1String kListUpdateRow{"(cast(? as bigint), cast(? as text))"};
inline constexpr QLatin1String kSetReadingLists{
    "update zidian2 set xin=v.column2 from (values %1) as v where zidian2.id=v.column1"};
inline constexpr QLatin1String kIdRow{"cast(? as bigint)"};
inline constexpr QLatin1String kDeleteEntries{"delete from zidian1 where id in (%1)"};
// Whole entries added where their character and reading are missing, naming
// each one added.
// The last value of a row is its place in the batch, so ids follow the batch's order.
inline constexpr QLatin1String kNewEntryRow{
    "(cast(? as text), cast(? as text), cast(? as integer), cast(? as text), cast(? as text), "
    "cast(? as text), cast(? as text), cast(? as integer))"};
inline constexpr QLatin1String kInsertEntriesIfMissingNamed{
    "insert into zidian1 (xin, pinyin, yx, yi, li, kx, gy) "
    "select v.column1, v.column2, v.column3, v.column4, v.column5, v.column6, v.column7 from (values %1) as v "
    "where not exists (select 1 from zidian1 where {xin}={v.column1} and {pinyin}={v.column2}) order by v.column8 "
    "returning xin, pinyin"};

// Reading the catalogue tells a database file from any other file.
inline constexpr QLatin1String kCountCatalogue{"select count(*) from sqlite_master"};
// The key columns of the server's dictionary tables still of type citext, as
// servers made before keys compared as on the local file have them (lower()
// of every letter); tables not made yet have none.
inline constexpr QLatin1String kCountCitextKeyColumns{
    "select count(*) from pg_attribute a join pg_type t on t.oid=a.atttypid "
    "where a.attrelid in (to_regclass('zidian1'), to_regclass('zidian2'), to_regclass('zidian3')) "
    "and t.typname='citext' and a.attnum>0 and not a.attisdropped"};

// Importing a lexicon: what exists is read once, then the rows are added a
// batch per statement, each only when it is still missing once its key is
// locked, so an editor adding the same row meanwhile leaves no duplicate. A
// new entry is the common reading only while its character has none. "%1"
// stands for copies of the batch's row, joined by ", ".
inline constexpr QLatin1String kAllEntryKeys{"select xin, pinyin, yx from zidian1 order by id"};
inline constexpr QLatin1String kAllReadingNames{"select yin from zidian2 order by id"};
inline constexpr QLatin1String kAllPhraseRuleKeys{"select xin, ci from zidian3 order by id"};
inline constexpr QLatin1String kImportReadingRow{"(cast(? as text))"};
inline constexpr QLatin1String kInsertReadingsIfMissing{
    "insert into zidian2 (yin) select v.column1 from (values %1) as v "
    "where not exists (select 1 from zidian2 where {yin}={v.column1})"};
inline constexpr QLatin1String kImportEntryRow{"(cast(? as text), cast(? as text), cast(? as integer))"};
inline constexpr QLatin1String kInsertEntriesIfMissing{
    "insert into zidian1 (xin, pinyin, yx) select v.column1, v.column2, "
    "case when exists (select 1 from zidian1 where {xin}={v.column1} and yx=1) then 0 else v.column3 end "
    "from (values %1) as v where not exists (select 1 from zidian1 where {xin}={v.column1} and {pinyin}={v.column2})"};
// The reader lets the last fitting rule win, so the import's rules keep the
// batch's order: the last value of a row is its place.
inline constexpr QLatin1String kImportPhraseRuleRow{
    "(cast(? as text), cast(? as text), cast(? as text), cast(? as integer))"};
inline constexpr QLatin1String kInsertPhraseRulesIfMissing{
    "insert into zidian3 (xin, ci, yin) select v.column1, v.column2, v.column3 from (values %1) as v "
    "where not exists (select 1 from zidian3 where {xin}={v.column1} and {ci}={v.column2}) order by v.column4"};
// Rules an import writes again further on: removed only while they still
// hold what it read.
inline constexpr QLatin1String kPhraseRuleWithIdRow{
    "(cast(? as bigint), cast(? as text), cast(? as text), cast(? as text))"};
inline constexpr QLatin1String kDeleteUnchangedPhraseRules{
    "delete from zidian3 where id in (select z.id from (values %1) as v join zidian3 z on z.id=v.column1 "
    "and {z.xin}={v.column2} and {z.ci}={v.column3} and {z.yin}={v.column4})"};
// Rules moved after the others: taken out as they are now, then added again.
inline constexpr QLatin1String kTakePhraseRules{"delete from zidian3 where id in (%1) returning id, xin, ci, yin"};
// The key locks of the find-or-add below, for a batch of (table, key) rows at
// once: the table's lock shared, then the key's as the columns compare it.
inline constexpr QLatin1String kLockKeyRow{"(cast(? as text), cast(? as text))"};
inline constexpr QLatin1String kLockKeys{
    "select count(*) from (select pg_advisory_xact_lock_shared(hashtext(v.column1), 0), "
    "pg_advisory_xact_lock(hashtextextended(v.column1 || chr(31) || {v.column2}, 0)) "
    "from (values %1) as v) as locked"};

// Transactions written out, for the find-or-add below.
inline constexpr QLatin1String kBeginTransaction{"begin"};
inline constexpr QLatin1String kCommitTransaction{"commit"};
inline constexpr QLatin1String kRollbackTransaction{"rollback"};

// Find-or-add by key. The local file takes its write lock before the lookup, so
// a second writer waits until the first has added its row; the remote database
// serialises on a lock of the table and the key as the columns compare it
// (kLockKeys), released when the transaction ends.
inline constexpr QLatin1String kBeginWriteTransaction{"begin immediate"};

// Copying the tables between the two databases: the statements that read,
// add and rewrite whole rows come from each table's column list
// (TableColumns).
// Savepoints let one failed batch be undone and retried row by row without
// giving up the table's lock.
inline constexpr QLatin1String kSavepoint{"savepoint copy_batch"};
inline constexpr QLatin1String kReleaseSavepoint{"release savepoint copy_batch"};
inline constexpr QLatin1String kRollbackToSavepoint{"rollback to savepoint copy_batch"};

// A copy holds a whole table against this program's other writers until its
// transaction ends: on the server it takes the table's lock exclusively, which
// every find-or-add (kLockKeys) takes shared before its key's lock; the local
// file's write transaction already holds out every other writer.
inline constexpr QLatin1String kLockTable{"select pg_advisory_xact_lock(hashtext(cast(? as text)), 0)"};

// han_characters: the Han database's data per character. Its key is the
// character exactly (no letters to fold). Whether the table exists is asked
// first: files made before it have none.
inline constexpr QLatin1String kLocalTableExists{
    "select count(*) from sqlite_master where type='table' and name=?"};
inline constexpr QLatin1String kServerTableExists{"select count(*) from pg_tables where tablename=? and schemaname=current_schema()"};
inline constexpr QLatin1String kLocalIndexExists{
    "select count(*) from sqlite_master where type='index' and name=?"};
inline constexpr QLatin1String kServerIndexExists{"select count(*) from pg_indexes where indexname=? and schemaname=current_schema()"};
inline constexpr QLatin1String kHanCharacter{
    "select character, definition, mandarin, radical, additional_strokes, total_strokes, simplified_variants, "
    "traditional_variants from han_characters where character=?"};
inline constexpr QLatin1String kClearHanCharacters{"delete from han_characters"};
// An import builds the search indexes once after its rows rather than row by row.
inline constexpr QLatin1String kDropHanRadicalIndex{"drop index if exists han_characters_radical"};
inline constexpr QLatin1String kDropHanStrokesIndex{"drop index if exists han_characters_strokes"};
inline constexpr QLatin1String kCreateHanRadicalIndex{
    "create index han_characters_radical on han_characters (radical, additional_strokes)"};
inline constexpr QLatin1String kCreateHanStrokesIndex{"create index han_characters_strokes on han_characters (total_strokes)"};
// A character with no strokes beyond its radical is a form of that radical (水, 氵).
inline constexpr QLatin1String kRadicalOfForm{
    "select radical from han_characters where character=? and additional_strokes=0"};
// Only a table's owner may index it; an extension wants CREATE on the database.
inline constexpr QLatin1String kServerOwnsTable{
    "select cast(pg_has_role(c.relowner, 'usage') as integer) from pg_class c where c.oid=to_regclass(cast(? as text))"};
inline constexpr QLatin1String kServerMayCreateExtension{
    "select cast(has_database_privilege(current_database(), 'create') as integer)"};
// The trigram operators the server's search indexes are built with.
inline constexpr QLatin1String kCountTrigramExtension{"select count(*) from pg_extension where extname='pg_trgm'"};
inline constexpr QLatin1String kCreateTrigramExtension{"create extension pg_trgm"};
// The local file's full-text table of the definitions rebuilt from the table.
inline constexpr QLatin1String kRebuildDefinitionIndex{"insert into han_definitions (han_definitions) values ('rebuild')"};
inline constexpr QLatin1String kCountHanCharacters{"select count(*) from han_characters"};
inline constexpr QLatin1String kHanVariants{
    "select character, simplified_variants, traditional_variants from han_characters "
    "where coalesce(simplified_variants, '')<>'' or coalesce(traditional_variants, '')<>''"};

// Roles and the change log of a shared server (ServerRoles). The log's table
// exists once the server is set up with roles; until then every login does
// what it did before. A privilege on a table is asked one at a time, since
// has_table_privilege() with several answers whether any is held.
inline constexpr QLatin1String kServerLoginAndSetUp{
    "select session_user::text, cast(to_regclass('tessaly_audit') is not null as integer)"};
inline constexpr QLatin1String kServerRights{
    "select cast(has_table_privilege('zidian1', 'select') as integer), "
    "cast(has_table_privilege('zidian1', 'insert') and has_table_privilege('zidian1', 'update') "
    "and has_table_privilege('zidian2', 'insert') and has_table_privilege('zidian2', 'update') "
    "and has_table_privilege('zidian3', 'insert') and has_table_privilege('zidian3', 'update') as integer), "
    "cast(has_table_privilege('zidian1', 'delete') and has_table_privilege('zidian2', 'delete') "
    "and has_table_privilege('zidian3', 'delete') as integer), "
    "cast(has_table_privilege('config', 'update') and has_table_privilege('tessaly_audit', 'select') as integer), "
    "(select r.rolname::text from pg_roles r where r.rolname in "
    "('tessaly_administrator', 'tessaly_editor', 'tessaly_learner') and pg_has_role(session_user, r.oid, 'member') "
    "order by array_position(array['tessaly_administrator', 'tessaly_editor', 'tessaly_learner'], r.rolname::text) "
    "limit 1)"};
// Whether the login may make one kind of write (insert, update, delete) on a table.
inline constexpr QLatin1String kHasTablePrivilege{
    "select cast(has_table_privilege(cast(? as text), cast(? as text)) as integer)"};
inline constexpr QLatin1String kLoginExists{"select count(*) from pg_roles where rolname=?"};
// The logins holding one of the three roles, each with the highest it holds.
inline constexpr QLatin1String kServerUsers{
    "select u.rolname::text, (select r.rolname::text from pg_roles r where r.rolname in "
    "('tessaly_administrator', 'tessaly_editor', 'tessaly_learner') and pg_has_role(u.oid, r.oid, 'member') "
    "order by array_position(array['tessaly_administrator', 'tessaly_editor', 'tessaly_learner'], r.rolname::text) "
    "limit 1) as role from pg_roles u where u.rolcanlogin and exists (select 1 from pg_auth_members m "
    "join pg_roles r on r.oid=m.roleid where m.member=u.oid and r.rolname in "
    "('tessaly_administrator', 'tessaly_editor', 'tessaly_learner')) order by u.rolname"};
// Logins are made and dropped by the set-up's own functions, which quote
// the name themselves; a server set up before them lacks them.
inline constexpr QLatin1String kCountLoginFunctions{
    "select count(*) from (values (to_regprocedure('tessaly_add_login(text,text,text)')), "
    "(to_regprocedure('tessaly_remove_login(text)'))) as f(p) where p is not null"};
inline constexpr QLatin1String kAddLogin{
    "select tessaly_add_login(cast(? as text), cast(? as text), cast(? as text))"};
inline constexpr QLatin1String kRemoveLogin{"select cast(tessaly_remove_login(cast(? as text)) as integer)"};
// The change log, oldest first; a null value leaves its filter out.
inline constexpr QLatin1String kAuditLog{
    "select to_char(at at time zone 'UTC', 'YYYY-MM-DD HH24:MI:SS'), login, table_name, row_id, action, "
    "coalesce(old_values::text, ''), coalesce(new_values::text, '') from tessaly_audit "
    "where (cast(? as timestamptz) is null or at >= cast(? as timestamptz)) "
    "and (cast(? as text) is null or login=cast(? as text)) "
    "and (cast(? as text) is null or table_name=cast(? as text)) order by id"};

// The learner's own file (user.sqlite): history and word lists.
inline constexpr QLatin1String kUserFileVersion{"pragma user_version"};
inline constexpr QLatin1String kUserFileForeignKeys{"pragma foreign_keys=on"};
inline constexpr QLatin1String kUserFileJournal{"pragma journal_mode=wal"};
inline constexpr QLatin1String kUserFileSync{"pragma synchronous=normal"};
inline constexpr QLatin1String kNewestHistoryEntry{"select id, kind, text, source from history order by id desc limit 1"};
inline constexpr QLatin1String kMoveHistoryEntry{"update history set at=? where id=?"};
inline constexpr QLatin1String kAddHistoryEntry{
    "insert into history (at, kind, text, source) values (?, ?, ?, ?) returning id"};
// Keeps the newest entries, as many as bound.
inline constexpr QLatin1String kTrimHistory{
    "delete from history where id <= (select id from history order by id desc limit 1 offset ?)"};
inline constexpr QLatin1String kHistory{"select id, at, kind, text, source from history order by id desc limit ?"};
inline constexpr QLatin1String kClearHistory{"delete from history"};
inline constexpr QLatin1String kClearHistoryBetween{"delete from history where at >= ? and at < ?"};
inline constexpr QLatin1String kWordLists{
    "select l.name, (select count(*) from word_list_items i where i.list_id=l.id) from word_lists l order by l.id"};
inline constexpr QLatin1String kWordListId{"select id from word_lists where name=?"};
inline constexpr QLatin1String kAddWordList{"insert into word_lists (name) values (?) returning id"};
inline constexpr QLatin1String kRenameWordList{"update word_lists set name=? where id=?"};
inline constexpr QLatin1String kDeleteWordListItems{"delete from word_list_items where list_id=?"};
inline constexpr QLatin1String kDeleteWordList{"delete from word_lists where id=?"};
inline constexpr QLatin1String kWordListItemId{
    "select id from word_list_items where list_id=? and character=? and reading is ?"};
inline constexpr QLatin1String kSetWordListNote{"update word_list_items set note=? where id=?"};
inline constexpr QLatin1String kAddWordListItem{
    "insert into word_list_items (list_id, character, reading, note) values (?, ?, ?, ?) returning id"};
inline constexpr QLatin1String kRemoveWordListItems{"delete from word_list_items where list_id=? and character=?"};
inline constexpr QLatin1String kPreference{"select value from preferences where name=?"};
inline constexpr QLatin1String kSetPreference{
    "insert into preferences (name, value) values (?, ?) on conflict (name) do update set value=excluded.value"};
inline constexpr QLatin1String kClipLoudness{
    "select integrated_lufs, true_peak_dbtp, method from clip_loudness where hash=?"};
inline constexpr QLatin1String kSetClipLoudness{
    "insert into clip_loudness (hash, integrated_lufs, true_peak_dbtp, method) values (?, ?, ?, ?) "
    "on conflict (hash) do update set integrated_lufs=excluded.integrated_lufs, "
    "true_peak_dbtp=excluded.true_peak_dbtp, method=excluded.method"};
inline constexpr QLatin1String kWordListItems{
    "select i.character, i.reading, i.note from word_list_items i join word_lists l on l.id=i.list_id "
    "where l.name=? order by i.id"};

// A batch statement with its "%1" filled by `count` copies of one row's
// placeholders, joined by ", ".
inline QString withRows(const QString& statement, const QString& row, qsizetype count)
{
    QStringList rows;
    rows.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        rows << row;
    return statement.arg(rows.join(QStringLiteral(", ")));
}

} // namespace tessaly::sql
