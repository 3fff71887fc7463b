#include "mainwindow/ui/Form1.h"

#include "app/ConnectionCommands.h"
#include "mainwindow/CommonReading.h"
#include "mainwindow/ui/HelpTexts.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "storage/Session.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

// The window's pictures are compiled into the static ui library, which needs
// registering once before the first window is built.
static void registerWindowResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(ui);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace tessaly {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// Texts keep CR LF line breaks; the pane works with LF.
QString withPaneBreaks(QString text) { return text.replace(kLineBreak, QStringLiteral("\n")); }
QString withTextBreaks(QString text)
{
    return text.replace(QChar::ParagraphSeparator, QLatin1Char('\n')).replace(QLatin1Char('\n'), kLineBreak);
}

QColor viewColour(PaneView view)
{
    switch (view) {
    case PaneView::Meaning: return QColor(192, 192, 255);
    case PaneView::Common: return QColor(Qt::white);
    case PaneView::Scenario: return QColor(192, 255, 192);
    }
    return QColor(Qt::white);
}

constexpr PaneView kViews[] = {PaneView::Meaning, PaneView::Common, PaneView::Scenario};

constexpr int kClientWidth = 15240 / 15;
constexpr int kClientHeight = 9330 / 15;
// "关于作者" widens the window to bring the credits beyond the right edge into view.
constexpr int kWideOuterWidth = 23490 / 15;

} // namespace

Form1::Form1(Session& session, Dialogs& dialogs, Clipboard& clipboard, const QString& scenarioText,
             QWidget* parent)
    : QMainWindow(parent), session_(session), dialogs_(dialogs), clipboard_(clipboard),
      text22_(QStringLiteral("粘贴及自定义")), text23_(scenarioText)
{
    registerWindowResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tessaly v") + programVersion() + QStringLiteral("  - 编程:Danrel"));
    setWindowIcon(QIcon(QStringLiteral(":/ui/picture4.png")));
    buildControls();
    buildMenus();
    connectCommands();
    showConnectionTicks();
    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
}

void Form1::connectCommands()
{
    const auto onClick = [this](const char* name, auto command) {
        connect(findChild<QAbstractButton*>(QLatin1String(name)), &QAbstractButton::clicked, this, command);
    };
    const auto onMenu = [this](const char* name, auto command) {
        connect(findChild<QAction*>(QLatin1String(name)), &QAction::triggered, this, command);
    };

    connect(text1_, &QLineEdit::returnPressed, this, &Form1::lookUpCharacter);
    onClick("Command7", &Form1::lookUpCharacter);
    onClick("Command2", [this] {
        text1_->setText(paneSelection());
        lookUpCharacter();
    });
    onClick("Command9", &Form1::setCommonReading);
    onClick("Command3", &Form1::pasteIntoCharacterBox);
    onClick("Command4", &Form1::pasteIntoCommonView);
    onClick("Command6", [this] { switchView(PaneView::Meaning); });
    onClick("Command10", [this] { switchView(PaneView::Common); });
    onClick("Command11", [this] { switchView(PaneView::Scenario); });

    onMenu("gjkdfrthrgtrgre", &Form1::resetPriorities);
    onMenu("hukjdrfstg", &Form1::countRows);
    onMenu("mssql", &Form1::chooseRemote);
    onMenu("mdb", &Form1::chooseLocal);
    onMenu("jlikujyhdrf", [] { QCoreApplication::exit(0); });
    onMenu("readme", [this] { dialogs_.message(helpText()); });
    onMenu("ablutthis", [this] { dialogs_.message(aboutProgramText()); });
    onMenu("ablutme", &Form1::showAboutAuthor);
}

QAbstractButton* Form1::slotPlayButton(int i) const { return command8_.at(i); }

int Form1::selectedSlot() const
{
    for (int i = 0; i < kReadingSlotCount; ++i) {
        if (option2_[i]->isChecked())
            return i;
    }
    return -1;
}

// --- Lookup and common reading ---

void Form1::lookUpCharacter()
{
    if (text1_->text().isEmpty()) {
        dialogs_.message(QStringLiteral("请输入一个字查询！"));
        return;
    }
    const QString character = firstCharacter(text1_->text());
    hideSlots();
    setTitle(QStringLiteral("正在查询字音:") + character);
    CharacterLookupResult result;
    try {
        Database database = session_.openCurrentDatabase();
        result = tessaly::lookUpCharacter(database, character);
    } catch (const DatabaseError& error) {
        // Shown as a character without entries, after saying why.
        showDatabaseError(error);
    }
    showLookup(result);
}

void Form1::hideSlots()
{
    // An exclusive group never lets the last selected button go.
    slotGroup_->setExclusive(false);
    for (int i = 0; i < kReadingSlotCount; ++i) {
        option2_[i]->hide();
        command8_[i]->hide();
        option2_[i]->setChecked(false);
    }
    slotGroup_->setExclusive(true);
}

void Form1::showLookup(const CharacterLookupResult& result)
{
    for (int i = 0; i < result.readingSlots.size(); ++i) {
        const ReadingSlot& slot = result.readingSlots.at(i);
        option2_[i]->setText(slot.caption);
        option2_[i]->setToolTip(QString::number(slot.id));
        command8_[i]->setToolTip(slot.reading);
        option2_[i]->show();
        command8_[i]->show();
    }
    if (result.selectedSlot >= 0)
        option2_[result.selectedSlot]->setChecked(true);
    if (result.entryText)
        text21_ = *result.entryText;
    if (currentView() == PaneView::Meaning)
        setPaneText(text21_);
    // With one reading or none the first slot is taken as meant, shown or not.
    if (option2_[1]->isHidden())
        option2_[0]->setChecked(true);
}

