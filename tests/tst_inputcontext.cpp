// SPDX-License-Identifier: BSD-3-Clause
// The input-context plugin in an application that does not link libTapomat: started with
// QT_IM_MODULE=tapomat and QT_PLUGIN_PATH at the build tree, it reaches the keyboard only as
// the application's top-level widget named "Tapomat". Some cases run this executable again as
// a child process (--child MODE), for what only a whole process shows: its exit, its warnings,
// its environment.
#include "childprocess.h"

#include <cstdio>
#include <private/qguiapplication_p.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QInputDialog>
#include <QInputMethod>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatformintegration.h>

// The keyboard, found as any application would find it.
static QWidget *keyboard()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->objectName() == QLatin1String("Tapomat")
            && window->windowTitle() == QLatin1String("Virtual Keyboard"))
            return window;
    }
    return nullptr;
}

static bool keyboardShown()
{
    return keyboard() && keyboard()->isVisible();
}

static QToolButton *key(const char *name)
{
    return keyboard() ? keyboard()->findChild<QToolButton *>(QLatin1String(name)) : nullptr;
}

static QWidget *keypad()
{
    return keyboard() ? keyboard()->findChild<QFrame *>(QStringLiteral("frameNumPad")) : nullptr;
}

// A press and a release of the left button at the middle of widget, through its window, as
// the platform delivers a tap.
static void click(QWidget *widget)
{
    QWidget *window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      widget->mapTo(window, widget->rect().center()));
}

static void tap(const char *name)
{
    QToolButton *button = key(name);
    QVERIFY2(button && button->isVisible(), name);
    click(button);
}

static void tapAll(std::initializer_list<const char *> names)
{
    for (const char *name : names)
        tap(name);
}

// The offscreen platform activates every window it shows, the keyboard's too: the window is
// made active again, as the keyboard leaves it on other platforms.
static bool activate(QWidget *window)
{
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// Clicks into field in its active window, which shows the keyboard for a text field; true
// once field has its window's focus. The offscreen platform does not always give a modal
// dialog the activation back from the keyboard; its keys reach the dialog all the same.
static bool clickInto(QWidget *field)
{
    if (!activate(field->window()))
        return false;
    click(field);
    QCoreApplication::processEvents();
    activate(field->window());
    return field->window()->focusWidget() == field;
}

// A shown, active window holding the given widgets in a column.
class Window : public QWidget
{
public:
    explicit Window(std::initializer_list<QWidget *> widgets, const QPoint &at = QPoint(20, 20))
    {
        auto *layout = new QVBoxLayout(this);
        for (QWidget *widget : widgets)
            layout->addWidget(widget);
        move(at);
        resize(240, 10);
    }
    bool ready()
    {
        show();
        return QTest::qWaitForWindowExposed(this) && activate(this);
    }
};

// Closes the next modal widget from inside its event loop after doing inside with it.
static void duringNextModal(std::function<void(QWidget *)> inside)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, inside] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        const QPointer<QWidget> alive(modal);
        inside(modal);
        if (alive && alive->isVisible())
            alive->close();
    });
    poll->start();
}

// The offscreen platform of Qt 5 grabs nothing, so no shot can be saved there.
static bool canGrab()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen && !screen->grabWindow(0).isNull();
}

static int shotCount(const QString &dir)
{
    return int(QDir(dir).entryList({ QStringLiteral("screenshot*.png") }, QDir::Files).size());
}

class tst_InputContext : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void pluginIsTheContext();
    void showHideAndPlace();
    void keysFollowTheFocus();
    void digitsShowTheKeypad();
    void secretFields_data();
    void secretFields();
    void caseHints_data();
    void caseHints();
    void localeFollowsTheLayout_data();
    void localeFollowsTheLayout();
    void fieldGoesWhileShown_data();
    void fieldGoesWhileShown();
    void wholeProcess_data();
    void wholeProcess();
    void settings_data();
    void settings();

private:
    QTemporaryDir shots;
};

