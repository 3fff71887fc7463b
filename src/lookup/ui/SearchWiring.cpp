/*
 * Wires a line edit and a list widget to a search that runs on a private thread. Each text change
 * restarts a single-shot pause timer; its timeout, or Enter, calls start, which takes a new
 * generation and queues the search onto a QObject living on that thread. The thread skips a search
 * already superseded, runs it and queues the outcome back, where show drops it unless its
 * generation is still the newest. list redraws the stored results, and activating a row emits its
 * stored character.
 */
#include "lookup/ui/SearchWiring.h"

#include "ports/UserPort.h"
#include "session/Session.h"

#include <QLineEdit>
#include <QListWidget>

namespace tessaly {

namespace {

// Where a listed entry keeps its character.
constexpr int kCharacterRole = Qt::UserRole;

} // namespace

SearchWiring::SearchWiring(QLineEdit* box, QListWidget* results, Session& session, UserPort& user,
                           SearchWorker::Searcher searcher, QObject* parent)
    : QObject(parent), box_(box), results_(results), session_(session), user_(user), worker_(std::move(searcher))
{
    // Every textChanged restarts the timer, so typing "abc" quickly starts one search, 250 ms
    // after the "c".
    pause_.setSingleShot(true);
    pause_.setInterval(kTypingPause);
    connect(&pause_, &QTimer::timeout, this, &SearchWiring::start);
    connect(box_, &QLineEdit::textChanged, &pause_, qOverload<>(&QTimer::start));
    connect(box_, &QLineEdit::returnPressed, this, &SearchWiring::start);
    connect(results_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // The "没有找到" and "另有" note rows carry no character, so the empty check keeps them from
        // emitting.
        const QString character = item->data(kCharacterRole).toString();
        if (!character.isEmpty())
            emit characterChosen(character);
    });
    // It has no parent, so it can be moved to thread_; deleteLater on finished frees it on that
    // thread.
    threadContext_ = new QObject;
    threadContext_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, threadContext_, &QObject::deleteLater);
    thread_.start();
}

SearchWiring::~SearchWiring()
{
    // Stop the event loop and wait, so no search is still using worker_ while the members are
    // destroyed.
    thread_.quit();
    thread_.wait();
}

void SearchWiring::setPresentation(std::function<QString(const SearchHit&)> line,
                                   std::function<QColor(const QString&)> colour)
{
    line_ = std::move(line);
    colour_ = std::move(colour);
    list();
}

void SearchWiring::start()
{
    // Enter may arrive while a pause is pending; stopping it keeps the same text from being
    // searched twice.
    pause_.stop();
    // Even an empty box takes a new generation, so results still in flight for older text are
    // dropped.
    const quint64 generation = ++generation_;
    const QString text = box_->text();
    // Whitespace-only text lists nothing, not even "没有找到".
    if (text.trimmed().isEmpty()) {
        listed_.reset();
        list();
        return;
    }
    // The recipe is read here and copied into the queued call, so the thread never touches
    // session_.
    const ConnectionRecipe recipe = session_.currentRecipe();
    QMetaObject::invokeMethod(
        threadContext_,
        [this, generation, text, recipe] {
            // A newer search is waiting: this one's results would never be shown.
            if (generation != generation_)
                return;
            const SearchOutcome outcome = worker_.run(text, recipe);
            QMetaObject::invokeMethod(this, [this, generation, outcome] { show(generation, outcome); },
                                      Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void SearchWiring::show(quint64 generation, const SearchOutcome& outcome)
{
    // A newer search may have started while this one ran.
    if (generation != generation_)
        return;
    listed_ = outcome.results;
    list();
    // A failure clears the list, and only the first of consecutive failures is reported.
    if (!outcome.results) {
        if (!failureSaid_)
            user_.message(QStringLiteral("查找失败：") + outcome.error);
        failureSaid_ = true;
        return;
    }
    failureSaid_ = false;
}

void SearchWiring::list()
{
    results_->clear();
    if (!listed_)
        return;
    const SearchResults& found = *listed_;
    for (const SearchHit& hit : found.hits) {
        const QString line = line_ ? line_(hit) : hitLine(hit);
        auto* item = new QListWidgetItem(line, results_);
        item->setData(kCharacterRole, hit.character);
        item->setToolTip(line);
        if (const QColor colour = colour_ ? colour_(hit.reading) : QColor(); colour.isValid())
            item->setForeground(colour);
    }
    // With a total of 12 and 10 hits listed, the note counts 2 unlisted.
    if (found.total == 0)
        new QListWidgetItem(QStringLiteral("没有找到"), results_);
    else if (found.total > found.hits.size())
        new QListWidgetItem(QStringLiteral("……另有%1条未列出").arg(found.total - found.hits.size()), results_);
}

} // namespace tessaly
