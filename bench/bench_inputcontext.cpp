// SPDX-License-Identifier: BSD-3-Clause
// From the click into a field to the on-screen keyboard painted, and the memory that brings,
// in an application with one line edit; compiled twice. bench_inputcontext links no keyboard:
// whatever input method QT_IM_MODULE names brings its own (tapomat: the plugin; unset: none).
// bench_inputcontext_linked (TAPOMAT_BENCH_LINKED) links libTapomat as a host does and makes
// its keyboard with TapomatAutoShow at the first click, as the plugin makes it at the first
// request. The keyboard is the first top-level window other than the application's that is
// shown, and painted once a widget window has received its first Paint event, or once any
// other window (a Qt Quick one) is exposed.
#include "harness.h"

#include <cstdio>
#include <memory>

#include <QApplication>
#include <QInputMethod>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#ifdef TAPOMAT_BENCH_LINKED
#include "tapomat.h"
#include "tapomatautoshow.h"
#endif

namespace {

// The application: a line edit and a button, shown and active.
class Application
{
public:
    Application()
        : field(new QLineEdit)
        , button(new QPushButton(QStringLiteral("OK")))
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(button);
        window.setGeometry(20, 20, 240, 80);
        Bench::showUntilPainted(&window);
        activate();
    }
    // The offscreen platform activates every window it shows, a keyboard's too.
    void activate()
    {
        window.activateWindow();
        for (int turns = 0; !window.isActiveWindow() && turns < 1000; ++turns)
            QCoreApplication::processEvents();
    }
    void click(QWidget *widget)
    {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          widget->mapTo(&window, widget->rect().center()));
    }

    QWidget window;
    QLineEdit *field;
    QPushButton *button;
#ifdef TAPOMAT_BENCH_LINKED
    std::unique_ptr<Tapomat> keyboard;
    std::unique_ptr<TapomatAutoShow> autoShow;
#endif
};

// Watches for the keyboard's first paint after a click.
class PanelWatch : public QObject
{
public:
    explicit PanelWatch(const QWidget *application)
        : application(application)
    {
        qApp->installEventFilter(this);
    }
    ~PanelWatch() override
    {
        qApp->removeEventFilter(this);
    }
    bool painted() const
    {
        if (paintedWidget)
            return true;
        // A window that is no widget's (a Qt Quick panel) counts once it is on the screen.
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (window->isExposed() && window->inherits("QQuickWindow"))
                return true;
        }
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            const auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow() && widget != application)
                paintedWidget = true;
        }
        return false;
    }

private:
    const QWidget *application;
    bool paintedWidget = false;
};

// Clicks into the field and returns once the keyboard is painted; false when no keyboard
// came within a few seconds. Without an input method there is none to wait for.
bool clickUntilPainted(Application &app, bool expectKeyboard = true)
{
    PanelWatch watch(&app.window);
#ifdef TAPOMAT_BENCH_LINKED
    if (!app.keyboard) {
        app.keyboard.reset(new Tapomat(&app.window));
        app.autoShow.reset(new TapomatAutoShow(app.keyboard.get(), &app.window));
    }
#endif
    app.click(app.field);
    if (!expectKeyboard) {
        Bench::settle();
        return false;
    }
    const auto deadline = Bench::Clock::now() + std::chrono::seconds(5);
    while (!watch.painted()) {
        if (Bench::Clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

// Hides the keyboard the way a user does: the focus goes to the button.
void focusElsewhere(Application &app)
{
    app.activate();
    app.click(app.button);
    Bench::settle();
    QGuiApplication::inputMethod()->hide();
    Bench::settle();
    app.activate();
}

std::unique_ptr<Application> application;

struct Cold
{
    bool shown = false;
    double seconds = 0;
    double kib = 0;
};

// The first click of the process, in which the input method makes its keyboard. The memory is
// the whole process's then: a linked keyboard's libraries are loaded before main, an input
// method's while QApplication starts.
Cold measureFirstClick(bool expectKeyboard)
{
    Cold cold;
    application.reset(new Application);
    TAPOMAT_BENCH_PROFILE_TOGGLE();
    const auto start = Bench::Clock::now();
    cold.shown = clickUntilPainted(*application, expectKeyboard);
    cold.seconds = std::chrono::duration<double>(Bench::Clock::now() - start).count();
    TAPOMAT_BENCH_PROFILE_TOGGLE();
    cold.kib = Bench::residentKiB();
    return cold;
}

// The keyboard hidden by a click on the button, then the click into the field again.
void showAgain(benchmark::State &state)
{
    for (auto _ : state) {
        focusElsewhere(*application);
        bool shown = false;
        Bench::timeIteration(state, [&] { shown = clickUntilPainted(*application); });
        if (!shown) {
            state.SkipWithError("no keyboard came up");
            break;
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "qt.core.qmetaobject.connectslotsbyname=false");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int appArgc = 1;
    QApplication app(appArgc, argv);
#ifdef TAPOMAT_BENCH_LINKED
    const std::string name = "linked";
    const bool expectKeyboard = true;
#else
    const QByteArray module = qgetenv("QT_IM_MODULE");
    const std::string name
        = "im_" + (module.isEmpty() ? std::string("none") : module.toStdString());
    const bool expectKeyboard = !module.isEmpty();
#endif

    const Cold cold = measureFirstClick(expectKeyboard);
    benchmark::RegisterBenchmark((name + "/memory").c_str(),
                                 [cold](benchmark::State &state) {
                                     for (auto _ : state)
                                         state.SetIterationTime(0);
                                     state.counters["resident_kib"] = cold.kib;
                                 })
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(1);
    if (cold.shown)
        benchmark::RegisterBenchmark((name + "/show/cold").c_str(),
                                     [cold](benchmark::State &state) {
                                         for (auto _ : state)
                                             state.SetIterationTime(cold.seconds);
                                     })
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(1)
            ->Unit(benchmark::kMillisecond);
    else if (expectKeyboard)
        std::fprintf(stderr, "no keyboard came up for %s\n", name.c_str());
    if (cold.shown)
        benchmark::RegisterBenchmark((name + "/show/warm").c_str(), showAgain)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    application.reset();
    return cold.shown || !expectKeyboard ? 0 : 1;
}
