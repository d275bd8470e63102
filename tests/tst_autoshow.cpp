// SPDX-License-Identifier: BSD-3-Clause
#include "buttonnumber.h"
#include "placementchecks.h"
#include "rig.h"
#include "tapomat.h"
#include "tapomatautoshow.h"

#include <functional>
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#ifdef TAPOMAT_OFFSCREEN_SCREENS
#include <QJsonArray>
#include <QJsonObject>
#include <qpa/qplatformnativeinterface.h>
#endif

namespace {

// Moves the application's focus to widget, activating its window first.
bool focus(QWidget *widget)
{
    if (!makeActive(widget->window()))
        return false;
    widget->setFocus(Qt::OtherFocusReason);
    return QApplication::focusWidget() == widget || !widget->isEnabled();
}

// Runs the helper's deferred work (the check after the focus went nowhere).
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

QWidget *addField(QWidget *parent, QWidget *field, const char *name)
{
    field->setObjectName(QLatin1String(name));
    parent->layout()->addWidget(field);
    return field;
}

// The keyboard's joyevent slot, as a hardware button calls it; false for a keyboard without.
bool pressKeyboardButton(QWidget *keyboard)
{
    if (keyboard->metaObject()->indexOfSlot("joyevent(ButtonNumber,bool)") < 0)
        return false;
    return QMetaObject::invokeMethod(keyboard, "joyevent", Q_ARG(ButtonNumber, ButtonKeyboard),
                                     Q_ARG(bool, true));
}

QToolButton *keyWithCode(QWidget *keyboard, int code)
{
    for (QToolButton *key : keyboard->findChildren<QToolButton *>()) {
        if (key->accessibleName().toInt(nullptr, 16) == code)
            return key;
    }
    return nullptr;
}

QRect globalRect(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

QRect globalCursor(const QWidget *field)
{
    const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return QRect(field->mapToGlobal(cursor.topLeft()), cursor.size());
}

// The rig's host as a target window with a widget of every kind the keyboard meets (the
// recorder one more that takes no text), a window-modal dialog and an application-modal one,
// another plain window, the keyboard and its helper. Counts the keyboard's shows and hides.
class FocusFixture : public QObject, public Rig
{
public:
    explicit FocusFixture(bool anyWindow = false)
    {
        build();
        QWidget &window = *host;
        window.setObjectName(QStringLiteral("window"));
        new QVBoxLayout(&window);
        addField(&window, new QLineEdit, "lineEdit");
        addField(&window, new QLineEdit, "lineEdit2");
        auto *readOnly = new QLineEdit;
        readOnly->setReadOnly(true);
        addField(&window, readOnly, "readOnlyLineEdit");
        addField(&window, new QLineEdit, "disabledLineEdit")->setEnabled(false);
        addField(&window, new QTextEdit, "textEdit");
        auto *readOnlyText = new QTextEdit;
        readOnlyText->setReadOnly(true);
        addField(&window, readOnlyText, "readOnlyTextEdit");
        auto *selectable = new QTextEdit(QStringLiteral("selectable"));
        selectable->setTextInteractionFlags(Qt::TextSelectableByKeyboard
                                            | Qt::TextSelectableByMouse);
        addField(&window, selectable, "selectableTextEdit");
        addField(&window, new QPlainTextEdit, "plainTextEdit");
        auto *readOnlyPlain = new QPlainTextEdit;
        readOnlyPlain->setReadOnly(true);
        addField(&window, readOnlyPlain, "readOnlyPlainTextEdit");
        addField(&window, new QSpinBox, "spinBox");
        auto *readOnlySpin = new QSpinBox;
        readOnlySpin->setReadOnly(true);
        addField(&window, readOnlySpin, "readOnlySpinBox");
        addField(&window, new QDateEdit, "dateEdit");
        auto *editable = new QComboBox;
        editable->setEditable(true);
        editable->addItems({ QStringLiteral("one"), QStringLiteral("two") });
        addField(&window, editable, "editableCombo");
        auto *combo = new QComboBox;
        combo->addItems({ QStringLiteral("one"), QStringLiteral("two") });
        addField(&window, combo, "combo");
        addField(&window, new QPushButton(QStringLiteral("button")), "button");
        addField(&window, new QCheckBox(QStringLiteral("check")), "checkBox");
        addField(&window, recorder, "recorder");

        modal = new QDialog(&window);
        modal->setWindowModality(Qt::WindowModal);
        new QVBoxLayout(modal);
        addField(modal, new QLineEdit, "modalEdit");
        addField(modal, new QPushButton(QStringLiteral("ok")), "modalButton");

        appModal.setWindowModality(Qt::ApplicationModal);
        new QVBoxLayout(&appModal);
        addField(&appModal, new QLineEdit, "appModalEdit");

        new QVBoxLayout(&other);
        addField(&other, new QLineEdit, "otherEdit");
        addField(&other, new QPushButton(QStringLiteral("other")), "otherButton");

        // Where the focus goes when the window is first activated.
        widget(QStringLiteral("button"))->setFocus();
        counted = keyboard.get();
        counted->installEventFilter(this);
        autoShow.reset(new TapomatAutoShow(keyboard.get(), anyWindow ? nullptr : &window));
    }

    ~FocusFixture() override
    {
        autoShow.reset();
        keyboard.reset();
    }

    QWidget *window() const
    {
        return host.get();
    }
    QWidget *widget(const QString &name)
    {
        for (QWidget *top : QList<QWidget *> { window(), &appModal, &other }) {
            if (auto *found = top->findChild<QWidget *>(name))
                return found;
        }
        return nullptr;
    }

    QDialog *modal;
    QDialog appModal;
    QWidget other;
    std::unique_ptr<TapomatAutoShow> autoShow;
    int shows = 0;
    int hides = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == counted && !event->spontaneous()) {
            if (event->type() == QEvent::Show)
                ++shows;
            else if (event->type() == QEvent::Hide)
                ++hides;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Not a QPointer<Tapomat>: the filter sees the keyboard's last events as a plain QObject.
    QObject *counted;
};

// The keyboard's frame lies on the screen's free area and keeps clear of the field, or, where
// no position on the screen does, at least of the cursor.
void verifyClearOf(const QWidget *keyboard, const QRect &field, const QRect &cursor,
                   const QRect &available)
{
    const QString fault = placementFault(keyboard->frameGeometry(), field, cursor, available);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

#ifdef TAPOMAT_OFFSCREEN_SCREENS
// Gives Qt 6's offscreen platform new screens at run time, as its configuration file gives
// them at start, through two functions of its native interface: screens of other names go,
// screens of new names come. previous receives the screens it had. False where the platform
// has no such functions.
bool setOffscreenScreens(const QList<QRect> &screens, QJsonObject *previous = nullptr)
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        return false;
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    auto get = reinterpret_cast<QJsonObject (*)(QPlatformNativeInterface *)>(
        native->nativeResourceForIntegration("configuration"));
    auto set = reinterpret_cast<void (*)(const QJsonObject &, QPlatformNativeInterface *)>(
        native->nativeResourceForIntegration("setConfiguration"));
    if (!get || !set)
        return false;
    QJsonObject configuration = get(native);
    if (previous)
        *previous = configuration;
    QJsonArray list;
    for (const QRect &screen : screens)
        list.append(QJsonObject {
            { QStringLiteral("name"), QStringLiteral("screen at %1").arg(screen.x()) },
            { QStringLiteral("x"), screen.x() },
            { QStringLiteral("y"), screen.y() },
            { QStringLiteral("width"), screen.width() },
            { QStringLiteral("height"), screen.height() } });
    configuration.insert(QStringLiteral("screens"), list);
    set(configuration, native);
    return true;
}
#endif

} // namespace

// TapomatAutoShow: the keyboard shows while a text field has the focus, hides otherwise, and
// is placed clear of the field on the field's screen.
class tst_AutoShow : public QObject
{
    Q_OBJECT
private slots:
    void focusSequence_data();
    void focusSequence();
    void focusedFieldAtStart();
    void keyboardDeleted();
    void targetDeleted();
    void fieldDeleted_data();
    void fieldDeleted();
    void helperDeleted();
    void helperDeletedInAHostsModalLoop_data();
    void helperDeletedInAHostsModalLoop();
    void twoHelpersOnOneKeyboard();
    void fontDialogIsTheKeyboards();
    void keyNotFoundBoxIsTheKeyboards();
    void hostDialogOpenedByAKeyIsServed();

