// SPDX-License-Identifier: BSD-3-Clause
// The input-context plugin in an application that does not link libTapomat: started with
// QT_IM_MODULE=tapomat and QT_PLUGIN_PATH at the build tree, it reaches the keyboard only as
// the application's top-level widget named "Tapomat". Some cases run this executable again as
// a child process (--child MODE), for what only a whole process shows: its exit, its warnings,
// its environment.
#include "childprocess.h"

#include <cstdio>
#include <memory>
#include <private/qguiapplication_p.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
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
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatformintegration.h>

#ifdef TAPOMAT_UMOCKDEV
#include "inputdevices.h"
#endif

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
    void focusMoves_data();
    void focusMoves();
    void windowClosedByAKey_data();
    void windowClosedByAKey();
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
    void logging_data();
    void logging();
    void layoutSettings_data();
    void layoutSettings();

    // Hardware keyboards, with input devices faked by umockdev: these run as the test
    // tst_inputcontext_hardwarekeyboard, under umockdev-wrapper.
    void hardwareKeyboard_data();
    void hardwareKeyboard();
    void severalHardwareKeyboards();
    void hardwareKeyboardSettings_data();
    void hardwareKeyboardSettings();

private:
    QTemporaryDir shots;
#ifdef TAPOMAT_UMOCKDEV
    std::unique_ptr<InputDevices> machine;
#endif
};

void tst_InputContext::initTestCase()
{
    QVERIFY(shots.isValid());
    // Read when the first show makes the keyboard.
    qputenv("TAPOMAT_SCREENSHOT_DIR", QFile::encodeName(shots.path()));
#ifdef TAPOMAT_UMOCKDEV
    // Before the keyboard is made, so that its udev monitor listens to the test bed.
    if (InputDevices::available())
        machine.reset(new InputDevices);
#endif
}

void tst_InputContext::cleanup()
{
#ifdef TAPOMAT_UMOCKDEV
    // umockdev's sockets hold a few reports only: the keyboard's monitor takes them at once.
    if (machine) {
        machine->unplugAll();
        QTest::qWait(20);
    }
#endif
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

void tst_InputContext::focusMoves_data()
{
    // From a field the keyboard was shown for, the focus moves to another widget by code (as
    // Tab or the application moves it) or by a tap; the keyboard stays up for a field that
    // takes text and hides for anything else.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("byTap");
    QTest::addColumn<bool>("shown");
    struct Row
    {
        const char *from;
        const char *to;
        bool shown;
    };
    static const Row rows[] = {
        { "lineEdit", "password", true },          { "spinBox", "password", true },
        { "spinBox", "lineEdit", true },           { "password", "spinBox", true },
        { "lineEdit", "textEdit", true },          { "lineEdit", "readOnlyLineEdit", false },
        { "lineEdit", "readOnlyTextEdit", false }, { "spinBox", "readOnlySpinBox", false },
        { "lineEdit", "button", false },           { "spinBox", "button", false },
    };
    for (const Row &row : rows) {
        for (const bool byTap : { false, true })
            QTest::addRow("%s to %s by %s", row.from, row.to, byTap ? "tap" : "code")
                << row.from << row.to << byTap << row.shown;
    }
}

void tst_InputContext::focusMoves()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, byTap);
    QFETCH(bool, shown);
    auto *password = new QLineEdit;
    password->setEchoMode(QLineEdit::Password);
    auto *readOnly = new QLineEdit(QStringLiteral("read only"));
    readOnly->setReadOnly(true);
    auto *readOnlyText = new QTextEdit(QStringLiteral("read only"));
    readOnlyText->setReadOnly(true);
    auto *readOnlySpin = new QSpinBox;
    readOnlySpin->setReadOnly(true);
    Window window {
        new QLineEdit, password,     new QSpinBox, new QTextEdit,
        readOnly,      readOnlyText, readOnlySpin, new QPushButton(QStringLiteral("OK"))
    };
    const char *const names[]
        = { "lineEdit",         "password",         "spinBox",         "textEdit",
            "readOnlyLineEdit", "readOnlyTextEdit", "readOnlySpinBox", "button" };
    for (int i = 0; i < window.layout()->count(); ++i)
        window.layout()->itemAt(i)->widget()->setObjectName(QLatin1String(names[i]));
    window.resize(240, 400);
    QVERIFY(window.ready());
    auto *source = window.findChild<QWidget *>(from);
    auto *target = window.findChild<QWidget *>(to);
    QVERIFY(source && target);

    QVERIFY(clickInto(source));
    QTRY_VERIFY(keyboardShown());
    // As on a platform where the keyboard never takes the activation.
    QTest::qWait(20);
    QVERIFY(activate(&window));
    QTRY_COMPARE(QApplication::focusWidget(), source);
    QVERIFY(keyboardShown());
    if (byTap) {
        click(target);
    } else {
        target->setFocus(Qt::TabFocusReason);
    }
    QTRY_COMPARE(QApplication::focusWidget(), target);
    // Qt's hides and shows of the focus change, and the keyboard's answer, have all come.
    QTest::qWait(20);
    QCOMPARE(keyboardShown(), shown);
    QCOMPARE(QGuiApplication::inputMethod()->isVisible(), shown);
}

