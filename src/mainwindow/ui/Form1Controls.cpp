// Building the main window's controls and menus at their fixed places.
#include "mainwindow/ui/Form1.h"

#include "mainwindow/ui/HelpTexts.h"
#include "platform/ui/CjkFont.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tessaly {

namespace {

// Places are kept in twips, the unit the layout was drawn in; 15 twips make a pixel.
constexpr int kTwipsPerPixel = 15;

// Each value is divided by kTwipsPerPixel with integer division, so any remainder is dropped. For
// example, twips(3600, 2880, 2295, 375) becomes the rectangle (240, 192, 153, 25).
QRect twips(int left, int top, int width, int height)
{
    return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
                 height / kTwipsPerPixel);
}

// Names and places a new widget, then returns it with its own type, so a caller can chain a call
// such as ->hide() or ->setFont() straight after.
template <typename Widget>
Widget* place(Widget* widget, const QString& name, const QRect& where)
{
    widget->setObjectName(name);
    widget->setGeometry(where);
    return widget;
}

// Gives the button its object name, so other code can find it by name with findChild.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QRect& where)
{
    return place(new QPushButton(caption, parent), name, where);
}

// Scaled contents stretch the image to fill the whole rectangle, whatever the image's own size.
QLabel* picture(QWidget* parent, const char* name, const QString& resource, const QRect& where)
{
    auto* label = place(new QLabel(parent), name, where);
    label->setPixmap(QPixmap(resource));
    label->setScaledContents(true);
    return label;
}

// The shortcut is optional. A null pointer leaves the item with no key sequence at all.
QAction* menuItem(QMenu* menu, const char* name, const QString& caption, const char* shortcut = nullptr)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    if (shortcut)
        action->setShortcut(QKeySequence(QLatin1String(shortcut)));
    return action;
}

// The object name lets other code find the menu with findChild, just as it finds the items.
QMenu* menu(QMenuBar* bar, const char* name, const QString& caption)
{
    QMenu* result = bar->addMenu(caption);
    result->setObjectName(QLatin1String(name));
    return result;
}

} // namespace

