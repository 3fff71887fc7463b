// The Data menu's recording import through the user port: the gate, the
// progress of each file, a stop request between files, and the report.

#include "audio/PlayRecording.h"
#include "audio/RecordingImport.h"
#include "audio/RecordingImportRun.h"
#include "support/DictionaryTest.h"
#include "support/ScriptedUser.h"

#include <QDir>
#include <gtest/gtest.h>

namespace tessaly {
namespace {

// The answer the import gate accepts; the refused-gate test gives a different one.
const QString kPassword = QStringLiteral("5169470");
// Written by prepare; the expected progress assumes they are taken in this order.
const QStringList kFiles{QStringLiteral("a1.wav"), QStringLiteral("b2.wav"), QStringLiteral("c3.wav")};

// Remembers how often the progress display had been closed when the report came.
class ReportWatchingUser : public ScriptedUser {
public:
    void message(const QString& text, const QString& title) override
    {
        // Notes how many times the progress display had closed when the report arrived, so a run
        // can check it closed once, beforehand.
        endsAtMessage << progressEnds;
        ScriptedUser::message(text, title);
    }
    QList<int> endsAtMessage;
};

class RecordingImportRunTest : public test::DictionaryTest {
protected:
    void prepare() override
    {
        const QDir sound(QDir(dictionary->folder()).filePath(QStringLiteral("sound")));
        for (const QString& name : kFiles)
            test::writeFile(sound.filePath(name), test::toneWav());
    }

    // Counts the listed files whose reading, taken from the file name, now has a recording.
    qsizetype stored()
    {
        Database database = dictionary->open();
        qsizetype count = 0;
        for (const QString& name : kFiles)
            count += fetchRecording(database, readingOfFileName(name)) ? 1 : 0;
        return count;
    }

    ReportWatchingUser user;
};

TEST_P(RecordingImportRunTest, AStopRequestEndsTheImportBeforeTheNextFile)
{
    // Stop once this many files have been reported; -1 never.
    for (const qsizetype stopAfter : {qsizetype(-1), qsizetype(0), qsizetype(1), qsizetype(2), qsizetype(3)}) {
        SCOPED_TRACE(stopAfter);
        prepare();
        {
            Database database = dictionary->open();
            // Clearing the recordings table lets every pass start with nothing stored.
            database.execute(QStringLiteral("delete from zidian2"));
        }
        // A fresh user per pass, so progress, messages and close counts do not carry over.
        user = ReportWatchingUser();
        user.stopAfterReports = stopAfter;
        user.answerInput(kPassword);
        importSoundFolder(*session, user);

        // -1 means all three; otherwise, for example, stopping after 1 report leaves one file
        // stored and one progress line.
        const qsizetype expected = stopAfter < 0 ? kFiles.size() : std::min(stopAfter, kFiles.size());
        EXPECT_EQ(stored(), expected);
        ASSERT_EQ(user.progress.size(), expected);
        for (qsizetype i = 0; i < expected; ++i) {
            const QString title = importProgressTitle(i + 1, kFiles[i]);
            // Each progress line is the file's title followed by a counter line such as 2 / 3.
            EXPECT_EQ(user.progress[i], (ScriptedUser::Progress{i + 1, kFiles.size(),
                                                                title + QStringLiteral("\n%1 / 3").arg(i + 1)}));
        }
        // The report counts all three listed files even when the stop left some unexamined.
        RecordingImportReport report;
        report.listed = kFiles.size();
        report.imported = expected;
        EXPECT_EQ(user.title, report.summary());
        EXPECT_EQ(user.messages, QStringList{report.text()});
        EXPECT_EQ(user.endsAtMessage, QList<int>{1}) << "the progress closes before the report";
    }
}

TEST_P(RecordingImportRunTest, ARefusedGateImportsNothingAndShowsNoProgress)
{
    user.answerInput(QStringLiteral("5169471"));
    importSoundFolder(*session, user);
    EXPECT_EQ(stored(), 0);
    // The wrong answer yields only the wrong-password message: no title, and no progress opened or
    // closed.
    EXPECT_EQ(user.messages, QStringList{wrongPasswordText()});
    EXPECT_TRUE(user.titles.isEmpty());
    EXPECT_TRUE(user.progress.isEmpty());
    EXPECT_EQ(user.progressEnds, 0);
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, RecordingImportRunTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
} // namespace tessaly
