#pragma once

#include "lookup/SearchWorker.h"

#include <QObject>
#include <QThread>
#include <QTimer>
#include <atomic>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace tessaly {

class Session;
class UserPort;

// The search box of the main window: a search starts once typing pauses and
// runs on a thread of its own, so typing never waits; only the newest
// search's results are listed. A failed search is said once, until one
// succeeds again.
class SearchWiring : public QObject {
    Q_OBJECT

public:
    // Milliseconds typing must pause before a search starts.
    static constexpr int kTypingPause = 250;

    SearchWiring(QLineEdit* box, QListWidget* results, Session& session, UserPort& user,
                 SearchWorker::Searcher searcher = {}, QObject* parent = nullptr);
    ~SearchWiring() override;

    // How results are drawn: a hit's line and its reading's colour (invalid:
    // the list's own); the listed results are drawn again the new way.
    void setPresentation(std::function<QString(const SearchHit&)> line, std::function<QColor(const QString&)> colour);

    // How many searches were started (for tests).
    quint64 searchesStarted() const { return generation_; }

signals:
    // A listed entry was activated (double-click or Enter): its character.
    void characterChosen(const QString& character);

private:
    void start();
    void show(quint64 generation, const SearchOutcome& outcome);
    // Lists `listed_` as the presentation draws it.
    void list();

    QLineEdit* box_;
    QListWidget* results_;
    Session& session_;
    UserPort& user_;
    QTimer pause_;
    QThread thread_;
    QObject* threadContext_ = nullptr; // lives on thread_: what the searches run in
    SearchWorker worker_;              // used only on thread_
    std::atomic<quint64> generation_ = 0; // read on thread_ to skip superseded searches
    bool failureSaid_ = false;
    std::function<QString(const SearchHit&)> line_;
    std::function<QColor(const QString&)> colour_;
    std::optional<SearchResults> listed_; // what the list shows, none while it is empty
};

} // namespace tessaly
