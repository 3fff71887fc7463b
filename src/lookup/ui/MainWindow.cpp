/*
 * Builds the main window, hands its controls to one commands object per feature, and keeps the
 * right pane's three views itself. The pane shows one view's text at a time, and the other views
 * wait in text21_, text22_ and text23_. The shown view is the one whose button is disabled, so a
 * switch saves the pane into the old view before loading the new one. Text taken from the pane is
 * stored with CR LF breaks and becomes LF only on its way back in. The search, history and word
 * lists report a chosen character back through lookUpFromLearnerWindow.
 */
#include "lookup/ui/MainWindow.h"

#include "base/Text.h"
#include "lookup/ui/ConnectionWiring.h"
#include "lookup/ui/HelpTexts.h"
#include "lookup/ui/LookupWiring.h"
#include "lookup/ui/MaintenanceWiring.h"
#include "lookup/ui/SyncWiring.h"
#include "lookup/ui/PaneEditWiring.h"
#include "lookup/ui/RightsWiring.h"
#include "lookup/ui/SearchWiring.h"
#include "learner/LearnerDialogue.h"
#include "learner/ui/HistoryWindow.h"
#include "learner/ui/WordListsWindow.h"
#include "widgets/ReadingSlots.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "storage/Version.h"
#include "widgets/ColourScheme.h"
#include "widgets/CommandGuard.h"

#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

// The window's pictures are compiled into the static ui library, which needs
// registering once before the first window is built.
static void registerWindowResources()
{
    // A function-local static runs its initialiser once, so the resource is registered one time
    // however many windows are made.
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
    // The pane's selectedText() marks breaks with U+2029; those become LF first, then every LF
    // becomes CR LF.
    return text.replace(QChar::ParagraphSeparator, QLatin1Char('\n')).replace(QLatin1Char('\n'), kLineBreak);
}

// currentView takes the first of these whose button is disabled.
constexpr PaneView kViews[] = {PaneView::Meaning, PaneView::Common, PaneView::Scenario};

// "关于作者" widens the window to bring the credits beyond the right edge into view.
constexpr int kWideOuterWidth = 23490 / 15;

} // namespace

MainWindow::MainWindow(Session& session, Dialogs& dialogs, Clipboard& clipboard, const QString& scenarioText,
             QWidget* parent)
    : QMainWindow(parent), session_(session), user_(this, dialogs), clipboard_(clipboard),
      text22_(QStringLiteral("粘贴及自定义")), text23_(scenarioText)
{
    registerWindowResources();
    setObjectName(QStringLiteral("Form1"));
    user_.setIdleTitle(QStringLiteral("Tessaly v") + programVersion() + QStringLiteral("  - 编程:Danrel"));
    setWindowIcon(QIcon(QStringLiteral(":/ui/picture4.png")));
    buildControls();
    buildMenus();
    buildSoundMenu();
    connectCommands();
    // applyDisplay() gives the window its size at the learner's zoom.
    desktopDark_ = isDark(QApplication::palette());
    // Each picture label is found by its object name and kept together with the pixmap it holds
    // once built.
    for (const char* name : {"Image1", "Picture1"}) {
        auto* label = findChild<QLabel*>(QLatin1String(name));
        pictures_.emplace_back(label, label->pixmap());
    }
    // Loaded only after the controls and commands exist, because applyDisplay then sizes and
    // colours them.
    display_ = loadDisplayPreferences(session_);
    connectDisplay();
    applyDisplay();
}

