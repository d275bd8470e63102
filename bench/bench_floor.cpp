// SPDX-License-Identifier: BSD-3-Clause
// The floor figures: the same work done by plain Qt widgets, measured the way
// bench_keyboard.cpp measures the keyboard, in the same executable.
#include "floor.h"
#include "harness.h"

#include <memory>
#include <vector>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimerEvent>
#include <QToolButton>

namespace {

using Bench::Receiver;

// The widget is built and painted inside the timed lambda but deleted outside it, so the figure
// covers construction, showing and first paint, and never destruction.
void construct(benchmark::State &state, const Floor::Variant &variant)
{
    // Not timed: the first construction in a process is the cold figure.
    {
        // The inner scope destroys this widget before settle() runs, so its teardown is over when
        // the loop starts.
        std::unique_ptr<QWidget> first(Floor::build(variant));
        Bench::showUntilPainted(first.get());
    }
    Bench::settle();
    for (auto _ : state) {
        QWidget *floor = nullptr;
        Bench::timeIteration(state, [&] {
            floor = Floor::build(variant);
            Bench::showUntilPainted(floor);
        });
        delete floor;
        Bench::settle();
    }
}

// A shown bare key typing into a shown, active host.
struct Setup
{
    // The host is activated last, after the key's window has been shown, so that it is the active
    // one when typing starts.
    Setup(Receiver receiver, int code, const QString &text)
        : host(receiver)
        , tap(host.window(), code, text)
    {
        Bench::showUntilPainted(tap.window());
        host.showActive();
    }
    // Must stay declared before tap: members are initialised in this order and tap takes
    // host.window(). Destruction runs in reverse, so tap goes before the window it points to.
    Bench::Host host;
    Floor::Tap tap;
};

// click() emits clicked() synchronously, and that reaches Floor::Tap::send, so the key press and
// release have both been delivered when the timed lambda returns. The clean-up after a tap stays
// outside the timing.
void tap(benchmark::State &state, Receiver receiver, int code, const QString &text)
{
    Setup setup(receiver, code, text);
    QToolButton *key = setup.tap.button();
    for (auto _ : state) {
        Bench::timeIteration(state, [key] { key->click(); });
        setup.host.afterTap();
        Bench::settle();
    }
}

void tapRepeat(benchmark::State &state, Receiver receiver)
{
    Setup setup(receiver, Qt::Key_A, QStringLiteral("a"));
    QToolButton *key = setup.tap.button();
    // A plain QToolButton does not repeat by default, and setDown(true) starts the repeat timer
    // only for a button that does.
    key->setAutoRepeat(true);
    key->setDown(true);
    auto timer = [key] {
        // Takes the first timer registered for the key; -1 stands for none.
        const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(key);
        return timers.isEmpty() ? -1 : timers.first().timerId;
    };
    // An error set before the loop makes the loop run no iterations, so control falls through to
    // setDown(false).
    if (timer() < 0)
        state.SkipWithError("no repeat timer on the held key");
    for (auto _ : state) {
        // The id is looked up afresh each time, outside the timing, because handling the event
        // restarts the timer. The button ignores an event whose id is not its current one, and the
        // figure would then measure nothing.
        QTimerEvent event(timer());
        Bench::timeIteration(state, [&] { QCoreApplication::sendEvent(key, &event); });
        setup.host.afterTap();
        Bench::settle();
    }
    // Releasing the key stops its repeat timer before setup is destroyed.
    key->setDown(false);
}

// setText on the 47 character keys, alternating between their unshifted and shifted labels.
void relabel(benchmark::State &state, bool layoutAndPaint)
{
    std::unique_ptr<QWidget> floor(Floor::build());
    Bench::showUntilPainted(floor.get());
    struct Assignment
    {
        QToolButton *key;
        QString plain, shifted;
    };
    std::vector<Assignment> keys;
    // Key lookups and text conversions are done here once, so the timed part holds only the
    // setText calls.
    for (const Floor::CharacterKey &k : Floor::characterKeys)
        keys.push_back({ floor->findChild<QToolButton *>(QLatin1String(k.name)),
                         QString::fromUtf16(k.plain), QString::fromUtf16(k.shifted) });
    // btnA is one of the relabelled keys, so its text changes in every iteration and a repaint of
    // it is due.
    QToolButton *letter = floor->findChild<QToolButton *>(QStringLiteral("btnA"));
    bool shifted = false;
    for (auto _ : state) {
        // build() leaves the plain labels, so the first pass sets the shifted ones. Alternating
        // keeps each setText a real change; a button returns early when given the text it already
        // has.
        shifted = !shifted;
        Bench::timeIteration(state, [&] {
            for (const Assignment &a : keys)
                a.key->setText(shifted ? a.shifted : a.plain);
            if (layoutAndPaint)
                Bench::processUntilPainted(letter);
        });
        Bench::settle();
    }
}

} // namespace

void Floor::registerFigures(const std::string &build)
{
    using benchmark::RegisterBenchmark;
    auto manual = [](benchmark::internal::Benchmark *b, benchmark::TimeUnit unit) {
        b->UseManualTime()->Unit(unit);
    };
    // With build "x" the names start with "floor_x", and the "+icons" variant gives
    // "floor_x+icons/construct/warm". Floor::variantNamed matches the same prefix and suffix.
    const std::string floor = "floor_" + build;
    for (const Floor::Variant &variant : Floor::variants) {
        // The lambda runs long after this loop has ended, so it captures a pointer into the static
        // variants array.
        const Floor::Variant *v = &variant;
        manual(RegisterBenchmark((floor + v->suffix + "/construct/warm").c_str(),
                                 [v](benchmark::State &s) { construct(s, *v); }),
               benchmark::kMillisecond);
    }
    for (const auto &r : Bench::receivers) {
        const std::string suffix = std::string("/") + r.name;
        const Receiver receiver = r.receiver;
        manual(RegisterBenchmark((floor + "/tap/plain" + suffix).c_str(),
                                 [receiver](benchmark::State &s) {
                                     tap(s, receiver, Qt::Key_A, QStringLiteral("a"));
                                 }),
               benchmark::kMicrosecond);
        manual(RegisterBenchmark((floor + "/tap/capslock" + suffix).c_str(),
                                 [receiver](benchmark::State &s) {
                                     // Caps Lock carries a key code but no text, unlike the plain
                                     // tap.
                                     tap(s, receiver, Qt::Key_CapsLock, QString());
                                 }),
               benchmark::kMicrosecond);
        manual(RegisterBenchmark((floor + "/tap/repeat" + suffix).c_str(),
                                 [receiver](benchmark::State &s) { tapRepeat(s, receiver); }),
               benchmark::kMicrosecond);
    }
    manual(RegisterBenchmark((floor + "/relabel/shift").c_str(),
                             [](benchmark::State &s) { relabel(s, false); }),
           benchmark::kMicrosecond);
    manual(RegisterBenchmark((floor + "/relabel/shift_paint").c_str(),
                             [](benchmark::State &s) { relabel(s, true); }),
           benchmark::kMicrosecond);
}
