/*
 * Checks the main window's fixed layout, its menus, its starting state and its help boxes. Unlike
 * the dictionary suites, the fixture makes its own Session over a temporary folder and builds the
 * window directly as a member. Declaration order therefore matters: the folder, session and fakes
 * must exist before the window that takes them. Expected places are written in twips and converted
 * by twips() at 15 per pixel. control<> finds a named child of a given type and records a failure
 * when it is absent, and captionOf reads whatever text each widget kind displays.
 */
#include "lookup/ui/MainWindow.h"
#include "audio/SyntheticVoice.h"
#include "widgets/ReadingSlots.h"
#include "support/FixedClipboard.h"
#include "support/ScriptedUser.h"
#include "session/Session.h"
#include "support/TestDatabase.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>

using namespace tessaly;

namespace {

class MainWindowLayoutTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, not in this list's order; folder comes before
    // session, and window comes last.
    MainWindowLayoutTest() : session(DataFolder(folder.path())), window(session, dialogs, clipboard, QString()) {}

    template <typename Widget = QWidget>
    Widget* control(const QString& name)
    {
        auto* widget = window.findChild<Widget*>(name);
        // EXPECT rather than ASSERT, so a missing control fails the test but lets it carry on;
        // callers then see null and must skip.
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    QTemporaryDir folder;
    Session session;
    ScriptedUser dialogs;
    FixedClipboard clipboard;
    MainWindow window;
};

QRect twips(int left, int top, int width, int height)
{
    // Integer division at 15 twips per pixel; e.g. twips(3600, 2880, 2295, 375) is the rectangle
    // at (240, 192) sized 153 by 25 pixels.
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

QString captionOf(QWidget* widget)
{
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* box = qobject_cast<QGroupBox*>(widget))
        return box->title();
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return line->text();
    // Other widget kinds, the plain text pane among them, have no caption here and yield an empty
    // string.
    return {};
}

} // namespace

