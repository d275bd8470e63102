// SPDX-License-Identifier: BSD-3-Clause
// The keyboard benchmarks, compiled once per build: against libTapomat and against the
// demo's own keyboard, each with the floors built from its own form (bench_floor.cpp).
// TAPOMAT_BENCH_NAME names the build in every figure.
#include "floor.h"
#include "harness.h"
#include "tapomat.h"
#include "touchscreen.h"

#include <cstdio>
#include <memory>
#include <vector>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QTimerEvent>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

namespace {

using Bench::Receiver;

const std::string build = TAPOMAT_BENCH_NAME;

std::string figure(const char *name)
{
    return build + "/" + name;
}

// A shown keyboard typing into a shown, active host.
struct Setup
{
    explicit Setup(Receiver receiver)
        : host(receiver)
        , keyboard(new Tapomat(host.window()))
    {
        Bench::showUntilPainted(keyboard.get());
        host.showActive();
    }
    Bench::Host host;
    std::unique_ptr<Tapomat> keyboard;
};

template<class Action> void taps(benchmark::State &state, Setup &setup, Action &&action)
{
    for (auto _ : state) {
        Bench::timeIteration(state, action);
        setup.host.afterTap();
        Bench::settle();
    }
}

void construct(benchmark::State &state)
{
    QWidget target;
    // Not timed: the first construction in a process is the cold figure.
    {
        Tapomat first(&target);
        Bench::showUntilPainted(&first);
    }
    Bench::settle();
    for (auto _ : state) {
        Tapomat *keyboard = nullptr;
        Bench::timeIteration(state, [&] {
            keyboard = new Tapomat(&target);
            Bench::showUntilPainted(keyboard);
        });
        delete keyboard;
        Bench::settle();
    }
}

void tapPlain(benchmark::State &state, Receiver receiver)
{
    Setup setup(receiver);
    QToolButton *key = setup.keyboard->btnA;
    taps(state, setup, [key] { key->click(); });
}

void tapShiftLetter(benchmark::State &state, Receiver receiver)
{
    Setup setup(receiver);
    QToolButton *shift = setup.keyboard->btnShiftLeft;
    QToolButton *key = setup.keyboard->btnA;
    taps(state, setup, [shift, key] {
        shift->click();
        key->click();
    });
}

#ifdef TAPOMAT_BENCH_RUSSIAN
// Four layouts, three of them from the machine's XKB data.
const QStringList fourLayouts { QStringLiteral("us"), QStringLiteral("de"), QStringLiteral("fr"),
                                QStringLiteral("ua") };

// Each tap switches the layout, Latin to Russian and back; with layouts, through that list.
void tapLayoutSwitch(benchmark::State &state, Receiver receiver,
                     const QStringList &layouts = QStringList())
{
    Setup setup(receiver);
    if (!layouts.isEmpty())
        setup.keyboard->setLayouts(layouts);
    QToolButton *key = setup.keyboard->btnCaps;
    taps(state, setup, [key] { key->click(); });
}
#endif

int repeatTimer(QObject *button)
{
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(button);
    return timers.isEmpty() ? -1 : timers.first().timerId;
}

// One cycle of a held key's auto-repeat: the key is held down (setDown(true) starts its
// repeat timer), and each iteration delivers that timer's event, as the event loop would
// when it fires: the button restarts its timer and emits released(), clicked(), pressed().
void tapRepeat(benchmark::State &state, Receiver receiver)
{
    Setup setup(receiver);
    QToolButton *key = setup.keyboard->btnA;
    key->setDown(true);
    if (repeatTimer(key) < 0)
        state.SkipWithError("no repeat timer on the held key");
    for (auto _ : state) {
        QTimerEvent event(repeatTimer(key));
        Bench::timeIteration(state, [&] { QCoreApplication::sendEvent(key, &event); });
        setup.host.afterTap();
        Bench::settle();
    }
    key->setDown(false);
}

// Where a key's centre is on the screen, and in its window.
struct Aim
{
    explicit Aim(QToolButton *key)
        : window(key->window()->windowHandle())
        , local(key->mapTo(key->window(), key->rect().center()))
        , global(key->mapToGlobal(key->rect().center()))
    { }
    QWindow *window;
    QPoint local;
    QPoint global;
};

// A pointer tap on btnA as the window system delivers it: a press and a release through
// QWindowSystemInterface, a second apart so that no two make a double click.
void tapPointer(benchmark::State &state, Receiver receiver)
{
    Setup setup(receiver);
    const Aim aim(setup.keyboard->btnA);
    int time = 0;
    taps(state, setup, [&aim, &time] {
        time += 1000;
        qt_handleMouseEvent(aim.window, aim.local, aim.global, Qt::LeftButton, Qt::LeftButton,
                            QEvent::MouseButtonPress, Qt::NoModifier, time);
        qt_handleMouseEvent(aim.window, aim.local, aim.global, Qt::NoButton, Qt::LeftButton,
                            QEvent::MouseButtonRelease, Qt::NoModifier, time);
    });
}

// The same tap with a finger: it lands and lifts through Qt's touch path.
void tapTouch(benchmark::State &state, Receiver receiver)
{
    Setup setup(receiver);
    const Aim aim(setup.keyboard->btnA);
    Touchscreen screen(setup.keyboard.get());
    taps(state, setup, [&aim, &screen] {
        screen.land(1, aim.global);
        screen.lift(1, aim.global);
    });
}

// Counts the key presses its widget gets, and those that do not come in the order expected.
class PressCounter : public QObject
{
public:
    explicit PressCounter(QWidget *widget)
        : watched(widget)
    {
        widget->installEventFilter(this);
    }
    ~PressCounter() override
    {
        watched->removeEventFilter(this);
    }
    // The texts the presses should carry, in turn.
    QString expected;
    int presses = 0;
    int outOfTurn = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            if (static_cast<QKeyEvent *>(event)->text() != expected.at(presses % expected.size()))
                ++outOfTurn;
            ++presses;
        }
        return false;
    }

