#include "audio/Loudness.h"
#include "storage/NativeConnection.h"
#include "storage/ScopedTransaction.h"
#include "storage/UserFile.h"
#include "support/CliRunner.h"
#include "support/DictionaryTest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tessaly;
using tessaly::test::runCli;

namespace {

QString s(const char16_t* text) { return QString::fromUtf16(text); }

class LearnerCliTest : public test::ConnectedDictionaryTest {
protected:
    void prepare() override
    {
        ConnectedDictionaryTest::prepare();
        test::addEntry(*db, s(u"行"), QStringLiteral("hang4"), 1, s(u"走"));
        test::addRecording(*db, QStringLiteral("hang4"), test::toneWav(8000, 0.05));
    }

    test::CliResult cli(const QStringList& arguments) { return runCli(test::dictionaryOptions(*dictionary) + arguments); }
    QString userFile() const { return QDir(dictionary->folder()).filePath(QStringLiteral("user.sqlite")); }
};

TEST_P(LearnerCliTest, LookupsGoToTheHistory)
{
    EXPECT_EQ(cli({QStringLiteral("history")}).out, QString());
    cli({QStringLiteral("lookup"), s(u"行")});
    cli({QStringLiteral("lookup"), s(u"行")});
    cli({QStringLiteral("lookup"), s(u"无")});
    const test::CliResult history = cli({QStringLiteral("history")});
    EXPECT_EQ(history.exitCode, 0) << history.err.toStdString();
    const QStringList lines = history.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    const QString source = GetParam() == DatabaseKind::Local ? QStringLiteral("local") : QStringLiteral("remote");
    EXPECT_TRUE(lines[0].endsWith(s(u"\tlookup\t无\t") + source)) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(s(u"\tlookup\t行\t") + source)) << lines[1].toStdString();
    EXPECT_EQ(cli({QStringLiteral("history"), QStringLiteral("--limit"), QStringLiteral("1")}).out.count(QLatin1Char('\n')), 1);
    EXPECT_EQ(cli({QStringLiteral("history"), QStringLiteral("--limit"), QStringLiteral("10001")}).exitCode, 2);
    EXPECT_EQ(cli({QStringLiteral("history"), QStringLiteral("--clear")}).exitCode, 0);
    EXPECT_EQ(cli({QStringLiteral("history")}).out, QString());

    // Turned off in the settings, nothing is recorded.
    QFile ini(QDir(dictionary->folder()).filePath(QStringLiteral("tessaly.ini")));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("\n[history]\nrecord=false\n");
    ini.close();
    cli({QStringLiteral("lookup"), s(u"行")});
    EXPECT_EQ(cli({QStringLiteral("history")}).out, QString());
}

TEST_P(LearnerCliTest, ListsFromAddToExportAndImport)
{
    EXPECT_EQ(cli({QStringLiteral("list"), QStringLiteral("add"), s(u"生字本"), s(u"行"), QStringLiteral("--reading"),
                   QStringLiteral("hang4"), QStringLiteral("--note"), QStringLiteral("a, \"b\"")})
                  .exitCode,
              0);
    EXPECT_EQ(cli({QStringLiteral("list")}).out, s(u"生字本\t1\n"));
    EXPECT_EQ(cli({QStringLiteral("list"), QStringLiteral("show"), s(u"生字本")}).out, s(u"行\thang4\ta, \"b\"\n"));

    const QString anki = QDir(dictionary->folder()).filePath(QStringLiteral("anki"));
    const test::CliResult exported =
        cli({QStringLiteral("list"), QStringLiteral("export"), s(u"生字本"), QStringLiteral("--anki"), anki});
    EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_EQ(exported.out, QStringLiteral("1 notes, 1 recordings\n"));
    EXPECT_TRUE(QFileInfo::exists(QDir(anki).filePath(QStringLiteral("tessaly-hang4.wav"))));

    const test::CliResult imported = cli({QStringLiteral("list"), QStringLiteral("import"), QStringLiteral("copy"),
                                          QDir(anki).filePath(QStringLiteral("notes.txt"))});
    EXPECT_EQ(imported.out, QStringLiteral("1 added\n")) << imported.err.toStdString();
    EXPECT_EQ(cli({QStringLiteral("list"), QStringLiteral("show"), QStringLiteral("copy")}).out, s(u"行\thang4\ta, \"b\"\n"));

    EXPECT_EQ(cli({QStringLiteral("list"), QStringLiteral("remove"), QStringLiteral("copy"), s(u"行")}).exitCode, 0);
    EXPECT_EQ(cli({QStringLiteral("list"), QStringLiteral("remove"), QStringLiteral("copy"), s(u"行")}).exitCode, 1);
    // Usage faults.
    for (const QStringList& bad :
         {QStringList{QStringLiteral("list"), QStringLiteral("show")}, {QStringLiteral("list"), QStringLiteral("add"), QStringLiteral("x")},
          {QStringLiteral("list"), QStringLiteral("export"), QStringLiteral("copy")},
          {QStringLiteral("list"), QStringLiteral("sort"), QStringLiteral("copy")}})
        EXPECT_EQ(cli(bad).exitCode, 2) << bad.join(QLatin1Char(' ')).toStdString();
}

