#pragma once

#include "ports/ReadingSlot.h"

#include <QGroupBox>
#include <QList>
#include <array>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QPushButton;
class QRadioButton;

namespace tessaly {

// The reading slots of a character: per reading an option button (caption,
// tip: the entry's id) and a play button (tip: the reading). At most one
// option is selected; with one reading or none the first slot counts as
// selected, shown or not.
class ReadingSlots : public QGroupBox {
    Q_OBJECT

public:
    // `optionName` and `playName` name the slot's controls, "%1" standing for its number.
    ReadingSlots(const QString& title, const QString& optionName, const QString& playName, QWidget* parent);

    using QGroupBox::show;
    // Shows the first kReadingSlotCount entries, selecting `selected` (-1: none).
    void show(const QList<ReadingSlot>& entries, int selected);
    // Hides every slot and drops the selection.
    void clear();

    // How slots are drawn: the caption of an entry, and the colour of its
    // reading (an invalid colour for the style's own). The shown slots are
    // drawn again at once.
    void setPresentation(std::function<QString(const ReadingSlot&)> caption,
                         std::function<QColor(const QString& reading)> colour);

    // The first selected slot, shown or not; -1 when none is selected.
    int selectedSlot() const;
    bool isShown(int slot) const;
    // The entry id and the reading a slot holds.
    qint64 entryId(int slot) const;
    QString reading(int slot) const;
    // The entry text of the slot's entry; empty when none was given.
    QString entryText(int slot) const { return entryTexts_.at(slot); }

    QRadioButton* option(int slot) const { return options_.at(slot); }
    QAbstractButton* playButton(int slot) const;

signals:
    // A play button was clicked: the reading of its slot.
    void playRequested(const QString& reading);
    // The user clicked a slot's option button (not emitted when selected by show()).
    void optionClicked(int slot);

private:
    QButtonGroup* group_ = nullptr;
    std::array<QRadioButton*, kReadingSlotCount> options_{};
    std::array<QPushButton*, kReadingSlotCount> playButtons_{};
    std::array<QString, kReadingSlotCount> entryTexts_{};
    QList<ReadingSlot> shown_; // the entries on screen, to draw again
    std::function<QString(const ReadingSlot&)> caption_;
    std::function<QColor(const QString&)> colour_;
    void draw(int slot);
};

} // namespace tessaly