TEST_F(MainWindowLayoutTest, ControlsHaveTheirNamesCaptionsPlacesAndStates)
{
    struct Case {
        QString name;
        QString caption; // null: not checked (pictures, the pane)
        QRect place;
        bool hidden;
        bool enabled;
        int moved = 0; // how many pixels an edge may lie from its place, so that nothing overlaps
    };
    // The frame's slots and the pane may shift a little to clear the frame's title and the buttons.
    constexpr int kMoved = 12;
    // A null string, unlike an empty one, marks a caption that is not compared.
    const QString noCaption;
    // Slot controls sit inside Frame1, so their twips are frame-relative, and Option2(10) lies
    // 3600 twips, 240 pixels, below Option2(0). Slots start hidden, as do Label1 and Picture3, and
    // Command6 starts disabled.
    const Case cases[] = {
        {QStringLiteral("Image1"), noCaption, twips(0, 0, 15360, 10170), false, true},
        {QStringLiteral("Picture1"), noCaption, twips(3720, 360, 10920, 1785), false, true},
        {QStringLiteral("showsm"), QStringLiteral("说明:在下面输入或者粘贴要查询的字..."), twips(3600, 2520, 5055, 255), false, true},
        {QStringLiteral("Command6"), QStringLiteral("释义"), twips(8760, 2520, 1095, 375), false, false},
        {QStringLiteral("Command10"), QStringLiteral("常用"), twips(9840, 2520, 1095, 375), false, true},
        {QStringLiteral("Command11"), QStringLiteral("情景"), twips(10920, 2520, 1095, 375), false, true},
        {QStringLiteral("Text1"), QStringLiteral("许"), twips(3600, 2880, 2295, 375), false, true},
        {QStringLiteral("Command3"), QStringLiteral("粘贴"), twips(6000, 2880, 735, 375), false, true},
        {QStringLiteral("Command7"), QStringLiteral("← 查左边首字 ↓"), twips(6840, 2880, 1815, 375), false, true},
        {QStringLiteral("Text2"), noCaption, twips(8760, 3000, 5895, 4815), false, true, kMoved},
        {QStringLiteral("Frame1"), QStringLiteral("多音字"), twips(3600, 3360, 5055, 4335), false, true, kMoved},
        {QStringLiteral("Option2(0)"), QStringLiteral("许......"), twips(120, 240, 3975, 255), true, true, kMoved},
        {QStringLiteral("Option2(10)"), QStringLiteral("许......"), twips(120, 240 + 3600, 3975, 255), true, true, kMoved},
        {QStringLiteral("Command8(0)"), QStringLiteral("读音"), twips(4320, 240, 615, 255), true, true, kMoved},
        {QStringLiteral("Command8(10)"), QStringLiteral("读音"), twips(4320, 240 + 3600, 615, 255), true, true, kMoved},
        {QStringLiteral("Command9"), QStringLiteral("↑ 设为常用读音"), twips(3600, 7680, 1695, 375), false, true},
        {QStringLiteral("Command4"), QStringLiteral("粘贴"), twips(8760, 7680, 735, 375), false, true},
        {QStringLiteral("Command2"), QStringLiteral("查询选中的首字"), twips(9480, 7680, 1575, 375), false, true},
        {QStringLiteral("Command5"), QStringLiteral("选中的整句朗读"), twips(11040, 7680, 1815, 375), false, true},
        {QStringLiteral("Command1"), QStringLiteral("选中1个拼音读出"), twips(12840, 7680, 1815, 375), false, true},
        {QStringLiteral("Label1"), QStringLiteral("录音:Halvane"), twips(15600, 5880, 2055, 375), true, true},
        {QStringLiteral("Label2"), QStringLiteral("编程:Danrel"), twips(21960, 5880, 1095, 375), false, true},
        {QStringLiteral("Picture2"), noCaption, twips(15600, 0, 7500, 3540), false, true},
        {QStringLiteral("Picture3"), noCaption, twips(15600, 3720, 1800, 2085), true, true},
        {QStringLiteral("Picture4"), noCaption, twips(21240, 3720, 1800, 2085), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QWidget* widget = control(c.name);
        // control already recorded the failure; the rest of this case cannot run without a widget.
        if (!widget)
            continue;
        if (!c.caption.isNull()) {
            EXPECT_EQ(captionOf(widget), c.caption);
        }
        const QRect place = widget->geometry();
        // Controls without leeway must match exactly. The others may move by up to moved pixels at
        // top and bottom, but must keep their left edge and width.
        if (c.moved == 0) {
            EXPECT_EQ(place, c.place);
        } else {
            EXPECT_EQ(place.left(), c.place.left());
            EXPECT_EQ(place.width(), c.place.width());
            EXPECT_LE(std::abs(place.top() - c.place.top()), c.moved) << place.top();
            EXPECT_LE(std::abs(place.bottom() - c.place.bottom()), c.moved) << place.bottom();
        }
        // isHidden reports whether the widget itself was hidden, independent of whether the window
        // has been shown, which this test never does.
        EXPECT_EQ(widget->isHidden(), c.hidden);
        EXPECT_EQ(widget->isEnabled(), c.enabled);
    }
    // The slot accessors must hand back the very widgets named Option2(i) and Command8(i), and
    // each option must be a child of Frame1, which is why its geometry is frame-relative.
    for (int i = 0; i < kReadingSlotCount; ++i) {
        EXPECT_EQ(window.readingSlots().option(i), control<QRadioButton>(QStringLiteral("Option2(%1)").arg(i)));
        EXPECT_EQ(window.readingSlots().playButton(i), control<QAbstractButton>(QStringLiteral("Command8(%1)").arg(i)));
        EXPECT_EQ(window.readingSlots().option(i)->parentWidget(), control(QStringLiteral("Frame1")));
    }
}

// Drawn as the user sees it: the slots clear the frame's title and border and
// stay inside it, and neither the frame nor the pane reaches the buttons below.
TEST_F(MainWindowLayoutTest, NothingOverlaps)
{
    // Shown so that geometry and style metrics match what is drawn.
    window.show();
    auto* frame = control<QGroupBox>(QStringLiteral("Frame1"));
    // The option mirrors the frame's title, alignment and subcontrols, so the style reports label
    // and border rectangles in the frame's coordinates, the same ones its child slots use.
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = frame->alignment();
    option.lineWidth = 1;
    const QRect label = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
    const QRect border = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, frame);
    // Starts below any top, so the first slot passes; afterwards each slot's option and button
    // must start below the previous option's bottom.
    int previousBottom = -1;
    for (int i = 0; i < kReadingSlotCount; ++i) {
        for (QWidget* part : {static_cast<QWidget*>(window.readingSlots().option(i)), static_cast<QWidget*>(window.readingSlots().playButton(i))}) {
            SCOPED_TRACE(part->objectName().toStdString());
            const QRect place = part->geometry();
            EXPECT_GT(place.top(), label.bottom());
            EXPECT_GT(place.top(), border.top());
            EXPECT_LT(place.bottom(), border.bottom());
            EXPECT_GT(place.top(), previousBottom);
        }
        // Only the option's bottom is carried over, so both parts of the next row are checked
        // against this row's option.
        previousBottom = window.readingSlots().option(i)->geometry().bottom();
    }
    for (const char* above : {"Frame1", "Text2"}) {
        const QRect upper = control(QLatin1String(above))->geometry();
        for (const char* below : {"Command9", "Command4", "Command2", "Command5", "Command1"}) {
            const QRect lower = control(QLatin1String(below))->geometry();
            // Only pairs that share columns must be stacked: Frame1 spans pixels 240 to 576
            // across, so it is checked against Command9 at 240 but not against Command4 at 584.
            if (upper.left() <= lower.right() && lower.left() <= upper.right()) {
                EXPECT_LT(upper.bottom(), lower.top()) << above << " over " << below;
            }
        }
    }
}