void tst_InputContext::windowClosedByAKey_data()
{
    QTest::addColumn<bool>("backToAField");
    QTest::newRow("the focus goes back to a button") << false;
    QTest::newRow("the focus goes back to a field") << true;
}

// Return closes a dialog inside the keyboard's key press, and the main window is active again
// at once, as a window manager may make it; the tap's release then reaches the closed
// dialog's field, which asks for the panel again. The field went: the keyboard hides, wherever
// the focus went, until the next tap into a field.
void tst_InputContext::windowClosedByAKey()
{
    QFETCH(bool, backToAField);
    auto *mainField = new QLineEdit;
    auto *button = new QPushButton(QStringLiteral("Ask"));
    Window main { mainField, button };
    QVERIFY(main.ready());
    (backToAField ? static_cast<QWidget *>(mainField) : button)->setFocus();

    QDialog dialog(&main);
    auto *field = new QLineEdit(&dialog);
    connect(field, &QLineEdit::returnPressed, &dialog, [&] {
        dialog.accept();
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(&main);
        QT_WARNING_POP
    });
    dialog.move(main.pos() + QPoint(0, 120));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(clickInto(field));
    QTRY_VERIFY(keyboardShown());
    QTest::qWait(20);
    QVERIFY(activate(&dialog));
    QTRY_COMPARE(QApplication::focusWidget(), field);
    tap("btnA");
    QCOMPARE(field->text(), QStringLiteral("a"));

    tap("btnReturn");
    QVERIFY(!dialog.isVisible());
    QCOMPARE(QApplication::focusWidget(),
             backToAField ? static_cast<QWidget *>(mainField) : button);
    QTest::qWait(20);
    QVERIFY(!keyboardShown());
    QVERIFY(clickInto(mainField));
    QTRY_VERIFY(keyboardShown());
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

// The plugin's messages as Qt prints them, after the name of their category.
static const QString category = QStringLiteral("tapomat.inputcontext: ");

// The plugin's lines in the child's stderr, each without its category.
static QStringList tapomatMessages(const QString &errors)
{
    QStringList lines;
    for (const QString &line : errors.split(QLatin1Char('\n'))) {
        if (line.startsWith(category + QLatin1String("tapomat:")))
            lines << line.mid(category.size());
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
    QCOMPARE(tapomatMessages(child.errors).size(), warnings);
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
    // Files of the test's own: a wave's header, a text, an empty file.
    auto file = [&](const char *name, const QByteArray &bytes) {
        QFile out(shots.filePath(QLatin1String(name)));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(out.fileName()));
        return QStringLiteral("TAPOMAT_CLICK_SOUND=") + out.fileName();
    };
    QByteArray wave("RIFF\x24\0\0\0WAVEfmt ", 16);
    wave += QByteArray::fromHex("10000000010001004000000080000000020010006461746100000000");
    QTest::newRow("sound, a WAV file")
        << QStringList { file("click.wav", wave) } << defaults << QString();
    QTest::newRow("sound, not a WAV file")
        << QStringList { file("text.wav", "no sound here\n") } << defaults
        << "TAPOMAT_CLICK_SOUND=\"" + shots.filePath("text.wav") + "\": not a WAV file";
    QTest::newRow("sound, an empty file") << QStringList { file("empty.wav", QByteArray()) }
                                          << defaults << "not a WAV file; keeping the keys silent";
    QTest::newRow("screenshots, relative directory")
        << QStringList { "TAPOMAT_SCREENSHOT_DIR=shots" } << defaults << "TAPOMAT_SCREENSHOT_DIR";
    QTest::newRow("screenshots, a file")
        << QStringList { "TAPOMAT_SCREENSHOT_DIR=" + QCoreApplication::applicationFilePath() }
        << defaults << "TAPOMAT_SCREENSHOT_DIR";
    QTest::newRow("screenshots off")
        << QStringList { "TAPOMAT_SCREENSHOT_DIR=" } << defaults << QString();
}

// A child of mode in environment prints state, and warns once, naming warning, or not at all.
static void checkSettings(const QString &mode)
{
    QFETCH(QStringList, environment);
    QFETCH(QString, state);
    QFETCH(QString, warning);
    START_CHILD(child, mode, environment);
    QVERIFY2(child.status == 0, qPrintable(child.errors));
    QCOMPARE(child.output.trimmed(), state);
    const QStringList warnings = tapomatMessages(child.errors);
    QCOMPARE(warnings.size(), warning.isEmpty() ? 0 : 1);
    if (!warning.isEmpty())
        QVERIFY2(warnings.first().contains(warning), qPrintable(warnings.first()));
}

// Each setting from the environment, good or bad: a bad one gets one warning that names it,
// and its default stays.
void tst_InputContext::settings()
{
    checkSettings(QStringLiteral("settings"));
}

void tst_InputContext::layoutSettings_data()
{
    QTest::addColumn<QStringList>("environment");
    // The layout key, btnZ and the locale, whether btnQ repeats, before and after a tap on the
    // layout key; and how often Qt heard of a new locale.
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("warning");
    const QString defaults = QStringLiteral(u"RU z en_US repeat | RU я ru_RU repeat changed=1");
    QTest::newRow("defaults") << QStringList() << defaults << QString();
    QTest::newRow("german, french")
        << QStringList { "TAPOMAT_LAYOUTS=de,fr" }
        << QStringLiteral("DE y de_DE repeat | FR w fr_FR repeat changed=1") << QString();
    QTest::newRow("blanks around the names")
        << QStringList { "TAPOMAT_LAYOUTS= ua , us" }
        << QStringLiteral(u"UA я uk_UA repeat | US z en_US repeat changed=1") << QString();
    QTest::newRow("alternates") << QStringList { "TAPOMAT_LAYOUTS=de,us", "TAPOMAT_ALTERNATES=1" }
                                << QStringLiteral("DE y de_DE hold | US z en_US repeat changed=1")
                                << QString();
    QTest::newRow("alternates off")
        << QStringList { "TAPOMAT_LAYOUTS=de,us", "TAPOMAT_ALTERNATES=no" }
        << QStringLiteral("DE y de_DE repeat | US z en_US repeat "
                          "changed=1")
        << QString();
    QTest::newRow("alternates neither")
        << QStringList { "TAPOMAT_ALTERNATES=sometimes" } << defaults << "TAPOMAT_ALTERNATES";
    QTest::newRow("unknown layout")
        << QStringList { "TAPOMAT_LAYOUTS=de,xx" } << defaults << "TAPOMAT_LAYOUTS=\"de,xx\"";
    QTest::newRow("empty") << QStringList { "TAPOMAT_LAYOUTS=" } << defaults << "TAPOMAT_LAYOUTS";
    QTest::newRow("a name twice") << QStringList { "TAPOMAT_LAYOUTS=de,de" } << defaults
                                  << "TAPOMAT_LAYOUTS";
}

// TAPOMAT_LAYOUTS and TAPOMAT_ALTERNATES: the layouts, the locale that follows them, the long
// press; a bad value gets one warning that names it, and the default stays.
void tst_InputContext::layoutSettings()
{
    checkSettings(QStringLiteral("layouts"));
}

void tst_InputContext::logging_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("lines");
    const QString badOpacity = QStringLiteral("TAPOMAT_OPACITY=half");
    const QString warning = QStringLiteral("tapomat: ignoring TAPOMAT_OPACITY=\"half\": not a "
                                           "whole number from 20 to 100; keeping 100");
    const QString loaded = QStringLiteral("tapomat: input context loaded");
    const QString noApplication
        = QStringLiteral("tapomat: this program has no QApplication (Qt Widgets), so the "
                         "on-screen keyboard stays off");
    const QString debugOn = QStringLiteral("QT_LOGGING_RULES=tapomat.inputcontext.debug=true");
    QTest::newRow("a bad setting warns")
        << "settings" << QStringList { badOpacity } << QStringList { warning };
    QTest::newRow("its warnings off")
        << "settings"
        << QStringList { badOpacity, "QT_LOGGING_RULES=tapomat.inputcontext.warning=false" }
        << QStringList();
    QTest::newRow("every tapomat message off")
        << "settings" << QStringList { badOpacity, "QT_LOGGING_RULES=tapomat.*=false" }
        << QStringList();
    QTest::newRow("another category off")
        << "settings" << QStringList { badOpacity, "QT_LOGGING_RULES=qt.*=false" }
        << QStringList { warning };
    QTest::newRow("debug on: loaded")
        << "settings" << QStringList { debugOn } << QStringList { loaded };
    QTest::newRow("debug on: loaded, then the warning")
        << "settings" << QStringList { badOpacity, debugOn } << QStringList { loaded, warning };
    QTest::newRow("no QApplication") << "gui" << QStringList() << QStringList { noApplication };
    QTest::newRow("no QApplication, warnings off")
        << "gui" << QStringList { "QT_LOGGING_RULES=tapomat.inputcontext.warning=false" }
        << QStringList();
}

