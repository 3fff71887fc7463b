#pragma once

#include "learner/WordListFile.h"
#include "storage/Database.h"
#include "storage/UserFile.h"

#include <QStringList>
#include <vector>

namespace tessaly {

// One exported note: the fields, and the recordings its sound field names.
struct ExportedNote {
    QStringList fields;
    QList<std::pair<QString, QByteArray>> recordings; // file name, bytes
};

// The notes of a list's items, from the dictionary (throws DatabaseError):
// the chosen reading's entry, or every reading of the character; the English
// definition when the Han database is there; the sound field
// "[sound:tessaly-<reading>.wav]" for each reading that has a recording.
std::vector<ExportedNote> notesOf(Database& dictionary, const std::vector<WordListItem>& items);

// The file name of a reading's recording: never the same for two readings
// the dictionary tells apart, whatever the file system's case rule.
QString recordingFileName(const QString& reading);

// Writes `notes.txt` (tab-separated, UTF-8, with the header lines a notes
// import reads) and each recording into `folder`; every file appears whole
// or not at all, and none is written through a link or onto anything but a
// regular file (FileWriteError). Gives the number of recordings written.
int exportAnki(const std::vector<ExportedNote>& notes, const QString& folder);
// Writes an RFC 4180 CSV file with a header row, each cell spreadsheet-safe,
// whole or not at all, as exportAnki writes its files.
void exportCsv(const std::vector<ExportedNote>& notes, const QString& path);

} // namespace tessaly
