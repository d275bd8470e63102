// SPDX-License-Identifier: BSD-3-Clause
// The input-context plugin's focus rule (plugin/tapomatinputcontext.h) in an application that
// does not link libTapomat, started with QT_IM_MODULE=tapomat on a private Xvfb display
// (xvfb-test.sh), without and with openbox. It moves the focus at random among fields of
// several kinds (line edit, password, spin box, read-only, a button, a second window, a modal
// dialog, a window that is closed), by code and by real pointer taps (xdotool), types on the
// keyboard, asks for it and hides it as an application would, and checks after each step that
// the keyboard's visibility is what the rule says. The rule's model below is written from the
// rule alone. TAPOMAT_FOCUS_SEED sets the seed (printed first; a new one each run otherwise)
// and TAPOMAT_FOCUS_STEPS the number of steps. Exits with 0 when every step held.
#include <cstdio>
#include <functional>
#include <tuple>

#include <QApplication>
#include <QDialog>
#include <QInputMethod>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

QWidget *keyboard()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("Tapomat"))
            return window;
    }
    return nullptr;
}

bool keyboardShown()
{
    return keyboard() && keyboard()->isVisible();
}

// The widgets that take text, by the rule: editable, enabled text fields of every kind.
bool takesText(const QWidget *widget)
{
    static const QStringList fields
        = { "lineEdit", "password", "spinBox", "secondEdit", "dialogEdit", "extraEdit" };
    return widget && fields.contains(widget->objectName());
}

QString nameOf(const QWidget *widget)
{
    return widget ? widget->objectName() : QStringLiteral("nowhere");
}

// Lets the window system and the application settle: X delivers the taps, Qt's window
// activation and its deferred focus changes come, and the plugin's end of turn runs. Longer
// while anything still changes, as on a loaded machine.
void settle()
{
    QTest::qWait(450);
    auto state = [] {
        return std::make_tuple(QApplication::focusWidget(), QApplication::activeWindow(),
                               keyboardShown());
    };
    for (int i = 0; i < 20; ++i) {
        const auto before = state();
        QTest::qWait(150);
        if (state() == before)
            return;
    }
}

template<class T> T *add(QWidget *window, T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    window->layout()->addWidget(widget);
    return widget;
}

QWidget *makeWindow(const char *name, const QRect &geometry, QWidget *window = nullptr)
{
    if (!window)
        window = new QWidget;
    window->setObjectName(QLatin1String(name));
    window->setWindowTitle(QLatin1String(name));
    new QVBoxLayout(window);
    window->setGeometry(geometry);
    return window;
}

class Run
{
public:
    explicit Run(quint32 seed)
        : random(seed)
    {
        main = makeWindow("main", QRect(20, 20, 260, 300));
        add(main, new QLineEdit, "lineEdit");
        add(main, new QLineEdit, "password")->setEchoMode(QLineEdit::Password);
        add(main, new QSpinBox, "spinBox");
        add(main, new QLineEdit(QStringLiteral("read only")), "readOnly")->setReadOnly(true);
        add(main, new QTextEdit(QStringLiteral("read only")), "readOnlyText")->setReadOnly(true);
        add(main, new QPushButton(QStringLiteral("Button")), "button");

        second = makeWindow("second", QRect(340, 20, 260, 120));
        add(second, new QLineEdit, "secondEdit");
        add(second, new QPushButton(QStringLiteral("Second")), "secondButton");

        dialog = new QDialog(main);
        makeWindow("dialog", QRect(660, 20, 260, 120), dialog);
        dialog->setModal(true);
        auto *dialogEdit = add(dialog, new QLineEdit, "dialogEdit");
        // Return closes the dialog inside the keyboard's key press.
        QObject::connect(dialogEdit, &QLineEdit::returnPressed, dialog, &QDialog::accept);
        auto *ok = add(dialog, new QPushButton(QStringLiteral("OK")), "dialogButton");
        ok->setAutoDefault(false);
        QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);

