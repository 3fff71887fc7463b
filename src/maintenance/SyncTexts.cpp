/*
 * Supplies the fixed texts of the table copy: the table names, the questions and titles, the
 * running progress title and the closing report, each put together from literals and numbers.
 */
#include "maintenance/SyncTexts.h"

#include <QStringList>

namespace tessaly::sync {

QString tableName(Table table)
{
    switch (table) {
    case Table::Zidian1:
        return QStringLiteral("zidian1");
    case Table::Zidian2:
        return QStringLiteral("zidian2");
    case Table::Zidian3:
        return QStringLiteral("zidian3");
    case Table::Config:
        // Falling out lets Config, and any value outside the enum, be named "config".
        break;
    }
    return QStringLiteral("config");
}

QString recordingsQuestionTitle() { return QStringLiteral("是否同步录音"); }

QString recordingsQuestionText()
{
    return QStringLiteral("是否同步录音文件？文件较大，如无必要不必同步\r\n选【是】不同步\r\n选【否】进行同步");
}

QString confirmationTitle() { return QStringLiteral("确认同步"); }

QString confirmationText(Table table)
{
    QString text = QStringLiteral("确定要同步这个表吗？[") + tableName(table) + QLatin1Char(']');
    // Only zidian2 gets the extra note about its du column.
    if (table == Table::Zidian2)
        text += QStringLiteral("，二进制录音du列无法同步");
    return text;
}

QString startTitle() { return QStringLiteral("正在同步数据库，请稍等.."); }

QString progressTitle(Table table, qint64 rowsCounted)
{
    // Empty for config, which runSync's progress callback takes to mean the title stays as it is.
    if (table == Table::Config)
        return {};
    return QStringLiteral("正在同步数据表【") + tableName(table) + QStringLiteral("】..") + QString::number(rowsCounted);
}

QString report(Direction direction, qint64 tables, qint64 rowsCounted, qint64 rowsFailed)
{
    QString text = direction == Direction::LocalToRemote ? QStringLiteral("【本地同步到服务器】共同步数据表")
                                                         : QStringLiteral("【服务器同步到本地】共同步数据表");
    text += QString::number(tables) + QStringLiteral("个，同步数据") + QString::number(rowsCounted) + QStringLiteral("个");
    // With 4 tables, 120 rows and 0 failed, the text ends after the row count. Any failures add a
    // third clause with their number.
    if (rowsFailed > 0)
        text += QStringLiteral("，失败") + QString::number(rowsFailed) + QStringLiteral("个");
    return text;
}

QString failedTablesLine(const QList<Table>& tables)
{
    QStringList names;
    for (const Table table : tables)
        names << tableName(table);
    // The table names are joined by '、' in the order given.
    return QStringLiteral("未能同步的数据表：") + names.join(QStringLiteral("、"));
}

} // namespace tessaly::sync
