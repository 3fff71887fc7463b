#include "lookup/ui/MainWindow.h"
#include "lookup/ui/SearchWiring.h"
#include "session/Session.h"
#include "support/FixedClipboard.h"
#include "support/Fixtures.h"
#include "support/ScriptedUser.h"
#include "support/TestDatabase.h"
#include "widgets/ReadingSlots.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace tessaly;
using namespace tessaly::test;

namespace {

QString s(const char16_t* text) { return QString::fromUtf16(text); }

class SearchWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Database database = dictionary.open();
        addEntry(database, s(u"行"), QStringLiteral("hang4"), 1, s(u"走"));
        addEntry(database, s(u"行"), QStringLiteral("hong4"), 0, s(u"行列"));
        addEntry(database, s(u"航"), QStringLiteral("hong4"), 1, s(u"船"));
        session.setCurrent(DatabaseKind::Local);
    }

    template <class T>
    T* child(const char* name)
    {
        return window.findChild<T*>(QLatin1String(name));
    }

    QStringList listed() const
    {
        QStringList lines;
        const auto* list = window.findChild<QListWidget*>(QStringLiteral("searchResults"));
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }

    TestDictionary dictionary{DatabaseKind::Local};
    Session session{DataFolder(dictionary.folder()), dictionary.settings()};
    ScriptedUser dialogs;
    FixedClipboard clipboard;
    MainWindow window{session, dialogs, clipboard, QString()};
};

// Ctrl+F's menu item opens the panel beside the documented controls; results
// follow the typing; activating one looks its character up.
TEST_F(SearchWindowTest, TypedSearchListsAndActivationLooksUp)
{
    auto* panel = child<QWidget>("searchPanel");
    auto* box = child<QLineEdit>("searchBox");
    auto* list = child<QListWidget>("searchResults");
    ASSERT_TRUE(panel && box && list);
    EXPECT_TRUE(panel->isHidden());
    auto* find = child<QAction>("findEntries");
    EXPECT_EQ(find->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
    find->trigger();
    EXPECT_FALSE(panel->isHidden());
    // Left of every documented control.
    EXPECT_LE(panel->geometry().right(), child<QLineEdit>("Text1")->geometry().left());

    box->setText(QStringLiteral("hong"));
    QTRY_COMPARE_WITH_TIMEOUT(listed(), (QStringList{s(u"航 [hong4] [常用]  船"), s(u"行 [hong4]  行列")}), 5000);

    list->setCurrentRow(1);
    emit list->itemActivated(list->item(1));
    EXPECT_EQ(child<QLineEdit>("Text1")->text(), s(u"行"));
    EXPECT_TRUE(window.readingSlots().isShown(1));
    EXPECT_TRUE(child<QPlainTextEdit>("Text2")->toPlainText().startsWith(s(u"行")));

    box->setText(QStringLiteral("zzz"));
    QTRY_COMPARE_WITH_TIMEOUT(listed(), QStringList{s(u"没有找到")}, 5000);
}

// Clicking a slot shows that slot's entry in the meaning view, switching to it.
TEST_F(SearchWindowTest, SlotClickShowsItsOwnEntry)
{
    child<QLineEdit>("Text1")->setText(s(u"行"));
    child<QPushButton>("Command7")->click();
    auto* pane = child<QPlainTextEdit>("Text2");
    // After the lookup: the last entry's text, as before.
    EXPECT_TRUE(pane->toPlainText().contains(s(u"行列")));
    child<QPushButton>("Command10")->click(); // the common view
    window.readingSlots().option(0)->click();
    EXPECT_FALSE(child<QPushButton>("Command6")->isEnabled()); // the meaning view is showing
    EXPECT_EQ(pane->toPlainText(), s(u"行\n\n【字义】\n走"));
    window.readingSlots().option(1)->click();
    EXPECT_EQ(pane->toPlainText(), s(u"行\n\n【字义】\n行列"));
}

// An entry chosen from the list is shown whichever view showed before: the
// common view's text is kept, and the meaning view comes up with the entry.
TEST_F(SearchWindowTest, ActivationFromAnotherViewShowsTheEntry)
{
    auto* box = child<QLineEdit>("searchBox");
    auto* list = child<QListWidget>("searchResults");
    auto* pane = child<QPlainTextEdit>("Text2");
    child<QAction>("findEntries")->trigger();
    child<QPushButton>("Command10")->click(); // the common view
    pane->setPlainText(s(u"常用栏的字"));
    box->setText(QStringLiteral("hong"));
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), 2, 5000);

    emit list->itemActivated(list->item(0));
    EXPECT_FALSE(child<QPushButton>("Command6")->isEnabled()); // the meaning view is showing
    EXPECT_TRUE(pane->toPlainText().startsWith(s(u"航"))) << pane->toPlainText().toStdString();
    EXPECT_EQ(window.viewText(PaneView::Common), s(u"常用栏的字"));
}