private:
    QWidget *watched;
};

constexpr int rolledOverPairs = 10000;

// Two-thumb typing at its fastest: a finger on btnA, a second on btnS before the first lifts,
// then both lift, 10,000 times. Every pair must type "as": the lost and the misordered
// characters are counted.
void rollover(benchmark::State &state)
{
    Setup setup(Receiver::Sink);
    const Aim a(setup.keyboard->btnA), s(setup.keyboard->btnS);
    Touchscreen screen(setup.keyboard.get());
    PressCounter counter(QApplication::focusWidget());
    counter.expected = QStringLiteral("as");
    int lost = 0, misordered = 0;
    for (auto _ : state) {
        counter.presses = counter.outOfTurn = 0;
        Bench::timeIteration(state, [&] {
            for (int i = 0; i < rolledOverPairs; ++i) {
                screen.land(1, a.global);
                screen.land(2, s.global);
                screen.lift(1);
                screen.lift(2);
            }
        });
        lost += 2 * rolledOverPairs - counter.presses;
        misordered += counter.outOfTurn;
        Bench::settle();
    }
    state.counters["lost"] = lost;
    state.counters["misordered"] = misordered;
    if (lost || misordered)
        state.SkipWithError("rolled-over pairs lost or misordered characters");
}

// One relabel pass over the 47 character keys: Shift latched or released by its checked
// state, which is what a tap on Shift and the release after a key press do.
void relabelShift(benchmark::State &state, bool layoutAndPaint)
{
    Setup setup(Receiver::Sink);
    QToolButton *shift = setup.keyboard->btnShiftLeft;
    QToolButton *letter = setup.keyboard->btnA;
    for (auto _ : state) {
        Bench::timeIteration(state, [&] {
            shift->setChecked(!shift->isChecked());
            if (layoutAndPaint)
                Bench::processUntilPainted(letter);
        });
        Bench::settle();
    }
}

// The label passes of a Shift toggle made by hand: the same sequence of setText calls as the
// slots make in the Latin layout, labels that already read right included, after the same
// change of the Shift button's checked state.
struct ForcedPass
{
    struct Assignment
    {
        QToolButton *key;
        QString text;
    };
    std::vector<Assignment> on, off;
};

std::vector<QToolButton *> group(Tapomat *kb, std::initializer_list<const char *> names)
{
    std::vector<QToolButton *> keys;
    for (const char *name : names)
        keys.push_back(kb->findChild<QToolButton *>(QLatin1String(name)));
    return keys;
}

// A deep copy, so that setText compares texts rather than recognising shared data.
QString copyOf(const QString &text)
{
    return QString(text.constData(), text.size());
}