void tst_InputContext::initTestCase()
{
    QVERIFY(shots.isValid());
    // Read when the first show makes the keyboard.
    qputenv("TAPOMAT_SCREENSHOT_DIR", QFile::encodeName(shots.path()));
}

void tst_InputContext::cleanup()
{
    QGuiApplication::inputMethod()->hide();
    QTRY_VERIFY(!keyboardShown());
    QLocale::setDefault(QLocale::c());
}

void tst_InputContext::pluginIsTheContext()
{
    QPlatformInputContext *context = QGuiApplicationPrivate::platformIntegration()->inputContext();
    QVERIFY(context);
    QCOMPARE(context->metaObject()->className(), "TapomatInputContext");
    QVERIFY(context->isValid());
    QVERIFY(context->hasCapability(QPlatformInputContext::HiddenTextCapability));
    // Nothing is made before Qt first asks for the panel.
    QVERIFY(!keyboard());
    QVERIFY(!QGuiApplication::inputMethod()->isVisible());
}

// A click into a field shows the keyboard off the field, taps type into it, the next field
// keeps it up, the user's move and hide stand, a button hides it; Qt learns each change.
void tst_InputContext::showHideAndPlace()
{
    auto *first = new QLineEdit;
    auto *second = new QLineEdit;
    auto *button = new QPushButton(QStringLiteral("OK"));
    Window window { first, second, button };
    QVERIFY(window.ready());
    QInputMethod *method = QGuiApplication::inputMethod();
    QSignalSpy visible(method, &QInputMethod::visibleChanged);
    QSignalSpy rect(method, &QInputMethod::keyboardRectangleChanged);

    QVERIFY(clickInto(first));
    QTRY_VERIFY(keyboardShown());
    QVERIFY(method->isVisible());
    QCOMPARE(visible.count(), 1);
    QVERIFY(rect.count() >= 1);
    QCOMPARE(method->keyboardRectangle().toRect(), keyboard()->frameGeometry());
    const QRect field(first->mapToGlobal(QPoint(0, 0)), first->size());
    QVERIFY(!keyboard()->frameGeometry().intersects(field));
    tapAll({ "btnH", "btnI" });
    QCOMPARE(first->text(), QStringLiteral("hi"));

    // From field to field it stays up, and the keys follow.
    QVERIFY(clickInto(second));
    QTest::qWait(20);
    QVERIFY(keyboardShown());
    QCOMPARE(visible.count(), 1);
    tap("btnA");
    QCOMPARE(second->text(), QStringLiteral("a"));
    QTest::keyClick(second, Qt::Key_Backtab);
    QTest::qWait(20);
    QVERIFY(keyboardShown());
    QCOMPARE(visible.count(), 1);

    // The user's move stands for the same field.
    const QPoint moved = keyboard()->pos() + QPoint(7, 5);
    rect.clear();
    keyboard()->move(moved);
    QTRY_VERIFY(rect.count() >= 1);
    QCOMPARE(method->keyboardRectangle().toRect(), keyboard()->frameGeometry());
    QVERIFY(clickInto(first));
    QCOMPARE(keyboard()->pos(), moved);

    // The user's hide stands while the user types on in the field; a tap brings it back.
    keyboard()->close();
    QVERIFY(!method->isVisible());
    QTest::keyClick(first, Qt::Key_X);
    QTest::qWait(20);
    QVERIFY(!keyboardShown());
    QVERIFY(clickInto(first));
    QTRY_VERIFY(keyboardShown());
    QCOMPARE(visible.count(), 3);

    // Something that takes no text hides it.
    QVERIFY(clickInto(button));
    QTRY_VERIFY(!keyboardShown());
    QVERIFY(!method->isVisible());
    QCOMPARE(visible.count(), 4);
    QCOMPARE(method->keyboardRectangle(), QRectF());

    // The program asks for it and hides it.
    first->setFocus();
    method->show();
    QTRY_VERIFY(keyboardShown());
    method->hide();
    QTRY_VERIFY(!keyboardShown());
    QCOMPARE(visible.count(), 6);
}

