/*
 * Exercises the selected-syllable lookup, from the two helpers that pull a reading out of a
 * selection to lookUpSelectedSyllable driven through a fake window, scripted dialogs and a sound
 * sink that records what plays, on both database kinds. A reading that ends in a tone digit is
 * looked up exactly: its stored recording plays and a "【reading】characters" line is put once at
 * the top of the common view. A reading without one asks first. On yes, every reading starting
 * with it is listed on one line of the common view, which is then shown. On no, the text is looked
 * up exactly. Each test starts from the same views, so every added line can be checked as an exact
 * string placed before the common view's opening text.
 */
#include "audio/SyllableLookup.h"

#include "audio/PlayRecording.h"
#include "support/ScriptedUser.h"
#include "support/RecordingSound.h"
#include "support/DictionaryTest.h"
#include "support/FakeMainWindow.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

// The cases pin where the reading is cut. It is the text after the first "[" up to a "]" or an
// opening parenthesis of either width, or the text before the parenthesis when there is no "[". A
// selection that has nothing in that place gives an empty reading. Wildcard and quote characters
// pass through unchanged.
TEST(ReadingInSelection, TakesTheReadingOutOfAMeaningCitation)
{
    const struct {
        QString selection;
        QString reading;
    } cases[] = {
        {QStringLiteral("艾[AI3（爱）]"), QStringLiteral("AI3")},
        {QStringLiteral("[AI3]"), QStringLiteral("AI3")},
        {QStringLiteral("AI3（爱）"), QStringLiteral("AI3")},
        {QStringLiteral("AI3"), QStringLiteral("AI3")},
        {QStringLiteral("AI3(爱)"), QStringLiteral("AI3")},
        {QStringLiteral("艾[AI3（爱）]又[NGAI6（刈）]"), QStringLiteral("AI3")}, // up to the next "["
        {QStringLiteral("[AI3（爱）"), QStringLiteral("AI3")},
        {QStringLiteral("(爱）"), QString()},
        {QStringLiteral("[（"), QString()},
        {QStringLiteral("]"), QString()},
        {QStringLiteral("[["), QString()},
        {QStringLiteral("a[b%_'c]"), QStringLiteral("b%_'c")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readingInSelection(c.selection), c.reading) << c.selection.toStdString();
}

// Blanks and line breaks are never trimmed here, which is why a trailing blank later counts as "no
// tone digit". A selection that is only a parenthesised gloss leaves nothing, because the text
// before "(" is empty.
TEST(CleanSelectedReading, KeepsTheReadingInsideItsMarks)
{
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("[ka5（爱）]"), QStringLiteral("ka5")},
        {QStringLiteral("【ka5】"), QStringLiteral("ka5")},
        {QStringLiteral("ka5(gloss)"), QStringLiteral("ka5")},
        {QStringLiteral("许[hi2]"), QStringLiteral("hi2")},
        {QStringLiteral("𠀀[hi2（许）]"), QStringLiteral("hi2")},
        {QStringLiteral("[ka5] [ka6]"), QStringLiteral("ka5")},
        {QStringLiteral("x【ka5】y【ka6】"), QStringLiteral("ka5")},
        {QStringLiteral("ka5]"), QStringLiteral("ka5")},
        // "[" is cut first, so a "(" before it is gone by step 2.
        {QStringLiteral("(x[ka5"), QStringLiteral("ka5")},
        // "]" before "【" empties the text before step 5.
        {QStringLiteral("]【ka5"), QString()},
        {QStringLiteral("ka5 "), QStringLiteral("ka5 ")},
        {QStringLiteral(" ka5\r\n"), QStringLiteral(" ka5\r\n")},
        {QStringLiteral("["), QString()},
        {QStringLiteral("(ka5)"), QString()},
        {QStringLiteral("ka5"), QStringLiteral("ka5")},
    };
    for (const auto& [selection, expected] : cases)
        EXPECT_EQ(cleanSelectedReading(selection), expected) << selection.toStdString();
}

// Every line a lookup adds goes before this text, so expected views are written as the new lines
// followed by it.
const QString kStartOfCommonView = QStringLiteral("粘贴及自定义");

