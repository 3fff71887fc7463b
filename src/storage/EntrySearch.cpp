/*
 * Reads entries for the search box in four ways: by reading pattern, by text in the meaning and
 * other texts, by radical, and by total strokes. Each search is one statement built from
 * selectList, with hanJoin when the Han table exists, and is run by found. found takes the first
 * rows and the total count from the same result. byMeaning narrows the rows through full-text
 * tables on the local file when they exist and its text has at least three code points; otherwise
 * it compares every row with LIKE. prepareIndexes builds those full-text tables locally, or
 * trigram indexes on a server, and quietly does without them when it cannot.
 */
#include "storage/EntrySearch.h"

#include "storage/HanCharacterTable.h"
#include "storage/LikePattern.h"
#include "storage/Schema.h"
#include "storage/ScopedTransaction.h"
#include "storage/Statements.h"

#include <QHash>

namespace tessaly {

namespace {

// The local full-text table over the entry texts. byMeaning uses it only when it exists, and
// prepareIndexes creates it when it is missing.
const QString kEntryTextIndex = QStringLiteral("entry_texts");

// What every search reads: the entry's columns in entryRowOf's order, the
// definition, whether the meaning or definition matched, and the count of all rows found.
QString selectList(bool han, const QString& meaningMatched)
{
    // Columns 0 to 7 feed entryRowOf, 8 is the definition and 9 the match flag. byMeaning sorts on
    // that flag as "order by 10", since SQL counts from 1. Column 10 counts every row the where
    // clause keeps, before limit cuts them.
    return QStringLiteral("select z.id, z.xin, z.pinyin, z.yi, z.li, z.kx, z.gy, z.yx, %1, %2, count(*) over () ")
        .arg(han ? QStringLiteral("h.definition") : QStringLiteral("cast(null as text)"), meaningMatched);
}

QString hanJoin(bool han)
{
    // A left join, so entries whose character has no Han row are still found; their definition
    // comes back null.
    return han ? QStringLiteral("left join han_characters h on h.character=z.xin ") : QString();
}

// Common readings (priority 1) before the others.
const QString kCommonFirst = QStringLiteral("case when z.yx=1 then 0 else 1 end");

// A full-text phrase of the text as typed: inside double quotes, a quote doubled.
QString ftsPhrase(const QString& text)
{
    // For example, a"b becomes "a""b", so a quote in the typed text cannot close the phrase early.
    QString phrase = text;
    phrase.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + phrase + QLatin1Char('"');
}

} // namespace

bool EntrySearch::hasHanTable() { return database_.hasTable(hanCharacterTableName()); }

FoundEntries EntrySearch::found(const QString& statement, QVariantList params)
{
    // The last value is the limit: at least one row is read, for the count it carries.
    const int limit = params.last().toInt();
    // The limit must be the last value. With limit 0 the statement still reads one row, so total
    // carries the full count while rows stays empty. When nothing matches, total stays 0.
    params.last() = std::max(limit, 1);
    FoundEntries result;
    database_.forEachRow(statement, params, [&result, limit](const StatementRow& row) {
        result.total = row.integer(10);
        // Keeps only `limit` rows even though the statement may return one more when the limit is
        // 0.
        if (qsizetype(result.rows.size()) < limit)
            result.rows.push_back({entryRowOf(row), optionalText(row, 8), row.integer(9) != 0});
    });
    return result;
}

FoundEntries EntrySearch::byReading(const QString& pattern, bool toneDigit, int limit)
{
    const bool han = hasHanTable();
    // Two values only, the pattern and the limit, in the order their markers appear.
    const QString statement =
        selectList(han, QStringLiteral("0")) + QStringLiteral("from zidian1 z ") + hanJoin(han)
        + QStringLiteral("where {z.pinyin} like {?} escape '\\' ")
        + (toneDigit ? QStringLiteral("and substr(z.pinyin, length(z.pinyin)) between '0' and '9' ") : QString())
        + QStringLiteral("order by {z.pinyin}, %1, z.id limit ?").arg(kCommonFirst);
    return found(statement, {pattern, limit});
}

FoundEntries EntrySearch::byMeaning(const QString& text, int limit)
{
    const bool han = hasHanTable();
    // The typed text turned into a contains-pattern. The same pattern is bound at every LIKE
    // marker below.
    const QString pattern = likeContainsPattern(text);
    const QString like = QStringLiteral("{%1} like {?} escape '\\'");
    const QStringList entryColumns{QStringLiteral("yi"), QStringLiteral("li"), QStringLiteral("kx"), QStringLiteral("gy")};
    // Values are appended in the order their markers appear in the final statement. The
    // meaning-flag markers in the select list come first, then those of the where clause, and the
    // limit comes last.
    QVariantList params;
    // The meaning and the definition decide the order.
    QString meaningMatched = QStringLiteral("case when ") + like.arg(QStringLiteral("z.yi"));
    params << pattern;
    if (han) {
        meaningMatched += QStringLiteral(" or ") + like.arg(QStringLiteral("h.definition"));
        params << pattern;
    }
    meaningMatched += QStringLiteral(" then 1 else 0 end");

    QString where;
    // Counts code points, not UTF-16 units, so a text of two supplementary characters is still too
    // short. Only the local file has these tables; a server takes the other branch.
    const bool trigrams = text.toStdU32String().size() >= 3 && database_.kind() == DatabaseKind::Local
                          && database_.hasTable(kEntryTextIndex);
    if (trigrams) {
        // The full-text tables give the few rows that may hold the text; each is then compared.
        QStringList candidates{QStringLiteral("z.id in (select rowid from entry_texts where entry_texts match ?)")};
        // Each full-text value is a quoted phrase, so operators typed by the user are matched as
        // text.
        params << ftsPhrase(text);
        if (han && database_.hasTable(hanDefinitionIndexName())) {
            candidates << QStringLiteral("z.xin in (select character from han_characters where rowid in "
                                         "(select rowid from han_definitions where han_definitions match ?))");
            params << ftsPhrase(text);
        } else if (han) {
            candidates << QStringLiteral("z.xin in (select character from han_characters where ")
                              + like.arg(QStringLiteral("definition")) + QLatin1Char(')');
            params << pattern;
        }
        // The full-text match only narrows the candidates. These LIKE tests decide which rows are
        // kept, ignoring ASCII case as the other searches do.
        QStringList exact;
        for (const QString& column : entryColumns) {
            exact << like.arg(QStringLiteral("z.") + column);
            params << pattern;
        }
        if (han) {
            exact << like.arg(QStringLiteral("h.definition"));
            params << pattern;
        }
        where = QStringLiteral("(") + candidates.join(QStringLiteral(" or ")) + QStringLiteral(") and (")
                + exact.join(QStringLiteral(" or ")) + QLatin1Char(')');
    } else {
        // Each table read once by itself: the texts of the entries, then the
        // definitions for the characters they give.
        QStringList texts;
        // Column names are unqualified because they sit inside a subquery on zidian1 alone.
        for (const QString& column : entryColumns) {
            texts << like.arg(column);
            params << pattern;
        }
        where = QStringLiteral("z.id in (select id from zidian1 where ") + texts.join(QStringLiteral(" or "));
        // Union all may list an id twice; "in" ignores the repeat.
        if (han) {
            where += QStringLiteral(" union all select id from zidian1 where xin in (select character from "
                                    "han_characters where ")
                     + like.arg(QStringLiteral("definition")) + QStringLiteral(")");
            params << pattern;
        }
        where += QLatin1Char(')');
    }
    // The limit goes last, where found expects it.
    params << limit;
    // Sorting on column 10 descending puts rows whose meaning or definition matched first.
    const QString statement = selectList(han, meaningMatched) + QStringLiteral("from zidian1 z ") + hanJoin(han)
                              + QStringLiteral("where ") + where
                              + QStringLiteral(" order by 10 desc, %1, z.id limit ?").arg(kCommonFirst);
    return found(statement, params);
}

FoundEntries EntrySearch::byRadical(int radical, std::optional<int> additionalStrokes, int limit)
{
    // Without the Han table there are no radicals to search, so the result has no rows and a total
    // of 0.
    if (!hasHanTable())
        return {};
    QVariantList params{radical};
    QString condition = QStringLiteral("h.radical=? ");
    if (additionalStrokes) {
        condition += QStringLiteral("and h.additional_strokes=? ");
        params << *additionalStrokes;
    }
    params << limit;
    // An inner join, so only entries whose character has a Han row take part.
    return found(selectList(true, QStringLiteral("0"))
                     + QStringLiteral("from han_characters h join zidian1 z on z.xin=h.character where ") + condition
                     + QStringLiteral("order by h.additional_strokes, h.character, %1, z.id limit ?").arg(kCommonFirst),
                 params);
}

FoundEntries EntrySearch::byTotalStrokes(int strokes, int limit)
{
    if (!hasHanTable())
        return {};
    return found(selectList(true, QStringLiteral("0"))
                     + QStringLiteral("from han_characters h join zidian1 z on z.xin=h.character "
                                      "where h.total_strokes=? order by h.radical, h.additional_strokes, h.character, %1, "
                                      "z.id limit ?")
                           .arg(kCommonFirst),
                 {strokes, limit});
}

std::optional<int> EntrySearch::radicalOf(const QString& character)
{
    if (!hasHanTable())
        return std::nullopt;
    // A character with no matching row gives null, which becomes nullopt.
    const QVariant radical = database_.scalar(sql::kRadicalOfForm, {character});
    return radical.isNull() ? std::nullopt : std::optional<int>(radical.toInt());
}

void EntrySearch::prepareIndexes()
{
    try {
        if (database_.kind() == DatabaseKind::Local) {
            if (!database_.hasTable(kEntryTextIndex)) {
                // Each local table is made in its own write transaction. The first is committed
                // even when making the second fails.
                ScopedTransaction transaction(database_, ScopedTransaction::Lock::Writing);
                createLocalEntryTextIndex(database_);
                transaction.commit();
            }
            if (hasHanTable() && !database_.hasTable(hanDefinitionIndexName())) {
                ScopedTransaction transaction(database_, ScopedTransaction::Lock::Writing);
                createLocalDefinitionIndex(database_);
                transaction.commit();
            }
            return;
        }
        struct Index {
            QString table;
            QString name;
            QString statement;
        };
        QList<Index> indexes;
        // The four entry text columns get trigram indexes on ascii_lower, so a search can use them
        // when comparing without ASCII case.
        for (const char* column : {"yi", "li", "kx", "gy"})
            indexes.append({QStringLiteral("zidian1"), QStringLiteral("zidian1_%1_trigrams").arg(QLatin1String(column)),
                            QStringLiteral("create index zidian1_%1_trigrams on zidian1 using gin (ascii_lower(%1) gin_trgm_ops)")
                                .arg(QLatin1String(column))});
        if (hasHanTable())
            indexes.append({hanCharacterTableName(), QStringLiteral("han_characters_definition_trigrams"),
                            QStringLiteral("create index han_characters_definition_trigrams on han_characters "
                                           "using gin (ascii_lower(definition) gin_trgm_ops)")});
        // Once seen, an index costs no statement: a search asks nothing more.
        indexes.removeIf([this](const Index& index) { return database_.hasIndex(index.name); });
        // What the login may not make is not tried: a refused statement
        // would leave an error in the server's log at every search.
        QHash<QString, bool> mayIndex;
        // Whether the login may index a table is asked once per table. The four zidian1 indexes
        // share one answer.
        indexes.removeIf([&](const Index& index) {
            if (!mayIndex.contains(index.table))
                mayIndex.insert(index.table, database_.mayIndex(index.table));
            return !mayIndex.value(index.table);
        });
        if (indexes.isEmpty())
            return;
        // The trigram extension must exist before a gin_trgm_ops index can be made. A login that
        // may not create it skips every index.
        if (database_.scalar(sql::kCountTrigramExtension).toLongLong() == 0) {
            if (!database_.mayCreateExtension())
                return;
            database_.execute(sql::kCreateTrigramExtension);
        }
        // Each index is its own statement. If one fails, the exception is caught below, and the
        // indexes made before it stay.
        for (const Index& index : indexes)
            database_.execute(index.statement);
    } catch (const DatabaseError&) {
        // Without them every search still works, reading every row.
    }
}

} // namespace tessaly