// The background picture is created first, so every later sibling is drawn on top of it. The
// canvas fixes the default font for all children, and a few widgets override it afterwards.
void Form1::buildControls()
{
    auto* canvas = new QWidget(this);
    canvas->setObjectName(QStringLiteral("Form1Client"));
    setCentralWidget(canvas);
    canvas->setFont(cjkFont(9));

    picture(canvas, "Image1", QStringLiteral(":/ui/background.png"), twips(0, 0, 15360, 10170));
    picture(canvas, "Picture1", QStringLiteral(":/ui/banner.png"), twips(3720, 360, 10920, 1785));

    auto* hint = place(new QLabel(QStringLiteral("说明:在下面输入或者粘贴要查询的字..."), canvas), "showsm",
                       twips(3600, 2520, 5055, 255));
    // The background picture shows through behind the hint's text.
    hint->setAttribute(Qt::WA_TranslucentBackground);

    command6_ = button(canvas, "Command6", QStringLiteral("释义"), twips(8760, 2520, 1095, 375));
    command10_ = button(canvas, "Command10", QStringLiteral("常用"), twips(9840, 2520, 1095, 375));
    command11_ = button(canvas, "Command11", QStringLiteral("情景"), twips(10920, 2520, 1095, 375));
    // The first view button starts out disabled. Nothing here enables it again.
    command6_->setEnabled(false);

    text1_ = place(new QLineEdit(QStringLiteral("许"), canvas), "Text1", twips(3600, 2880, 2295, 375));
    text1_->setFont(cjkFont(12));
    button(canvas, "Command3", QStringLiteral("粘贴"), twips(6000, 2880, 735, 375));
    button(canvas, "Command7", QStringLiteral("← 查左边首字 ↓"), twips(6840, 2880, 1815, 375));

    // Pane and frame end just above the row of buttons under them.
    text2_ = place(new QPlainTextEdit(canvas), "Text2", twips(8760, 3000, 5895, 4665));
    // The pane gets a larger font, an always-visible scroll bar, the introduction text and a grey
    // base colour that sets it apart from the character box.
    text2_->setFont(cjkFont(12));
    text2_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text2_->setPlainText(introductionText());
    QPalette pane = text2_->palette();
    pane.setColor(QPalette::Base, QColor(224, 224, 224));
    text2_->setPalette(pane);

    frame1_ = place(new QGroupBox(QStringLiteral("多音字"), canvas), "Frame1", twips(3600, 3360, 5055, 4305));
    // The group is exclusive by default, so at most one slot is checked at a time. Each button's
    // id is its slot index, so a checked id can be used directly as the index into option2_ and
    // command8_.
    slotGroup_ = new QButtonGroup(this);
    // The slots start below the frame's title and top border, wherever the style draws them.
    const int slotsTop = qMax(240 / kTwipsPerPixel, frame1_->contentsRect().top());
    for (int i = 0; i < kReadingSlotCount; ++i) {
        // Each slot sits 360 twips (24 pixels) below the one before. For example, slot 2 starts at
        // slotsTop + 48.
        const int top = slotsTop + 360 * i / kTwipsPerPixel;
        // The option and play buttons are children of the frame, so their places are relative to
        // the frame and not to the canvas. Their left edges are 8 and 288 pixels.
        option2_[i] = place(new QRadioButton(QStringLiteral("许......"), frame1_),
                            QStringLiteral("Option2(%1)").arg(i), twips(120, 0, 3975, 255).translated(0, top));
        // Every slot starts hidden. They are shown only once a lookup has readings to fill them.
        option2_[i]->hide();
        slotGroup_->addButton(option2_[i], i);
        command8_[i] = place(new QPushButton(QStringLiteral("读音"), frame1_),
                             QStringLiteral("Command8(%1)").arg(i), twips(4320, 0, 615, 255).translated(0, top));
        command8_[i]->hide();
    }

    button(canvas, "Command9", QStringLiteral("↑ 设为常用读音"), twips(3600, 7680, 1695, 375));
    button(canvas, "Command4", QStringLiteral("粘贴"), twips(8760, 7680, 735, 375));
    button(canvas, "Command2", QStringLiteral("查询选中的首字"), twips(9480, 7680, 1575, 375));
    command5_ = button(canvas, "Command5", QStringLiteral("选中的整句朗读"), twips(11040, 7680, 1815, 375));
    command1_ = button(canvas, "Command1", QStringLiteral("选中1个拼音读出"), twips(12840, 7680, 1815, 375));

    // Beyond the right edge: seen only once "关于作者" widens the window.
    place(new QLabel(QStringLiteral("录音:Halvane"), canvas), "Label1", twips(15600, 5880, 2055, 375))->hide();
    place(new QLabel(QStringLiteral("编程:Danrel"), canvas), "Label2", twips(21960, 5880, 1095, 375));
    picture(canvas, "Picture2", QStringLiteral(":/ui/picture2.png"), twips(15600, 0, 7500, 3540));
    picture(canvas, "Picture3", QStringLiteral(":/ui/picture3.png"), twips(15600, 3720, 1800, 2085))->hide();
    picture(canvas, "Picture4", QStringLiteral(":/ui/picture4.png"), twips(21240, 3720, 1800, 2085));

    // Text1 comes first in the tab order, the rest in reading order.
    QWidget* previous = text1_;
    // Each setTabOrder call links the previous widget to the next, which builds one chain that
    // starts at Text1. Every name in this list must match an object name set above, because
    // findChild looks them up by those names.
    for (const char* name : {"Command3", "Command7", "Command6", "Command10", "Command11", "Text2", "Command9",
                             "Command4", "Command2", "Command5", "Command1"}) {
        QWidget* next = findChild<QWidget*>(QLatin1String(name));
        setTabOrder(previous, next);
        previous = next;
    }
    // Focus goes to the character box, so typing starts there as soon as the window opens.
    text1_->setFocus();
    // Selected, so that what the user types first replaces the sample character.
    text1_->selectAll();
}