ForcedPass forcedPass(Tapomat *kb)
{
    const auto letters
        = group(kb, { "btnQ", "btnW", "btnE", "btnR", "btnT", "btnY", "btnU", "btnI", "btnO",
                      "btnP", "btnA", "btnS", "btnD", "btnF", "btnG", "btnH", "btnJ", "btnK",
                      "btnL", "btnZ", "btnX", "btnC", "btnV", "btnB", "btnN", "btnM" });
    const auto duals = group(kb,
                             { "btnTilt", "btnStartSquare", "btnCloseSquare", "btnSemiColon",
                               "btnSp", "btnComma", "btnPeriod" });
    const auto symbols
        = group(kb,
                { "btn1", "btn2", "btn3", "btn4", "btn5", "btn6", "btn7", "btn8", "btn9", "btn0",
                  "btnHiphen", "btnAssign", "btnFwdSlash", "btnBcwdSlash" });
    auto snapshot = [](const std::vector<QToolButton *> &keys) {
        std::vector<QString> texts;
        for (QToolButton *key : keys)
            texts.push_back(copyOf(key->text()));
        return texts;
    };
    const auto lowerLetters = snapshot(letters), plainDuals = snapshot(duals),
               plainSymbols = snapshot(symbols);
    kb->btnShiftLeft->setChecked(true);
    const auto upperLetters = snapshot(letters), shiftedDuals = snapshot(duals),
               shiftedSymbols = snapshot(symbols);
    kb->btnShiftLeft->setChecked(false);

    auto add = [](std::vector<ForcedPass::Assignment> &pass, const std::vector<QToolButton *> &keys,
                  const std::vector<QString> &texts) {
        for (size_t i = 0; i < keys.size(); ++i)
            pass.push_back({ keys[i], texts[i] });
    };
    // The Shift slot re-cases the letters for caps lock first, then for Shift, and sets the
    // dual keys both times and again with the symbols.
    ForcedPass pass;
    add(pass.on, letters, lowerLetters);
    add(pass.on, duals, shiftedDuals);
    add(pass.on, symbols, shiftedSymbols);
    add(pass.on, duals, shiftedDuals);
    add(pass.on, letters, upperLetters);
    add(pass.on, duals, shiftedDuals);
    add(pass.off, letters, upperLetters);
    add(pass.off, duals, plainDuals);
    add(pass.off, symbols, plainSymbols);
    add(pass.off, duals, plainDuals);
    add(pass.off, letters, lowerLetters);
    add(pass.off, duals, plainDuals);
    return pass;
}

void relabelShiftForced(benchmark::State &state)
{
    Setup setup(Receiver::Sink);
    const ForcedPass pass = forcedPass(setup.keyboard.get());
    QToolButton *shift = setup.keyboard->btnShiftLeft;
    bool on = false;
    for (auto _ : state) {
        on = !on;
        const auto &assignments = on ? pass.on : pass.off;
        Bench::timeIteration(state, [&] {
            // The button's own change of state, without the slot that relabels.
            const bool blocked = shift->blockSignals(true);
            shift->setChecked(on);
            shift->blockSignals(blocked);
            for (const auto &a : assignments)
                a.key->setText(a.text);
        });
        Bench::settle();
    }
}

// A pass in which every label already reads right: the library's skipping pass
// (changeTextCaps for lower-case Latin letters, as the constructor calls it) against setText
// on each of the same keys with the same text.
void relabelUnchanged(benchmark::State &state, bool forced)
{
    Setup setup(Receiver::Sink);
    Tapomat *kb = setup.keyboard.get();
    const QMetaObject *meta = kb->metaObject();
#ifdef TAPOMAT_BENCH_RUSSIAN
    const int slot = meta->indexOfSlot("changeTextCaps(bool,bool)");
    bool isCaps = false, isRus = false;
    void *args[] = { nullptr, &isCaps, &isRus };
    const auto keys = group(
        kb, { "btnQ",  "btnW",     "btnE",     "btnR",           "btnT",           "btnY",
              "btnU",  "btnI",     "btnO",     "btnP",           "btnA",           "btnS",
              "btnD",  "btnF",     "btnG",     "btnH",           "btnJ",           "btnK",
              "btnL",  "btnZ",     "btnX",     "btnC",           "btnV",           "btnB",
              "btnN",  "btnM",     "btnTilt",  "btnStartSquare", "btnCloseSquare", "btnSemiColon",
              "btnSp", "btnComma", "btnPeriod" });
#else
    const int slot = meta->indexOfSlot("changeTextCaps(bool)");
    bool isCaps = false;
    void *args[] = { nullptr, &isCaps };
    const auto keys
        = group(kb, { "btnQ", "btnW", "btnE", "btnR", "btnT", "btnY", "btnU", "btnI", "btnO",
                      "btnP", "btnA", "btnS", "btnD", "btnF", "btnG", "btnH", "btnJ", "btnK",
                      "btnL", "btnZ", "btnX", "btnC", "btnV", "btnB", "btnN", "btnM" });
#endif
    std::vector<QString> texts;
    for (QToolButton *key : keys)
        texts.push_back(copyOf(key->text()));
    for (auto _ : state) {
        if (forced) {
            Bench::timeIteration(state, [&] {
                for (size_t i = 0; i < keys.size(); ++i)
                    keys[i]->setText(texts[i]);
            });
        } else {
            Bench::timeIteration(
                state, [&] { kb->qt_metacall(QMetaObject::InvokeMetaMethod, slot, args); });
        }
    }
}

