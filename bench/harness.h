// SPDX-License-Identifier: BSD-3-Clause
#ifndef HARNESS_H
#define HARNESS_H

#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>

#include <QString>
#include <QWidget>

// Under valgrind --tool=callgrind --collect-atstart=no, only the timed regions are profiled.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define TAPOMAT_BENCH_PROFILE_TOGGLE() CALLGRIND_TOGGLE_COLLECT
#else
#define TAPOMAT_BENCH_PROFILE_TOGGLE()
#endif

class QLineEdit;
class QKeyEvent;

// What every benchmark executable shares: the host window that receives the keys, the
// definition of "shown and first painted", resident memory, and the start-up measurement of
// the first construction in a process.
namespace Bench {

// Resident set size of this process, from /proc/self/statm, in KiB.
double residentKiB();

// Shows window and returns once its first paint has run: show() (which polishes and lays
// out), then events are processed until window itself has received a Paint event and the
// event-processing call that delivered it has returned, so its children are painted too and
// the backing store has been flushed.
void showUntilPainted(QWidget *window);
// Processes events until widget has received a Paint event.
void processUntilPainted(QWidget *widget);
// Delivers what is posted or pending (layout requests, updates, deferred deletes), as the
// next turn of an event loop would.
void settle();

// A focus widget that takes every key press and does nothing with it.
class Sink : public QWidget
{
public:
    Sink();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

enum class Receiver { Sink, LineEdit };

// The receivers every tap figure is measured into, with the names the figures carry.
struct NamedReceiver
{
    const char *name;
    Receiver receiver;
};
constexpr NamedReceiver receivers[]
    = { { "sink", Receiver::Sink }, { "lineedit", Receiver::LineEdit } };

// The host window; its focus widget (a Sink or a QLineEdit) receives the taps.
class Host
{
public:
    explicit Host(Receiver receiver);
    ~Host();
    QWidget *window()
    {
        return &top;
    }
    // Shows the host, makes it the active window and gives the receiver the focus.
    void showActive();
    // Outside the timed region after each tap: keeps the line edit's text short.
    void afterTap();

private:
    QWidget top;
    Sink *sink;
    QLineEdit *edit;
    Receiver kind;
};

using Clock = std::chrono::steady_clock;

// Times one iteration's action for a benchmark registered with UseManualTime().
template<class Action> void timeIteration(benchmark::State &state, Action &&action)
{
    TAPOMAT_BENCH_PROFILE_TOGGLE();
    const auto start = Clock::now();
    action();
    const auto end = Clock::now();
    TAPOMAT_BENCH_PROFILE_TOGGLE();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
}

// The first construction in the process, measured before any benchmark runs.
struct ColdFigures
{
    double seconds = 0; // construct, show, first paint
    double firstKiB = 0; // resident memory added by the first instance
    double secondKiB = 0; // ... and by a second one, while the first is alive
};
// Constructs and shows one instance of what the executable measures; returns it
// (a top-level widget, deleted by the caller).
using Factory = std::function<QWidget *()>;
ColdFigures measureCold(const Factory &make);

// Registers "<name>/construct/cold" and "<name>/memory/..." with the given figures.
void registerCold(const QString &name, const ColdFigures &figures);

// Runs the executable: sets up the offscreen platform and QApplication, handles
// --tapomat_cold=NAME (measures the first construction of NAME at start-up, before anything
// else has built a widget), then registers and runs the benchmarks. Returns 1 without
// running any when registerBenchmarks returns false (it says why on stderr).
int run(int argc, char **argv, const std::function<Factory(const QString &)> &coldFactory,
        const std::function<bool()> &registerBenchmarks);

} // namespace Bench

#endif // HARNESS_H