    void placedOnScreen_data();
    void placedOnScreen();
    void followsTheFieldToAnotherScreen();
    void screenRemoved_data();
    void screenRemoved();
    void fieldInScrollArea();
    void movedKeyboardStaysForTheSameField();
    void resizedKeyboardPlacedAgain();
    void shownAgainForAMovedField();
};

void tst_AutoShow::focusSequence_data()
{
    QTest::addColumn<bool>("anyWindow");
    QTest::addColumn<QString>("steps");
    // The keyboard's visibility after each step.
    QTest::addColumn<QString>("visible");

    // Steps: a widget's name gives it the focus; !hide, !close and !show act on the target
    // window; !joy is the hardware button; !hostHide and !hostShow the host's own calls;
    // !keyboard activates the keyboard window (as a tap may on some platforms); !nowhere
    // deactivates the application; !lateActivation activates the target window in the
    // application without showing it, as an activation the window system sends after the
    // window has gone does; !closeModal closes the window-modal dialog; !popup and !unpopup
    // open and close the editable combo box's list.
    struct Row
    {
        const char *name;
        bool anyWindow;
        const char *steps;
        const char *visible;
    };
    // clang-format off
    static const Row rows[] = {
        { "line edit",                   false, "lineEdit",                                    "1" },
        { "every kind of field",         false, "lineEdit textEdit plainTextEdit spinBox dateEdit editableCombo lineEdit2",
                                                                                               "1111111" },
        { "non-text widget hides",       false, "lineEdit button",                             "10" },
        { "back to a field",             false, "lineEdit button lineEdit",                    "101" },
        { "check box hides",             false, "textEdit checkBox",                           "10" },
        { "read-only editors",           false, "readOnlyLineEdit readOnlyTextEdit selectableTextEdit readOnlyPlainTextEdit readOnlySpinBox combo",
                                                                                               "000000" },
        { "field to read-only",          false, "lineEdit readOnlyPlainTextEdit",              "10" },
        { "field to selectable text",    false, "plainTextEdit selectableTextEdit",            "10" },
        { "disabled editor",             false, "button disabledLineEdit",                     "00" },
        { "window-modal dialog",         false, "lineEdit modalEdit modalButton modalEdit",    "1101" },
        { "modal dialog closed",         false, "lineEdit modalEdit !closeModal lineEdit2",    "1101" },
        { "application-modal dialog",    false, "button appModalEdit",                         "01" },
        { "other window",                false, "lineEdit otherEdit",                          "10" },
        { "other window, any window",    true,  "lineEdit otherEdit otherButton",              "110" },
        { "window hidden",               false, "lineEdit !hide",                              "10" },
        { "window shown again",          false, "lineEdit !hide !show",                        "101" },
        { "window closed",               false, "lineEdit !close",                             "10" },
        { "closed, then activated late", false, "lineEdit !close !lateActivation",             "100" },
        { "focus nowhere",               false, "lineEdit !nowhere lineEdit",                  "111" },
        { "keyboard takes the focus",    false, "lineEdit !keyboard lineEdit !keyboard lineEdit2",
                                                                                               "11111" },
        { "hardware button hides",       false, "lineEdit !joy",                               "10" },
        { "hidden for the same field",   false, "lineEdit !joy !nowhere lineEdit",             "1000" },
        { "hidden from the keyboard",    false, "lineEdit !keyboard !joy lineEdit",            "1100" },
        { "shown for another field",     false, "lineEdit !joy lineEdit2",                     "101" },
        { "button shows it again",       false, "lineEdit !joy !joy lineEdit2",                "1011" },
        { "host hides",                  false, "lineEdit !hostHide !nowhere lineEdit",        "1000" },
        { "host hides, another field",   false, "textEdit !hostHide spinBox",                  "101" },
        { "host shows, focus moves on",  false, "button !hostShow checkBox",                   "010" },
        { "combo box list",              false, "editableCombo !popup !unpopup lineEdit",      "1111" },
    };
    // clang-format on
    for (const Row &row : rows)
        QTest::newRow(row.name) << row.anyWindow << QString::fromLatin1(row.steps)
                                << QString::fromLatin1(row.visible);
}

void tst_AutoShow::focusSequence()
{
    QFETCH(bool, anyWindow);
    QFETCH(QString, steps);
    QFETCH(QString, visible);
    const QStringList list = steps.split(QLatin1Char(' '));
    QCOMPARE(list.size(), visible.size());

    FocusFixture rig(anyWindow);
    QVERIFY(rig.autoShow->isActive());
    QVERIFY(makeActive(rig.window()));
    auto *combo = static_cast<QComboBox *>(rig.widget(QStringLiteral("editableCombo")));
    bool wasVisible = false;
    int shows = 0;
    int hides = 0;
    for (int i = 0; i < list.size(); ++i) {
        const QString &step = list.at(i);
        if (step == QLatin1String("!hide")) {
            rig.window()->hide();
        } else if (step == QLatin1String("!close")) {
            rig.window()->close();
        } else if (step == QLatin1String("!show")) {
            QVERIFY(makeActive(rig.window()));
        } else if (step == QLatin1String("!joy")) {
            if (!pressKeyboardButton(rig.keyboard.get()))
                QSKIP("This keyboard has no joyevent slot");
        } else if (step == QLatin1String("!hostHide")) {
            rig.keyboard->hide();
        } else if (step == QLatin1String("!hostShow")) {
            rig.keyboard->show();
        } else if (step == QLatin1String("!keyboard")) {
            QVERIFY(focus(rig.keyboard->findChild<QWidget *>(QStringLiteral("sliderOpacity"))));
        } else if (step == QLatin1String("!nowhere")) {
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            QApplication::setActiveWindow(nullptr);
            QT_WARNING_POP
        } else if (step == QLatin1String("!lateActivation")) {
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            QApplication::setActiveWindow(rig.window());
            QT_WARNING_POP
        } else if (step == QLatin1String("!closeModal")) {
            rig.modal->close();
        } else if (step == QLatin1String("!popup")) {
            combo->showPopup();
        } else if (step == QLatin1String("!unpopup")) {
            combo->hidePopup();
        } else {
            QWidget *widget = rig.widget(step);
            QVERIFY2(widget, qPrintable(step));
            QVERIFY(focus(widget));
        }
        settle();
        const bool expected = visible.at(i) == QLatin1Char('1');
        if (expected && !wasVisible)
            ++shows;
        if (!expected && wasVisible)
            ++hides;
        wasVisible = expected;
        QVERIFY2(rig.keyboard->isVisible() == expected,
                 qPrintable(QStringLiteral("after step %1 (%2)").arg(i + 1).arg(step)));
        // No hide and show again between two fields, and no show or hide twice.
        QCOMPARE(rig.shows, shows);
        QCOMPARE(rig.hides, hides);
    }
}

void tst_AutoShow::focusedFieldAtStart()
{
    Rig plain;
    plain.build();
    QWidget &window = *plain.host;
    Tapomat &keyboard = *plain.keyboard;
    auto *edit = new QLineEdit(&window);
    QVERIFY(focus(edit));
    TapomatAutoShow autoShow(&keyboard, &window);
    QVERIFY(keyboard.isVisible());
    QVERIFY(!keyboard.frameGeometry().intersects(globalRect(edit)));
}

void tst_AutoShow::keyboardDeleted()
{
    FocusFixture rig;
    QVERIFY(focus(rig.widget(QStringLiteral("lineEdit"))));
    QVERIFY(rig.keyboard->isVisible());
    rig.keyboard.reset();
    QVERIFY(!rig.autoShow->isActive());
    QVERIFY(!rig.autoShow->keyboard());
    QVERIFY(focus(rig.widget(QStringLiteral("button"))));
    QVERIFY(focus(rig.widget(QStringLiteral("lineEdit2"))));
    rig.window()->hide();
    settle();
}

void tst_AutoShow::targetDeleted()
{
    FocusFixture rig;
    Rig target;
    target.build();
    QWidget *window = target.host.get();
    Tapomat &keyboard = *target.keyboard;
    auto *edit = new QLineEdit(window);
    TapomatAutoShow autoShow(&keyboard, window);
    QVERIFY(focus(edit));
    QVERIFY(keyboard.isVisible());
    // Its field goes with the window, and so does the keyboard.
    target.host.reset();
    settle();
    QVERIFY(!keyboard.isVisible());
    QVERIFY(!autoShow.isActive());
    QVERIFY(!autoShow.target());
    // From here on the helper leaves the keyboard alone, even in a modal dialog's field.
    keyboard.show();
    QVERIFY(focus(rig.widget(QStringLiteral("appModalEdit"))));
    QVERIFY(focus(rig.widget(QStringLiteral("otherButton"))));
    settle();
    QVERIFY(keyboard.isVisible());
    rig.appModal.hide();
}

void tst_AutoShow::fieldDeleted_data()
{
    QTest::addColumn<bool>("keyboardActive");
    QTest::newRow("focus in the field") << false;
    QTest::newRow("focus in the keyboard") << true;
}

void tst_AutoShow::fieldDeleted()
{
    Rig plain;
    plain.build();
    QWidget &window = *plain.host;
    Tapomat &keyboard = *plain.keyboard;
    auto *edit = new QLineEdit(&window);
    TapomatAutoShow autoShow(&keyboard, &window);
    QVERIFY(focus(edit));
    QVERIFY(keyboard.isVisible());
    // With the focus in the field, or in the keyboard window, where the field goes without a
    // focus change. The offscreen platform lets the keyboard window keep the focus; a real X
    // server gives it straight back to the host's window, and so to the field.
    QFETCH(bool, keyboardActive);
    if (keyboardActive) {
        QVERIFY(focus(keyboard.findChild<QWidget *>(QStringLiteral("sliderOpacity"))));
        settle();
        QVERIFY(QApplication::focusWidget() == edit
                || keyboard.isAncestorOf(QApplication::focusWidget()));
    } else {
        QCOMPARE(QApplication::focusWidget(), edit);
    }
    delete edit;
    settle();
    QVERIFY(!keyboard.isVisible());
}

void tst_AutoShow::helperDeleted()
{
    FocusFixture rig;
    QVERIFY(focus(rig.widget(QStringLiteral("lineEdit"))));
    rig.autoShow.reset();
    QVERIFY(focus(rig.widget(QStringLiteral("button"))));
    settle();
    QVERIFY(rig.keyboard->isVisible());
    rig.keyboard->hide();
    QVERIFY(focus(rig.widget(QStringLiteral("lineEdit2"))));
    settle();
    QVERIFY(!rig.keyboard->isVisible());
}

void tst_AutoShow::helperDeletedInAHostsModalLoop_data()
{
    // Whether the keyboard is shown already (it moves from one field to the next) or shows
    // for the first field; whether the host deletes the helper or calls deleteLater().
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("later");
    QTest::newRow("moving, delete") << true << false;
    QTest::newRow("moving, deleteLater") << true << true;
    QTest::newRow("showing, delete") << false << false;
    QTest::newRow("showing, deleteLater") << false << true;
}

void tst_AutoShow::helperDeletedInAHostsModalLoop()
{
    QFETCH(bool, shown);
    QFETCH(bool, later);
    FocusFixture rig;
    QVERIFY(focus(rig.widget(shown ? QStringLiteral("lineEdit") : QStringLiteral("button"))));
    QCOMPARE(rig.keyboard->isVisible(), shown);

    // The host asks a question when the keyboard moves, and drops the helper meanwhile.
    QPointer<TapomatAutoShow> helper(rig.autoShow.release());
    bool asked = false;
    bool goneInside = false;
    DialogCloser closer;
    EventHook hook(rig.keyboard.get(), QEvent::Move, [&] {
        if (asked)
            return;
        asked = true;
        QDialog dialog(rig.window());
        closer.closeNext<QDialog>(DialogCloser::Reject, [&](QDialog *) {
            if (later) {
                helper->deleteLater();
                QTest::qWait(20);
            } else {
                delete helper.data();
            }
            goneInside = helper.isNull();
        });
        dialog.exec();
    });
    // The dialog takes the focus on its way; where it ends up is the platform's business.
    focus(rig.widget(QStringLiteral("textEdit")));
    settle();
    QVERIFY(asked);
    QVERIFY(goneInside);
    // The keyboard is the host's alone again.
    const bool visible = rig.keyboard->isVisible();
    QVERIFY(focus(rig.widget(QStringLiteral("button"))));
    settle();
    QCOMPARE(rig.keyboard->isVisible(), visible);
}

void tst_AutoShow::twoHelpersOnOneKeyboard()
{
    FocusFixture rig;
    auto second = std::make_unique<TapomatAutoShow>(rig.keyboard.get(), rig.window());
    QVERIFY(rig.autoShow->isActive());
    QVERIFY(!second->isActive());
    QWidget *lineEdit = rig.widget(QStringLiteral("lineEdit"));
    QVERIFY(focus(lineEdit));
    QCOMPARE(rig.shows, 1);
    QVERIFY(focus(rig.widget(QStringLiteral("lineEdit2"))));
    QVERIFY(focus(rig.widget(QStringLiteral("button"))));
    QCOMPARE(rig.hides, 1);
    QVERIFY(focus(lineEdit));
    QCOMPARE(rig.shows, 2);

    // The second takes over as it finds the keyboard: shown, for the same field.
    rig.keyboard->move(3, 3);
    rig.autoShow.reset();
    QVERIFY(second->isActive());
    QVERIFY(focus(rig.widget(QStringLiteral("button"))));
    QVERIFY(focus(lineEdit));
    settle();
    QVERIFY(rig.keyboard->isVisible());
    QCOMPARE(rig.shows, 3);
    QCOMPARE(rig.hides, 2);
    // And the later of the two waiting ones takes over from the second in turn.
    TapomatAutoShow third(rig.keyboard.get(), rig.window());
    QVERIFY(!third.isActive());
    second.reset();
    QVERIFY(third.isActive());
}

void tst_AutoShow::fontDialogIsTheKeyboards()
{
    FocusFixture rig;
    auto *fontKey = rig.keyboard->findChild<QToolButton *>(QStringLiteral("btnXTKU"));
    if (!fontKey)
        QSKIP("This keyboard has no font key");
    QVERIFY(focus(rig.widget(QStringLiteral("lineEdit"))));
    const QRect placed = rig.keyboard->frameGeometry();

    QString focusInDialog;
    bool visibleDuring = false;
    QRect frameDuring;
    DialogCloser closer;
    closer.closeNext<QFontDialog>(DialogCloser::Reject, [&](QFontDialog *dialog) {
        if (makeActive(dialog)) {
            // The size field; the others pass the focus to their lists.
            for (QLineEdit *field : dialog->findChildren<QLineEdit *>()) {
                if (!field->isReadOnly() && !field->focusProxy())
                    field->setFocus(Qt::OtherFocusReason);
            }
            settle();
            if (QWidget *now = QApplication::focusWidget())
                focusInDialog = QString::fromLatin1(now->metaObject()->className());
            visibleDuring = rig.keyboard->isVisible();
            frameDuring = rig.keyboard->frameGeometry();
            // Its buttons take the focus too; neither hides the keyboard.
            if (auto *button = dialog->findChild<QPushButton *>())
                button->setFocus(Qt::OtherFocusReason);
            settle();
            visibleDuring = visibleDuring && rig.keyboard->isVisible();
        }
    });
    fontKey->click();
    settle();
    QCOMPARE(focusInDialog, QStringLiteral("QLineEdit"));
    QVERIFY(visibleDuring);
    QCOMPARE(frameDuring, placed);
    QVERIFY(rig.keyboard->isVisible());
    QCOMPARE(rig.shows, 1);
    QCOMPARE(rig.hides, 0);
}

void tst_AutoShow::keyNotFoundBoxIsTheKeyboards()
{
    FocusFixture rig;
    QVERIFY(focus(rig.widget(QStringLiteral("lineEdit"))));
    QToolButton *key = rig.keyboard->findChild<QToolButton *>(QStringLiteral("btnA"));
    QVERIFY(key);
    key->setAccessibleName(QStringLiteral("not a code"));

    bool sawBox = false;
    bool visibleDuring = false;
    DialogCloser closer;
    closer.closeNext<QMessageBox>(DialogCloser::Accept, [&](QMessageBox *box) {
        sawBox = true;
        if (makeActive(box) && box->defaultButton())
            box->defaultButton()->setFocus(Qt::OtherFocusReason);
        settle();
        visibleDuring = rig.keyboard->isVisible();
    });
    key->click();
    settle();
    QVERIFY(sawBox);
    QVERIFY(visibleDuring);
    QVERIFY(rig.keyboard->isVisible());
    QCOMPARE(rig.hides, 0);
}

void tst_AutoShow::hostDialogOpenedByAKeyIsServed()
{
    FocusFixture rig;
    auto *edit = static_cast<QLineEdit *>(rig.widget(QStringLiteral("lineEdit")));
    QVERIFY(focus(edit));
    QToolButton *returnKey = keyWithCode(rig.keyboard.get(), Qt::Key_Return);
    QVERIFY(returnKey);

    // The host asks for a name when Return is typed; its field is served like any other.
    QRect dialogField;
    QRect frameDuring;
    bool visibleDuring = false;
    DialogCloser closer;
    connect(edit, &QLineEdit::returnPressed, this, [&] {
        QInputDialog dialog(rig.window());
        dialog.setWindowModality(Qt::ApplicationModal);
        closer.closeNext<QInputDialog>(DialogCloser::Reject, [&](QInputDialog *) {
            if (!makeActive(&dialog))
                return;
            if (auto *field = dialog.findChild<QLineEdit *>()) {
                field->setFocus(Qt::OtherFocusReason);
                settle();
                dialogField = globalRect(field);
            }
            visibleDuring = rig.keyboard->isVisible();
            frameDuring = rig.keyboard->frameGeometry();
        });
        // Right over the dialog's field: the keyboard must move away from there.
        const QRect available = rig.window()->screen()->availableGeometry();
        rig.keyboard->move(available.center() - rig.keyboard->rect().center());
        dialog.exec();
    });
    returnKey->click();
    settle();
    QVERIFY(visibleDuring);
    QVERIFY(!dialogField.isEmpty());
    QVERIFY(!frameDuring.intersects(dialogField));
}

void tst_AutoShow::placedOnScreen_data()
{
    // Where the field sits in its window, which fills the screen's free area: fractions of the
    // room the field leaves, and its size (a height of 0 is nine tenths of the window's).
    QTest::addColumn<QPointF>("where");
    QTest::addColumn<QSize>("size");
    QTest::newRow("top left") << QPointF(0, 0) << QSize(200, 30);
    QTest::newRow("top") << QPointF(0.5, 0) << QSize(200, 30);
    QTest::newRow("upper third") << QPointF(0.5, 0.33) << QSize(300, 30);
    QTest::newRow("middle") << QPointF(0.5, 0.5) << QSize(200, 30);
    QTest::newRow("lower third") << QPointF(0.5, 0.67) << QSize(300, 30);
    QTest::newRow("bottom") << QPointF(0.5, 1) << QSize(200, 30);
    QTest::newRow("bottom right") << QPointF(1, 1) << QSize(200, 30);
    QTest::newRow("left, middle") << QPointF(0, 0.5) << QSize(100, 30);
    QTest::newRow("wide text edit") << QPointF(0, 0.5) << QSize(-1, 80);
    QTest::newRow("tall text edit") << QPointF(0.5, 0.5) << QSize(200, 0);
}

void tst_AutoShow::placedOnScreen()
{
    QFETCH(QPointF, where);
    QFETCH(QSize, size);
    // Each screen in turn (the offscreen platform makes several from its configuration file
    // on Qt 6); the keyboard goes to the field's screen.
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        const QRect available = screen->availableGeometry();
        Rig plain;
        plain.build();
        QWidget &window = *plain.host;
        Tapomat &keyboard = *plain.keyboard;
        window.setWindowTitle(screen->name());
        // The frame's corner at the free area's: offscreen frames are a few pixels wide.
        window.move(available.topLeft());
        window.resize(available.size() - QSize(8, 8));
        QTextEdit *field = new QTextEdit(&window);
        const QSize fieldSize(size.width() < 0 ? window.width() : size.width(),
                              size.height() == 0 ? window.height() * 9 / 10 : size.height());
        field->setGeometry(int(where.x() * (window.width() - fieldSize.width())),
                           int(where.y() * (window.height() - fieldSize.height())),
                           fieldSize.width(), fieldSize.height());
        TapomatAutoShow autoShow(&keyboard, &window);
        QVERIFY(focus(field));
        QTRY_VERIFY(keyboard.isVisible());
        settle();
        QCOMPARE(keyboard.screen(), screen);
        verifyClearOf(&keyboard, globalRect(field), globalCursor(field), available);
        if (QTest::currentTestFailed())
            qWarning("on screen %s (%d,%d %dx%d)", qPrintable(screen->name()), available.x(),
                     available.y(), available.width(), available.height());
    }
}