// The keys go to the focus widget of whatever window has it: a second top-level window, a
// modal password prompt, a message box; and back once the dialog closes mid-typing.
void tst_InputContext::keysFollowTheFocus()
{
    auto *mainField = new QLineEdit;
    Window main { mainField };
    auto *otherField = new QLineEdit;
    Window other({ otherField }, QPoint(300, 20));
    QVERIFY(main.ready());
    QVERIFY(other.ready());

    QVERIFY(clickInto(mainField));
    QTRY_VERIFY(keyboardShown());
    tap("btnM");
    QVERIFY(clickInto(otherField));
    tap("btnO");
    QCOMPARE(mainField->text(), QStringLiteral("m"));
    QCOMPARE(otherField->text(), QStringLiteral("o"));

    QVERIFY(clickInto(mainField));
    QString typedInPrompt;
    duringNextModal([&](QWidget *dialog) {
        auto *field = dialog->findChild<QLineEdit *>();
        QVERIFY(field);
        QVERIFY(clickInto(field));
        QVERIFY(keyboardShown());
        tapAll({ "btnP", "btnW" });
        typedInPrompt = field->text();
        tap("btnReturn");
    });
    bool ok = false;
    const QString password
        = QInputDialog::getText(&main, QStringLiteral("Password"), QStringLiteral("Password"),
                                QLineEdit::Password, QString(), &ok);
    QVERIFY(ok);
    QCOMPARE(typedInPrompt, QStringLiteral("pw"));
    QCOMPARE(password, QStringLiteral("pw"));

    // A dialog closed while the keyboard is up: its field goes, and with it the keyboard, until
    // the main window's field is tapped again.
    QVERIFY(clickInto(mainField));
    duringNextModal([&](QWidget *dialog) {
        QVERIFY(clickInto(dialog->findChild<QLineEdit *>()));
        tap("btnX");
        dialog->close();
    });
    QInputDialog::getText(&main, QStringLiteral("Name"), QStringLiteral("Name"));
    QVERIFY(clickInto(mainField));
    QTRY_VERIFY(keyboardShown());
    tap("btnN");
    QCOMPARE(mainField->text(), QStringLiteral("mn"));

    // A message box has no field; the application asks for the keyboard itself.
    int answer = -1;
    duringNextModal([&](QWidget *) {
        QGuiApplication::inputMethod()->show();
        QTRY_VERIFY(keyboardShown());
        tap("btnReturn");
    });
    answer = QMessageBox::question(&main, QStringLiteral("Go on?"), QStringLiteral("Go on?"),
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    QCOMPARE(answer, int(QMessageBox::Yes));
}

// A digits field shows the keypad frame while it has the focus; the keyboard's own state
// comes back after it.
void tst_InputContext::digitsShowTheKeypad()
{
    auto *text = new QLineEdit;
    auto *number = new QSpinBox;
    auto *phone = new QLineEdit;
    phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    Window window { text, number, phone };
    QVERIFY(window.ready());

    QVERIFY(clickInto(text));
    QTRY_VERIFY(keyboardShown());
    QVERIFY(!keypad()->isVisible());
    QVERIFY(clickInto(number));
    QTRY_VERIFY(keypad()->isVisible());
    number->clear();
    tapAll({ "btnNum4", "btnNum2" });
    QCOMPARE(number->value(), 42);
    QVERIFY(clickInto(text));
    QTRY_VERIFY(!keypad()->isVisible());
    QVERIFY(clickInto(phone));
    QTRY_VERIFY(keypad()->isVisible());
    // A field whose hints change while it has the focus.
    phone->setInputMethodHints(Qt::ImhNone);
    QTRY_VERIFY(!keypad()->isVisible());
}

void tst_InputContext::secretFields_data()
{
    QTest::addColumn<int>("echo");
    QTest::addColumn<int>("hints");
    QTest::addColumn<bool>("saved");
    QTest::newRow("plain field") << int(QLineEdit::Normal) << int(Qt::ImhNone) << true;
    QTest::newRow("password echo") << int(QLineEdit::Password) << int(Qt::ImhNone) << false;
    QTest::newRow("hidden text") << int(QLineEdit::Normal) << int(Qt::ImhHiddenText) << false;
    QTest::newRow("sensitive data") << int(QLineEdit::Normal) << int(Qt::ImhSensitiveData) << false;
    QTest::newRow("no predictive text alone")
        << int(QLineEdit::Normal) << int(Qt::ImhNoPredictiveText) << true;
}

// A secret field takes the keys, and Print saves no picture of it.
void tst_InputContext::secretFields()
{
    QFETCH(int, echo);
    QFETCH(int, hints);
    QFETCH(bool, saved);
    if (!canGrab())
        QSKIP("this platform cannot grab the screen");
    auto *field = new QLineEdit;
    field->setEchoMode(QLineEdit::EchoMode(echo));
    field->setInputMethodHints(field->inputMethodHints() | Qt::InputMethodHints(hints));
    auto *plain = new QLineEdit;
    Window window { field, plain };
    QVERIFY(window.ready());

    QVERIFY(clickInto(field));
    QTRY_VERIFY(keyboardShown());
    tapAll({ "btnS", "btn3" });
    QCOMPARE(field->text(), QStringLiteral("s3"));
    const int before = shotCount(shots.path());
    tap("btnPrint");
    QCOMPARE(shotCount(shots.path()), before + (saved ? 1 : 0));
    // Shots come back with the next plain field.
    QVERIFY(clickInto(plain));
    QTest::qWait(2);
    tap("btnPrint");
    QCOMPARE(shotCount(shots.path()), before + (saved ? 2 : 1));
}

void tst_InputContext::caseHints_data()
{
    QTest::addColumn<int>("hints");
    QTest::addColumn<bool>("userCaps");
    QTest::addColumn<QString>("typed");
    QTest::newRow("upper case only") << int(Qt::ImhUppercaseOnly) << false << "Q";
    QTest::newRow("lower case only, caps lock on") << int(Qt::ImhLowercaseOnly) << true << "q";
    QTest::newRow("no case hint, caps lock on") << int(Qt::ImhNone) << true << "Q";
}

// Case hints set caps lock while their field has the focus; the user's own state comes back.
void tst_InputContext::caseHints()
{
    QFETCH(int, hints);
    QFETCH(bool, userCaps);
    QFETCH(QString, typed);
    auto *plain = new QLineEdit;
    auto *field = new QLineEdit;
    field->setInputMethodHints(Qt::InputMethodHints(hints));
    Window window { plain, field };
    QVERIFY(window.ready());
    QVERIFY(clickInto(plain));
    QTRY_VERIFY(keyboardShown());
    // Shift, RU, Shift, RU: the Latin layout with caps lock on.
    if (userCaps)
        tapAll({ "btnShiftLeft", "btnCaps", "btnShiftLeft", "btnCaps" });
    const QString own = userCaps ? QStringLiteral("Q") : QStringLiteral("q");
    QCOMPARE(key("btnQ")->text(), own);

    QVERIFY(clickInto(field));
    tap("btnQ");
    QCOMPARE(field->text(), typed);
    QVERIFY(clickInto(plain));
    QCOMPARE(key("btnQ")->text(), own);
    if (userCaps)
        tapAll({ "btnShiftLeft", "btnCaps", "btnCaps" });
    QCOMPARE(key("btnQ")->text(), QStringLiteral("q"));
}

void tst_InputContext::localeFollowsTheLayout_data()
{
    QTest::addColumn<QLocale>("application");
    QTest::addColumn<QLocale>("latin");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("C") << QLocale::c() << us;
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                            << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia) << us;
}

