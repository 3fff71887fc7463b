/*
 * Lays out kReadingSlotCount rows, each an option button and a play button, all hidden until
 * show() fills them. The entry id is kept in the option's tooltip and the reading in the play
 * button's tooltip, and entryId() and reading() read them back from there. shown_ keeps the shown
 * entries so that setPresentation() can draw captions and colours again. The button group numbers
 * options by slot and keeps one selected, except while clear() runs.
 */
#include "widgets/ReadingSlots.h"

#include "widgets/Layout.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>

namespace tessaly {

ReadingSlots::ReadingSlots(const QString& title, const QString& optionName, const QString& playName,
                           QWidget* parent)
    : QGroupBox(title, parent), group_(new QButtonGroup(this))
{
    // The slots start below the frame's title and top border, wherever the style draws them.
    const int slotsTop = qMax(240 / kTwipsPerPixel, contentsRect().top());
    for (int i = 0; i < kReadingSlotCount; ++i) {
        // Each row is 360 twips (24 pixels) below the one before: slot 2 starts at slotsTop + 48.
        const int top = slotsTop + 360 * i / kTwipsPerPixel;
        options_[i] = place(new QRadioButton(QStringLiteral("许......"), this), optionName.arg(i),
                            twips(120, 0, 3975, 255).translated(0, top));
        options_[i]->hide();
        group_->addButton(options_[i], i);
        playButtons_[i] = place(new QPushButton(QStringLiteral("读音"), this), playName.arg(i),
                                twips(4320, 0, 615, 255).translated(0, top));
        playButtons_[i]->hide();
        // The reading is read from the tooltip at click time, so it follows whatever show() set
        // last.
        connect(playButtons_[i], &QAbstractButton::clicked, this, [this, i] { emit playRequested(reading(i)); });
        connect(options_[i], &QAbstractButton::clicked, this, [this, i] { emit optionClicked(i); });
    }
}

QAbstractButton* ReadingSlots::playButton(int slot) const { return playButtons_.at(slot); }

void ReadingSlots::clear()
{
    // An exclusive group never lets the last selected button go.
    group_->setExclusive(false);
    for (int i = 0; i < kReadingSlotCount; ++i) {
        options_[i]->hide();
        playButtons_[i]->hide();
        options_[i]->setChecked(false);
        entryTexts_[i].clear();
    }
    // With shown_ empty, setPresentation() has nothing to draw again until the next show().
    shown_.clear();
    group_->setExclusive(true);
}

void ReadingSlots::show(const QList<ReadingSlot>& entries, int selected)
{
    clear();
    // Entries past the slot count are dropped.
    const int shown = int(std::min<qsizetype>(entries.size(), kReadingSlotCount));
    for (int i = 0; i < shown; ++i) {
        const ReadingSlot& entry = entries.at(i);
        shown_.append(entry);
        draw(i);
        options_[i]->setToolTip(QString::number(entry.id));
        playButtons_[i]->setToolTip(entry.reading);
        entryTexts_[i] = entry.entryText;
        options_[i]->show();
        playButtons_[i]->show();
    }
    // A selection outside the shown entries, or -1, checks nothing here.
    if (selected >= 0 && selected < shown)
        options_[selected]->setChecked(true);
    // Slot 1 is hidden when there is one entry or none, so slot 0 is checked then, even when it is
    // itself hidden.
    if (options_[1]->isHidden())
        options_[0]->setChecked(true);
}

void ReadingSlots::setPresentation(std::function<QString(const ReadingSlot&)> caption,
                                   std::function<QColor(const QString& reading)> colour)
{
    caption_ = std::move(caption);
    colour_ = std::move(colour);
    for (int i = 0; i < shown_.size(); ++i)
        draw(i);
}

void ReadingSlots::draw(int slot)
{
    const ReadingSlot& entry = shown_.at(slot);
    QRadioButton* option = options_[slot];
    option->setText(caption_ ? caption_(entry) : entry.caption);
    const QColor colour = colour_ ? colour_(entry.reading) : QColor();
    QPalette palette = option->palette();
    // An invalid colour puts back the group box's own text colour, so a tone colour from an
    // earlier draw does not stay.
    palette.setColor(QPalette::WindowText, colour.isValid() ? colour : this->palette().color(QPalette::WindowText));
    option->setPalette(palette);
}

int ReadingSlots::selectedSlot() const
{
    // Hidden options count: after show() with one entry or none this gives 0.
    for (int i = 0; i < kReadingSlotCount; ++i) {
        if (options_[i]->isChecked())
            return i;
    }
    return -1;
}

bool ReadingSlots::isShown(int slot) const { return !options_.at(slot)->isHidden(); }
// A slot never filled has an empty tooltip, which toLongLong turns into 0.
qint64 ReadingSlots::entryId(int slot) const { return options_.at(slot)->toolTip().toLongLong(); }
QString ReadingSlots::reading(int slot) const { return playButtons_.at(slot)->toolTip(); }

} // namespace tessaly
