/*
 * Checks the main window's display settings on a shown window over a one-character local
 * dictionary. It steps through every zoom step and requires that controls stay inside their parent
 * and do not overlap unless they overlap at 100 %. It checks tone colours, Yale romanisation, the
 * dark scheme and zoom, and that all of them return after a window is rebuilt on the same session.
 * It also covers tone colouring of bracketed readings in the text pane and romanisation left as
 * stored for dictionaries not in Jyutping. A separate test checks text contrast in both colour
 * schemes.
 */
#include "learner/DisplayPreferences.h"
#include "lookup/ui/MainWindow.h"
#include "session/Session.h"
#include "support/FixedClipboard.h"
#include "support/Fixtures.h"
#include "support/ScriptedUser.h"
#include "support/TestDatabase.h"
#include "widgets/ColourScheme.h"
#include "widgets/Layout.h"
#include "widgets/ReadingSlots.h"
#include "widgets/ToneColours.h"

#include <QAction>
#include <QTextBlock>
#include <QTextLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

using namespace tessaly;
using namespace tessaly::test;

namespace {

// Builds a QString from a UTF-16 literal.
QString s(const char16_t* text) { return QString::fromUtf16(text); }

class DisplayTest : public ::testing::Test {
protected:
    // 行 gets the common reading hang4 (flag 1) and hong4. The window is shown so that visibility
    // and geometry are real.
    void SetUp() override
    {
        Database database = dictionary.open();
        addEntry(database, s(u"行"), QStringLiteral("hang4"), 1, s(u"走"));
        addEntry(database, s(u"行"), QStringLiteral("hong4"), 0, s(u"行列"));
        session.setCurrent(DatabaseKind::Local);
        window = std::make_unique<MainWindow>(session, dialogs, clipboard, QString());
        window->show();
    }

    template <class T>
    T* child(const char* name) const
    {
        return window->findChild<T*>(QLatin1String(name));
    }
    void trigger(const char* action) { child<QAction>(action)->trigger(); }
    void lookUp(const QString& character)
    {
        child<QLineEdit>("Text1")->setText(character);
        child<QPushButton>("Command7")->click();
    }

