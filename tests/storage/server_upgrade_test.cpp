// A server made when its key columns were citext is refused until its upgrade,
// which keeps every row, makes it compare keys as a new server does, and
// changes nothing when run again.

#include "storage/Schema.h"
#include "support/TestStatements.h"
#include "support/CitextServer.h"
#include "support/Fixtures.h"
#include "support/TableRows.h"
#include "support/TestDatabase.h"

using namespace tessaly;

namespace {

class ServerUpgradeTest : public ::testing::Test {
protected:
    // Each test starts from a remote dictionary rebuilt by remakeWithCitextKeys and held in old,
    // so a plain open() meets the citext layout.
    void SetUp() override
    {
        TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
        old = std::make_unique<test::TestDictionary>(DatabaseKind::Remote);
        test::remakeWithCitextKeys(*old);
    }

    // What the catalogue says of the dictionary tables: column types and indexes.
    static QStringList catalogue(Database& database)
    {
        QStringList lines;
        // Columns come first, in table and column order, and then index definitions by index name.
        // Two servers with the same layout therefore give equal lists.
        database.forEachRow(QStringLiteral("select table_name || '.' || column_name || ' ' || data_type "
                                           "from information_schema.columns where table_schema=current_schema() "
                                           "order by table_name, ordinal_position"),
                            {}, [&](const StatementRow& row) { lines << row.text(0); });
        database.forEachRow(QStringLiteral("select indexdef from pg_indexes where schemaname=current_schema() "
                                           "order by indexname"),
                            {}, [&](const StatementRow& row) { lines << row.text(0); });
        return lines;
    }

    // Every row of the three keyed tables, in id order, ids included.
    static QStringList rows(Database& database)
    {
        QStringList lines;
        for (const char* table : {"zidian1", "zidian2", "zidian3"}) {
            // Each row becomes its table name followed by its values joined by |, so a change to
            // any value, id included, shows as a different line.
            database.forEachRow(QStringLiteral("select * from %1 order by id").arg(QLatin1String(table)), {},
                             [&](const StatementRow& record) {
                                 QStringList values;
                                 for (int i = 0; i < record.columnCount(); ++i)
                                     values << record.value(i).toString();
                                 lines << QLatin1String(table) + QLatin1Char(' ') + values.join(QLatin1Char('|'));
                             });
        }
        return lines;
    }