void tst_InputContext::localeFollowsTheLayout()
{
    QFETCH(QLocale, application);
    QFETCH(QLocale, latin);
    QLocale::setDefault(application);
    auto *field = new QLineEdit;
    Window window { field };
    QVERIFY(window.ready());
    QVERIFY(clickInto(field));
    QTRY_VERIFY(keyboardShown());
    QInputMethod *method = QGuiApplication::inputMethod();
    QSignalSpy changed(method, &QInputMethod::localeChanged);
    QCOMPARE(method->locale(), latin);
    tap("btnCaps");
    QCOMPARE(method->locale(), QLocale(QLocale::Russian, QLocale::Russia));
    tap("btnCaps");
    QCOMPARE(method->locale(), latin);
    QCOMPARE(changed.count(), 2);
}

void tst_InputContext::fieldGoesWhileShown_data()
{
    QTest::addColumn<bool>("wholeWindow");
    QTest::newRow("focus widget deleted") << false;
    QTest::newRow("window deleted") << true;
}

// The field, or its window, deleted while the keyboard is up: the keyboard goes, nothing
// breaks, and the next field gets it again.
void tst_InputContext::fieldGoesWhileShown()
{
    QFETCH(bool, wholeWindow);
    auto *field = new QLineEdit;
    field->setEchoMode(QLineEdit::Password);
    auto *window = new Window { field, new QLabel(QStringLiteral("label")) };
    QVERIFY(window->ready());
    QVERIFY(clickInto(field));
    QTRY_VERIFY(keyboardShown());
    tap("btnA");
    if (wholeWindow)
        delete window;
    else
        delete field;
    QTRY_VERIFY(!keyboardShown());
    if (!wholeWindow)
        delete window;

    auto *next = new QLineEdit;
    Window again { next };
    QVERIFY(again.ready());
    QVERIFY(clickInto(next));
    QTRY_VERIFY(keyboardShown());
    tap("btnC");
    QCOMPARE(next->text(), QStringLiteral("c"));
    // The secret field's hints went with it.
    const int before = shotCount(shots.path());
    tap("btnPrint");
    QCOMPARE(shotCount(shots.path()), before + (canGrab() ? 1 : 0));
}

