// Start-up to the main window shown, on the local file (the marker file set,
// so no server is tried), under the offscreen platform: the session, the
// start-up checks, the window built and exposed. Its baseline is a bare main
// window shown the same way, Qt's own floor; `ratio` is the one over the other.
// The dictionary is TESSALY_BENCH_SQLITE when set, else an empty one.

#include "connection/StartUp.h"
#include "lookup/ui/MainWindow.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "storage/Database.h"
#include "storage/Schema.h"
#include "session/Session.h"
#include "widgets/WindowUserPort.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>

using namespace tessaly;

namespace {

// A start-up that asks anything would wait for a person; count it instead.
class CountingDialogs : public Dialogs {
public:
    void message(const QString&, const QString&) override { ++shown; }
    bool askYesNo(const QString&, const QString&, DefaultAnswer) override
    {
        ++shown;
        return false;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override
    {
        ++shown;
        return {};
    }
    QString secretInput(const QString& prompt, const QString& title) override { return input(prompt, title, {}).value_or(QString()); }
    int shown = 0;
};

class EmptyClipboard : public Clipboard {
public:
    QString text() const override { return {}; }
};

void prepareFolder(const QTemporaryDir& folder)
{
    const QString target = folder.filePath(QStringLiteral("zidian.mdb"));
    const QString generated = qEnvironmentVariable("TESSALY_BENCH_SQLITE");
    if (!generated.isEmpty()) {
        QFile::copy(generated, target);
    } else {
        Database database = Database::createLocal(target);
        createDictionary(database);
    }
    QFile marker(folder.filePath(QStringLiteral("127001.txt")));
    marker.open(QIODevice::WriteOnly);
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_StartUpToWindowShownLocal(benchmark::State& state)
{
    const QTemporaryDir folder;
    prepareFolder(folder);
    CountingDialogs dialogs;
    EmptyClipboard clipboard;
    double baseline = 0;
    double startUpTotal = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        {
            QMainWindow bare;
            bare.show();
            if (!QTest::qWaitForWindowExposed(&bare))
                state.SkipWithError("the bare window was not exposed");
            baseline += secondsSince(start);
        }

        start = std::chrono::steady_clock::now();
        Session session{DataFolder(folder.path())};
        StartUpOutcome outcome;
        {
            WindowUserPort startUpUser(nullptr, dialogs);
            outcome = startUp(session, startUpUser);
        }
        if (!outcome.showWindow) {
            state.SkipWithError("start-up ended without a window");
            break;
        }
        MainWindow window(session, dialogs, clipboard, outcome.scenarioText);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            state.SkipWithError("the window was not exposed");
        const double seconds = secondsSince(start);
        startUpTotal += seconds;
        state.SetIterationTime(seconds);
    }
    if (baseline > 0 && state.iterations() > 0) {
        state.counters["ratio"] = startUpTotal / baseline;
        state.counters["baseline_ms"] = baseline / double(state.iterations()) * 1000;
    }
    state.counters["dialogs_shown"] = dialogs.shown;
}
BENCHMARK(BM_StartUpToWindowShownLocal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
