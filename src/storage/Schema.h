#pragma once

#include "storage/Database.h"

namespace tessaly {

// A database that already holds a dictionary gets no second one.
class DictionaryExists : public Error {
public:
    explicit DictionaryExists(DatabaseKind kind)
        : Error(kind == DatabaseKind::Local
                    ? QStringLiteral("本地数据库文件里已经有一部词典，没有再建，什么也没有改。")
                    : QStringLiteral("服务器上的这个数据库里已经有一部词典，没有再建，什么也没有改。"))
    {
    }
};

// Creates the four dictionary tables in an empty database of either kind and
// adds the one settings row (ver = this program's version, gap 450 ms, empty
// scenario text), so that a new remote database counts as reachable. Throws
// DictionaryExists, changing nothing, where the tables are there already.
void createDictionary(Database& database);

// Creates the table of the Han database's per-character data when it is
// missing: a database made before it existed gets it on its first import.
void createHanCharacterTable(Database& database);

// Creates the local file's full-text table of the entries' texts, with the
// triggers that keep it in step, and fills it (in the caller's transaction).
void createLocalEntryTextIndex(Database& database);

// The same for the Han database's definitions; an import of that table rebuilds it.
void createLocalDefinitionIndex(Database& database);

// The tables of the learner's own file (see UserFile).
void createUserFileTables(Database& database);

// The roles, grants and change log of a server where each person logs in as
// themselves (in the caller's transaction; see setUpServerRoles).
void runServerRolesScript(Database& server);

// Makes a server whose tables were created with citext key columns compare
// its keys as a new one does (ASCII letter case only), in one transaction:
// the columns become text, every row kept, and the function and indexes of a
// new server replace the old indexes. False, with nothing changed, when no
// key column is citext. Open the server with Database::CitextKeys::Accepted.
bool upgradeServerKeys(Database& server);

} // namespace tessaly