    std::unique_ptr<test::TestDictionary> old;
};

TEST_F(ServerUpgradeTest, AnOldServerIsRefusedOnOpeningNamingTheUpgrade)
{
    try {
        // A plain open must refuse the citext layout with ServerUpgradeNeeded. Its message must
        // name the upgrade command and hold the second expected text.
        old->open();
        FAIL() << "opened a server with citext keys";
    } catch (const ServerUpgradeNeeded& refused) {
        EXPECT_TRUE(refused.message().contains(QStringLiteral("tessaly-cli server-upgrade")))
            << refused.message().toStdString();
        EXPECT_TRUE(refused.message().contains(QStringLiteral("管理员")));
    }
}

TEST_F(ServerUpgradeTest, AServerWithoutTheTablesYetIsNotRefused)
{
    {
        // openAcceptingCitextKeys gets past the refusal so the tables can be dropped. The inner
        // scope ends that Database before the plain open below.
        Database database = test::openAcceptingCitextKeys(*old);
        database.executeScript(QStringLiteral("drop table zidian1, zidian2, zidian3, config"));
    }
    Database database = old->open();
    // With the dictionary tables gone, the plain open is not refused. createDictionary then builds
    // them, and the count of citext key columns is 0.
    createDictionary(database);
    EXPECT_EQ(database.scalar(sql::kCountCitextKeyColumns).toLongLong(), 0);
}

TEST_F(ServerUpgradeTest, EveryRowStaysAndKeysThenCompareAsOnTheLocalFile)
{
    Database before = test::openAcceptingCitextKeys(*old);
    // Keys that differ only in letter case (É1 and é1, İ4 and i4) are stored while citext still
    // takes each pair for one key, as the assertion on é1 finding two rows shows.
    const qint64 upper = test::addReading(before, QStringLiteral("É1"), QByteArray("upper"), QStringLiteral("大"));
    const qint64 lower = test::addReading(before, QStringLiteral("é1"), QByteArray("lower"), QStringLiteral("小"));
    const qint64 dotted = test::addReading(before, QStringLiteral("İ4"), QByteArray("dotted"));
    const qint64 plain = test::addReading(before, QStringLiteral("i4"), QByteArray("plain"));
    const qint64 hoeng = test::addReading(before, QStringLiteral("hoeng1"), QVariant());
    test::addEntry(before, QStringLiteral("É"), QStringLiteral("é1"), 1);
    test::addEntry(before, QStringLiteral("é"), QStringLiteral("É1"), 1);
    test::addPhraseRule(before, QStringLiteral("行"), QStringLiteral("É行"), QStringLiteral("hang4"));
    test::addPhraseRule(before, QStringLiteral("行"), QStringLiteral("é行"), QStringLiteral("hong4"));
    // The fault the upgrade mends: citext takes é1 for É1.
    ASSERT_EQ(test::rows(before, QStringLiteral("select id from zidian2 where yin=? order by id"), {QStringLiteral("é1")}).size(),
              2u);
    // Rows are read before the upgrade, so the upgraded tables can be compared line for line, ids
    // included.
    const QStringList stored = rows(before);

    // upgradeServerKeys answers true here, where it has keys to change. The second run below
    // answers false.
    ASSERT_TRUE(upgradeServerKeys(before));

    Database after = old->open();
    EXPECT_EQ(rows(after), stored);
    const auto idsOf = [&](QLatin1String statement, const QString& key) {
        std::vector<qint64> ids;
        after.forEachRow(statement, {key}, [&](const StatementRow& row) { ids.push_back(row.integer(0)); });
        return ids;
    };
    // After the upgrade, é1 and É1 each find only their own row, and İ4 finds only dotted. Plain
    // ASCII letters still compare without case: I4 finds plain and HOENG1 finds hoeng.
    EXPECT_EQ(idsOf(sql::kReadingRow, QStringLiteral("é1")), std::vector<qint64>{lower});
    EXPECT_EQ(idsOf(sql::kReadingRow, QStringLiteral("É1")), std::vector<qint64>{upper});
    EXPECT_EQ(idsOf(sql::kReadingRow, QStringLiteral("i4")), std::vector<qint64>{plain});
    EXPECT_EQ(idsOf(sql::kReadingRow, QStringLiteral("İ4")), std::vector<qint64>{dotted});
    EXPECT_EQ(idsOf(sql::kReadingRow, QStringLiteral("I4")), std::vector<qint64>{plain});
    EXPECT_EQ(idsOf(sql::kReadingRow, QStringLiteral("HOENG1")), std::vector<qint64>{hoeng});
    // With é and É told apart, é has one entry, and both phrase rules of 行 remain.
    EXPECT_EQ(idsOf(sql::kEntriesOfCharacter, QStringLiteral("é")).size(), 1u);
    EXPECT_EQ(idsOf(sql::kPhrasesOfCharacter, QStringLiteral("行")).size(), 2u);

    // Upgraded, it is what a new server is.
    test::TestDictionary fresh(DatabaseKind::Remote);
    Database newServer = fresh.open();
    // A fresh remote dictionary is the measure. Equal catalogues mean the same column types and
    // the same index definitions.
    EXPECT_EQ(catalogue(after), catalogue(newServer));

    // Run again, it finds nothing to do and changes nothing.
    Database again = test::openAcceptingCitextKeys(*old);
    // The catalogue is taken before the second run, so the comparison after it shows that the run
    // changed nothing.
    const QStringList upgraded = catalogue(again);
    EXPECT_FALSE(upgradeServerKeys(again));
    EXPECT_EQ(catalogue(again), upgraded);
    EXPECT_EQ(rows(again), stored);
}

} // namespace
