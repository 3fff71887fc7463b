#pragma once

#include "editing/OpenDataDictionary.h"
#include "platform/DataFolder.h"
#include "platform/PasswordStore.h"

#include <optional>

namespace tessaly {

// A folder with no dictionary that names no server either (no settings
// file, or the marker that asks for the local file): the window offers to
// set one up instead of failing.
bool needsFirstStart(const DataFolder& folder);

// The dictionary the first start makes, in the folder's local file. Each
// leaves the marker that opens the local file without trying a server,
// unless the folder's settings name one.
// Throws DatabaseError (empty) or what createFromOpenData throws.
void createEmptyDictionary(const DataFolder& folder);
OpenDataReport createOpenDataDictionary(const DataFolder& folder, const OpenDataSources& sources,
                                        const OpenDataProgress& progress = {},
                                        const std::atomic_bool* cancel = nullptr);

// A shared server the first start connects to instead.
struct ServerChoice {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;
};

// Connects once with `choice`; the reason when that fails, nothing when it works.
std::optional<QString> serverRefusal(const ServerChoice& choice);

// Keeps the choice in the folder's settings file, readable by its owner
// alone, and the password in `keyring`, or in that file when there is no
// keyring to take it.
void saveServerChoice(const DataFolder& folder, const ServerChoice& choice, PasswordStore& keyring);

} // namespace tessaly