// A floor that does not show what this build's keyboard shows after construction would
// measure other work; the run stops instead.
// Watches a keyboard being shown: its window's first exposure, its first paint, and, once
// painted, the window system's next frame for it.
class ShowWatch : public QObject
{
public:
    explicit ShowWatch(QWidget *keyboard)
        : keyboard(keyboard)
    {
        keyboard->installEventFilter(this);
    }
    void watchWindow()
    {
        window = keyboard->windowHandle();
        window->installEventFilter(this);
    }
    bool exposed = false;
    bool painted = false;
    bool framed = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window && event->type() == QEvent::Expose && window->isExposed()) {
            exposed = true;
        } else if (watched == keyboard && event->type() == QEvent::Paint && exposed && !painted) {
            painted = true;
            // On Qt's Wayland platform the update request waits for the compositor's frame
            // callback of the commit that this paint makes; elsewhere the paint's flush is the
            // end.
            if (onWayland)
                QTimer::singleShot(0, window, [this] { window->requestUpdate(); });
            else
                framed = true;
        } else if (watched == window && event->type() == QEvent::UpdateRequest && painted) {
            framed = true;
        }
        return false;
    }

private:
    QWidget *keyboard;
    QWindow *window = nullptr;
    const bool onWayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
};

// A keyboard hidden above its shown, active host is shown again, until the first frame with it
// drawn (on Wayland the compositor's frame callback); the counter exposed_ms is the part until
// its window was exposed (Qt's, with the window system's configure or expose).
void showAgain(benchmark::State &state)
{
    // The host first: on Wayland the keyboard is a popup of it.
    Bench::Host host(Receiver::LineEdit);
    host.showActive();
    Tapomat keyboard(host.window());
    Bench::showUntilPainted(&keyboard);
    Bench::settle();
    ShowWatch watch(&keyboard);
    watch.watchWindow();
    // A bound in time, so that a window system that never answers cannot hang the run.
    auto wait = [](const bool &done) {
        const auto end = Bench::Clock::now() + std::chrono::seconds(5);
        while (!done && Bench::Clock::now() < end)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    };
    double exposedSeconds = 0;
    for (auto _ : state) {
        keyboard.hide();
        Bench::settle();
        watch.exposed = watch.painted = watch.framed = false;
        Bench::timeIteration(state, [&] {
            const auto start = Bench::Clock::now();
            keyboard.show();
            wait(watch.exposed);
            exposedSeconds += std::chrono::duration<double>(Bench::Clock::now() - start).count();
            wait(watch.framed);
        });
        if (!watch.framed) {
            state.SkipWithError("the keyboard was not drawn within 5 s");
            break;
        }
    }
    state.counters["exposed_ms"]
        = benchmark::Counter(exposedSeconds * 1e3, benchmark::Counter::kAvgIterations);
}

bool floorMatchesKeyboard()
{
    QWidget target;
    Tapomat keyboard(&target);
    std::unique_ptr<QWidget> floor(Floor::build());
    const QStringList differences = Floor::differences(floor.get(), &keyboard);
    for (const QString &line : differences.mid(0, 10))
        fprintf(stderr, "%s\n", qPrintable(line));
    if (!differences.isEmpty())
        fprintf(stderr, "the floor differs from the %s keyboard in %d places\n", build.c_str(),
                int(differences.size()));
    return differences.isEmpty();
}

