/*
 * Checks saveScenarioText against the config table on both database kinds. With no row, a save
 * inserts one carrying version "1.0" and a null reading gap, and a later save rewrites that same
 * row. When several rows exist, only the first one's text changes. Values are read back through
 * the sql::kLatestVersion, kScenarioText and kReadingGap queries.
 */
#include "editing/ScenarioText.h"
#include "storage/Statements.h"
#include "support/DictionaryTest.h"
#include "support/TableRows.h"

using namespace tessaly;

namespace {

// Starts with no settings row at all.
class ScenarioTextTest : public test::ConnectedDictionaryTest {
protected:
    void prepare() override
    {
        ConnectedDictionaryTest::prepare();
        // Empties config so the first save meets a table with no row.
        db->execute(QStringLiteral("delete from config"));
    }
};

TEST_P(ScenarioTextTest, EmptyTableGetsItsRowWithTheFirstVersion)
{
    // The text includes quotes, %, _, a character outside the BMP and CRLF. Repeating 长, three
    // UTF-8 bytes, 100 * 1024 / 3 = 34133 times adds 102399 bytes.
    const QString text = QStringLiteral("情景'\"%_𠀋\r\n") + QStringLiteral("长").repeated(100 * 1024 / 3);
    saveScenarioText(*db, text);
    const QStringList rows = test::tableRows(*db, QStringLiteral("config"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(db->scalar(sql::kLatestVersion).toString(), QStringLiteral("1.0"));
    EXPECT_EQ(db->scalar(sql::kScenarioText).toString(), text);
    EXPECT_TRUE(db->scalar(sql::kReadingGap).isNull());

    // A second save writes the same row.
    saveScenarioText(*db, QStringLiteral("新"));
    EXPECT_EQ(test::tableRows(*db, QStringLiteral("config")).size(), 1);
    EXPECT_EQ(db->scalar(sql::kScenarioText).toString(), QStringLiteral("新"));
    EXPECT_EQ(db->scalar(sql::kLatestVersion).toString(), QStringLiteral("1.0"));
}

TEST_P(ScenarioTextTest, OnlyTheFirstRowChanges)
{
    db->insert(sql::kInsertConfig, {QStringLiteral("1.4"), QStringLiteral("旧"), 300});
    db->insert(sql::kInsertConfig, {QStringLiteral("9.9"), QStringLiteral("第二行"), 1});
    const QStringList before = test::tableRows(*db, QStringLiteral("config"));

    // An empty text replaces the first row's text while its version 1.4 and gap 300 stay.
    saveScenarioText(*db, QString());

    const QStringList after = test::tableRows(*db, QStringLiteral("config"));
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after[1], before[1]);
    EXPECT_EQ(db->scalar(sql::kScenarioText).toString(), QString());
    EXPECT_EQ(db->scalar(sql::kLatestVersion).toString(), QStringLiteral("1.4"));
    EXPECT_EQ(db->scalar(sql::kReadingGap).toInt(), 300);
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, ScenarioTextTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