class SyllableLookupTest : public test::DictionaryTest {
protected:
    // Runs before each test: the meaning view holds a citation of hi2 and is the one showing,
    // since pane holds its text.
    void prepare() override
    {
        window_.views[PaneView::Meaning] = QStringLiteral("许 [hi2（许）] 姓");
        window_.views[PaneView::Common] = kStartOfCommonView;
        window_.pane = window_.views[PaneView::Meaning];
    }

    // Each call goes through the whole lookup on the shared fixture, so successive calls in one
    // test pile up titles, questions, played clips and view text.
    void lookUp(const QString& selection)
    {
        window_.selection = selection;
        lookUpSelectedSyllable(*session, window_, dialogs_, sound_);
    }

    test::FakeMainWindow window_;
    ScriptedUser dialogs_;
    RecordingSound sound_;
};

// Distinct frequencies give distinct bytes, so a test can tell which reading's recording was
// played.
QByteArray clip(double hertz) { return test::toneWav(8000, 0.1, hertz); }

// A null byte-array value, stored for a reading that has no recording at all, as against an empty
// one.
const QVariant kNullRecording = QVariant(QMetaType::fromType<QByteArray>());

// Two different citations of ka5 both play, but the line "【ka5】卡|咖" is added only once: the second
// lookup finds it already at the top. An exact lookup asks nothing.
TEST_P(SyllableLookupTest, PlaysTheSelectedReadingAndNotesItOnceInTheCommonView)
{
    const QByteArray recording = clip(440);
    addReading(QStringLiteral("ka5"), recording, QStringLiteral("卡|咖"));

    lookUp(QStringLiteral("[ka5（卡）]"));
    lookUp(QStringLiteral("【ka5】"));

    EXPECT_EQ(dialogs_.title, QStringLiteral("正在朗读字音:ka5"));
    EXPECT_TRUE(dialogs_.questions.isEmpty());
    ASSERT_EQ(sound_.played.size(), 2);
    EXPECT_TRUE(sound_.played[1].bytes == recording);
    EXPECT_EQ(window_.views[PaneView::Common], QStringLiteral("【ka5】卡|咖\r\n") + kStartOfCommonView);
    EXPECT_EQ(window_.view, PaneView::Meaning) << "an exact lookup does not switch views";
}

// With the common view showing, the lookup builds on the text typed into the pane rather than the
// saved view, then stores the result in both. A reading with no characters gives "【ka5】" alone.
TEST_P(SyllableLookupTest, KeepsWhatWasTypedIntoTheShowingCommonView)
{
    addReading(QStringLiteral("ka5"), clip(440));
    window_.showView(PaneView::Common);
    window_.pane = QStringLiteral("typed notes");

    lookUp(QStringLiteral("ka5"));

    EXPECT_EQ(window_.pane, QStringLiteral("【ka5】\r\ntyped notes"));
    EXPECT_EQ(window_.views[PaneView::Common], window_.pane);
}

// ka7 has a null recording and zzz9 is not stored. A clip left in the data folder's scratch file
// is not played in place of either, and nothing is added to the common view.
TEST_P(SyllableLookupTest, ReadingWithoutRecordingPlaysAndNotesNothing)
{
    addReading(QStringLiteral("ka7"), kNullRecording, QStringLiteral("卡"));
    test::writeFile(QDir(dictionary->folder()).filePath(DataFolder::scratchClipName()), clip(880));

    lookUp(QStringLiteral("ka7"));
    lookUp(QStringLiteral("[zzz9]"));

    EXPECT_EQ(dialogs_.title, QStringLiteral("没有录音:zzz9"));
    EXPECT_TRUE(sound_.played.isEmpty());
    EXPECT_EQ(window_.views[PaneView::Common], kStartOfCommonView);
}

// Each of these cleans to an empty reading, so no title is set and no question asked.
TEST_P(SyllableLookupTest, EmptyOrCleanedAwaySelectionDoesNothing)
{
    for (const QString& selection : {QString(), QStringLiteral("["), QStringLiteral("(gloss)")}) {
        lookUp(selection);
        EXPECT_TRUE(dialogs_.titles.isEmpty()) << selection.toStdString();
    }
    EXPECT_TRUE(dialogs_.questions.isEmpty());
}