void tst_AutoShow::followsTheFieldToAnotherScreen()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        QSKIP("One screen only; on Qt 6, tst_autoshow_twoscreens gives the offscreen platform "
              "two (Qt 5's offscreen platform always has one)");
    // A window on each screen, the keyboard serving both: the focus moves from the first
    // window's field to the second's, and the keyboard with it.
    QWidget windows[2];
    QLineEdit *fields[2];
    for (int i = 0; i < 2; ++i) {
        const QRect available = screens.at(i)->availableGeometry();
        windows[i].move(available.topLeft());
        windows[i].resize(available.width() / 2, available.height() / 2);
        fields[i] = new QLineEdit(&windows[i]);
        windows[i].show();
        QVERIFY(QTest::qWaitForWindowExposed(&windows[i]));
    }
    // Each window is activated as it shows.
    settle();
    Tapomat keyboard(&windows[0]);
    TapomatAutoShow autoShow(&keyboard);
    for (int i = 0; i < 2; ++i) {
        QVERIFY(focus(fields[i]));
        QTRY_VERIFY(keyboard.isVisible());
        settle();
        QCOMPARE(keyboard.screen(), screens.at(i));
        verifyClearOf(&keyboard, globalRect(fields[i]), globalCursor(fields[i]),
                      screens.at(i)->availableGeometry());
    }
}