// The learner's file is written with the dictionary's own file read-only (or
// on the server), and neither changes.
TEST_P(LearnerCliTest, TheUserFileNeverTouchesTheDictionary)
{
    const QString before = cli({QStringLiteral("count")}).out;
    const QString dictionaryFile = QDir(dictionary->folder()).filePath(QStringLiteral("zidian.mdb"));
    QByteArray bytes;
    if (GetParam() == DatabaseKind::Local) {
        db.reset();
        bytes = test::readFile(dictionaryFile);
        QFile::setPermissions(dictionaryFile, QFileDevice::ReadOwner);
    }
    cli({QStringLiteral("lookup"), s(u"行")});
    EXPECT_EQ(cli({QStringLiteral("list"), QStringLiteral("add"), s(u"生字本"), s(u"行")}).exitCode, 0);
    EXPECT_TRUE(QFileInfo::exists(userFile()));
    EXPECT_EQ(cli({QStringLiteral("history")}).out.count(QLatin1Char('\n')), 1);
    if (GetParam() == DatabaseKind::Local) {
        EXPECT_EQ(test::readFile(dictionaryFile), bytes);
        QFile::setPermissions(dictionaryFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    EXPECT_EQ(cli({QStringLiteral("count")}).out, before);

    // A damaged user file: the dictionary works on, the lists say why.
    test::writeFile(userFile(), QByteArray(4096, 'x'));
    EXPECT_EQ(cli({QStringLiteral("lookup"), s(u"行")}).exitCode, 0);
    const test::CliResult lists = cli({QStringLiteral("list")});
    EXPECT_EQ(lists.exitCode, 1);
    EXPECT_TRUE(lists.err.contains(QStringLiteral("user.sqlite"))) << lists.err.toStdString();
}

// While another program holds the learner's file, neither a lookup nor a
// sound waits for it: the history entry and the loudness measure are dropped.
TEST_P(LearnerCliTest, ABusyLearnerFileDelaysNoLookupAndNoSound)
{
    ASSERT_EQ(cli({QStringLiteral("lookup"), s(u"行")}).exitCode, 0);
    QTemporaryDir runtime;
    QProcessEnvironment withoutSound = QProcessEnvironment::systemEnvironment();
    withoutSound.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    withoutSound.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + runtime.filePath(QStringLiteral("none")));
    const QString out = runtime.filePath(QStringLiteral("sentence.wav"));
    struct Run {
        QStringList arguments;
        int exitCode;
    };
    const Run runs[] = {
        {{QStringLiteral("lookup"), s(u"无")}, 0},
        {{QStringLiteral("play"), QStringLiteral("hang4")}, 1}, // measured, then no sound device here
        {{QStringLiteral("say"), s(u"行"), QStringLiteral("--out"), out}, 0},
    };
    {
        Database holder = Database::openLocal(userFile());
        ScopedTransaction lock(holder, ScopedTransaction::Lock::Writing);
        for (const Run& run : runs) {
            QElapsedTimer timer;
            timer.start();
            const test::CliResult result = runCli(test::dictionaryOptions(*dictionary) + run.arguments, {}, withoutSound);
            const qint64 took = timer.elapsed();
            EXPECT_EQ(result.exitCode, run.exitCode) << result.err.toStdString();
            EXPECT_LT(took, kLocalBusyWaitMs / 2) << run.arguments.join(u' ').toStdString();
        }
    }
    EXPECT_EQ(cli({QStringLiteral("history")}).out.count(QLatin1Char('\n')), 1) << "nothing kept while held";
    EXPECT_EQ(UserFile::open(userFile()).loudness(recordingHash(test::toneWav(8000, 0.05))), std::nullopt);

    // Free again: both are kept.
    EXPECT_EQ(cli({QStringLiteral("lookup"), s(u"无")}).exitCode, 0);
    EXPECT_EQ(runCli(test::dictionaryOptions(*dictionary) + runs[2].arguments, {}, withoutSound).exitCode, 0);
    EXPECT_EQ(cli({QStringLiteral("history")}).out.count(QLatin1Char('\n')), 2);
    EXPECT_NE(UserFile::open(userFile()).loudness(recordingHash(test::toneWav(8000, 0.05))), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, LearnerCliTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
