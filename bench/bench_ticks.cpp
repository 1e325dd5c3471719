// In-process costs of the clock, offscreen: one tick of each timer and the
// start-up to the first painted frame, on a full-HD and a 4K screen.
//
//   build-bench/bench/shipclock_bench [--benchmark_filter=...]
//
// The form is the real Form1 with a manual clock, so the hands move a second
// at each iteration; a tick of the hands includes the repaint it causes,
// which is what the screen saver costs each second.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>

#include <cstdio>
#include <memory>

#include "support/form_fixture.h"

namespace {

using testing_support::FormHarness;

// Counts the window's repaints.
struct PaintCounter {
    const rt::qt::QtFormWindow* view = nullptr;
    int paints() const { return view ? view->paintCount() : 0; }
};

// Runs the event loop until the window has painted once more, or until the
// loop has nothing left to do.
void paintPending(PaintCounter& counter)
{
    const int before = counter.paints();
    for (int i = 0; i < 20 && counter.paints() == before; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// 2026-12-12, a day with no holiday, at 03:00:10, away from any bell.
rt::DateTime quietSecond()
{
    return rt::DateTime(rt::Date(2026, 12, 12), rt::Time(3, 0, 10));
}

struct Shown {
    Shown(int w, int h) : harness(w, h, quietSecond())
    {
        counter.view = &harness.view();
        harness.form->run();
        paintPending(counter);
        // Timers are driven by hand here, never by the event loop.
        harness.form->Timer.Enabled = false;
        harness.form->Timer1.Enabled = false;
        harness.form->Timer2.Enabled = false;
    }
    FormHarness harness;
    PaintCounter counter;
};

void setSize(benchmark::State& state, int& w, int& h)
{
    w = int(state.range(0));
    h = int(state.range(1));
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h));
}

void BM_RotateWithRepaint(benchmark::State& state)
{
    int w, h;
    setSize(state, w, h);
    Shown s(w, h);
    const int paintsBefore = s.counter.paints();
    for (auto _ : state) {
        s.harness.clock.advanceMs(1000);
        s.harness.form->Timer_Timer();
        paintPending(s.counter);
    }
    state.counters["paints_per_tick"] =
        benchmark::Counter(double(s.counter.paints() - paintsBefore) / double(state.iterations()));
}

void BM_Timer2_Timer(benchmark::State& state)
{
    int w, h;
    setSize(state, w, h);
    Shown s(w, h);
    for (auto _ : state) {
        s.harness.clock.advanceMs(1000);
        s.harness.form->Timer2_Timer();
    }
}

void BM_Timer1_Timer(benchmark::State& state)
{
    int w, h;
    setSize(state, w, h);
    Shown s(w, h);
    for (auto _ : state) {
        // Stay within the quiet minute: no bell is due.
        s.harness.clock.set(quietSecond().addSecs(state.iterations() % 40));
        s.harness.form->Timer1_Timer();
    }
}

// One whole second as the program lives it: the shared wake-up runs the
// three handlers, then the window repaints what moved.
void BM_WholeSecond(benchmark::State& state)
{
    int w, h;
    setSize(state, w, h);
    Shown s(w, h);
    s.harness.form->Timer.Enabled = true;
    s.harness.form->Timer1.Enabled = true;
    s.harness.form->Timer2.Enabled = true;
    for (auto _ : state) {
        s.harness.clock.advanceMs(1000);
        rt::Timer::wakeDue(*s.harness.form);
        paintPending(s.counter);
    }
}

void BM_StartupToFirstFrame(benchmark::State& state)
{
    int w, h;
    setSize(state, w, h);
    for (auto _ : state) {
        auto s = std::make_unique<Shown>(w, h);
        benchmark::DoNotOptimize(s->counter.paints());
        state.PauseTiming();
        s.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_RotateWithRepaint)->Apply(Sizes);
BENCHMARK(BM_Timer2_Timer)->Apply(Sizes);
BENCHMARK(BM_Timer1_Timer)->Apply(Sizes);
BENCHMARK(BM_WholeSecond)->Apply(Sizes);
BENCHMARK(BM_StartupToFirstFrame)->Apply(Sizes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform warns at every start-up that it cannot raise a
    // window; the figures are easier to read without it.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (type != QtWarningMsg && type != QtInfoMsg && type != QtDebugMsg)
            fprintf(stderr, "%s\n", qPrintable(msg));
    });
    testing_support::app();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
