// SPDX-License-Identifier: BSD-3-Clause
#include "harness.h"

#include <cstring>
#include <unistd.h>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// An event filter that sees only events sent to the watched widget itself, so a child's paint does
// not count. The widget must outlive it, since the destructor uses the plain pointer.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *widget)
        : watched(widget)
    {
        widget->installEventFilter(this);
    }
    ~PaintWatch() override
    {
        if (watched)
            watched->removeEventFilter(this);
    }
    bool painted = false;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // Filters run before the widget handles the event, so the flag is set just before
        // painting; callers look at it only after processEvents() returns.
        if (object == watched && event->type() == QEvent::Paint)
            painted = true;
        // False passes the event on, so the widget still paints.
        return false;
    }

private:
    QWidget *watched;
};

QtMessageHandler previousHandler = nullptr;

// The offscreen platform reports every show of a window; that is noise, not Qt's cost.
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    previousHandler(type, context, message);
}

} // namespace

namespace Bench {

double residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return 0;
    // Field 1 is the resident size in pages: 2560 pages of 4096 bytes give 10240 KiB.
    return fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / 1024.0;
}

void processUntilPainted(QWidget *widget)
{
    PaintWatch watch(widget);
    // A bound, so that a widget that is never painted cannot hang the run.
    for (int turns = 0; !watch.painted && turns < 100000; ++turns)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void showUntilPainted(QWidget *window)
{
    // Installed before show(), so that a Paint delivered during show() is not missed.
    PaintWatch watch(window);
    window->show();
    for (int turns = 0; !watch.painted && turns < 100000; ++turns)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void settle()
{
    // processEvents() alone can leave deferred deletes waiting when no event loop is running, so
    // they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The second pass takes up what handlers posted during the first.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

Sink::Sink()
{
    setFocusPolicy(Qt::StrongFocus);
}

void Sink::keyPressEvent(QKeyEvent *event)
{
    event->accept();
}

Host::Host(Receiver receiver)
    : sink(new Sink)
    , edit(new QLineEdit)
    , kind(receiver)
{
    auto *layout = new QVBoxLayout(&top);
    // Adding the widgets to the layout makes them children of top, which deletes them; both exist
    // whichever receiver is chosen.
    layout->addWidget(sink);
    layout->addWidget(edit);
    top.resize(200, 80);
    if (kind == Receiver::Sink)
        sink->setFocus();
    else
        edit->setFocus();
}

Host::~Host() = default;

void Host::showActive()
{
    showUntilPainted(&top);
    top.activateWindow();
    // Bounded, so a platform that never activates the window cannot hang the run.
    for (int turns = 0; !top.isActiveWindow() && turns < 1000; ++turns)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (kind == Receiver::Sink)
        sink->setFocus();
    else
        edit->setFocus();
    settle();
}

void Host::afterTap()
{
    // setText, not clear(): clear() is undoable, and an undo history growing over a whole run
    // would make the later taps slower than the first.
    if (kind == Receiver::LineEdit && edit->text().size() > 16)
        edit->setText(QString());
}

// The first instance stays alive while the second is built, so its memory cannot be reused.
// Readings of 20000, 26000 and 27000 KiB give 6000 for the first and 1000 for the second.
ColdFigures measureCold(const Factory &make)
{
    ColdFigures figures;
    const double before = residentKiB();
    TAPOMAT_BENCH_PROFILE_TOGGLE();
    // The clock runs inside the profile toggles and the memory readings, so neither adds to the
    // time.
    const auto start = Clock::now();
    QWidget *first = make();
    showUntilPainted(first);
    const auto end = Clock::now();
    TAPOMAT_BENCH_PROFILE_TOGGLE();
    const double afterFirst = residentKiB();
    QWidget *second = make();
    showUntilPainted(second);
    const double afterSecond = residentKiB();
    figures.seconds = std::chrono::duration<double>(end - start).count();
    figures.firstKiB = afterFirst - before;
    figures.secondKiB = afterSecond - afterFirst;
    delete second;
    delete first;
    settle();
    return figures;
}

void registerCold(const QString &name, const ColdFigures &figures)
{
    const std::string prefix = name.toStdString();
    // Replays figures already taken. They are captured by value because the benchmark runs after
    // this call returns, and one iteration is fixed because a first construction cannot be
    // repeated.
    benchmark::RegisterBenchmark((prefix + "/construct/cold").c_str(),
                                 [figures](benchmark::State &state) {
                                     for (auto _ : state)
                                         state.SetIterationTime(figures.seconds);
                                     state.counters["first_kib"] = figures.firstKiB;
                                     state.counters["second_kib"] = figures.secondKiB;
                                 })
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(1)
        ->Unit(benchmark::kMillisecond);
}

int run(int argc, char **argv, const std::function<Factory(const QString &)> &coldFactory,
        const std::function<bool()> &registerBenchmarks)
{
    // Must precede QApplication, which picks its platform when constructed; a value set by the
    // user wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The one log line each keyboard writes on Qt 6 would otherwise time stderr, not Qt.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "qt.core.qmetaobject.connectslotsbyname=false");

    static const char coldFlag[] = "--tapomat_cold=";
    QString cold;
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        // sizeof counts the closing zero, so 15 characters are compared and "--tapomat_cold=demo"
        // yields "demo". The flag is kept out of args, or the check for unrecognized arguments
        // would reject it.
        if (std::strncmp(argv[i], coldFlag, sizeof coldFlag - 1) == 0)
            cold = QString::fromLocal8Bit(argv[i] + sizeof coldFlag - 1);
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    // Ends the array with null as argv does; count was taken earlier and leaves it out.
    args.push_back(nullptr);

    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    previousHandler = qInstallMessageHandler(quietHandler);
    // Qt sees only the program name. QApplication keeps a reference to this count, so it must
    // outlive app.
    int appArgc = 1;
    QApplication app(appArgc, argv);

    if (!cold.isEmpty()) {
        const Factory make = coldFactory(cold);
        // An empty factory means the name is unknown.
        if (!make) {
            fprintf(stderr, "unknown --tapomat_cold=%s\n", qPrintable(cold));
            return 1;
        }
        registerCold(cold, measureCold(make));
    }
    if (!registerBenchmarks())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace Bench
