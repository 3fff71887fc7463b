#pragma once

#include "base/Error.h"
#include "storage/Database.h"
#include "storage/UserFile.h"

#include <QStringList>
#include <vector>

namespace tessaly {

// A character or reading a word list does not take, or a list that is not
// there; the message says why.
class WordListRefusal : public Error {
public:
    using Error::Error;
};

// The item as a list keeps it: `character` must be one Han character, and
// `reading`, when given, one reading the dictionary has for it, kept as the
// dictionary spells it. Throws WordListRefusal, DatabaseError.
WordListItem checkedWordListItem(Database& dictionary, const QString& character, const NullableText& reading,
                                 const QString& note);

// The items of a list that exists; WordListRefusal naming the lists there are otherwise.
std::vector<WordListItem> itemsOfExistingList(UserFile& file, const QString& list);

// What an import did: the items added, and each row refused as "line N: why".
struct WordListImport {
    int added = 0;
    QStringList refused;
};

// Adds the rows of a list file to `list` (made when missing), each checked as
// checkedWordListItem checks it. A reading field naming several readings
// gives one item for each, or one for every reading when it names them all,
// as an export writes them. A file with no row to add adds nothing, not even
// the list. Throws WordListFileError, DatabaseError, UserFileUnavailable.
WordListImport importWordList(UserFile& file, Database& dictionary, const QString& list, const QString& path);

} // namespace tessaly
