#pragma once

#include "base/Error.h"
#include "storage/Database.h"
#include "storage/UserFile.h"

#include <QStringList>
#include <vector>

namespace tessaly {

// The fields of an exported list, in order, as both formats name them.
inline const QStringList& wordListFields()
{
    static const QStringList fields{QStringLiteral("character"), QStringLiteral("reading"), QStringLiteral("meaning"),
                                    QStringLiteral("examples"),  QStringLiteral("definition"), QStringLiteral("note"),
                                    QStringLiteral("sound")};
    return fields;
}

// An export or import that could not be written or read; the message says why.
class WordListFileError : public Error {
public:
    using Error::Error;
};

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
// or not at all. Gives the number of recordings written.
int exportAnki(const std::vector<ExportedNote>& notes, const QString& folder);
// Writes an RFC 4180 CSV file with a header row, whole or not at all.
void exportCsv(const std::vector<ExportedNote>& notes, const QString& path);

// The items a TSV or CSV file of these fields names: the character, the
// reading when the field holds one, the note. Throws WordListFileError.
std::vector<WordListItem> readWordListFile(const QString& path);

} // namespace tessaly
