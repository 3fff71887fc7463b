/*
 * Runs each search on a connection the worker keeps between calls, and turns a DatabaseError into
 * an outcome that holds the error's text instead of results.
 */
#include "lookup/SearchWorker.h"

namespace tessaly {

SearchWorker::SearchWorker(Searcher searcher) : searcher_(std::move(searcher))
{
    if (!searcher_)
        searcher_ = [](Database& database, const QString& text) { return search(database, text); };
}

SearchOutcome SearchWorker::run(const QString& text, const ConnectionRecipe& recipe)
{
    try {
        if (!database_ || key_ != recipe.key()) {
            // Emptied first, so that if open() throws, no old connection is left and the next run
            // tries to open again.
            database_.reset();
            database_ = recipe.open();
            key_ = recipe.key();
        }
        return {searcher_(*database_, text), {}};
    } catch (const DatabaseError& error) {
        return {std::nullopt, errorText(error)};
    }
}

} // namespace tessaly