void Form1::setCommonReading()
{
    const int slot = selectedSlot();
    // A hidden slot belongs to an earlier lookup: its reading is not on screen.
    if (slot < 0 || option2_[slot]->isHidden()) {
        dialogs_.message(QStringLiteral("请先选中一个再设置为常用读音"));
        return;
    }
    const qint64 entryId = option2_[slot]->toolTip().toLongLong();
    QString character;
    try {
        Database database = session_.openCurrentDatabase();
        character = tessaly::setCommonReading(database, entryId);
    } catch (const DatabaseError& error) {
        showDatabaseError(error);
        return;
    }
    if (character.isEmpty()) {
        dialogs_.message(QStringLiteral("【错误】这个读音已不在数据库中，请重新查询"));
    } else {
        dialogs_.message(QStringLiteral("常用读音设置成功"));
        // Show the character whose mark was set, even if another was typed since,
        // but keep what was typed when it already starts with that character.
        if (firstCharacter(text1_->text()) != character)
            text1_->setText(character);
    }
    lookUpCharacter();
}

void Form1::resetPriorities()
{
    if (!session_.gate().pass(AdminGate::Form::Clearing, dialogs_))
        return;
    qint64 count = 0;
    try {
        Database database = session_.openCurrentDatabase();
        setTitle(QStringLiteral("正在设置....."));
        count = tessaly::resetPriorities(database, [this](qint64 id, const QString& character) {
            setTitle(QString::number(id) + QStringLiteral(")正在处理 ") + character);
        });
    } catch (const DatabaseError& error) {
        showDatabaseError(error);
        return;
    }
    setTitle(QStringLiteral("完成，共处理:") + QString::number(count));
    dialogs_.message(title());
}

void Form1::showDatabaseError(const DatabaseError& error)
{
    dialogs_.message(QStringLiteral("【数据库错误】") + error.message());
}

// --- Pane views and paste buttons ---

QPushButton* Form1::viewButton(PaneView view) const
{
    switch (view) {
    case PaneView::Meaning: return command6_;
    case PaneView::Common: return command10_;
    case PaneView::Scenario: return command11_;
    }
    return command6_;
}

PaneView Form1::currentView() const
{
    for (PaneView view : kViews) {
        if (!viewButton(view)->isEnabled())
            return view;
    }
    return PaneView::Meaning;
}

QString Form1::viewText(PaneView view) const
{
    switch (view) {
    case PaneView::Meaning: return text21_;
    case PaneView::Common: return text22_;
    case PaneView::Scenario: return text23_;
    }
    return {};
}

void Form1::setViewText(PaneView view, const QString& text)
{
    switch (view) {
    case PaneView::Meaning: text21_ = text; break;
    case PaneView::Common: text22_ = text; break;
    case PaneView::Scenario: text23_ = text; break;
    }
}

void Form1::saveCurrentView() { setViewText(currentView(), paneText()); }

void Form1::showView(PaneView view)
{
    setPaneText(viewText(view));
    for (PaneView each : kViews)
        viewButton(each)->setEnabled(each != view);
    QPalette pane = text2_->palette();
    pane.setColor(QPalette::Base, viewColour(view));
    text2_->setPalette(pane);
}

void Form1::switchView(PaneView view)
{
    saveCurrentView();
    showView(view);
}

void Form1::pasteIntoCharacterBox()
{
    const QString pasted = clipboard_.text();
    if (!pasted.isEmpty())
        text1_->setText(pasted);
}

void Form1::pasteIntoCommonView()
{
    saveCurrentView();
    const QString pasted = clipboard_.text();
    if (pasted.isEmpty())
        return;
    text22_ = pasted + kLineBreak + text22_;
    showView(PaneView::Common);
}

QString Form1::paneSelection() const { return withTextBreaks(text2_->textCursor().selectedText()); }
QString Form1::paneText() const { return withTextBreaks(text2_->toPlainText()); }
void Form1::setPaneText(const QString& text) { text2_->setPlainText(withPaneBreaks(text)); }

// --- Title, reader buttons, help ---

void Form1::setTitle(const QString& title) { setWindowTitle(title); }
QString Form1::title() const { return windowTitle(); }

void Form1::setReaderButton(const QString& caption, bool enabled)
{
    command5_->setText(caption);
    command5_->setEnabled(enabled);
}

void Form1::setSyllableButtonEnabled(bool enabled)
{
    command1_->setEnabled(enabled);
    findChild<QAction*>(QStringLiteral("lkiuytgfred"))->setEnabled(enabled);
}

void Form1::showAboutAuthor()
{
    const int frameWidth = frameGeometry().width() - width();
    resize(kWideOuterWidth - frameWidth, height());
    dialogs_.message(aboutAuthorText());
}

// --- Connection, row counts, closing ---

void Form1::chooseRemote()
{
    chooseRemoteDatabase(session_, dialogs_);
    showConnectionTicks();
}

void Form1::chooseLocal()
{
    chooseLocalDatabase(session_, dialogs_);
    showConnectionTicks();
}

void Form1::showConnectionTicks()
{
    mssql_->setChecked(session_.current() == DatabaseKind::Remote);
    mdb_->setChecked(session_.current() == DatabaseKind::Local);
}

void Form1::countRows()
{
    try {
        showRowCounts(session_, dialogs_);
    } catch (const DatabaseError& error) {
        showDatabaseError(error);
    }
}

void Form1::closeEvent(QCloseEvent* event)
{
    // The editing windows are separate top-level windows; they go with the main one.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isWindow() && window->isVisible())
            window->close();
    }
    event->accept();
}

} // namespace tessaly