bool registerAll()
{
    if (!floorMatchesKeyboard())
        return false;
    using benchmark::RegisterBenchmark;
    auto manual = [](benchmark::internal::Benchmark *b, benchmark::TimeUnit unit) {
        b->UseManualTime()->Unit(unit);
    };
    manual(RegisterBenchmark(figure("construct/warm").c_str(), construct), benchmark::kMillisecond);
    manual(RegisterBenchmark(figure("show/drawn").c_str(), showAgain), benchmark::kMillisecond);
    for (const auto &r : Bench::receivers) {
        const std::string suffix = std::string("/") + r.name;
        const Receiver receiver = r.receiver;
        manual(RegisterBenchmark(figure("tap/plain").append(suffix).c_str(),
                                 [receiver](benchmark::State &s) { tapPlain(s, receiver); }),
               benchmark::kMicrosecond);
        manual(RegisterBenchmark(figure("tap/shift").append(suffix).c_str(),
                                 [receiver](benchmark::State &s) { tapShiftLetter(s, receiver); }),
               benchmark::kMicrosecond);
#ifdef TAPOMAT_BENCH_RUSSIAN
        manual(RegisterBenchmark(figure("tap/ru").append(suffix).c_str(),
                                 [receiver](benchmark::State &s) { tapLayoutSwitch(s, receiver); }),
               benchmark::kMicrosecond);
        manual(RegisterBenchmark(
                   figure("tap/layouts4").append(suffix).c_str(),
                   [receiver](benchmark::State &s) { tapLayoutSwitch(s, receiver, fourLayouts); }),
               benchmark::kMicrosecond);
#endif
        manual(RegisterBenchmark(figure("tap/repeat").append(suffix).c_str(),
                                 [receiver](benchmark::State &s) { tapRepeat(s, receiver); }),
               benchmark::kMicrosecond);
        manual(RegisterBenchmark(figure("tap/pointer").append(suffix).c_str(),
                                 [receiver](benchmark::State &s) { tapPointer(s, receiver); }),
               benchmark::kMicrosecond);
        manual(RegisterBenchmark(figure("tap/touch").append(suffix).c_str(),
                                 [receiver](benchmark::State &s) { tapTouch(s, receiver); }),
               benchmark::kMicrosecond);
    }
    manual(RegisterBenchmark(figure("touch/rollover10k").c_str(), rollover)->Iterations(1),
           benchmark::kMillisecond);
    manual(RegisterBenchmark(figure("relabel/shift").c_str(),
                             [](benchmark::State &s) { relabelShift(s, false); }),
           benchmark::kMicrosecond);
    manual(RegisterBenchmark(figure("relabel/shift_paint").c_str(),
                             [](benchmark::State &s) { relabelShift(s, true); }),
           benchmark::kMicrosecond);
    manual(RegisterBenchmark(figure("relabel/shift_forced").c_str(), relabelShiftForced),
           benchmark::kMicrosecond);
    manual(RegisterBenchmark(figure("relabel/unchanged").c_str(),
                             [](benchmark::State &s) { relabelUnchanged(s, false); }),
           benchmark::kMicrosecond);
    manual(RegisterBenchmark(figure("relabel/unchanged_forced").c_str(),
                             [](benchmark::State &s) { relabelUnchanged(s, true); }),
           benchmark::kMicrosecond);
    Floor::registerFigures(build);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    static QWidget *coldTarget = nullptr;
    return Bench::run(
        argc, argv,
        [](const QString &name) -> Bench::Factory {
            if (const Floor::Variant *floor = Floor::variantNamed(build, name))
                return [floor] { return Floor::build(*floor); };
#ifdef TAPOMAT_BENCH_RUSSIAN
            // The first keyboard of a process with four layouts, each read then.
            if (name == QLatin1String(TAPOMAT_BENCH_NAME "+4layouts")) {
                return [] {
                    if (!coldTarget)
                        coldTarget = new QWidget();
                    auto *keyboard = new Tapomat(coldTarget);
                    keyboard->setLayouts(fourLayouts);
                    return static_cast<QWidget *>(keyboard);
                };
            }
#endif
            if (name != QLatin1String(TAPOMAT_BENCH_NAME))
                return nullptr;
            return [] {
                if (!coldTarget)
                    coldTarget = new QWidget();
                return static_cast<QWidget *>(new Tapomat(coldTarget));
            };
        },
        registerAll);
}
