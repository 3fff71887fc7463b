/*
 * Reference versions of the maintenance jobs that read a whole table into rows, then issue one
 * query or update per row. fillLists drives the two list-filling jobs: for each zidian2 reading it
 * looks characters up in zidian1 through a lookup lambda and a citation filter, and saves the
 * merged list. clearLists blanks every list, completePolyphones adds zidian1 entries for readings
 * named inside meanings, and removeDuplicates finds entries sharing character and reading. Each
 * returns a Run whose report and pane the one-pass jobs are compared against.
 */
#include "support/PerRowSqlJobs.h"

#include "maintenance/PerRowJobs.h"
#include "storage/LikePattern.h"
#include "support/TableRows.h"

namespace tessaly::perrowsql {

namespace {

NullableText textOf(const QVariant& value)
{
    // SQL NULL becomes nullopt; a non-null value whose text is a null QString becomes the empty
    // string, so only real NULLs stay apart from empty text.
    if (value.isNull())
        return std::nullopt;
    const QString text = value.toString();
    return text.isNull() ? QStringLiteral("") : text;
}

QVariant bound(const NullableText& value)
{
    // An unset value binds as a null QVariant of QString type, which stores NULL.
    return value ? QVariant(*value) : QVariant(QMetaType::fromType<QString>());
}

// A negative limit never stops the walk; limit 0 walks no row and limit 3 walks the first three.
bool walkedAll(qint64 walked, qint64 limit) { return limit >= 0 && walked >= limit; }

// Each reading: its lookup, the list grown character by character, the row saved.
template <typename Lookup, typename Cites>
Run fillLists(Database& database, qint64 limit, Lookup lookup, Cites cites)
{
    const std::vector<test::Row> readings = test::rows(database, QStringLiteral("select id, yin, xin from zidian2 order by id"));
    qint64 handled = 0;
    qint64 walked = 0;
    for (const test::Row& row : readings) {
        // walked counts every reading visited, including those skipped below, while handled counts
        // only non-empty readings.
        if (walkedAll(walked++, limit))
            break;
        const NullableText yin = textOf(row.value(1));
        if (!yin || yin->isEmpty())
            continue;
        ++handled;
        NullableText list = textOf(row.value(2));
        for (const test::Row& found : lookup(*yin)) {
            const NullableText character = textOf(found.value(0));
            if (!character || character->isEmpty() || !cites(textOf(found.value(1)), *yin))
                continue;
            // Characters join with '|' in lookup order, e.g. list 行 plus hits 行 and 銀 gives 行|銀;
            // the contains test is on the whole text, so a character already in it anywhere is not
            // added again.
            if (!list || list->isEmpty())
                list = *character;
            else if (!list->contains(*character))
                list = *list + QStringLiteral("|") + *character;
        }
        // Saved for every handled reading even when nothing changed; a list still NULL is written
        // back as NULL.
        database.execute(QStringLiteral("update zidian2 set xin=? where id=?"), {bound(list), row.value(0)});
    }
    return {QStringLiteral("完成，共处理:") + QString::number(handled), {}};
}

} // namespace

Run fillListsFromReadings(Database& database, qint64 limit)
{
    return fillLists(
        database, limit,
        [&database](const QString& yin) {
            // Exact match on the entry's reading; every hit counts, as the citation filter of this
            // job accepts all.
            return test::rows(database, QStringLiteral("select xin, yi from zidian1 where {pinyin}={?} order by id"), {yin});
        },
        [](const NullableText&, const QString&) { return true; });
}

Run fillListsFromMeanings(Database& database, qint64 limit)
{
    return fillLists(
        database, limit,
        [&database](const QString& yin) {
            // The LIKE finds every meaning holding the reading; only citations count.
            return test::rows(database, QStringLiteral("select xin, yi from zidian1 where lower(yi) like "
                                                "lower(cast(? as text)) escape '\\' order by id"),
                                 {likeContainsPattern(yin)});
        },
        [](const NullableText& yi, const QString& yin) { return perrow::likeCites(yi, yin); });
}

Run clearLists(Database& database, qint64 limit)
{
    const std::vector<test::Row> readings = test::rows(database, QStringLiteral("select id from zidian2 order by id"));
    qint64 handled = 0;
    for (const test::Row& row : readings) {
        if (walkedAll(handled, limit))
            break;
        ++handled;
        // Lists become empty text, not NULL.
        database.execute(QStringLiteral("update zidian2 set xin=? where id=?"), {QStringLiteral(""), row.value(0)});
    }
    return {QStringLiteral("完成，共处理:") + QString::number(handled), {}};
}

Run completePolyphones(Database& database, qint64 limit)
{
    const std::vector<test::Row> entries =
        test::rows(database, QStringLiteral("select id, xin, pinyin, yi, li, kx, gy from zidian1 order by id"));
    Run run;
    qint64 searched = 0;
    qint64 added = 0;
    const QString close = QStringLiteral("）");
    for (const test::Row& row : entries) {
        if (walkedAll(searched, limit))
            break;
        ++searched;
        const NullableText xin = textOf(row.value(1));
        const NullableText yi = textOf(row.value(3));
        // Only meanings with a full-width closing parenthesis directly followed by ']' go on.
        if (!yi || !yi->contains(close))
            continue;
        const QStringList pieces = yi->split(close);
        if (std::none_of(pieces.begin(), pieces.end(), [](const QString& p) { return p.startsWith(u']'); }))
            continue;
        // The reading is the text after the last '[' before the first full-width opening
        // parenthesis; e.g. yi 又读[hong4（银行）] gives head 又读[hong4 and reading hong4.
        const qsizetype open = yi->indexOf(QStringLiteral("（"));
        const QString head = open < 0 ? *yi : yi->left(open);
        const qsizetype bracket = head.lastIndexOf(u'[');
        const QString reading = head.mid(bracket + 1);
        // Skipped when there is no '[', nothing after it, a ']' in the reading, or a NULL
        // character.
        if (bracket < 0 || reading.isEmpty() || reading.contains(u']') || !xin)
            continue;
        // An entry with this character and reading already present means nothing is added.
        if (database.scalar(QStringLiteral("select id from zidian1 where {pinyin}={?} and {xin}={?}"), {reading, *xin})
                .isValid())
            continue;
        ++added;
        // The new entry copies the meaning, li, kx and gy of the row it was found in, with yx 0.
        database.insert(QStringLiteral("insert into zidian1 (xin, pinyin, yx, yi, li, kx, gy) "
                                       "values (?, ?, ?, ?, ?, ?, ?) returning id"),
                        {*xin, reading, QVariant::fromValue<qint16>(0), bound(yi), bound(textOf(row.value(4))),
                         bound(textOf(row.value(5))), bound(textOf(row.value(6)))});
        // Each addition goes first, so the pane lists the newest first.
        run.pane.prepend(*xin + QStringLiteral("→") + reading);
    }
    run.report = QStringLiteral("完成，共搜索表[zidian1]的字形:") + QString::number(searched)
        + QStringLiteral(" ，其中新增多音字:") + QString::number(added) + QStringLiteral("(具体报告请看主界面右边栏)");
    return run;
}

Run removeDuplicates(Database& database, bool yes, qint64 limit, QStringList* questions)
{
    const std::vector<test::Row> entries = test::rows(database, QStringLiteral("select id, xin, pinyin from zidian1 order by id"));
    Run run;
    QString marked;
    qint64 searched = 0;
    qint64 found = 0;
    for (const test::Row& row : entries) {
        if (walkedAll(searched, limit))
            break;
        ++searched;
        const QString id = QString::number(row.value(0).toLongLong());
        // Ids already marked as duplicates of an earlier row are skipped, so each group is
        // reported once; wrapping both sides in '|' keeps id 1 from matching inside 12.
        if ((QStringLiteral("|") + marked + QStringLiteral("|")).contains(QStringLiteral("|") + id + QStringLiteral("|")))
            continue;
        for (const test::Row& duplicate :
             test::rows(database, QStringLiteral("select id from zidian1 where {pinyin}={?} and {xin}={?} and id<>? order by id"),
                           {row.value(2), row.value(1), row.value(0)})) {
            const QString other = QString::number(duplicate.value(0).toLongLong());
            run.pane.prepend(row.value(1).toString() + QStringLiteral("→准备删除重复字 ID:") + other);
            marked += QStringLiteral("|") + other;
            ++found;
        }
    }
    // With nothing found no question is asked and nothing is deleted.
    if (found == 0) {
        run.report = QStringLiteral("zidian1检查没有发现重复字！");
        return run;
    }
    // The question is recorded whatever yes is; yes stands for the user's answer.
    if (questions)
        *questions << QStringLiteral("您确定要删除这些重复的同形同音字吗？共搜索") + QString::number(searched)
                + QStringLiteral("个，找到") + QString::number(found) + QStringLiteral("个。(具体报告请看主界面右边栏)");
    if (yes) {
        // marked reads like |5|9, so element 0 is the empty text before the first '|', hence i
        // from 1; this example deletes ids 5 and 9.
        const QStringList elements = marked.split(u'|');
        for (qsizetype i = 1; i < elements.size(); ++i)
            database.execute(QStringLiteral("delete from zidian1 where id=?"), {elements[i].toLongLong()});
    }
    run.report = QStringLiteral("完成删除zidian1重复字检查或删除...");
    return run;
}

} // namespace tessaly::perrowsql