        extra = makeWindow("extra", QRect(660, 200, 260, 80));
        add(extra, new QLineEdit, "extraEdit");
    }

    ~Run()
    {
        delete extra;
        delete second;
        delete main;
    }

    // Shows the two windows; false unless both are exposed.
    bool ready()
    {
        main->show();
        second->show();
        const bool exposed
            = QTest::qWaitForWindowExposed(main) && QTest::qWaitForWindowExposed(second);
        main->activateWindow();
        settle();
        return exposed;
    }

    enum Outcome { Held, Skipped, Failed };
    // Takes one step and checks it; Skipped when the step chosen cannot be taken now.
    Outcome step(int number)
    {
        QWidget *before = QApplication::focusWidget();
        const QString what = act();
        if (what.isEmpty())
            return Skipped;
        QWidget *now = QApplication::focusWidget();
        const bool shown = keyboardShown();
        const QString line
            = QStringLiteral("step %1: %2; focus %3 -> %4; keyboard %5, rule %6")
                  .arg(number)
                  .arg(what, nameOf(before), nameOf(now),
                       shown ? QStringLiteral("shown") : QStringLiteral("hidden"),
                       expected ? QStringLiteral("shown") : QStringLiteral("hidden"));
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
        if (!fault.isEmpty()) {
            std::printf("FAILED: %s\n", qPrintable(fault));
            return Failed;
        }
        if (shown != expected) {
            std::printf("FAILED: the keyboard is %s where the rule says %s\n",
                        shown ? "shown" : "hidden", expected ? "shown" : "hidden");
            return Failed;
        }
        return Held;
    }