void tst_AutoShow::screenRemoved_data()
{
    // The screen that goes holds the field and the keyboard, or only the keyboard, which the
    // user moved there.
    QTest::addColumn<bool>("movedByUser");
    QTest::newRow("the field's screen") << false;
    QTest::newRow("the screen the user moved the keyboard to") << true;
}

void tst_AutoShow::screenRemoved()
{
#ifndef TAPOMAT_OFFSCREEN_SCREENS
    QSKIP("Only Qt 6's offscreen platform adds and removes screens here; the Xvfb end-to-end "
          "test removes a screen on Qt 6 and changes the free area on Qt 5 and 6");
#else
    QFETCH(bool, movedByUser);
    const QRect first(0, 0, 800, 480);
    const QRect second(800, 0, 1280, 1024);
    QJsonObject original;
    if (!setOffscreenScreens({ first, second }, &original))
        QSKIP("This platform cannot change its screens from here");
    struct Restore
    {
        QJsonObject original;
        ~Restore()
        {
            QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
            reinterpret_cast<void (*)(const QJsonObject &, QPlatformNativeInterface *)>(
                native->nativeResourceForIntegration("setConfiguration"))(original, native);
        }
    } restore { original };
    QScreen *stays = QGuiApplication::screenAt(first.center());
    QScreen *goes = QGuiApplication::screenAt(second.center());
    QVERIFY(stays && goes && stays != goes);

    Rig plain;
    plain.build();
    QWidget &window = *plain.host;
    Tapomat &keyboard = *plain.keyboard;
    const QRect home = (movedByUser ? stays : goes)->availableGeometry();
    window.move(home.topLeft());
    window.resize(400, 200);
    auto *field = new QLineEdit(&window);
    field->setGeometry(10, 150, 200, 30);
    TapomatAutoShow autoShow(&keyboard, &window);
    QVERIFY(focus(field));
    QTRY_VERIFY(keyboard.isVisible());
    settle();
    if (movedByUser) {
        keyboard.move(second.topLeft() + QPoint(40, 40));
        settle();
    }
    QVERIFY(goes->availableGeometry().contains(keyboard.frameGeometry()));

    // The screen goes while the focus stays in the field: the keyboard comes to the screen
    // that Qt gives the field's window now, placed as for the field.
    QVERIFY(setOffscreenScreens({ first }));
    settle();
    QCOMPARE(QGuiApplication::screens().size(), 1);
    verifyClearOf(&keyboard, globalRect(field), globalCursor(field), stays->availableGeometry());
#endif
}

