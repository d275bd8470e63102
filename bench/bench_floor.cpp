// The floors: the same work done by plain Qt widgets, measured the way bench_keyboard.cpp
// measures the keyboard.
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

void construct(benchmark::State &state, Floor::Shape shape, int properties = 0)
{
    // Not timed: the first construction in a process is the cold figure.
    {
        std::unique_ptr<QWidget> first(Floor::build(shape, properties));
        Bench::showUntilPainted(first.get());
    }
    Bench::settle();
    for (auto _ : state) {
        QWidget *floor = nullptr;
        Bench::timeIteration(state, [&] {
            floor = Floor::build(shape, properties);
            Bench::showUntilPainted(floor);
        });
        delete floor;
        Bench::settle();
    }
}

// A shown bare key typing into a shown, active host.
struct Setup
{
    Setup(Receiver receiver, int code, const QString &text)
        : host(receiver)
        , tap(host.window(), code, text)
    {
        Bench::showUntilPainted(tap.window());
        host.showActive();
    }
    Bench::Host host;
    Floor::Tap tap;
};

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
    key->setAutoRepeat(true);
    key->setDown(true);
    auto timer = [key] {
        const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(key);
        return timers.isEmpty() ? -1 : timers.first().timerId;
    };
    if (timer() < 0)
        state.SkipWithError("no repeat timer on the held key");
    for (auto _ : state) {
        QTimerEvent event(timer());
        Bench::timeIteration(state, [&] { QCoreApplication::sendEvent(key, &event); });
        setup.host.afterTap();
        Bench::settle();
    }
    key->setDown(false);
}

// setText on the 47 character keys, alternating between their unshifted and shifted labels.
void relabel(benchmark::State &state, bool layoutAndPaint)
{
    std::unique_ptr<QWidget> floor(Floor::build(Floor::Shape::Library));
    Bench::showUntilPainted(floor.get());
    struct Assignment
    {
        QToolButton *key;
        QString plain, shifted;
    };
    std::vector<Assignment> keys;
    for (const Floor::CharacterKey &k : Floor::characterKeys)
        keys.push_back({ floor->findChild<QToolButton *>(QLatin1String(k.name)),
                         QString::fromUtf16(k.plain), QString::fromUtf16(k.shifted) });
    QToolButton *letter = floor->findChild<QToolButton *>(QStringLiteral("btnA"));
    bool shifted = false;
    for (auto _ : state) {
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

void registerAll()
{
    using benchmark::RegisterBenchmark;
    auto manual = [](benchmark::internal::Benchmark *b, benchmark::TimeUnit unit) {
        b->UseManualTime()->Unit(unit);
    };
    manual(RegisterBenchmark("floor_library/construct/warm",
                             [](benchmark::State &s) { construct(s, Floor::Shape::Library); }),
           benchmark::kMillisecond);
    manual(RegisterBenchmark("floor_demo/construct/warm",
                             [](benchmark::State &s) { construct(s, Floor::Shape::Demo); }),
           benchmark::kMillisecond);
    // Where the keyboard's construction time goes: the floor with the form's properties.
    const struct
    {
        const char *name;
        int properties;
    } extras[] = { { "icons", Floor::Icons },           { "fonts", Floor::Fonts },
                   { "policies", Floor::SizePolicies }, { "names", Floor::AccessibleNames },
                   { "locales", Floor::Locales },       { "states", Floor::States },
                   { "form", Floor::AllFormProperties } };
    for (const auto &shape : { std::make_pair("library", Floor::Shape::Library),
                               std::make_pair("demo", Floor::Shape::Demo) }) {
        for (const auto &extra : extras) {
            const Floor::Shape s = shape.second;
            const int properties = extra.properties;
            const std::string name
                = std::string("floor_") + shape.first + "+" + extra.name + "/construct/warm";
            manual(RegisterBenchmark(name.c_str(),
                                     [s, properties](benchmark::State &state) {
                                         construct(state, s, properties);
                                     }),
                   benchmark::kMillisecond);
        }
    }
    for (const auto &r : Bench::receivers) {
        const std::string suffix = std::string("/") + r.name;
        const Receiver receiver = r.receiver;
        manual(RegisterBenchmark(("floor/tap/plain" + suffix).c_str(),
                                 [receiver](benchmark::State &s) {
                                     tap(s, receiver, Qt::Key_A, QStringLiteral("a"));
                                 }),
               benchmark::kMicrosecond);
        manual(RegisterBenchmark(("floor/tap/capslock" + suffix).c_str(),
                                 [receiver](benchmark::State &s) {
                                     tap(s, receiver, Qt::Key_CapsLock, QString());
                                 }),
               benchmark::kMicrosecond);
        manual(RegisterBenchmark(("floor/tap/repeat" + suffix).c_str(),
                                 [receiver](benchmark::State &s) { tapRepeat(s, receiver); }),
               benchmark::kMicrosecond);
    }
    manual(RegisterBenchmark("floor/relabel/shift", [](benchmark::State &s) { relabel(s, false); }),
           benchmark::kMicrosecond);
    manual(RegisterBenchmark("floor/relabel/shift_paint",
                             [](benchmark::State &s) { relabel(s, true); }),
           benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char **argv)
{
    return Bench::run(
        argc, argv,
        [](const QString &name) -> Bench::Factory {
            // "floor_library+form": the floor with all the form's key properties.
            const bool withForm = name.endsWith(QLatin1String("+form"));
            const QString shapeName = withForm ? name.chopped(5) : name;
            Floor::Shape shape;
            if (shapeName == QLatin1String("floor_library"))
                shape = Floor::Shape::Library;
            else if (shapeName == QLatin1String("floor_demo"))
                shape = Floor::Shape::Demo;
            else
                return nullptr;
            return [shape, withForm] {
                return Floor::build(shape, withForm ? Floor::AllFormProperties : 0);
            };
        },
        registerAll);
}