private:
    // The windows the pointer and the focus may go to now: a modal dialog blocks the others.
    QList<QWidget *> reachable() const
    {
        if (dialog->isVisible())
            return { dialog };
        QList<QWidget *> windows { main, second };
        if (extra->isVisible())
            windows << extra;
        return windows;
    }

    QList<QWidget *> widgetsOf(const QList<QWidget *> &windows) const
    {
        QList<QWidget *> widgets;
        for (QWidget *window : windows) {
            // Qt's own parts (a spin box's line edit, a text edit's viewport) are no targets.
            for (QWidget *widget : window->findChildren<QWidget *>()) {
                const QString name = widget->objectName();
                if (widget->window() == window && !name.isEmpty()
                    && !name.startsWith(QLatin1String("qt_"))
                    && widget->focusPolicy() != Qt::NoFocus)
                    widgets << widget;
            }
        }
        return widgets;
    }

    static QPoint centre(const QWidget *widget)
    {
        return widget->mapToGlobal(widget->rect().center());
    }

    static void pointerTap(const QPoint &at)
    {
        QProcess::execute(QStringLiteral("xdotool"),
                          { QStringLiteral("mousemove"), QString::number(at.x()),
                            QString::number(at.y()), QStringLiteral("click"),
                            QStringLiteral("1") });
    }

    // Where the focus went after a step that moved it by code: to a text field the keyboard
    // stays as it was, anywhere else it hides; nowhere (the application inactive) keeps it.
    void focusMovedByCode(QWidget *before, QWidget *now)
    {
        if (now != before && now && !takesText(now))
            expected = false;
    }

    // One step, chosen at random among those the current state allows; its description, or
    // empty when the chosen step cannot be taken now.
    QString act()
    {
        fault.clear();
        const QList<QWidget *> widgets = widgetsOf(reachable());
        QWidget *focus = QApplication::focusWidget();
        const QRect keyboardFrame = keyboardShown() ? keyboard()->frameGeometry() : QRect();
        switch (random.bounded(9)) {
        case 0:
        case 1: { // a tap on a widget the keyboard does not cover
            QWidget *target = widgets.at(random.bounded(widgets.size()));
            if (keyboardFrame.contains(centre(target)))
                return QString();
            pointerTap(centre(target));
            // Checked below, once settled.
            const bool reached = QTest::qWaitFor(
                [&] { return QApplication::focusWidget() == target || !target->isVisible(); });
            Q_UNUSED(reached);
            settle();
            if (target->objectName() == QLatin1String("dialogButton")) {
                // OK closes the dialog; the keyboard had hidden for the button already.
                expected = false;
                return QStringLiteral("tap on OK, which closes the dialog");
            }
            if (QApplication::focusWidget() != target)
                fault = QStringLiteral("the tap did not give %1 the focus").arg(nameOf(target));
            // A tap into a text field shows the keyboard; on anything else it hides it.
            expected = takesText(target);
            return QStringLiteral("tap on %1").arg(nameOf(target));
        }
        case 2:
        case 3: { // the focus moved by code, its window activated
            QWidget *target = widgets.at(random.bounded(widgets.size()));
            target->activateWindow();
            target->setFocus(Qt::OtherFocusReason);
            settle();
            focusMovedByCode(focus, QApplication::focusWidget());
            return QStringLiteral("focus by code to %1").arg(nameOf(target));
        }
        case 4: { // a tap on a letter key
            if (!keyboardShown() || !takesText(focus))
                return QString();
            const QList<QToolButton *> keys = keyboard()->findChildren<QToolButton *>(
                QRegularExpression(QStringLiteral("^btn[A-Z]$")));
            QToolButton *key = keys.at(random.bounded(keys.size()));
            pointerTap(centre(key));
            settle();
            return QStringLiteral("tap on the key %1").arg(key->objectName());
        }
        case 5: // the application asks for the keyboard, for a text field
            if (!takesText(focus))
                return QString();
            QGuiApplication::inputMethod()->show();
            settle();
            expected = true;
            return QStringLiteral("the application shows it");
        case 6: // the application hides it
            QGuiApplication::inputMethod()->hide();
            settle();
            expected = false;
            return QStringLiteral("the application hides it");
        case 7: // a window opens, and its field takes the focus
            if (dialog->isVisible())
                return QString();
            if (!extra->isVisible() && random.bounded(2)) {
                extra->show();
                extra->activateWindow();
                extra->findChild<QWidget *>(QStringLiteral("extraEdit"))->setFocus();
                settle();
                focusMovedByCode(focus, QApplication::focusWidget());
                return QStringLiteral("the extra window opens");
            }
            dialog->findChild<QWidget *>(QStringLiteral("dialogEdit"))->setFocus();
            dialog->show();
            dialog->activateWindow();
            settle();
            focusMovedByCode(focus, QApplication::focusWidget());
            return QStringLiteral("the dialog opens");
        default: { // the window with the focus closes, by code or by Return on the keyboard
            QWidget *window = focus ? focus->window() : nullptr;
            if (window != dialog && window != extra)
                return QString();
            const bool byReturn
                = window == dialog && takesText(focus) && keyboardShown() && random.bounded(2);
            if (byReturn) {
                pointerTap(
                    centre(keyboard()->findChild<QToolButton *>(QStringLiteral("btnReturn"))));
            } else {
                window->close();
            }
            settle();
            if (window->isVisible())
                fault = QStringLiteral("%1 did not close").arg(nameOf(window));
            // The field went with its window; nothing else was shown for.
            expected = false;
            return QStringLiteral("%1 closes %2")
                .arg(nameOf(window),
                     byReturn ? QStringLiteral("by Return") : QStringLiteral("by code"));
        }
        }
    }

    QRandomGenerator random;
    QWidget *main;
    QWidget *second;
    QDialog *dialog;
    QWidget *extra;
    bool expected = false;
    QString fault;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const quint32 seed = qEnvironmentVariableIsSet("TAPOMAT_FOCUS_SEED")
        ? quint32(qEnvironmentVariableIntValue("TAPOMAT_FOCUS_SEED"))
        : QRandomGenerator::system()->generate() % 1000000;
    const int steps = qEnvironmentVariableIsSet("TAPOMAT_FOCUS_STEPS")
        ? qEnvironmentVariableIntValue("TAPOMAT_FOCUS_STEPS")
        : 40;
    std::printf("seed %u (TAPOMAT_FOCUS_SEED=%u repeats this run), %d steps\n", seed, seed, steps);
    std::fflush(stdout);
    Run run(seed);
    if (!run.ready()) {
        std::printf("FAILED: the windows do not show\n");
        return 1;
    }
    int taken = 0;
    for (int attempt = 0; taken < steps && attempt < steps * 20; ++attempt) {
        switch (run.step(taken + 1)) {
        case Run::Held:
            ++taken;
            break;
        case Run::Skipped:
            break;
        case Run::Failed:
            std::printf("seed %u\n", seed);
            return 1;
        }
    }
    std::printf("%d steps held\n", taken);
    return 0;
}