void MainWindow::connectCommands()
{
    const MainWindowButtons& buttons = controls_.buttons;
    const MainWindowActions& actions = controls_.actions;
    // Both helpers run their command through guarded() with this window's user port.
    const auto onClick = [this](QPushButton* button, auto command) {
        connect(button, &QAbstractButton::clicked, this, guarded(user_, command));
    };
    const auto onMenu = [this](QAction* action, auto command) {
        connect(action, &QAction::triggered, this, guarded(user_, command));
    };
    onClick(buttons.pasteCharacter, [this] { pasteIntoCharacterBox(); });
    onClick(buttons.pasteIntoCommon, [this] { pasteIntoCommonView(); });
    onClick(buttons.meaningView, [this] { switchView(PaneView::Meaning); });
    onClick(buttons.commonView, [this] { switchView(PaneView::Common); });
    onClick(buttons.scenarioView, [this] { switchView(PaneView::Scenario); });
    onMenu(actions.quit, [] { QCoreApplication::exit(0); });
    onMenu(actions.help, [this] { user_.message(helpText()); });
    onMenu(actions.aboutProgram, [this] { user_.message(aboutProgramText()); });
    onMenu(actions.aboutAuthor, [this] { showAboutAuthor(); });

    // The commands objects are children of the window, so Qt deletes them with it; the pointers
    // are kept for calls back into them.
    lookupCommands_ = new LookupWiring(*this, controls_, session_, user_, this);
    connectionCommands_ = new ConnectionWiring(controls_, session_, user_, this);
    maintenanceCommands_ = new MaintenanceWiring(*this, controls_, session_, user_, this);
    syncCommands_ = new SyncWiring(controls_, session_, user_, this);
    paneEditCommands_ = new PaneEditWiring(*this, controls_, session_, user_, this);
    searchCommands_ = new SearchWiring(controls_.searchBox, controls_.searchResults, session_, user_, {}, this);
    // A character picked in the search results takes the same path as one from the history or the
    // word lists.
    connect(searchCommands_, &SearchWiring::characterChosen, this, &MainWindow::lookUpFromLearnerWindow);
    onMenu(actions.findEntries, [this] { toggleSearchPanel(); });
    onMenu(actions.history, [this] { showHistory(); });
    onMenu(actions.wordLists, [this] { showWordLists(); });
    onMenu(actions.addToWordList, [this] { addShownCharacterToWordList(); });
    // Not kept, since nothing here calls into it; the window, as its parent, owns it.
    new RightsWiring(controls_, session_, user_, this);
}

void MainWindow::addShownCharacterToWordList()
{
    const ReadingSlots& readingSlots = *controls_.readingSlots;
    const int selected = readingSlots.selectedSlot();
    const bool chosen = selected >= 0 && readingSlots.isShown(selected);
    // The character the slots show (a variant's, when the lookup fell back to
    // one) with the chosen reading, or all its readings when none is chosen.
    QString character;
    // Slot 0 is read when no slot is chosen, and only its option text's first character is taken;
    // if slot 0 is not shown either, the character stays empty.
    if (readingSlots.isShown(chosen ? selected : 0))
        character = firstCharacter(readingSlots.option(chosen ? selected : 0)->text());
    addToWordList(session_, user_, character, chosen ? std::optional(readingSlots.reading(selected)) : std::nullopt);
}

void MainWindow::lookUpFromLearnerWindow(const QString& character)
{
    controls_.characterBox->setText(character);
    lookupCommands_->lookUpCharacter();
    // Chosen from a list, the entry is what the learner wants to see, whichever view showed.
    if (currentView() != PaneView::Meaning)
        switchView(PaneView::Meaning);
}

void MainWindow::showHistory()
{
    // Made on first use and kept, so later calls refresh the same window.
    if (!historyWindow_) {
        historyWindow_ = new HistoryWindow(session_, user_, this);
        connect(historyWindow_, &HistoryWindow::characterChosen, this, &MainWindow::lookUpFromLearnerWindow);
        // Played as a slot's play button plays its reading.
        connect(historyWindow_, &HistoryWindow::readingChosen, controls_.readingSlots, &ReadingSlots::playRequested);
    }
    if (historyWindow_->refresh())
        historyWindow_->show();
}

void MainWindow::showWordLists()
{
    if (!wordListsWindow_) {
        wordListsWindow_ = new WordListsWindow(session_, user_, this);
        wordListsWindow_->setPresentation(readingPresentation_.first, readingPresentation_.second);
        connect(wordListsWindow_, &WordListsWindow::characterChosen, this, &MainWindow::lookUpFromLearnerWindow);
    }
    if (wordListsWindow_->refresh())
        wordListsWindow_->show();
}

void MainWindow::toggleSearchPanel()
{
    QWidget* panel = controls_.searchPanel;
    // The panel is hidden only when it is open and its box has the focus; in any other case it is
    // shown, with the box's text selected for retyping.
    if (panel->isVisible() && controls_.searchBox->hasFocus()) {
        panel->hide();
        controls_.characterBox->setFocus();
        return;
    }
    panel->show();
    controls_.searchBox->setFocus();
    controls_.searchBox->selectAll();
}

