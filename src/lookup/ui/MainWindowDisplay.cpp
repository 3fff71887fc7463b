// The main window's "显示" menu: zoom, light or dark colours, tone colours
// and the romanisation readings are shown in, kept in the learner's file.
#include "lookup/ui/MainWindow.h"

#include "lookup/CharacterLookup.h"
#include "lookup/ui/SearchWiring.h"
#include "widgets/ColourScheme.h"
#include "widgets/ReadingSlots.h"
#include "widgets/ToneColours.h"
#include "widgets/ToneHighlighter.h"
#include "learner/ui/WordListsWindow.h"
#include "storage/ReadingTable.h"
#include "widgets/Zoom.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>

namespace tessaly {

namespace {

// Client size in pixels: 15240 / 15 = 1016 wide and 9330 / 15 = 622 high, scaled by the zoom
// factor in applyDisplay.
constexpr int kClientWidth = 15240 / 15;
constexpr int kClientHeight = 9330 / 15;

} // namespace

// The answer is cached in readingsAreJyutping_ after the first successful query; an empty reading
// table counts as Jyutping.
bool MainWindow::readingsAreJyutping()
{
    if (!readingsAreJyutping_) {
        try {
            Database database = session_.openCurrentDatabase();
            // Without reading rows there is nothing to tell from; unknown syllables show as stored anyway.
            const QStringList readings = ReadingTable(database).allNames();
            readingsAreJyutping_ = readings.isEmpty() || looksLikeJyutping(readings);
        } catch (const DatabaseError&) {
            // Told again at the next change, once the database answers.
            return true;
        }
    }
    return *readingsAreJyutping_;
}

bool MainWindow::darkColours() const
{
    // System follows desktopDark_; Light never counts as dark.
    return display_.colours == ColourScheme::Dark || (display_.colours == ColourScheme::System && desktopDark_);
}

void MainWindow::connectDisplay()
{
    const MainWindowActions& actions = controls_.actions;
    // Each trigger updates display_, reapplies everything, then saves, so what is saved is what
    // was just shown.
    const auto change = [this](QAction* action, auto update) {
        connect(action, &QAction::triggered, this, [this, update] {
            update(display_);
            applyDisplay();
            saveDisplayPreferences(session_, display_);
        });
    };
    change(actions.zoomIn, [](DisplayPreferences& d) { d.zoomPercent = nextZoomStep(d.zoomPercent, 1); });
    change(actions.zoomOut, [](DisplayPreferences& d) { d.zoomPercent = nextZoomStep(d.zoomPercent, -1); });
    change(actions.zoomReset, [](DisplayPreferences& d) { d.zoomPercent = 100; });
    change(actions.coloursOfDesktop, [](DisplayPreferences& d) { d.colours = ColourScheme::System; });
    change(actions.coloursLight, [](DisplayPreferences& d) { d.colours = ColourScheme::Light; });
    change(actions.coloursDark, [](DisplayPreferences& d) { d.colours = ColourScheme::Dark; });
    // Flips rather than sets, so the menu tick comes from applyDisplay and not from the action.
    change(actions.toneColours, [](DisplayPreferences& d) { d.toneColours = !d.toneColours; });
    change(actions.romanisationStored, [](DisplayPreferences& d) { d.romanisation = QStringLiteral("stored"); });
    change(actions.romanisationYale, [](DisplayPreferences& d) { d.romanisation = QStringLiteral("yale"); });
    change(actions.romanisationIpa, [](DisplayPreferences& d) { d.romanisation = QStringLiteral("ipa"); });
}

void MainWindow::applyDisplay()
{
    const double factor = display_.zoomPercent / 100.0;
    applyZoom(centralWidget(), factor);
    // At 125% zoom: 1016 × 1.25 = 1270 wide and 622 × 1.25 = 777.5, cut to 777, plus the menu bar
    // height.
    resize(int(kClientWidth * factor), int(kClientHeight * factor) + menuBar()->sizeHint().height());

    const bool dark = darkColours();
    setPalette(dark ? darkPalette() : QPalette());
    for (auto& [label, picture] : pictures_)
        label->setPixmap(dark ? dimmed(picture) : picture);
    // Rewritten only when dark now or dark last time; on the way back to light, paneBackground
    // with dark false supplies the light colour.
    if (dark || paneDark_) {
        QPalette pane = controls_.pane->palette();
        pane.setColor(QPalette::Base, paneBackground(currentView(), dark));
        pane.setColor(QPalette::Text, palette().color(QPalette::Text));
        controls_.pane->setPalette(pane);
    }
    paneDark_ = dark;

    // An unknown name falls back to Stored.
    Romanisation romanisation = romanisationNamed(display_.romanisation).value_or(Romanisation::Stored);
    // The schemes convert Jyutping: a dictionary of another romanisation is shown as stored.
    if (romanisation != Romanisation::Stored && !readingsAreJyutping()) {
        user_.setTitle(QStringLiteral("本词典的读音不是粤拼，按存储形式显示"));
        romanisation = Romanisation::Stored;
    }
    const bool toned = display_.toneColours;
    // Yields an invalid QColor when tone colours are off or toneOf finds no tone.
    const auto colourOf = [toned, dark](const QString& reading) {
        const std::optional<int> tone = toned ? toneOf(reading) : std::nullopt;
        return tone ? toneColour(*tone, dark) : QColor();
    };
    controls_.readingSlots->setPresentation(
        [romanisation](const ReadingSlot& slot) { return slotCaption(slot, romanisation); }, colourOf);
    searchCommands_->setPresentation([romanisation](const SearchHit& hit) { return hitLine(hit, romanisation); },
                                     colourOf);
    // Created on the first call only and kept on the pane's document.
    if (!paneTones_)
        paneTones_ = new ToneHighlighter(controls_.pane->document());
    // A null function turns tone colouring off.
    paneTones_->setColours(toned ? std::function<QColor(const QString&)>(colourOf) : nullptr);
    readingPresentation_ = {[romanisation](const QString& reading) { return shownReading(reading, romanisation); },
                            toned ? std::function<QColor(const QString&)>(colourOf) : nullptr};
    // Passed on only when the word lists window exists.
    if (wordListsWindow_)
        wordListsWindow_->setPresentation(readingPresentation_.first, readingPresentation_.second);

    const MainWindowActions& actions = controls_.actions;
    actions.coloursOfDesktop->setChecked(display_.colours == ColourScheme::System);
    actions.coloursLight->setChecked(display_.colours == ColourScheme::Light);
    actions.coloursDark->setChecked(display_.colours == ColourScheme::Dark);
    actions.toneColours->setChecked(display_.toneColours);
    actions.romanisationStored->setChecked(romanisation == Romanisation::Stored);
    actions.romanisationYale->setChecked(romanisation == Romanisation::Yale);
    actions.romanisationIpa->setChecked(romanisation == Romanisation::Ipa);
}

} // namespace tessaly