// The plugin's messages go through its logging category, which QT_LOGGING_RULES silences or
// enables; the texts stay as documented.
void tst_InputContext::logging()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, environment);
    QFETCH(QStringList, lines);
    START_CHILD(child, mode, environment);
    QVERIFY2(child.status == 0, qPrintable(child.errors));
    QCOMPARE(tapomatMessages(child.errors), lines);
}

#ifdef TAPOMAT_UMOCKDEV
#define REQUIRE_MACHINE() \
    if (!machine) \
        QSKIP("Runs under umockdev-wrapper, as the test tst_inputcontext_hardwarekeyboard");
#else
#define REQUIRE_MACHINE() QSKIP("Built without umockdev (Debian: libumockdev-dev)");
#endif

// The monitor's reports are in its socket once umockdev returns; the first wait of the event
// loop hands them on (a turn that does not wait may leave the notifier for later).
static void settle()
{
    QTest::qWait(20);
}

void tst_InputContext::hardwareKeyboard_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("shownFirst");
#ifdef TAPOMAT_UMOCKDEV
    const QList<InputDeviceKind> kinds = inputDeviceKinds();
    for (int kind = 0; kind < kinds.size(); ++kind) {
        QTest::newRow(qPrintable(kinds.at(kind).row + QStringLiteral(", while shown")))
            << kind << true;
        QTest::newRow(qPrintable(kinds.at(kind).row + QStringLiteral(", then a request")))
            << kind << false;
    }