    TestDictionary dictionary{DatabaseKind::Local};
    Session session{DataFolder(dictionary.folder()), dictionary.settings()};
    ScriptedUser dialogs;
    FixedClipboard clipboard;
    std::unique_ptr<MainWindow> window;
};

// The placed controls of one parent that are on screen at 100 %: shown, and inside the window.
QList<QWidget*> placedControls(QWidget* parent, const QRect& client)
{
    QList<QWidget*> controls;
    for (QWidget* widget : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QVariant base = widget->property(kBasePlace);
        // The background pictures lie under every control by design.
        if (!base.isValid() || widget->isHidden() || !client.contains(base.toRect())
            || widget->objectName() == QLatin1String("Image1") || widget->objectName() == QLatin1String("Picture1"))
            continue;
        controls << widget;
    }
    return controls;
}

TEST_F(DisplayTest, EveryZoomStepKeepsControlsInsideAndApart)
{
    QWidget* canvas = window->centralWidget();
    // The 100 % client area, 1016 × 622 pixels.
    const QRect client(0, 0, 15240 / 15, 9330 / 15);
    // Twelve zoomOut presses put the window on the smallest step, which the loop takes as the
    // first entry of kZoomSteps.
    for (int i = 0; i < 12; ++i)
        trigger("zoomOut");
    for (const int step : kZoomSteps) {
        const double factor = step / 100.0;
        EXPECT_EQ(child<QLineEdit>("Text1")->font().pointSizeF(), 12 * factor) << step;
        // A 1-pixel tolerance allows for rounding the scaled width.
        EXPECT_GE(canvas->width(), int(client.width() * factor) - 1) << step;
        for (QWidget* parent : {canvas, static_cast<QWidget*>(&window->readingSlots())}) {
            const QRect inside = parent == canvas ? QRect(QPoint(0, 0), canvas->size()) : parent->rect();
            // For the reading-slot panel, its own base place is shifted to the origin, so its
            // children's base places are compared in the panel's own coordinates.
            const QList<QWidget*> controls =
                placedControls(parent, parent == canvas ? client : parent->property(kBasePlace).toRect().translated(-parent->property(kBasePlace).toRect().topLeft()));
            for (QWidget* control : controls) {
                EXPECT_TRUE(inside.contains(control->geometry()))
                    << step << "% " << control->objectName().toStdString();
                // Two controls apart at 100 % stay apart (the drawn layout lets a few touch by a pixel).
                for (QWidget* other : controls) {
                    const QRect base = control->property(kBasePlace).toRect();
                    // Only pairs that are apart at 100 % are checked, because some controls touch
                    // in the base layout.
                    if (other != control && !base.intersects(other->property(kBasePlace).toRect()))
                        EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                            << step << "% " << control->objectName().toStdString() << " overlaps "
                            << other->objectName().toStdString();
                }
            }
        }
        // After the last step, zoomIn has no higher step, so the font stays at 12 × 3.0.
        trigger("zoomIn");
    }
    // Held at the top; Ctrl+0 goes back to 100 %.
    EXPECT_EQ(child<QLineEdit>("Text1")->font().pointSizeF(), 12 * 3.0);
    trigger("zoomReset");
    EXPECT_EQ(child<QLineEdit>("Text1")->font().pointSizeF(), 12.0);
}

TEST_F(DisplayTest, ToneColoursRomanisationAndDarkSurviveARestart)
{
    // Before any change, readings show in Jyutping and in tone 4's light-scheme colour.
    lookUp(s(u"行"));
    QRadioButton* first = window->readingSlots().option(0);
    EXPECT_EQ(first->text(), s(u"行 → [hang4] [常用]"));
    EXPECT_EQ(first->palette().color(QPalette::WindowText), toneColour(4, false));

    trigger("romanisationYale");
    EXPECT_EQ(first->text(), s(u"行 → [hàhng] [常用]"));
    trigger("toneColours");
    EXPECT_NE(first->palette().color(QPalette::WindowText), toneColour(4, false));
    trigger("coloursDark");
    EXPECT_TRUE(isDark(window->palette()));
    EXPECT_EQ(child<QPlainTextEdit>("Text2")->palette().color(QPalette::Base), paneBackground(PaneView::Meaning, true));
    // One zoomIn from 100 % gives 110 %, seen after the restart as 12 × 1.1 points.
    trigger("zoomIn");

    // A new window on the same session must restore every choice. Tone colours were toggled off,
    // so that item comes back unticked.
    window = std::make_unique<MainWindow>(session, dialogs, clipboard, QString());
    window->show();
    EXPECT_TRUE(child<QAction>("romanisationYale")->isChecked());
    EXPECT_FALSE(child<QAction>("toneColours")->isChecked());
    EXPECT_TRUE(child<QAction>("coloursDark")->isChecked());
    EXPECT_TRUE(isDark(window->palette()));
    EXPECT_EQ(child<QLineEdit>("Text1")->font().pointSizeF(), 12 * 1.1);
    lookUp(s(u"行"));
    EXPECT_EQ(window->readingSlots().option(1)->text(), s(u"行 → [hòhng]"));

    // Switching back to light and turning tone colours on again restores the light tone-4 colour.
    trigger("coloursLight");
    trigger("toneColours");
    EXPECT_FALSE(isDark(window->palette()));
    EXPECT_EQ(window->readingSlots().option(1)->palette().color(QPalette::WindowText), toneColour(4, false));
}

// Readings in brackets in the pane take their tone's colour; the text stays as it is.
TEST_F(DisplayTest, PaneReadingsColouredByTone)
{
    auto* pane = child<QPlainTextEdit>("Text2");
    pane->setPlainText(s(u"银行 →此词组中读 [hong4]\n常读[HANG4（衡）]"));
    // Returns the foreground colour of the format range covering a position in a block's layout,
    // or an invalid QColor if no range covers it.
    const auto colourAt = [pane](int block, int position) {
        for (const QTextLayout::FormatRange& range : pane->document()->findBlockByNumber(block).layout()->formats()) {
            if (position >= range.start && position < range.start + range.length)
                return range.format.foreground().color();
        }
        return QColor();
    };
    EXPECT_EQ(colourAt(0, int(pane->document()->findBlockByNumber(0).text().indexOf(QLatin1String("hong4")))),
              toneColour(4, false));
    // Position 3 of the second line is the H of HANG4, so upper-case readings are coloured too.
    EXPECT_EQ(colourAt(1, 3), toneColour(4, false));
    // Text outside brackets has no format range.
    EXPECT_FALSE(colourAt(0, 0).isValid());
    trigger("toneColours");
    EXPECT_FALSE(colourAt(0, int(pane->document()->findBlockByNumber(0).text().indexOf(QLatin1String("hong4")))).isValid());
    // Colouring changes only formatting, never the pane's text.
    EXPECT_EQ(pane->toPlainText(), s(u"银行 →此词组中读 [hong4]\n常读[HANG4（衡）]"));
}

// A dictionary whose readings are not Jyutping keeps them as stored, saying so.
TEST_F(DisplayTest, OtherRomanisationsStayAsStored)
{
    {
        // Four readings that are not Jyutping, with no clips, mark the dictionary as using another
        // romanisation.
        Database database = dictionary.open();
        for (const char* reading : {"xing2", "zhong1", "han4", "yu3"})
            addReading(database, QLatin1String(reading), QVariant());
    }
    window = std::make_unique<MainWindow>(session, dialogs, clipboard, QString());
    lookUp(s(u"行"));
    trigger("romanisationYale");
    // Choosing Yale then only sets a notice in the title, and the slot keeps hang4 as stored.
    EXPECT_EQ(window->windowTitle(), s(u"本词典的读音不是粤拼，按存储形式显示"));
    EXPECT_EQ(window->readingSlots().option(0)->text(), s(u"行 → [hang4] [常用]"));
}

// Text on the dark colours keeps WCAG AA contrast, as the light ones do.
TEST(ColourSchemeTest, TextContrastInBothSchemes)
{
    const QPalette dark = darkPalette();
    for (const PaneView view : {PaneView::Meaning, PaneView::Common, PaneView::Scenario}) {
        // Each pane background is checked in both schemes: the dark scheme's text colour on the
        // dark background, and black on the light one.
        EXPECT_GE(contrastRatio(dark.color(QPalette::Text), paneBackground(view, true)), 4.5);
        EXPECT_GE(contrastRatio(Qt::black, paneBackground(view, false)), 4.5);
    }
    // The dark palette's usual text roles, each checked against its own background role.
    for (const auto& [text, ground] : {std::pair{QPalette::WindowText, QPalette::Window},
                                       std::pair{QPalette::ButtonText, QPalette::Button},
                                       std::pair{QPalette::Text, QPalette::Base},
                                       std::pair{QPalette::HighlightedText, QPalette::Highlight}})
        EXPECT_GE(contrastRatio(dark.color(text), dark.color(ground)), 4.5) << int(text);
    EXPECT_TRUE(isDark(dark));
}

} // namespace