void tst_AutoShow::fieldInScrollArea()
{
    // A text edit far taller than the screen, in a scroll area at the top of the window: what
    // shows of it, not all of it, is what the keyboard keeps clear of.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    Rig plain;
    plain.build();
    QWidget &window = *plain.host;
    Tapomat &keyboard = *plain.keyboard;
    window.move(available.topLeft());
    window.resize(400, available.height() / 3);
    auto *area = new QScrollArea(&window);
    area->setGeometry(window.rect());
    auto *content = new QWidget;
    content->resize(380, 3 * available.height());
    auto *field = new QTextEdit(content);
    field->setGeometry(0, 40, 380, 2 * available.height());
    area->setWidget(content);
    TapomatAutoShow autoShow(&keyboard, &window);
    // Laid out first: the scroll bars come and go while the window first shows.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(focus(field));
    QTRY_VERIFY(keyboard.isVisible());
    settle();
    const QRect shown = globalRect(area->viewport()) & globalRect(field);
    QVERIFY(!shown.isEmpty());
    verifyClearOf(&keyboard, shown, QRect(), available);
    QCOMPARE(keyboard.frameGeometry().top(), shown.bottom() + 1);
}

void tst_AutoShow::movedKeyboardStaysForTheSameField()
{
    FocusFixture rig;
    QWidget *lineEdit = rig.widget(QStringLiteral("lineEdit"));
    QVERIFY(focus(lineEdit));
    const QPoint moved = rig.keyboard->pos() + QPoint(7, 9);
    rig.keyboard->move(moved);
    QVERIFY(focus(rig.keyboard->findChild<QWidget *>(QStringLiteral("sliderOpacity"))));
    QVERIFY(focus(lineEdit));
    settle();
    QCOMPARE(rig.keyboard->pos(), moved);
    // Hidden and shown again, by the host or the hardware button, it comes back where it was.
    rig.keyboard->hide();
    rig.keyboard->show();
    settle();
    QCOMPARE(rig.keyboard->pos(), moved);
    // Another field: placed for it.
    QWidget *textEdit = rig.widget(QStringLiteral("textEdit"));
    QVERIFY(focus(textEdit));
    settle();
    QVERIFY(rig.keyboard->pos() != moved);
    QVERIFY(!rig.keyboard->frameGeometry().intersects(globalRect(textEdit)));
    // Hidden and shown by the host without being moved: placed again, here where it was.
    const QPoint placed = rig.keyboard->pos();
    rig.keyboard->hide();
    rig.keyboard->show();
    QCOMPARE(rig.keyboard->pos(), placed);
}

