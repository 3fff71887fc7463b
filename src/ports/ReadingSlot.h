#pragma once

#include <QString>

namespace tessaly {

// A window shows at most this many readings of a character.
inline constexpr int kReadingSlotCount = 11;

// One reading of a character as a reading slot shows it.
struct ReadingSlot {
    qint64 id = 0;   // zidian1.id, the hover tip of the option button
    QString caption; // "许 → [xu3]", with " [常用]" when common
    QString reading; // zidian1.pinyin, the hover tip of the play button (empty for null)
    bool common = false;
    QString entryText; // the entry's text as the meaning view shows it
    QString character; // zidian1.xin
};

} // namespace tessaly
