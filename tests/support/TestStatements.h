#pragma once

// Statements only the tests run, to set up and read back what the program
// wrote; the program's own are storage's (storage/Statements.h).

#include "storage/Statements.h"

namespace tessaly::sql {

inline constexpr QLatin1String kEntriesOfReading{"select * from zidian1 where {pinyin}={?}"};
inline constexpr QLatin1String kDeleteEntry{"delete from zidian1 where id=?"};
inline constexpr QLatin1String kReadingRow{"select * from zidian2 where {yin}={?} order by id"};
inline constexpr QLatin1String kAllReadings{"select * from zidian2 order by id"};
inline constexpr QLatin1String kPhrasesOfCharacter{"select * from zidian3 where {xin}={?} order by id"};

// Whole tables in id order, as the copy moves them.
inline constexpr QLatin1String kTestReadEntries{"select id, xin, pinyin, yi, li, kx, gy, yx from zidian1 order by id"};
inline constexpr QLatin1String kTestReadReadings{"select id, xin, yin, intro, du from zidian2 order by id"};
inline constexpr QLatin1String kTestReadPhraseRules{"select id, xin, ci, yin from zidian3 order by id"};
inline constexpr QLatin1String kTestReadConfig{"select id, qinjin, ver, slee from config order by id"};

} // namespace tessaly::sql