// Answering no looks up "ka" itself and plays its 440 Hz clip, not that of ka1, which a prefix
// search would also have found.
TEST_P(SyllableLookupTest, NoToneDigitAsksAndNoLooksUpTheTextExactly)
{
    addReading(QStringLiteral("ka"), clip(440));
    addReading(QStringLiteral("ka1"), clip(660));
    // Queues the answer the next yes/no question gets.
    dialogs_.answerYesNo(false);

    lookUp(QStringLiteral("ka"));

    EXPECT_EQ(dialogs_.questions, QStringList{QStringLiteral("您需要模糊查找此音吗？【ka】")});
    EXPECT_EQ(dialogs_.questionTitles, QStringList{QStringLiteral("是否模糊查询")});
    // Enter confirms the search the help text tells the user to confirm.
    EXPECT_EQ(dialogs_.questionDefaults, QList<DefaultAnswer>{DefaultAnswer::Yes});
    ASSERT_EQ(sound_.played.size(), 1);
    EXPECT_TRUE(sound_.played[0].bytes == clip(440));
}

// Cleaning keeps the blank in "ka5 ", so the last character is not a digit and the question is
// asked. Answering no then looks up "ka5 " exactly, which matches no stored reading, so nothing
// plays.
TEST_P(SyllableLookupTest, TrailingBlankCountsAsNoToneDigit)
{
    addReading(QStringLiteral("ka5"), clip(440));
    dialogs_.answerYesNo(false);

    lookUp(QStringLiteral("ka5 "));

    EXPECT_EQ(dialogs_.questions, QStringList{QStringLiteral("您需要模糊查找此音吗？【ka5 】")});
    EXPECT_TRUE(sound_.played.isEmpty());
}

// The report shown after a prefix search, with the number of matches spliced in.
QString foundText(qint64 count)
{
    return QStringLiteral("【完成模糊查找】共发现此读音") + QString::number(count)
           + QStringLiteral("个，已将结果保存在常用栏，请精确选择您需要的拼音再读出。");
}

// "[KA]" cleans to "KA" and matches ka1, kan2, ka and ka5 regardless of case, but not ba1. They
// are listed in the order they were added, each as " [reading]", including kan2 though it has no
// recording. The meaning pane was edited before the switch, and that text must be saved into the
// meaning view when the common view is shown.
TEST_P(SyllableLookupTest, PrefixSearchListsMatchesInIdOrderAndSwitchesToTheCommonView)
{
    addReading(QStringLiteral("ka1"), clip(440));
    addReading(QStringLiteral("ba1"), clip(440));
    addReading(QStringLiteral("kan2"), kNullRecording);
    addReading(QStringLiteral("ka"), clip(440));
    addReading(QStringLiteral("ka5"), clip(440));
    window_.pane = QStringLiteral("edited meaning");
    dialogs_.answerYesNo(true);

    lookUp(QStringLiteral("[KA]"));

    const QString line = QStringLiteral(" [ka1] [kan2] [ka] [ka5]");
    EXPECT_EQ(dialogs_.messages, QStringList{foundText(4)});
    EXPECT_EQ(window_.view, PaneView::Common);
    EXPECT_EQ(window_.pane, line + QStringLiteral("\r\n") + kStartOfCommonView);
    EXPECT_EQ(window_.views[PaneView::Meaning], QStringLiteral("edited meaning")) << "the view left was saved";
    EXPECT_TRUE(sound_.played.isEmpty());

    // Searching again with the same matches finds the line already at the top of the common view
    // and does not add it again.
    dialogs_.answerYesNo(true);
    lookUp(QStringLiteral("ka"));
    EXPECT_EQ(window_.pane, line + QStringLiteral("\r\n") + kStartOfCommonView) << "the same line is not added twice";
}

