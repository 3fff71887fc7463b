// Work on a server set up with roles either runs whole for the role that may
// do it or is refused before it begins: an editor's import that would have to
// delete, an administrator's Han database import, a learner's search that
// may not build indexes; and the set-up and a refusal part way say what
// happened in the program's own words.

#include "support/ServerRolesFixture.h"
#include "support/TableRows.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tessaly;
using test::CliResult;
using test::runCli;
using test::ServerRolesTest;

namespace {

constexpr char kRimeHeader[] = "---\nname: t\nversion: \"1\"\nsort: by_weight\n...\n";

class ServerRightsTest : public ServerRolesTest {
protected:
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(server->folder()).filePath(name);
        test::writeFile(path, bytes);
        return path;
    }

    QStringList rows()
    {
        Database database = server->open();
        return test::dictionaryRows(database);
    }

    qint64 count(const QString& statement)
    {
        Database database = server->open();
        return database.scalar(statement).toLongLong();
    }

    // What the server's log gained since `offset` (its size before).
    static QString logSince(qint64 offset)
    {
        return QString::fromUtf8(test::readFile(qEnvironmentVariable("TESSALY_TEST_PG_LOG")).mid(offset));
    }
    static qint64 logSize() { return QFile(qEnvironmentVariable("TESSALY_TEST_PG_LOG")).size(); }
};

// The import would move an editor's phrase rule after its own, which takes
// deleting from zidian3: an editor may not, so nothing is written and the
// refusal says just that. An import that only adds runs for the editor, and
// the first one runs for an administrator.
TEST_F(ServerRightsTest, AnImportNeedingARightTheEditorLacksIsRefusedBeforeItWrites)
{
    {
        Database database = server->open();
        test::addPhraseRule(database, QStringLiteral("好"), QStringLiteral("好人"), QStringLiteral("hou3"));
    }
    const QString characters =
        writeFile(QStringLiteral("c.dict.yaml"), QByteArray(kRimeHeader) + "好\thou2\n好\thou3\n客\thaak3\n");
    const QString words = writeFile(QStringLiteral("w.dict.yaml"), QByteArray(kRimeHeader) + "好客\thou3 haak3\n");
    const QStringList before = rows();
    const qint64 logged = auditRows();

    const CliResult refused = as(*editor, {QStringLiteral("import-rime"), characters, words});

    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("zidian3 的删除权限"))) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("什么也没有改"))) << refused.err.toStdString();
    EXPECT_FALSE(refused.err.contains(QStringLiteral("added before it stopped"))) << refused.err.toStdString();
    EXPECT_FALSE(refused.err.contains(QStringLiteral("数据库错误"))) << refused.err.toStdString();
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(auditRows(), logged);

    const QString onlyAdds = writeFile(QStringLiteral("new.dict.yaml"), QByteArray(kRimeHeader) + "新\tsan1\n");
    const CliResult added = as(*editor, {QStringLiteral("import-rime"), onlyAdds});
    EXPECT_EQ(added.exitCode, 0) << added.err.toStdString();
    EXPECT_TRUE(added.out.endsWith(QStringLiteral("added: 1 entries, 1 readings, 0 phrase rules\n"))) << added.out.toStdString();

    const CliResult byAdministrator = as(*administrator, {QStringLiteral("import-rime"), characters, words});
    EXPECT_EQ(byAdministrator.exitCode, 0) << byAdministrator.err.toStdString();
    EXPECT_TRUE(byAdministrator.out.contains(QStringLiteral("added: 2 entries, 2 readings, 1 phrase rules\n")))
        << byAdministrator.out.toStdString();
}

// A refusal part way (here a trigger refusing as a revoked right would) keeps
// the batches written before it: the report says what they added and never
// also that nothing changed.
TEST_F(ServerRightsTest, ARefusalPartWayNeverAlsoSaysNothingChanged)
{
    const QString stopAt = QString(QChar(0x4e00 + 1000));
    {
        Database database = server->open();
        database.execute(QStringLiteral("create function refuse() returns trigger language plpgsql as $$ begin "
                                        "if new.xin = '%1' then raise exception 'no right' using errcode = '42501'; "
                                        "end if; return new; end $$")
                             .arg(stopAt));
        database.execute(QStringLiteral("create trigger refuse before insert on zidian1 for each row execute function refuse()"));
    }
    QByteArray lines = kRimeHeader;
    for (int i = 0; i < 1200; ++i)
        lines += (QString(QChar(0x4e00 + i)) + QStringLiteral("\tjat1\n")).toUtf8();

    const CliResult stopped = owner({QStringLiteral("import-rime"), writeFile(QStringLiteral("c.dict.yaml"), lines)});

    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_TRUE(stopped.err.contains(QStringLiteral("没有这项权限"))) << stopped.err.toStdString();
    EXPECT_FALSE(stopped.err.contains(QStringLiteral("什么也没有改"))) << stopped.err.toStdString();
    EXPECT_TRUE(stopped.err.endsWith(QStringLiteral("\nimport stopped; added before it stopped: 1000 entries, 1 readings, "
                                                    "0 phrase rules (run it again to add the rest)\n")))
        << stopped.err.toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from zidian1")), 1001);
}

