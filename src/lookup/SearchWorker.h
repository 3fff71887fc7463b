#pragma once

#include "lookup/Search.h"
#include "session/Session.h"

#include <functional>
#include <optional>

namespace tessaly {

// What one search gave: its results, or the error that stopped it.
struct SearchOutcome {
    std::optional<SearchResults> results;
    QString error;
};

// Runs searches as typed, away from the window's thread, on a connection of
// its own: opened on first use, kept while the recipe names the same
// database, opened again when it names another or the server was lost.
class SearchWorker {
public:
    using Searcher = std::function<SearchResults(Database& database, const QString& text)>;

    // `searcher` defaults to search() with the kind guessed.
    explicit SearchWorker(Searcher searcher = {});

    SearchOutcome run(const QString& text, const ConnectionRecipe& recipe);

private:
    Searcher searcher_;
    std::optional<Database> database_;
    QString key_;
};

} // namespace tessaly
