// Building the main window's controls and menus at their fixed places.
#include "lookup/ui/MainWindow.h"

#include "lookup/ui/HelpTexts.h"
#include "platform/ui/CjkFont.h"
#include "widgets/Layout.h"
#include "widgets/ReadingSlots.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <vector>

namespace tessaly {

namespace {

// Creates a push button owned by parent and passes it to place with its object name and rectangle,
// returning what place gives back so callers can keep it in controls_.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QRect& where)
{
    return place(new QPushButton(caption, parent), name, where);
}

// Shows the resource image in a label scaled to fill the label's rectangle, so the picture
// stretches to the twips box whatever its pixel size; the label is returned so callers can hide
// it.
QLabel* picture(QWidget* parent, const char* name, const QString& resource, const QRect& where)
{
    auto* label = place(new QLabel(parent), name, where);
    label->setPixmap(QPixmap(resource));
    label->setScaledContents(true);
    return label;
}

// One menu item: where the window keeps it (none for a disabled divider),
// its object name, caption and shortcut.
struct MenuItem {
    // Pointer to the member of MainWindowActions that buildMenus fills with the created action;
    // null marks an item with no slot, which buildMenus disables.
    QAction* MainWindowActions::*action;
    const char* name;
    const char16_t* caption;
    // Left null when the item has no key; otherwise parsed by QKeySequence, e.g. "Ctrl+=".
    const char* shortcut = nullptr;
};

// One top-level menu: object name, caption and its items in display order.
struct Menu {
    const char* name;
    const char16_t* caption;
    std::vector<MenuItem> items;
};

// Bar order and item order both follow this table, since buildMenus walks it front to back; the
// sound menu's members are absent here and are filled by buildSoundMenu.
const std::vector<Menu>& menuTable()
{
    using A = MainWindowActions;
    // Function-local static, so the table is built once on first call and the same vector is
    // returned afterwards.
    static const std::vector<Menu> menus{
        {"kjuyhg", u"文件",
         {{&A::readSentence, "uikrthrhrh", u"整句朗读(先在右栏选中句子)", "Ctrl+L"},
          {&A::readSyllable, "lkiuytgfred", u"右栏选中1个拼音读出", "Ctrl+K"},
          {&A::findEntries, "findEntries", u"查找字词", "Ctrl+F"},
          {&A::history, "historyMenuItem", u"历史记录", "Ctrl+H"},
          {&A::addToWordList, "addToWordList", u"加入生字本", "Ctrl+D"},
          {&A::wordLists, "wordListsMenuItem", u"生字本"},
          {&A::quit, "jlikujyhdrf", u"退出", "Ctrl+Q"}}},
        {"logfsedrg", u"数据管理",
         {{&A::addPhraseRule, "olikuytrfdgder", u"添加常用【词组】多音字的读法", "Ctrl+Y"},
          {&A::createPolyphone, "iuoydrttytg", u"按选中的释义栏【读音】创建多音字(不要选中括号符)"},
          {&A::saveScenario, "kuytrdftyuy", u"保存情景界面用法"},
          {nullptr, "jluyfdsdf", u"--------测试-----------"},
          {&A::countRows, "hukjdrfstg", u"①统计数据表记录数量 / 检查数据库连接是否正确"},
          {&A::importRecordings, "hgukfsefsef", u"②把软件目录下sound文件夹里的wav格式文件覆盖导入数据库zidian2表du字段"},
          {&A::fillListsByReading, "yukgrfsefhf", u"③把zidian2表中的数据与zidian1表比较完善xin字形 - 以1中pinyin为准"},
          {&A::fillListsByMeaning, "uhkhgdrg",
           u"④把zidian2表中的数据与zidian1表比较完善xin字形 - 以1中yi为准从释义中再次完善2中字形"},
          {&A::clearLists, "utgtrewderf", u"⑤把zidian2表中字形xin字段数据全部清空"},
          {&A::resetPriorities, "gjkdfrthrgtrgre", u"⑥把zidian1里的yx优先级全部赋值0"},
          {&A::addMissingPolyphones, "uytresdjuki", u"⑦完善zidian1的缺失多音字 如 艾[AI3（爱）] "},
          {&A::removeDuplicates, "kiuytrewrr", u"⑧删除[zidian1]里的同形同音重复字"},
          {&A::setLatestVersion, "yuiytres", u"软件最新版本设置(服务器)"},
          {&A::syncLocalToRemote, "mdb2sql", u"远程SQL <<同步 本地ACC (同步数据)"},
          {&A::syncRemoteToLocal, "sql2mdb", u"远程SQL 同步>> 本地ACC (同步数据)"},
          {&A::addCharacter, "hgjdfdsrdgthf", u"添加一个新字形(到zidian1)"},
          {&A::addReading, "upwav1", u"添加拼音及录音记录(到zidian2)"}}},
        {"joijoijer", u"设置", {{&A::setReadingGap, "yuresgtr", u"连读间隔毫秒(默认480)"}}},
        {"kggesfsef", u"连接",
         {{&A::useRemote, "mssql", u"Ostrand服务器(默认)"}, {&A::useLocal, "mdb", u"本地数据库(如果有)"}}},
        {"displayMenu", u"显示",
         {{&A::zoomIn, "zoomIn", u"放大", "Ctrl+="},
          {&A::zoomOut, "zoomOut", u"缩小", "Ctrl+-"},
          {&A::zoomReset, "zoomReset", u"原始大小", "Ctrl+0"},
          {&A::coloursOfDesktop, "coloursOfDesktop", u"颜色跟随系统"},
          {&A::coloursLight, "coloursLight", u"浅色"},
          {&A::coloursDark, "coloursDark", u"深色"},
          {&A::toneColours, "toneColours", u"按声调着色"},
          {&A::romanisationStored, "romanisationStored", u"读音按存储形式"},
          {&A::romanisationYale, "romanisationYale", u"读音用耶鲁拼音"},
          {&A::romanisationIpa, "romanisationIpa", u"读音用国际音标"}}},
        {"lkjlkjrfg", u"帮助",
         {{&A::help, "readme", u"说明"}, {&A::aboutProgram, "ablutthis", u"关于软件"},
          {&A::aboutAuthor, "ablutme", u"关于作者"}}},
    };
    return menus;
}

} // namespace

// Fills the nullptr members of controls_ and controls_.buttons with widgets placed at fixed twips
// rectangles on one canvas, so anything that reads those pointers must run after this.
void MainWindow::buildControls()
{
    MainWindowButtons& buttons = controls_.buttons;
    // Every control is a child of this central widget, so the window owns them all and
    // applyDisplay's zoom of centralWidget reaches each one.
    auto* canvas = new QWidget(this);
    canvas->setObjectName(QStringLiteral("Form1Client"));
    setCentralWidget(canvas);
    // The 9-point font is inherited by every child without a font of its own; the text boxes
    // override it with 12.
    canvas->setFont(cjkFont(9));

    // Made first because Qt stacks later siblings above earlier ones, so the background stays
    // behind every other control.
    picture(canvas, "Image1", QStringLiteral(":/ui/background.png"), twips(0, 0, 15360, 10170));
    picture(canvas, "Picture1", QStringLiteral(":/ui/banner.png"), twips(3720, 360, 10920, 1785));

    auto* hint = place(new QLabel(QStringLiteral("说明:在下面输入或者粘贴要查询的字..."), canvas), "showsm",
                       twips(3600, 2520, 5055, 255));
    // Lets the background picture show through behind the hint text.
    hint->setAttribute(Qt::WA_TranslucentBackground);

    buttons.meaningView = button(canvas, "Command6", QStringLiteral("释义"), twips(8760, 2520, 1095, 375));
    buttons.commonView = button(canvas, "Command10", QStringLiteral("常用"), twips(9840, 2520, 1095, 375));
    buttons.scenarioView = button(canvas, "Command11", QStringLiteral("情景"), twips(10920, 2520, 1095, 375));
    buttons.meaningView->setEnabled(false);

    // Starts with a sample character, which is selected at the end of this method.
    controls_.characterBox = place(new QLineEdit(QStringLiteral("许"), canvas), "Text1", twips(3600, 2880, 2295, 375));
    controls_.characterBox->setFont(cjkFont(12));
    buttons.pasteCharacter = button(canvas, "Command3", QStringLiteral("粘贴"), twips(6000, 2880, 735, 375));
    buttons.lookUp = button(canvas, "Command7", QStringLiteral("← 查左边首字 ↓"), twips(6840, 2880, 1815, 375));

    // Pane and frame end just above the row of buttons under them.
    controls_.pane = place(new QPlainTextEdit(canvas), "Text2", twips(8760, 3000, 5895, 4665));
    controls_.pane->setFont(cjkFont(12));
    // Always shown, so the text width stays the same when the text grows past one page.
    controls_.pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    controls_.pane->setPlainText(introductionText());
    // Grey base set once here; applyDisplay rewrites the pane palette only when dark colours are
    // or were on, so in light mode this grey stays.
    QPalette pane = controls_.pane->palette();
    pane.setColor(QPalette::Base, QColor(224, 224, 224));
    controls_.pane->setPalette(pane);

    // Both pane and frame end at y 7665 (3000 + 4665 and 3360 + 4305), 15 twips above the button
    // row at 7680.
    controls_.readingSlots = place(new ReadingSlots(QStringLiteral("多音字"), QStringLiteral("Option2(%1)"),
                                                    QStringLiteral("Command8(%1)"), canvas),
                                   "Frame1", twips(3600, 3360, 5055, 4305));

    // Enabled or disabled later by RightsWiring::show, by the Editing rule.
    buttons.setCommonReading = button(canvas, "Command9", QStringLiteral("↑ 设为常用读音"), twips(3600, 7680, 1695, 375));
    buttons.pasteIntoCommon = button(canvas, "Command4", QStringLiteral("粘贴"), twips(8760, 7680, 735, 375));
    buttons.lookUpSelection = button(canvas, "Command2", QStringLiteral("查询选中的首字"), twips(9480, 7680, 1575, 375));
    buttons.readSentence = button(canvas, "Command5", QStringLiteral("选中的整句朗读"), twips(11040, 7680, 1815, 375));
    buttons.readSyllable = button(canvas, "Command1", QStringLiteral("选中1个拼音读出"), twips(12840, 7680, 1815, 375));

    // Beyond the right edge: seen only once "关于作者" widens the window.
    place(new QLabel(QStringLiteral("录音:Halvane"), canvas), "Label1", twips(15600, 5880, 2055, 375))->hide();
    place(new QLabel(QStringLiteral("编程:Danrel"), canvas), "Label2", twips(21960, 5880, 1095, 375));
    picture(canvas, "Picture2", QStringLiteral(":/ui/picture2.png"), twips(15600, 0, 7500, 3540));
    picture(canvas, "Picture3", QStringLiteral(":/ui/picture3.png"), twips(15600, 3720, 1800, 2085))->hide();
    picture(canvas, "Picture4", QStringLiteral(":/ui/picture4.png"), twips(21240, 3720, 1800, 2085));

    // In the margin left of the documented controls, so none of them moves.
    controls_.searchPanel = place(new QWidget(canvas), "searchPanel", twips(120, 360, 3360, 8880));
    // Positions are relative to the panel: the box takes its top 375 twips and the list starts at
    // 480, leaving a 105-twip gap.
    controls_.searchBox = place(new QLineEdit(controls_.searchPanel), "searchBox", twips(0, 0, 3360, 375));
    controls_.searchBox->setFont(cjkFont(12));
    // The panel is narrow: the placeholder names what may be typed, the tip shows how.
    controls_.searchBox->setPlaceholderText(QStringLiteral("字、读音、释义、部首"));
    controls_.searchBox->setToolTip(QStringLiteral("字、读音(h?ng4)、释义、部首(氵+9)"));
    controls_.searchBox->setClearButtonEnabled(true);
    controls_.searchResults = place(new QListWidget(controls_.searchPanel), "searchResults",
                                    twips(0, 480, 3360, 8400));
    // A long line is cut with "…" (its tooltip holds it whole) rather than
    // putting every line behind a horizontal scrollbar.
    controls_.searchResults->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    controls_.searchResults->setTextElideMode(Qt::ElideRight);
    // Hidden until asked for.
    controls_.searchPanel->hide();

    // Text1 comes first in the tab order, the rest in reading order.
    QWidget* previous = controls_.characterBox;
    // Each pass links the previous widget to the next, so the list order becomes the focus order
    // after Text1; widgets not listed, such as the reading slots and the search panel, are not
    // placed by this chain.
    for (QWidget* next : std::initializer_list<QWidget*>{
             buttons.pasteCharacter, buttons.lookUp, buttons.meaningView, buttons.commonView,
             buttons.scenarioView, controls_.pane, buttons.setCommonReading, buttons.pasteIntoCommon,
             buttons.lookUpSelection, buttons.readSentence, buttons.readSyllable}) {
        setTabOrder(previous, next);
        previous = next;
    }
    controls_.characterBox->setFocus();
    // Selected, so that what the user types first replaces the sample character.
    controls_.characterBox->selectAll();
}

// Creates each menu and item from menuTable in order and stores each action through its member
// pointer; items without one (the divider) are disabled. Must run before the wiring that connects
// these actions and before buildSoundMenu, which looks up the help menu by name and otherwise
// appends its menu at the end.
void MainWindow::buildMenus()
{
    for (const Menu& entry : menuTable()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf16(entry.caption));
        menu->setObjectName(QLatin1String(entry.name));
        for (const MenuItem& item : entry.items) {
            QAction* action = menu->addAction(QString::fromUtf16(item.caption));
            action->setObjectName(QLatin1String(item.name));
            if (item.shortcut)
                action->setShortcut(QKeySequence(QLatin1String(item.shortcut)));
            // For example, &A::quit stores the 退出 action into controls_.actions.quit.
            if (item.action)
                controls_.actions.*item.action = action;
            else
                action->setEnabled(false);
        }
    }
    // Made checkable but not grouped, so nothing in this method keeps the two exclusive.
    controls_.actions.useRemote->setCheckable(true);
    controls_.actions.useLocal->setCheckable(true);
    // No action group either: applyDisplay sets every one of these check states from display_
    // after each change.
    for (QAction* choice : {controls_.actions.coloursOfDesktop, controls_.actions.coloursLight,
                            controls_.actions.coloursDark, controls_.actions.toneColours,
                            controls_.actions.romanisationStored, controls_.actions.romanisationYale,
                            controls_.actions.romanisationIpa})
        choice->setCheckable(true);
}

} // namespace tessaly