static QStringList tapomatWarnings(const QString &errors)
{
    QStringList lines;
    for (const QString &line : errors.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("tapomat:")))
            lines << line;
    }
    return lines;
}

void tst_InputContext::wholeProcess_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("warnings");
    QTest::newRow("quit from the event loop, keyboard shown") << "quit" << 0;
    QTest::newRow("return from main, keyboard shown") << "return" << 0;
    QTest::newRow("return from main right after a click") << "sound" << 0;
    QTest::newRow("quit inside a modal dialog, mid-typing") << "modal" << 0;
    QTest::newRow("QGuiApplication only") << "gui" << 1;
}

// A whole application's life with the keyboard: it exits cleanly whichever way it ends
// (the sanitized build also checks for leaks, but for an exit right after a click, when Qt's
// sample loader may still read the file), and one without QApplication gets one warning.
void tst_InputContext::wholeProcess()
{
    QFETCH(QString, mode);
    QFETCH(int, warnings);
    START_CHILD(child, mode,
                mode == QLatin1String("sound") ? QStringList { withoutLeakCheck() }
                                               : QStringList());
    QVERIFY2(child.status == 0, qPrintable(child.errors));
    QCOMPARE(tapomatWarnings(child.errors).size(), warnings);
    QVERIFY2(!child.errors.contains(QLatin1String("Sanitizer")), qPrintable(child.errors));
    if (mode != QLatin1String("gui"))
        QCOMPARE(child.output.trimmed(), QStringLiteral("typed ab"));
}