// Commands built elsewhere look up these menus and items by their object names. This makes the
// names part of the interface, so they must not change.
void Form1::buildMenus()
{
    QMenuBar* bar = menuBar();

    QMenu* file = menu(bar, "kjuyhg", QStringLiteral("文件"));
    menuItem(file, "uikrthrhrh", QStringLiteral("整句朗读(先在右栏选中句子)"), "Ctrl+L");
    menuItem(file, "lkiuytgfred", QStringLiteral("右栏选中1个拼音读出"), "Ctrl+K");
    menuItem(file, "jlikujyhdrf", QStringLiteral("退出"), "Ctrl+Q");

    QMenu* data = menu(bar, "logfsedrg", QStringLiteral("数据管理"));
    menuItem(data, "olikuytrfdgder", QStringLiteral("添加常用【词组】多音字的读法"), "Ctrl+Y");
    menuItem(data, "iuoydrttytg", QStringLiteral("按选中的释义栏【读音】创建多音字(不要选中括号符)"));
    menuItem(data, "kuytrdftyuy", QStringLiteral("保存情景界面用法"));
    // This item is only a divider label between the everyday entries and the numbered test jobs,
    // so it is disabled.
    menuItem(data, "jluyfdsdf", QStringLiteral("--------测试-----------"))->setEnabled(false);
    menuItem(data, "hukjdrfstg", QStringLiteral("①统计数据表记录数量 / 检查数据库连接是否正确"));
    menuItem(data, "hgukfsefsef", QStringLiteral("②把软件目录下sound文件夹里的wav格式文件覆盖导入数据库zidian2表du字段"));
    menuItem(data, "yukgrfsefhf", QStringLiteral("③把zidian2表中的数据与zidian1表比较完善xin字形 - 以1中pinyin为准"));
    menuItem(data, "uhkhgdrg",
             QStringLiteral("④把zidian2表中的数据与zidian1表比较完善xin字形 - 以1中yi为准从释义中再次完善2中字形"));
    menuItem(data, "utgtrewderf", QStringLiteral("⑤把zidian2表中字形xin字段数据全部清空"));
    menuItem(data, "gjkdfrthrgtrgre", QStringLiteral("⑥把zidian1里的yx优先级全部赋值0"));
    menuItem(data, "uytresdjuki", QStringLiteral("⑦完善zidian1的缺失多音字 如 艾[AI3（爱）] "));
    menuItem(data, "kiuytrewrr", QStringLiteral("⑧删除[zidian1]里的同形同音重复字"));
    menuItem(data, "yuiytres", QStringLiteral("软件最新版本设置(服务器)"));
    menuItem(data, "mdb2sql", QStringLiteral("远程SQL <<同步 本地ACC (同步数据)"));
    menuItem(data, "sql2mdb", QStringLiteral("远程SQL 同步>> 本地ACC (同步数据)"));
    menuItem(data, "hgjdfdsrdgthf", QStringLiteral("添加一个新字形(到zidian1)"));
    menuItem(data, "upwav1", QStringLiteral("添加拼音及录音记录(到zidian2)"));

    QMenu* settings = menu(bar, "joijoijer", QStringLiteral("设置"));
    menuItem(settings, "yuresgtr", QStringLiteral("连读间隔毫秒(默认480)"));

    QMenu* connection = menu(bar, "kggesfsef", QStringLiteral("连接"));
    mssql_ = menuItem(connection, "mssql", QStringLiteral("Ostrand服务器(默认)"));
    mdb_ = menuItem(connection, "mdb", QStringLiteral("本地数据库(如果有)"));
    // Both connection items are checkable, so each can show a tick for the connection in use.
    mssql_->setCheckable(true);
    mdb_->setCheckable(true);

    QMenu* help = menu(bar, "lkjlkjrfg", QStringLiteral("帮助"));
    menuItem(help, "readme", QStringLiteral("说明"));
    menuItem(help, "ablutthis", QStringLiteral("关于软件"));
    menuItem(help, "ablutme", QStringLiteral("关于作者"));
}

} // namespace tessaly