// An administrator's login owns no table, yet replaces the Han database: the
// rows go in with the owner's indexes kept in step; run again, it replaces them.
TEST_F(ServerRightsTest, AnAdministratorImportsTheHanDatabase)
{
    const QDir han(server->folder());
    test::writeFile(han.filePath(QStringLiteral("Unihan_Readings.txt")),
                    "U+597D\tkDefinition\tgood\nU+597D\tkMandarin\thǎo\nU+5BA2\tkDefinition\tguest\n");
    test::writeFile(han.filePath(QStringLiteral("Unihan_Variants.txt")), "U+5BA2\tkTraditionalVariant\tU+5BA2\n");
    test::writeFile(han.filePath(QStringLiteral("Unihan_IRGSources.txt")),
                    "U+597D\tkRSUnicode\t38.3\nU+597D\tkTotalStrokes\t6\n");
    const QString indexes = QStringLiteral("select count(*) from pg_indexes where indexname in "
                                           "('han_characters_radical', 'han_characters_strokes')");
    ASSERT_EQ(count(indexes), 2);

    for (const char* before : {"0", "2"}) {
        SCOPED_TRACE(before);
        const CliResult imported = as(*administrator, {QStringLiteral("import-unihan"), han.path()});
        ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
        EXPECT_TRUE(imported.out.contains(QStringLiteral("characters: 2 (before: %1)").arg(QLatin1String(before))))
            << imported.out.toStdString();
        EXPECT_EQ(count(QStringLiteral("select count(*) from han_characters")), 2);
        EXPECT_EQ(count(indexes), 2);
    }
    const CliResult radical = as(*learner, {QStringLiteral("search"), QStringLiteral("38+3"), QStringLiteral("--kind"),
                                            QStringLiteral("radical")});
    EXPECT_EQ(radical.exitCode, 0) << radical.err.toStdString();
    EXPECT_TRUE(radical.out.contains(QStringLiteral("好"))) << radical.out.toStdString();
    EXPECT_EQ(as(*editor, {QStringLiteral("import-unihan"), han.path()}).exitCode, 1) << "editors may not";
}

// A login that may not build the search's indexes (or add their extension)
// is not sent the statements, so its searches leave no error in the
// server's log; the owner's next search builds them.
TEST_F(ServerRightsTest, ASearchByALoginThatMayNotIndexLeavesNoErrorInTheLog)
{
    const QString trigramIndexes = QStringLiteral("select count(*) from pg_indexes where indexname like '%\\_trigrams'");
    const auto searchLeavesNoError = [&](const test::LoginFolder& login) {
        const qint64 offset = logSize();
        for (const QString& text : {QStringLiteral("hou"), QStringLiteral("meaning text")}) {
            const CliResult found = as(login, {QStringLiteral("search"), text});
            EXPECT_EQ(found.exitCode, 0) << found.err.toStdString();
        }
        const QString log = logSince(offset);
        EXPECT_FALSE(log.contains(QStringLiteral("pg_trgm"))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("_trigrams"))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("must be owner"))) << log.toStdString();
    };
    {
        Database database = server->open();
        database.execute(QStringLiteral("drop extension pg_trgm cascade"));
    }
    for (const test::LoginFolder* login : {learner, editor, administrator}) {
        SCOPED_TRACE(login->login.toStdString());
        searchLeavesNoError(*login);
    }
    {
        Database database = server->open();
        database.execute(QStringLiteral("create extension pg_trgm"));
    }
    searchLeavesNoError(*learner);
    EXPECT_EQ(count(trigramIndexes), 0);

    const CliResult byOwner = owner({QStringLiteral("search"), QStringLiteral("hou")});
    EXPECT_EQ(byOwner.exitCode, 0) << byOwner.err.toStdString();
    EXPECT_EQ(count(trigramIndexes), 5);
}

// Running the set-up, first or again, shows none of the server's notices.
TEST_F(ServerRightsTest, TheSetUpSpeaksInItsOwnWords)
{
    for (int run = 0; run < 2; ++run) {
        const CliResult setUp = owner({QStringLiteral("server-setup")});
        EXPECT_EQ(setUp.exitCode, 0);
        EXPECT_EQ(setUp.err, QString()) << setUp.err.toStdString();
        EXPECT_TRUE(setUp.out.endsWith(QStringLiteral("set up; no row changed\n"))) << setUp.out.toStdString();
    }
}

} // namespace