void tst_InputContext::settings_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("warning");
    const QString defaults = QStringLiteral("opacity=1.00 keypad=0");
    QTest::newRow("defaults") << QStringList() << defaults << QString();
    QTest::newRow("opacity") << QStringList { "TAPOMAT_OPACITY=60" } << "opacity=0.60 keypad=0"
                             << QString();
    QTest::newRow("opacity not a number")
        << QStringList { "TAPOMAT_OPACITY=half" } << defaults << "TAPOMAT_OPACITY";
    QTest::newRow("opacity out of range")
        << QStringList { "TAPOMAT_OPACITY=5" } << defaults << "TAPOMAT_OPACITY";
    QTest::newRow("keypad") << QStringList { "TAPOMAT_KEYPAD=yes" } << "opacity=1.00 keypad=1"
                            << QString();
    QTest::newRow("keypad neither")
        << QStringList { "TAPOMAT_KEYPAD=maybe" } << defaults << "TAPOMAT_KEYPAD";
    QTest::newRow("sound, relative path")
        << QStringList { "TAPOMAT_CLICK_SOUND=click.wav" } << defaults << "TAPOMAT_CLICK_SOUND";
    QTest::newRow("sound, missing file") << QStringList { "TAPOMAT_CLICK_SOUND=/nonexistent.wav" }
                                         << defaults << "TAPOMAT_CLICK_SOUND";
    QTest::newRow("screenshots, relative directory")
        << QStringList { "TAPOMAT_SCREENSHOT_DIR=shots" } << defaults << "TAPOMAT_SCREENSHOT_DIR";
    QTest::newRow("screenshots, a file")
        << QStringList { "TAPOMAT_SCREENSHOT_DIR=" + QCoreApplication::applicationFilePath() }
        << defaults << "TAPOMAT_SCREENSHOT_DIR";
    QTest::newRow("screenshots off")
        << QStringList { "TAPOMAT_SCREENSHOT_DIR=" } << defaults << QString();
}

// Each setting from the environment, good or bad: a bad one gets one warning that names it,
// and its default stays.
void tst_InputContext::settings()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, state);
    QFETCH(QString, warning);
    START_CHILD(child, QStringLiteral("settings"), environment);
    QVERIFY2(child.status == 0, qPrintable(child.errors));
    QCOMPARE(child.output.trimmed(), state);
    const QStringList warnings = tapomatWarnings(child.errors);
    QCOMPARE(warnings.size(), warning.isEmpty() ? 0 : 1);
    if (!warning.isEmpty())
        QVERIFY2(warnings.first().contains(warning), qPrintable(warnings.first()));
}

// The child processes: each shows the keyboard for a line edit and types "ab" into it, then
// ends as its mode says.
static int child(int argc, char **argv, const QByteArray &mode)
{
    if (mode == "gui") {
        QGuiApplication app(argc, argv);
        QWindow window;
        window.show();
        QGuiApplication::inputMethod()->show();
        QGuiApplication::inputMethod()->show();
        return QGuiApplication::inputMethod()->isVisible() ? 1 : 0;
    }
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (mode == "sound") {
        QFile click(dir.filePath(QStringLiteral("click.wav")));
        if (!click.open(QIODevice::WriteOnly) || click.write(wave(200, 200)) <= 0)
            return 3;
        qputenv("TAPOMAT_CLICK_SOUND", QFile::encodeName(click.fileName()));
    }
    auto *field = new QLineEdit;
    Window window { field };
    if (!window.ready() || !clickInto(field) || !keyboardShown())
        return 2;
    if (mode == "settings") {
        std::printf("opacity=%.2f keypad=%d\n", keyboard()->windowOpacity(),
                    int(keypad()->isVisible()));
        return 0;
    }
    tapAll({ "btnA", "btnB" });
    std::printf("typed %s\n", qPrintable(field->text()));
    std::fflush(stdout);
    if (mode == "quit") {
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        return app.exec();
    }
    if (mode == "modal") {
        duringNextModal([](QWidget *dialog) {
            clickInto(dialog->findChild<QLineEdit *>());
            tap("btnC");
            QCoreApplication::quit();
        });
        QTimer::singleShot(0, &app, [&] {
            QInputDialog::getText(&window, QStringLiteral("Name"), QStringLiteral("Name"));
        });
        return app.exec();
    }
    return 0;
}

TAPOMAT_TEST_MAIN_WITH_CHILD(tst_InputContext)

#include "tst_inputcontext.moc"