void tst_AutoShow::resizedKeyboardPlacedAgain()
{
    // A field low on the screen: the keyboard goes above it, and grows down onto it.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    Rig plain;
    plain.build();
    QWidget &window = *plain.host;
    Tapomat &keyboard = *plain.keyboard;
    window.move(available.topLeft());
    window.resize(available.size() - QSize(8, 8));
    auto *field = new QLineEdit(&window);
    field->setGeometry(10, window.height() - 40, 200, 30);
    TapomatAutoShow autoShow(&keyboard, &window);
    QVERIFY(focus(field));
    QTRY_VERIFY(keyboard.isVisible());
    settle();
    QVERIFY(keyboard.frameGeometry().bottom() < globalRect(field).top());
    // As far as the screen allows.
    const QSize frame = keyboard.frameGeometry().size();
    keyboard.resize(keyboard.size()
                    + QSize(qMin(40, available.width() - frame.width()),
                            qMin(60, available.height() - frame.height())));
    settle();
    verifyClearOf(&keyboard, globalRect(field), globalCursor(field), available);
}

void tst_AutoShow::shownAgainForAMovedField()
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    Rig plain;
    plain.build();
    QWidget &window = *plain.host;
    Tapomat &keyboard = *plain.keyboard;
    window.move(available.topLeft());
    auto *field = new QLineEdit(&window);
    window.resize(field->sizeHint() + QSize(20, 20));
    TapomatAutoShow autoShow(&keyboard, &window);
    QVERIFY(focus(field));
    QTRY_VERIFY(keyboard.isVisible());
    settle();
    // Hidden by the host, the window moves to where the keyboard was; shown again, the
    // keyboard does not come back over the field.
    keyboard.hide();
    window.move(keyboard.pos());
    settle();
    QVERIFY(keyboard.frameGeometry().intersects(globalRect(field)));
    keyboard.show();
    settle();
    verifyClearOf(&keyboard, globalRect(field), globalCursor(field), available);
}

QTEST_MAIN(tst_AutoShow)
#include "tst_autoshow.moc"