#endif
}

// Each kind of device plugged in while the keyboard is shown, or before the user taps into a
// field, then removed: a hardware keyboard hides the keyboard and keeps every request from
// showing it, and Qt learns that no panel is shown; once it goes, the keyboard shows at once
// for the field that has the focus. Other devices change nothing.
void tst_InputContext::hardwareKeyboard()
{
    REQUIRE_MACHINE();
#ifdef TAPOMAT_UMOCKDEV
    QFETCH(int, kind);
    QFETCH(bool, shownFirst);
    const InputDeviceKind device = inputDeviceKinds().at(kind);
    auto *field = new QLineEdit;
    Window window { field, new QPushButton(QStringLiteral("OK")) };
    QVERIFY(window.ready());
    QInputMethod *method = QGuiApplication::inputMethod();
    InputDevices::Device plugged;
    if (shownFirst) {
        QVERIFY(clickInto(field));
        QTRY_VERIFY(keyboardShown());
        plugged = machine->plug(device);
    } else {
        plugged = machine->plug(device);
        settle();
    }
    QSignalSpy visible(method, &QInputMethod::visibleChanged);
    if (!shownFirst)
        QVERIFY(clickInto(field));
    settle();
    QTRY_COMPARE(keyboardShown(), !device.keyboard);
    // Asked again, by a tap into the field or by the application.
    click(field);
    method->show();
    settle();
    QCOMPARE(keyboardShown(), !device.keyboard);
    QCOMPARE(method->isVisible(), !device.keyboard);
    QCOMPARE(method->keyboardRectangle().isEmpty(), device.keyboard);
    QCOMPARE(visible.size(), shownFirst == device.keyboard ? 1 : 0);

    machine->unplug(plugged);
    QTRY_VERIFY(keyboardShown());
    QVERIFY(method->isVisible());
    tap("btnA");
    QCOMPARE(field->text(), QStringLiteral("a"));
#endif
}

