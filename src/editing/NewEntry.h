#pragma once

#include "editing/SaveByKey.h"

#include <QString>

namespace tessaly {

class Database;

// One character entry as typed: the character already cleaned, the other
// texts as they are. An empty text leaves its column as it is (unset on a new row).
struct NewEntry {
    QString character; // xin
    QString reading;   // pinyin, part of the key
    QString meaning;   // yi
    QString examples;  // li
    QString kangxi;    // kx
    QString guangyun;  // gy
};

// Adds the entry of its character and reading, or, once `confirm` says so,
// writes the non-empty texts over the first entry with that key. The lookup
// and the write hold the key's lock. Throws EditRefused for an empty (or
// blank) reading, or DatabaseError.
SaveOutcome saveEntry(Database& database, const NewEntry& entry, const ConfirmOverwrite& confirm);

} // namespace tessaly