// At the window's first size the panel's box shows its whole placeholder and
// each result line fits without a horizontal scrollbar.
TEST_F(SearchWindowTest, PlaceholderAndLinesFitThePanel)
{
    auto* box = child<QLineEdit>("searchBox");
    auto* list = child<QListWidget>("searchResults");
    child<QAction>("findEntries")->trigger();
    const QFontMetrics metrics(box->font());
    // Room for the text inside the frame, the margins and the clear button.
    const int room = box->width() - 2 * box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - box->height();
    EXPECT_LE(metrics.horizontalAdvance(box->placeholderText()), room) << box->placeholderText().toStdString();
    EXPECT_FALSE(box->toolTip().isEmpty());

    box->setText(QStringLiteral("hong"));
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), 2, 5000);
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// The search box's wiring alone, with a searcher the test controls.
class SearchWiringTest : public ::testing::Test {
protected:
    void SetUp() override { session.setCurrent(DatabaseKind::Local); }

    static SearchResults oneHit(const QString& text)
    {
        SearchResults results;
        results.hits << SearchHit{1, text, QStringLiteral("r1"), false, {}};
        results.total = 1;
        return results;
    }

    TestDictionary dictionary{DatabaseKind::Local};
    Session session{DataFolder(dictionary.folder()), dictionary.settings()};
    ScriptedUser user;
    QLineEdit box;
    QListWidget list;
};

// A search still running when a newer one starts never shows its results.
TEST_F(SearchWiringTest, SupersededResultsAreNeverShown)
{
    QStringList everShown;
    QObject::connect(list.model(), &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
        for (int i = first; i <= last; ++i)
            everShown << list.item(i)->text();
    });
    const auto searcher = [](Database&, const QString& text) {
        if (text == QLatin1String("slow"))
            QThread::msleep(600);
        return oneHit(text);
    };
    SearchWiring wiring(&box, &list, session, user, searcher);

    box.setText(QStringLiteral("slow"));
    QTest::qWait(SearchWiring::kTypingPause + 100); // the slow search is running
    box.setText(QStringLiteral("fast"));
    QTRY_COMPARE_WITH_TIMEOUT(list.count(), 1, 5000);
    QTest::qWait(800); // long enough for the slow one to have come back
    EXPECT_EQ(everShown, QStringList{QStringLiteral("fast [r1]")});
    EXPECT_EQ(wiring.searchesStarted(), 2u);

    // Typing faster than the pause starts one search, for the last text.
    box.setText(QStringLiteral("a"));
    box.setText(QStringLiteral("ab"));
    box.setText(QStringLiteral("abc"));
    QTRY_COMPARE_WITH_TIMEOUT(list.item(0)->text(), QStringLiteral("abc [r1]"), 5000);
    EXPECT_EQ(wiring.searchesStarted(), 3u);
}

// A change of presentation (colours for dark or light, another romanisation)
// redraws the results already listed, not only the next ones.
TEST_F(SearchWiringTest, NewPresentationRedrawsTheListedResults)
{
    SearchWiring wiring(&box, &list, session, user, [](Database&, const QString& text) { return oneHit(text); });
    wiring.setPresentation([](const SearchHit& hit) { return hit.character + QStringLiteral(" light"); },
                           [](const QString&) { return QColor(Qt::black); });
    box.setText(QStringLiteral("a"));
    emit box.returnPressed();
    QTRY_COMPARE_WITH_TIMEOUT(list.count(), 1, 5000);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("a light"));
    EXPECT_EQ(list.item(0)->foreground().color(), QColor(Qt::black));

    wiring.setPresentation([](const SearchHit& hit) { return hit.character + QStringLiteral(" dark"); },
                           [](const QString&) { return QColor(Qt::white); });
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("a dark"));
    EXPECT_EQ(list.item(0)->foreground().color(), QColor(Qt::white));

    // Without a colour the list's own is used again, not the last one set.
    wiring.setPresentation({}, [](const QString&) { return QColor(); });
    EXPECT_EQ(list.item(0)->foreground().style(), Qt::NoBrush);

    // Emptied by an empty box, the list stays empty when redrawn.
    box.clear();
    emit box.returnPressed();
    EXPECT_EQ(list.count(), 0);
    wiring.setPresentation({}, {});
    EXPECT_EQ(list.count(), 0);
}

// A failing database is said once while it fails, and the box works again once it is back.
TEST_F(SearchWiringTest, FailureSaidOnceThenSearchesAgain)
{
    std::atomic<bool> down = true;
    const auto searcher = [&down](Database&, const QString& text) {
        if (down)
            throw DatabaseError(QStringLiteral("server closed the connection"));
        return oneHit(text);
    };
    SearchWiring wiring(&box, &list, session, user, searcher);
    for (const char* text : {"a", "b", "c"}) {
        box.setText(QLatin1String(text));
        emit box.returnPressed();
        QTest::qWait(100);
    }
    QTRY_COMPARE_WITH_TIMEOUT(user.messages.size(), 1, 5000);
    QTest::qWait(300);
    EXPECT_EQ(user.messages.size(), 1);
    EXPECT_TRUE(user.messages[0].contains(QStringLiteral("server closed the connection")));
    down = false;
    box.setText(QStringLiteral("d"));
    QTRY_COMPARE_WITH_TIMEOUT(list.count(), 1, 5000);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("d [r1]"));
}

} // namespace