TEST_F(MainWindowLayoutTest, WindowStartsWithItsTitleSizeAndIntroduction)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tessaly v1.4  - 编程:Danrel"));
    window.show();
    // Central area size in pixels after showing, before any widening by the about-author item.
    EXPECT_EQ(window.centralWidget()->width(), 1016);
    EXPECT_EQ(window.centralWidget()->height(), 622);
    auto* pane = control<QPlainTextEdit>(QStringLiteral("Text2"));
    // The introduction fills the pane at start: over 800 characters.
    EXPECT_GT(pane->toPlainText().size(), 800);
    EXPECT_TRUE(pane->toPlainText().contains(QStringLiteral("古城")));
    EXPECT_EQ(pane->palette().color(QPalette::Base), QColor(224, 224, 224));
    // The window starts in the meaning view with no slot selected, while the common view already
    // holds its own default text.
    EXPECT_EQ(window.currentView(), PaneView::Meaning);
    EXPECT_EQ(window.viewText(PaneView::Common), QStringLiteral("粘贴及自定义"));
    EXPECT_EQ(window.readingSlots().selectedSlot(), -1);
    EXPECT_EQ(pane->font().pointSize(), 12);
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("Text1"))->font().pointSize(), 12);
}

TEST_F(MainWindowLayoutTest, MenusHaveTheirItemsShortcutsAndTicks)
{
    struct Case {
        const char* menu;
        const char* item;
        QString caption;
        const char* shortcut;
        bool enabled;
        bool checked;
    };
    // On by default, where the voice is installed.
    const bool voice = SyntheticVoice::instance().isAvailable();
    // Cases for each menu are listed in that menu's own order. "playbackTempo" names both the
    // sound menu's item and the submenu whose items follow; the two are found apart by type.
    const Case cases[] = {
        {"kjuyhg", "uikrthrhrh", QStringLiteral("整句朗读(先在右栏选中句子)"), "Ctrl+L", true, false},
        {"kjuyhg", "lkiuytgfred", QStringLiteral("右栏选中1个拼音读出"), "Ctrl+K", true, false},
        {"kjuyhg", "findEntries", QStringLiteral("查找字词"), "Ctrl+F", true, false},
        {"kjuyhg", "historyMenuItem", QStringLiteral("历史记录"), "Ctrl+H", true, false},
        {"kjuyhg", "addToWordList", QStringLiteral("加入生字本"), "Ctrl+D", true, false},
        {"kjuyhg", "wordListsMenuItem", QStringLiteral("生字本"), "", true, false},
        {"kjuyhg", "jlikujyhdrf", QStringLiteral("退出"), "Ctrl+Q", true, false},
        {"logfsedrg", "olikuytrfdgder", QStringLiteral("添加常用【词组】多音字的读法"), "Ctrl+Y", true, false},
        {"logfsedrg", "iuoydrttytg", QStringLiteral("按选中的释义栏【读音】创建多音字(不要选中括号符)"), "", true, false},
        {"logfsedrg", "kuytrdftyuy", QStringLiteral("保存情景界面用法"), "", true, false},
        {"logfsedrg", "jluyfdsdf", QStringLiteral("--------测试-----------"), "", false, false},
        {"logfsedrg", "hukjdrfstg", QStringLiteral("①统计数据表记录数量 / 检查数据库连接是否正确"), "", true, false},
        {"logfsedrg", "hgukfsefsef", QStringLiteral("②把软件目录下sound文件夹里的wav格式文件覆盖导入数据库zidian2表du字段"), "", true, false},
        {"logfsedrg", "yukgrfsefhf", QStringLiteral("③把zidian2表中的数据与zidian1表比较完善xin字形 - 以1中pinyin为准"), "", true, false},
        {"logfsedrg", "uhkhgdrg", QStringLiteral("④把zidian2表中的数据与zidian1表比较完善xin字形 - 以1中yi为准从释义中再次完善2中字形"), "", true, false},
        {"logfsedrg", "utgtrewderf", QStringLiteral("⑤把zidian2表中字形xin字段数据全部清空"), "", true, false},
        {"logfsedrg", "gjkdfrthrgtrgre", QStringLiteral("⑥把zidian1里的yx优先级全部赋值0"), "", true, false},
        {"logfsedrg", "uytresdjuki", QStringLiteral("⑦完善zidian1的缺失多音字 如 艾[AI3（爱）] "), "", true, false},
        {"logfsedrg", "kiuytrewrr", QStringLiteral("⑧删除[zidian1]里的同形同音重复字"), "", true, false},
        {"logfsedrg", "yuiytres", QStringLiteral("软件最新版本设置(服务器)"), "", true, false},
        {"logfsedrg", "mdb2sql", QStringLiteral("远程SQL <<同步 本地ACC (同步数据)"), "", true, false},
        {"logfsedrg", "sql2mdb", QStringLiteral("远程SQL 同步>> 本地ACC (同步数据)"), "", true, false},
        {"logfsedrg", "hgjdfdsrdgthf", QStringLiteral("添加一个新字形(到zidian1)"), "", true, false},
        {"logfsedrg", "upwav1", QStringLiteral("添加拼音及录音记录(到zidian2)"), "", true, false},
        {"joijoijer", "yuresgtr", QStringLiteral("连读间隔毫秒(默认480)"), "", true, false},
        {"kggesfsef", "mssql", QStringLiteral("Ostrand服务器(默认)"), "", true, true},
        {"kggesfsef", "mdb", QStringLiteral("本地数据库(如果有)"), "", true, false},
        {"displayMenu", "zoomIn", QStringLiteral("放大"), "Ctrl+=", true, false},
        {"displayMenu", "zoomOut", QStringLiteral("缩小"), "Ctrl+-", true, false},
        {"displayMenu", "zoomReset", QStringLiteral("原始大小"), "Ctrl+0", true, false},
        {"displayMenu", "coloursOfDesktop", QStringLiteral("颜色跟随系统"), "", true, true},
        {"displayMenu", "coloursLight", QStringLiteral("浅色"), "", true, false},
        {"displayMenu", "coloursDark", QStringLiteral("深色"), "", true, false},
        {"displayMenu", "toneColours", QStringLiteral("按声调着色"), "", true, true},
        {"displayMenu", "romanisationStored", QStringLiteral("读音按存储形式"), "", true, true},
        {"displayMenu", "romanisationYale", QStringLiteral("读音用耶鲁拼音"), "", true, false},
        {"displayMenu", "romanisationIpa", QStringLiteral("读音用国际音标"), "", true, false},
        {"soundMenu", "levelLoudness", QStringLiteral("音量统一"), "", true, true},
        {"soundMenu", "playbackTempo", QStringLiteral("语速(音高不变)"), "", true, false},
        {"playbackTempo", "tempo50", QStringLiteral("0.5 倍速"), "", true, false},
        {"playbackTempo", "tempo75", QStringLiteral("0.75 倍速"), "", true, false},
        {"playbackTempo", "tempo100", QStringLiteral("1 倍速"), "", true, true},
        {"playbackTempo", "tempo125", QStringLiteral("1.25 倍速"), "", true, false},
        {"playbackTempo", "tempo150", QStringLiteral("1.5 倍速"), "", true, false},
        {"soundMenu", "syntheticVoice", QStringLiteral("合成语音"), "", voice, voice},
        {"lkjlkjrfg", "readme", QStringLiteral("说明"), "", true, false},
        {"lkjlkjrfg", "ablutthis", QStringLiteral("关于软件"), "", true, false},
        {"lkjlkjrfg", "ablutme", QStringLiteral("关于作者"), "", true, false},
    };
    QStringList menuOrder;
    // Each top-level action's menu gives objectName and title joined by '=', so both the order of
    // menus and their captions are compared.
    for (QAction* action : window.menuBar()->actions())
        menuOrder << action->menu()->objectName() + QLatin1Char('=') + action->text();
    EXPECT_EQ(menuOrder, QStringList({QStringLiteral("kjuyhg=文件"), QStringLiteral("logfsedrg=数据管理"),
                                      QStringLiteral("joijoijer=设置"), QStringLiteral("kggesfsef=连接"),
                                      QStringLiteral("displayMenu=显示"), QStringLiteral("soundMenu=声音"),
                                      QStringLiteral("lkjlkjrfg=帮助")}));
    QMap<QString, QStringList> itemsOfMenu;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Gathers item names per menu in case order for the comparison below.
        itemsOfMenu[QLatin1String(c.menu)] << QLatin1String(c.item);
        auto* action = window.findChild<QAction*>(QLatin1String(c.item));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), c.caption);
        // An empty shortcut string gives an empty key sequence, meaning the item has no shortcut.
        EXPECT_EQ(action->shortcut(), QKeySequence(QLatin1String(c.shortcut)));
        EXPECT_EQ(action->isEnabled(), c.enabled);
        EXPECT_EQ(action->isChecked(), c.checked);
    }
    // Every menu named in the cases is compared here; the top-level order was checked above.
    for (auto it = itemsOfMenu.cbegin(); it != itemsOfMenu.cend(); ++it) {
        QStringList shown;
        // QMenu::actions includes separators and submenu actions, so any action not in the cases,
        // or in another order, fails this comparison.
        for (QAction* action : window.findChild<QMenu*>(it.key())->actions())
            shown << action->objectName();
        EXPECT_EQ(shown, it.value()) << it.key().toStdString();
    }
}