// The question quotes at most 50 characters of a long selection; the search
// still uses all of it.
TEST_P(SyllableLookupTest, LongSelectionIsShortenedInTheQuestionOnly)
{
    // 49 letters and one character outside the Basic Multilingual Plane make 50 characters but 51
    // UTF-16 units. The first case is quoted whole, so the limit counts characters, not code
    // units.
    const QString fifty = QStringLiteral("a").repeated(49) + QStringLiteral("𨋢");
    addReading(fifty + QStringLiteral("b1"), clip(440));
    addReading(fifty + QStringLiteral("c1"), clip(440));
    const std::vector<std::pair<QString, QString>> cases{
        {fifty, fifty},
        {fifty + QStringLiteral("b"), fifty + QStringLiteral("…")},
    };
    // The first search matches both stored readings, the second only the one ending in "b1",
    // giving reports of 2 and then 1.
    for (const auto& [selection, quoted] : cases) {
        dialogs_.answerYesNo(true);
        lookUp(selection);
        EXPECT_EQ(dialogs_.questions.last(), QStringLiteral("您需要模糊查找此音吗？【") + quoted + QStringLiteral("】"));
    }
    EXPECT_EQ(dialogs_.messages, QStringList({foundText(2), foundText(1)}));
}

// Each reading holding "%", "_" or "\" has a twin with an ordinary letter in that place. A typed
// "k%" must find only "k%1": were the character taken as a pattern wildcard, "kx1" would match
// too.
TEST_P(SyllableLookupTest, WildcardsTypedByTheUserMatchThemselves)
{
    for (const char* reading : {"k%1", "kx1", "k_2", "ka2", "k\\3", "kb3"})
        addReading(QString::fromLatin1(reading), clip(440));
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("k%"), QStringLiteral(" [k%1]")},
        {QStringLiteral("k_"), QStringLiteral(" [k_2]")},
        {QStringLiteral("k\\"), QStringLiteral(" [k\\3]")},
    };
    for (const auto& [prefix, line] : cases) {
        dialogs_.answerYesNo(true);
        lookUp(prefix);
        EXPECT_TRUE(window_.views[PaneView::Common].startsWith(line + QStringLiteral("\r\n")))
            << prefix.toStdString() << ": " << window_.views[PaneView::Common].toStdString();
        EXPECT_EQ(dialogs_.messages.last(), foundText(1));
    }
}

// With no match the count is 0 and the common view is still shown, but no empty line is added to
// it.
TEST_P(SyllableLookupTest, PrefixWithoutMatchReportsZeroAndStillShowsTheCommonView)
{
    addReading(QStringLiteral("ka1"), clip(440));
    dialogs_.answerYesNo(true);

    lookUp(QStringLiteral("zz"));

    EXPECT_EQ(dialogs_.messages, QStringList{foundText(0)});
    EXPECT_EQ(window_.view, PaneView::Common);
    EXPECT_EQ(window_.pane, kStartOfCommonView);
}

// The 33000 rows, "zz1" to "zz33000", go straight into zidian2 and are past what a signed 16-bit
// count holds (32767). The count in the report and the listed entries must both be all of them.
TEST_P(SyllableLookupTest, PrefixCountIsTheTrueCountBeyondSixteenBits)
{
    Database database = dictionary->open();
    database.execute(QStringLiteral("insert into zidian2 (yin) with recursive n(i) as "
                                    "(select 1 union all select i + 1 from n where i < 33000) "
                                    "select 'zz' || i from n"));
    dialogs_.answerYesNo(true);

    lookUp(QStringLiteral("zz"));

    EXPECT_EQ(dialogs_.messages, QStringList{foundText(33000)});
    // The first line of the common view is the one the search added.
    const QString line = window_.views[PaneView::Common].section(QStringLiteral("\r\n"), 0, 0);
    EXPECT_EQ(line.count(QStringLiteral(" [zz")), 33000);
    // Text order would put zz10 after zz1, so this prefix shows the list keeps insertion order.
    EXPECT_TRUE(line.startsWith(QStringLiteral(" [zz1] [zz2] [zz3]")));
}

// Each test runs once per database kind, named with test::kindName.
INSTANTIATE_TEST_SUITE_P(BothDatabases, SyllableLookupTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
} // namespace tessaly