// --- Pane views and paste buttons ---

QPushButton* MainWindow::viewButton(PaneView view) const
{
    switch (view) {
    case PaneView::Meaning: return controls_.buttons.meaningView;
    case PaneView::Common: return controls_.buttons.commonView;
    case PaneView::Scenario: return controls_.buttons.scenarioView;
    }
    // A value outside the three cases falls back to the meaning button.
    return controls_.buttons.meaningView;
}

PaneView MainWindow::currentView() const
{
    // showView disables the shown view's button and enables the other two; if none is disabled,
    // the meaning view is assumed.
    for (PaneView view : kViews) {
        if (!viewButton(view)->isEnabled())
            return view;
    }
    return PaneView::Meaning;
}

QString MainWindow::viewText(PaneView view) const
{
    switch (view) {
    case PaneView::Meaning: return text21_;
    case PaneView::Common: return text22_;
    case PaneView::Scenario: return text23_;
    }
    return {};
}

void MainWindow::setViewText(PaneView view, const QString& text)
{
    switch (view) {
    case PaneView::Meaning: text21_ = text; break;
    case PaneView::Common: text22_ = text; break;
    case PaneView::Scenario: text23_ = text; break;
    }
}

void MainWindow::saveCurrentView() { setViewText(currentView(), paneText()); }

void MainWindow::showView(PaneView view)
{
    setPaneText(viewText(view));
    for (PaneView each : kViews)
        viewButton(each)->setEnabled(each != view);
    // The pane's base colour tells the views apart, in the dark or the light colours as
    // darkColours() says.
    QPalette pane = controls_.pane->palette();
    pane.setColor(QPalette::Base, paneBackground(view, darkColours()));
    controls_.pane->setPalette(pane);
}

void MainWindow::switchView(PaneView view)
{
    // The pane is saved first, because showView overwrites it and unsaved edits would be lost.
    saveCurrentView();
    showView(view);
}

void MainWindow::pasteIntoCharacterBox()
{
    const QString pasted = clipboard_.text();
    // An empty clipboard leaves the box unchanged.
    if (!pasted.isEmpty())
        controls_.characterBox->setText(pasted);
}

void MainWindow::pasteIntoCommonView()
{
    // Saved even when nothing is then pasted, so edits in the shown view are kept.
    saveCurrentView();
    const QString pasted = clipboard_.text();
    if (pasted.isEmpty())
        return;
    // The pasted text goes above the common view's existing text, with one CR LF between them.
    text22_ = pasted + kLineBreak + text22_;
    showView(PaneView::Common);
}

QString MainWindow::paneSelection() const { return withTextBreaks(controls_.pane->textCursor().selectedText()); }
// toPlainText gives LF breaks, which withTextBreaks turns into CR LF.
QString MainWindow::paneText() const { return withTextBreaks(controls_.pane->toPlainText()); }
void MainWindow::setPaneText(const QString& text) { controls_.pane->setPlainText(withPaneBreaks(text)); }

// --- Reader buttons, help ---


void MainWindow::setReaderButton(const QString& caption, bool enabled)
{
    controls_.buttons.readSentence->setText(caption);
    controls_.buttons.readSentence->setEnabled(enabled);
}

void MainWindow::setSyllableButtonEnabled(bool enabled)
{
    controls_.buttons.readSyllable->setEnabled(enabled);
    controls_.actions.readSyllable->setEnabled(enabled);
}

void MainWindow::showAboutAuthor()
{
    // The frame's extra width is taken off, so the outer width, frame included, reaches the
    // target.
    const int frameWidth = frameGeometry().width() - width();
    // For example, at 125% zoom 1566 becomes 1957, and with a 16-pixel frame the width set is
    // 1941.
    resize(int(kWideOuterWidth * display_.zoomPercent / 100.0) - frameWidth, height());
    user_.message(aboutAuthorText());
}

// --- Closing ---

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The editing windows are separate top-level windows; they go with the main one.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Hidden top-level windows are left alone; every visible one other than this window is
        // closed first.
        if (window != this && window->isWindow() && window->isVisible())
            window->close();
    }
    event->accept();
}

} // namespace tessaly
