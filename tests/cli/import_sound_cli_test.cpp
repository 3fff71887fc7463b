#include "support/WavFixture.h"
#include "storage/Statements.h"
#include "support/CliRunner.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QSettings>
#include <gtest/gtest.h>

using namespace tessaly;
using tessaly::test::runCli;

namespace {

class ImportSoundCliTest : public ::testing::TestWithParam<DatabaseKind> {
protected:
    void SetUp() override
    {
        TESSALY_REQUIRE_KIND(GetParam());
        dictionary_ = std::make_unique<test::TestDictionary>(GetParam());
        const QDir folder(dictionary_->folder());
        arguments_ = {QStringLiteral("--data-dir"), folder.path(), QStringLiteral("--password-file"),
                      folder.filePath(QStringLiteral("password.txt"))};
        if (GetParam() == DatabaseKind::Remote) {
            const RemoteSettings remote = dictionary_->settings().remote;
            QSettings ini(folder.filePath(QStringLiteral("tessaly.ini")), QSettings::IniFormat);
            ini.setValue(QStringLiteral("remote/user"), remote.user);
            ini.setValue(QStringLiteral("remote/password"), remote.password);
            ini.setValue(QStringLiteral("remote/database"), remote.database);
            arguments_ << QStringLiteral("--remote") << test::TestServer::address();
        }
    }

    test::CliResult importSound(const QString& password, const QStringList& folder = {})
    {
        test::writeFile(QDir(dictionary_->folder()).filePath(QStringLiteral("password.txt")), password.toUtf8() + '\n');
        return runCli(arguments_ + QStringList{QStringLiteral("import-sound")} + folder);
    }

    QStringList storedReadings()
    {
        Database database = dictionary_->open();
        QStringList readings;
        for (const QSqlRecord& row : database.rows(QLatin1String(sql::kAllReadings)))
            readings << row.value(QStringLiteral("yin")).toString();
        return readings;
    }

    void addFile(const QString& path, const QByteArray& bytes)
    {
        test::writeFile(QDir(dictionary_->folder()).filePath(path), bytes);
    }

    std::unique_ptr<test::TestDictionary> dictionary_;
    QStringList arguments_;
};

QByteArray clip()
{
    return test::makeWav(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, test::sineTone(8000, 1, 0.1, 440));
}

TEST_P(ImportSoundCliTest, ImportsTheSoundFolderAndPrintsTheFinalText)
{
    addFile(QStringLiteral("sound/ka5.wav"), clip());
    addFile(QStringLiteral("sound/1.wav"), clip());
    addFile(QStringLiteral("sound/junk.wav"), QByteArrayLiteral("not a recording"));

    const test::CliResult result = importSound(QStringLiteral("5169470"));

    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("共搜索文件3个，成功处理wav格式图片1个\n不是可读的音频，未导入：junk.wav\n"));
    EXPECT_EQ(storedReadings(), QStringList{QStringLiteral("ka5")});
}

TEST_P(ImportSoundCliTest, ImportsTheFolderNamed)
{
    addFile(QStringLiteral("elsewhere/ka6.wav"), clip());
    addFile(QStringLiteral("sound/ka5.wav"), clip());

    const test::CliResult result =
        importSound(QStringLiteral("5169470"), {QDir(dictionary_->folder()).filePath(QStringLiteral("elsewhere"))});

    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("共搜索文件1个，成功处理wav格式图片1个\n"));
    EXPECT_EQ(storedReadings(), QStringList{QStringLiteral("ka6")});
}

TEST_P(ImportSoundCliTest, WrongPasswordImportsNothing)
{
    addFile(QStringLiteral("sound/ka5.wav"), clip());

    const test::CliResult result = importSound(QStringLiteral("516947"));

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("密码错误！"))) << result.err.toStdString();
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_TRUE(storedReadings().isEmpty());
}

TEST_P(ImportSoundCliTest, MoreThanOneFolderIsAUsageError)
{
    const test::CliResult result = importSound(QStringLiteral("5169470"), {QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(result.exitCode, 2);
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, ImportSoundCliTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