TEST_F(MainWindowLayoutTest, HelpBoxesAndTheWideningAboutAuthor)
{
    window.findChild<QAction*>(QStringLiteral("readme"))->trigger();
    window.findChild<QAction*>(QStringLiteral("ablutthis"))->trigger();
    ASSERT_EQ(dialogs.messages.size(), 2);
    // The readme message splits on CRLF into exactly 17 lines, and the second must start with six
    // spaces and not seven.
    const QStringList help = dialogs.messages[0].split(QStringLiteral("\r\n"));
    ASSERT_EQ(help.size(), 17);
    EXPECT_EQ(help[0], QStringLiteral("【说明】"));
    EXPECT_TRUE(help[1].startsWith(QStringLiteral("      ")) && !help[1].startsWith(QStringLiteral("       ")));
    EXPECT_EQ(help.mid(2, 8), QStringList({QString(), QStringLiteral("Tessaly说明"), QString(), QStringLiteral("字数 九千"),
                                           QStringLiteral("录音 两千四"), QString(), QStringLiteral("编程 Danrel"), QString()}));
    EXPECT_TRUE(help[10].startsWith(QStringLiteral("，建议在D盘")));
    EXPECT_TRUE(help[16].endsWith(QStringLiteral("即可听到读音。")));
    EXPECT_EQ(dialogs.messages[1], QStringLiteral("【关于软件】\r\n\r\n      "));
    EXPECT_EQ(dialogs.messageTitles, QStringList({QStringLiteral("Tessaly"), QStringLiteral("Tessaly")}));

    // Shown first, so the widening after the about-author item resizes a visible window.
    window.show();
    window.findChild<QAction*>(QStringLiteral("ablutme"))->trigger();
    EXPECT_EQ(dialogs.messages.last(), QStringLiteral("【关于作者】\r\n\r\n编程:Danrel 微信 marrowfin"));
    // The about-author item widens the frame to 1566 pixels. That leaves room for Picture4, whose
    // expected right edge is pixel 1535, and for Label2 ending at 1536, both far past the starting
    // width of 1016.
    EXPECT_EQ(window.frameGeometry().width(), 1566);
    for (const char* beyond : {"Label2", "Picture2", "Picture4"}) {
        QWidget* widget = control(QLatin1String(beyond));
        EXPECT_TRUE(widget->isVisible()) << beyond;
        EXPECT_LE(widget->geometry().right(), window.centralWidget()->width()) << beyond;
    }
    // Label1 and Picture3 stay hidden although they lie in the widened area.
    EXPECT_FALSE(control(QStringLiteral("Label1"))->isVisible());
    EXPECT_FALSE(control(QStringLiteral("Picture3"))->isVisible());
}
