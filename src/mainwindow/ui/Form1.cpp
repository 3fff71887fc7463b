/*
 * Builds the main window, its three pane views and the commands that act on them. The pane shows
 * one of three texts at a time: the view whose button is disabled is the current one, and every
 * switch first stores the pane's text back into the view it came from. Texts are kept with CR LF
 * breaks and turned into LF only while in the pane. Lookup, connection, maintenance, sync and
 * pane-edit commands are separate objects, created after the controls and menus and all parented
 * to the window.
 */
#include "mainwindow/ui/Form1.h"

#include "base/Text.h"
#include "mainwindow/ui/ConnectionCommands.h"
#include "mainwindow/ui/HelpTexts.h"
#include "mainwindow/ui/LookupCommands.h"
#include "mainwindow/ui/MaintenanceCommands.h"
#include "mainwindow/ui/SyncCommands.h"
#include "mainwindow/ui/PaneEditCommands.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "storage/Version.h"
#include "widgets/CommandGuard.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

// The window's pictures are compiled into the static ui library, which needs
// registering once before the first window is built.
static void registerWindowResources()
{
    // The static local runs Q_INIT_RESOURCE once however many windows are built; Qt requires that
    // macro outside any namespace, which is why this function sits above it.
    static const bool registered = [] {
        Q_INIT_RESOURCE(ui);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace tessaly {

namespace {

// Texts keep CR LF line breaks; the pane works with LF.
QString withPaneBreaks(QString text) { return text.replace(kLineBreak, QStringLiteral("\n")); }
QString withTextBreaks(QString text)
{
    // Selected text marks its line ends with the paragraph separator, so those become LF first;
    // then every LF becomes CR LF, so "a\nb" turns into "a\r\nb".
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
    // The menu bar's height is added so the area under it keeps the client height.
    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
}

void Form1::connectCommands()
{
    const MainWindowButtons& buttons = controls_.buttons;
    const MainWindowActions& actions = controls_.actions;
    // Every button and menu handler is wrapped by guarded with the dialogs, so all of them run
    // through the same wrapper.
    const auto onClick = [this](QPushButton* button, auto command) {
        connect(button, &QAbstractButton::clicked, this, guarded(dialogs_, command));
    };
    const auto onMenu = [this](QAction* action, auto command) {
        connect(action, &QAction::triggered, this, guarded(dialogs_, command));
    };
    onClick(buttons.pasteCharacter, [this] { pasteIntoCharacterBox(); });
    onClick(buttons.pasteIntoCommon, [this] { pasteIntoCommonView(); });
    onClick(buttons.meaningView, [this] { switchView(PaneView::Meaning); });
    onClick(buttons.commonView, [this] { switchView(PaneView::Common); });
    onClick(buttons.scenarioView, [this] { switchView(PaneView::Scenario); });
    onMenu(actions.quit, [] { QCoreApplication::exit(0); });
    onMenu(actions.help, [this] { dialogs_.message(helpText()); });
    onMenu(actions.aboutProgram, [this] { dialogs_.message(aboutProgramText()); });
    onMenu(actions.aboutAuthor, [this] { showAboutAuthor(); });

    // The command objects are parented to the window, which deletes them with itself.
    lookupCommands_ = new LookupCommands(*this, controls_, session_, dialogs_, this);
    connectionCommands_ = new ConnectionCommands(controls_, session_, dialogs_, this);
    maintenanceCommands_ = new MaintenanceCommands(*this, controls_, session_, dialogs_, this);
    syncCommands_ = new SyncCommands(*this, controls_, session_, dialogs_, this);
    paneEditCommands_ = new PaneEditCommands(*this, controls_, session_, dialogs_, this);
}

// --- Pane views and paste buttons ---

QPushButton* Form1::viewButton(PaneView view) const
{
    switch (view) {
    case PaneView::Meaning: return controls_.buttons.meaningView;
    case PaneView::Common: return controls_.buttons.commonView;
    case PaneView::Scenario: return controls_.buttons.scenarioView;
    }
    return controls_.buttons.meaningView;
}

PaneView Form1::currentView() const
{
    // The first view with a disabled button is current; if all are enabled, Meaning is assumed.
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
    // Only the shown view's button is disabled, which is what currentView reads back, and the pane
    // is tinted with that view's colour.
    for (PaneView each : kViews)
        viewButton(each)->setEnabled(each != view);
    QPalette pane = controls_.pane->palette();
    pane.setColor(QPalette::Base, viewColour(view));
    controls_.pane->setPalette(pane);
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
        controls_.characterBox->setText(pasted);
}

void Form1::pasteIntoCommonView()
{
    // The pane is saved first, so edits to whatever view is showing survive even when the
    // clipboard is empty and nothing else happens.
    saveCurrentView();
    const QString pasted = clipboard_.text();
    if (pasted.isEmpty())
        return;
    // Pasted text goes on top of the common view's text, separated by one line break.
    text22_ = pasted + kLineBreak + text22_;
    showView(PaneView::Common);
}

QString Form1::paneSelection() const { return withTextBreaks(controls_.pane->textCursor().selectedText()); }
QString Form1::paneText() const { return withTextBreaks(controls_.pane->toPlainText()); }
void Form1::setPaneText(const QString& text) { controls_.pane->setPlainText(withPaneBreaks(text)); }

// --- Title, reader buttons, help ---

void Form1::setTitle(const QString& title) { setWindowTitle(title); }
QString Form1::title() const { return windowTitle(); }

void Form1::setReaderButton(const QString& caption, bool enabled)
{
    controls_.buttons.readSentence->setText(caption);
    controls_.buttons.readSentence->setEnabled(enabled);
}

void Form1::setSyllableButtonEnabled(bool enabled)
{
    controls_.buttons.readSyllable->setEnabled(enabled);
    controls_.actions.readSyllable->setEnabled(enabled);
}

void Form1::showAboutAuthor()
{
    // resize sets the inner size, so the frame's width is taken off to make the outer width
    // kWideOuterWidth.
    const int frameWidth = frameGeometry().width() - width();
    resize(kWideOuterWidth - frameWidth, height());
    dialogs_.message(aboutAuthorText());
}

// --- Closing ---

void Form1::closeEvent(QCloseEvent* event)
{
    // The editing windows are separate top-level windows; they go with the main one.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Every other visible top-level window is closed before the main window accepts its own
        // close.
        if (window != this && window->isWindow() && window->isVisible())
            window->close();
    }
    event->accept();
}

} // namespace tessaly