// Two keyboards: it stays hidden until the last one goes.
void tst_InputContext::severalHardwareKeyboards()
{
    REQUIRE_MACHINE();
#ifdef TAPOMAT_UMOCKDEV
    auto *field = new QLineEdit;
    Window window { field };
    QVERIFY(window.ready());
    QVERIFY(clickInto(field));
    QTRY_VERIFY(keyboardShown());
    const InputDevices::Device usb = machine->plug(usbKeyboard());
    QTRY_VERIFY(!keyboardShown());
    const InputDevices::Device bluetooth = machine->plug(bluetoothKeyboard());
    settle();
    machine->unplug(usb);
    settle();
    QVERIFY(clickInto(field));
    settle();
    QVERIFY(!keyboardShown());
    QVERIFY(!QGuiApplication::inputMethod()->isVisible());
    machine->unplug(bluetooth);
    QTRY_VERIFY(keyboardShown());
#endif
}

void tst_InputContext::hardwareKeyboardSettings_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("keyboardAttached");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("warned");
    QTest::newRow("default, a keyboard attached")
        << QStringList() << true << "shown=0 visible=0" << false;
    QTest::newRow("default, a game pad attached")
        << QStringList() << false << "shown=1 visible=1" << false;
    QTest::newRow("auto") << QStringList { "TAPOMAT_HARDWARE_KEYBOARD=auto" } << true
                          << "shown=0 visible=0" << false;
    QTest::newRow("ignore") << QStringList { "TAPOMAT_HARDWARE_KEYBOARD=ignore" } << true
                            << "shown=1 visible=1" << false;
    QTest::newRow("ignore, spaced and capitalised")
        << QStringList { "TAPOMAT_HARDWARE_KEYBOARD= Ignore " } << true << "shown=1 visible=1"
        << false;
    QTest::newRow("neither") << QStringList { "TAPOMAT_HARDWARE_KEYBOARD=sometimes" } << true
                             << "shown=0 visible=0" << true;
    QTest::newRow("empty") << QStringList { "TAPOMAT_HARDWARE_KEYBOARD=" } << true
                           << "shown=0 visible=0" << true;
}

// A device present when the application starts, with each value of the variable: auto (the
// default) keeps the keyboard away from a hardware keyboard, ignore shows it all the same, and
// a bad value gets one warning and stands for auto.
void tst_InputContext::hardwareKeyboardSettings()
{
    REQUIRE_MACHINE();
#ifdef TAPOMAT_UMOCKDEV
    QFETCH(QStringList, environment);
    QFETCH(bool, keyboardAttached);
    QFETCH(QString, state);
    QFETCH(bool, warned);
    machine->plug(keyboardAttached ? usbKeyboard() : inputDeviceKind(QStringLiteral("game pad")));
    START_CHILD(child, QStringLiteral("hardware"), environment);
    QVERIFY2(child.status == 0, qPrintable(child.errors));
    QCOMPARE(child.output.trimmed(), state);
    const QStringList warnings = tapomatMessages(child.errors);
    QCOMPARE(warnings.size(), warned ? 1 : 0);
    if (warned)
        QVERIFY2(warnings.first().contains(QLatin1String("TAPOMAT_HARDWARE_KEYBOARD")),
                 qPrintable(warnings.first()));
#endif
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
    // The keyboard as a tap into the field leaves it, whatever is attached.
    if (mode == "hardware") {
        if (!window.ready() || !clickInto(field))
            return 2;
        settle();
        std::printf("shown=%d visible=%d\n", int(keyboardShown()),
                    int(QGuiApplication::inputMethod()->isVisible()));
        return 0;
    }
    if (!window.ready() || !clickInto(field) || !keyboardShown())
        return 2;
    if (mode == "layouts") {
        QLocale::setDefault(QLocale::c());
        QSignalSpy changed(QGuiApplication::inputMethod(), &QInputMethod::localeChanged);
        const auto state = [] {
            return QStringLiteral("%1 %2 %3 %4")
                .arg(key("btnCaps")->text().trimmed(), key("btnZ")->text(),
                     QGuiApplication::inputMethod()->locale().name(),
                     key("btnQ")->autoRepeat() ? QStringLiteral("repeat") : QStringLiteral("hold"));
        };
        const QString before = state();
        tap("btnCaps");
        std::printf("%s | %s changed=%d\n", qPrintable(before), qPrintable(state()),
                    int(changed.count()));
        return 0;
    }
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
