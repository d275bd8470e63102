// SPDX-License-Identifier: BSD-3-Clause
#include "rig.h"
#include "tapomat.h"

#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

// A pointer tap on widget as the window system delivers it: a window that a modal window
// blocks does not get it. (A QWidget overload of QTest::mouseClick on Qt 5 hands the events to
// the widget directly, past the blocking.)
static void tap(QWidget *widget)
{
    QWidget *window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      widget->mapTo(window, widget->rect().center()));
}

static bool activate(QWidget *window)
{
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// The rig's host with a line edit that has the focus, its keyboard, and a plain tool window
// standing beside the keyboard: what a modal dialog blocks the bystander shows. The recorder
// stays unused; these cases read what a line edit made of the keys.
struct Desk : Rig
{
    QLineEdit *edit;
    QWidget bystander;
    QToolButton *toggle;

    Desk()
        : toggle(new QToolButton(&bystander))
    {
        build();
        edit = new QLineEdit(host.get());
        (new QVBoxLayout(host.get()))->addWidget(edit);
        host->setGeometry(20, 20, 300, 200);
        keyboard->move(20, 300);
        bystander.setWindowFlags(Qt::Tool);
        bystander.setGeometry(400, 20, 60, 60);
        toggle->setCheckable(true);
    }

    // Shows the host with the focus in its line edit; the offscreen platform activates every
    // window it shows, whatever it asks for, so the host is made active again after the others.
    bool show(bool withKeyboard = true)
    {
        if (!ready(edit) || (withKeyboard && !showWindows()))
            return false;
        return activate(host.get()) && QApplication::focusWidget() == edit;
    }

    // Shows the keyboard and the bystander.
    bool showWindows()
    {
        keyboard->show();
        bystander.show();
        return QTest::qWaitForWindowExposed(keyboard.get())
            && QTest::qWaitForWindowExposed(&bystander);
    }

    // Whether a tap reaches the bystander, putting it back as it was.
    bool bystanderReachable()
    {
        const bool before = toggle->isChecked();
        ::tap(toggle);
        const bool reached = toggle->isChecked() != before;
        toggle->setChecked(before);
        return reached;
    }
};

// A dialog with a line edit that has the dialog's focus.
struct EditDialog
{
    QDialog dialog;
    QLineEdit *edit;

    explicit EditDialog(QWidget *parent, Qt::WindowModality modality = Qt::ApplicationModal)
        : dialog(parent)
        , edit(new QLineEdit(&dialog))
    {
        (new QVBoxLayout(&dialog))->addWidget(edit);
        dialog.setWindowModality(modality);
    }

    bool show()
    {
        dialog.show();
        edit->setFocus();
        return QTest::qWaitForWindowExposed(&dialog) && dialog.focusWidget() == edit;
    }
};

// The keyboard's window: it never takes the activation or the focus from the window it types
// into, and stays usable above modal dialogs, nested, window-modal, deleted or its own.
// Built for both keyboards; the library's alone has the font chooser and follows the focus.
class tst_Windows : public QObject
{
    Q_OBJECT
private slots:
    void windowKind();
    void pointerKeepsFocus_data();
    void pointerKeepsFocus();
    void modalDialog_data();
    void modalDialog();
    void nestedModals_data();
    void nestedModals();
    void dialogFromKeyboardTap();
    void deletedWhileLent_data();
    void deletedWhileLent();
#ifndef TAPOMAT_DEMO_KEYBOARD
    void ownFontDialog();
    void followsFocus();
#endif
};

void tst_Windows::windowKind()
{
    Rig rig;
    rig.build();
    Tapomat &keyboard = *rig.keyboard;
    QVERIFY(keyboard.isWindow());
    QVERIFY(!keyboard.parentWidget());
    QCOMPARE(keyboard.windowType(), Qt::Tool);
    QVERIFY(keyboard.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    // Window managers raise the window they activate; the keyboard has to stay reachable.
    QVERIFY(keyboard.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(keyboard.testAttribute(Qt::WA_ShowWithoutActivating));
    const QList<QWidget *> widgets = keyboard.findChildren<QWidget *>();
    QVERIFY(widgets.size() > 99);
    for (const QWidget *widget : widgets)
        QVERIFY2(widget->focusPolicy() == Qt::NoFocus, qPrintable(widget->objectName()));

    // What the platform reads.
    keyboard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&keyboard));
    QWindow *window = keyboard.windowHandle();
    QCOMPARE(window->type(), Qt::Tool);
    QVERIFY(window->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    QVERIFY(!window->transientParent());
    // Even where a platform activates it, nothing in it takes the focus.
    QVERIFY(!keyboard.focusWidget());
}

void tst_Windows::pointerKeepsFocus_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("letter key") << "btnA";
    QTest::newRow("modifier key") << "btnShiftLeft";
    QTest::newRow("slider") << "sliderOpacity";
    QTest::newRow("check box") << "checkBoxShowNumPad";
}

void tst_Windows::pointerKeepsFocus()
{
    QFETCH(QString, name);
    Desk desk;
    QVERIFY(desk.show());
    QWidget *widget = desk.keyboard->findChild<QWidget *>(name);
    QVERIFY(widget);
    if (!widget->isVisible())
        QSKIP("This keyboard does not show it");
    auto *button = qobject_cast<QAbstractButton *>(widget);
    auto *slider = qobject_cast<QAbstractSlider *>(widget);
    const bool checked = button && button->isChecked();
    const int value = slider ? slider->value() : 0;

    tap(widget);
    QCOMPARE(QApplication::activeWindow(), desk.host.get());
    QCOMPARE(QApplication::focusWidget(), desk.edit);
    QVERIFY(!desk.keyboard->focusWidget());
    // And the pointer worked it.
    if (slider)
        QVERIFY(slider->value() != value);
    else if (button->isCheckable())
        QVERIFY(button->isChecked() != checked);
    else
        QCOMPARE(desk.edit->text(), QStringLiteral("a"));
}

void tst_Windows::modalDialog_data()
{
    QTest::addColumn<Qt::WindowModality>("modality");
    QTest::addColumn<bool>("parented");
    QTest::addColumn<bool>("keyboardFirst");
    QTest::newRow("application modal") << Qt::ApplicationModal << true << true;
    QTest::newRow("application modal, no parent") << Qt::ApplicationModal << false << true;
    QTest::newRow("keyboard first shown during it") << Qt::ApplicationModal << true << false;
    QTest::newRow("window modal") << Qt::WindowModal << true << true;
    QTest::newRow("window modal, keyboard shown during it") << Qt::WindowModal << true << false;
}

void tst_Windows::modalDialog()
{
    QFETCH(Qt::WindowModality, modality);
    QFETCH(bool, parented);
    QFETCH(bool, keyboardFirst);
    Desk desk;
    QVERIFY(desk.show(keyboardFirst));
    EditDialog modal(parented ? desk.host.get() : nullptr, modality);
    QVERIFY(modal.show());
    if (!keyboardFirst)
        QVERIFY(desk.showWindows());

    QCOMPARE(desk.bystanderReachable(), modality != Qt::ApplicationModal);
    tap(desk.keyboard->btnA);
    tap(desk.keyboard->btnShiftLeft);
    tap(desk.keyboard->btnB);
    QCOMPARE(modal.edit->text(), QStringLiteral("aB"));
    QCOMPARE(desk.edit->text(), QString());

    modal.dialog.hide();
    QVERIFY(desk.bystanderReachable());
    QVERIFY(activate(desk.host.get()));
    tap(desk.keyboard->btnC);
    QCOMPARE(desk.edit->text(), QStringLiteral("c"));
    QCOMPARE(desk.keyboard->windowHandle()->transientParent(), nullptr);
}

void tst_Windows::nestedModals_data()
{
    QTest::addColumn<bool>("onFirst");
    QTest::addColumn<Qt::WindowModality>("modality");
    QTest::newRow("on the first") << true << Qt::ApplicationModal;
    QTest::newRow("on the host") << false << Qt::ApplicationModal;
    QTest::newRow("window modal on the first") << true << Qt::WindowModal;
}

void tst_Windows::nestedModals()
{
    QFETCH(bool, onFirst);
    QFETCH(Qt::WindowModality, modality);
    Desk desk;
    QVERIFY(desk.show());
    EditDialog first(desk.host.get());
    QVERIFY(first.show());
    tap(desk.keyboard->btnA);
    EditDialog second(onFirst ? &first.dialog : desk.host.get(), modality);
    QVERIFY(second.show());
    tap(desk.keyboard->btnB);
    QVERIFY(!desk.bystanderReachable());

    // Closing the topmost one leaves the keyboard to the one below, however they are related.
    second.dialog.hide();
    QVERIFY(activate(&first.dialog));
    tap(desk.keyboard->btnC);
    QVERIFY(!desk.bystanderReachable());
    first.dialog.hide();
    QVERIFY(activate(desk.host.get()));
    tap(desk.keyboard->btnD);

    QCOMPARE(first.edit->text(), QStringLiteral("ac"));
    QCOMPARE(second.edit->text(), QStringLiteral("b"));
    QCOMPARE(desk.edit->text(), QStringLiteral("d"));
    QVERIFY(desk.bystanderReachable());
    QCOMPARE(desk.keyboard->windowHandle()->transientParent(), nullptr);
}

// A key whose shortcut opens an input dialog in a nested loop, as a host's F2 may: the
// keyboard types into the dialog and closes it with Return.
void tst_Windows::dialogFromKeyboardTap()
{
    Desk desk;
    QVERIFY(desk.show());
    QString entered;
    bool accepted = false;
    auto *ask = new QAction(desk.host.get());
    ask->setShortcut(QKeySequence(Qt::Key_F2));
    desk.host->addAction(ask);
    connect(ask, &QAction::triggered, desk.host.get(), [&] {
        entered = QInputDialog::getText(desk.host.get(), QString(), QStringLiteral("Name"),
                                        QLineEdit::Normal, QString(), &accepted);
    });
    bool asked = false;
    // Whatever was typed, the closer closes the dialog if Return did not, and the test goes on.
    DialogCloser closer;
    closer.closeNext<QInputDialog>(DialogCloser::Reject, [&](QInputDialog *) {
        asked = true;
        tap(desk.keyboard->btnX);
        tap(desk.keyboard->btnY);
        tap(desk.keyboard->btnReturn);
    });

    tap(desk.keyboard->btnF2);
    QVERIFY(asked);
    QVERIFY(accepted);
    QCOMPARE(entered, QStringLiteral("xy"));
    QVERIFY(activate(desk.host.get()));
    tap(desk.keyboard->btnZ);
    QCOMPARE(desk.edit->text(), QStringLiteral("z"));
}

void tst_Windows::deletedWhileLent_data()
{
    QTest::addColumn<bool>("dialogGoes");
    QTest::newRow("dialog deleted") << true;
    QTest::newRow("keyboard deleted") << false;
}

void tst_Windows::deletedWhileLent()
{
    QFETCH(bool, dialogGoes);
    Rig rig;
    rig.build();
    auto *edit = new QLineEdit(rig.host.get());
    QVERIFY(rig.ready(edit));
    rig.showKeyboard();
    auto *modal = new EditDialog(rig.host.get());
    QVERIFY(modal->show());
    tap(rig.keyboard->btnA);
    QCOMPARE(modal->edit->text(), QStringLiteral("a"));

    if (dialogGoes) {
        delete modal;
        QVERIFY(activate(rig.host.get()));
        tap(rig.keyboard->btnB);
        QCOMPARE(edit->text(), QStringLiteral("b"));
        QCOMPARE(rig.keyboard->windowHandle()->transientParent(), nullptr);
        rig.keyboard.reset();
    } else {
        rig.keyboard.reset();
        modal->dialog.hide();
        delete modal;
    }
}

#ifndef TAPOMAT_DEMO_KEYBOARD
// The keyboard's font chooser is a dialog of its own: it is active and has a focus widget,
// and the keyboard stays usable above it.
void tst_Windows::ownFontDialog()
{
    Desk desk;
    QVERIFY(desk.show());
    bool opened = false;
    bool active = false;
    bool focused = false;
    bool shiftLatched = false;
    DialogCloser closer;
    closer.closeNext<QFontDialog>(DialogCloser::Reject, [&](QFontDialog *dialog) {
        opened = true;
        active = QTest::qWaitForWindowActive(dialog);
        focused = dialog->focusWidget() && QApplication::focusWidget() == dialog->focusWidget();
        tap(desk.keyboard->btnShiftLeft);
        shiftLatched = desk.keyboard->btnShiftLeft->isChecked();
    });
    tap(desk.keyboard->btnXTKU);
    QVERIFY(opened);
    QVERIFY(active);
    QVERIFY(focused);
    QVERIFY(shiftLatched);
    QCOMPARE(desk.keyboard->windowHandle()->transientParent(), nullptr);
}

// Following the focus, the keys go to the focus widget of whichever window has it, and keep
// going to the last one while none has; off again, they go to the target.
void tst_Windows::followsFocus()
{
    Desk desk;
    QVERIFY(desk.show());
    QVERIFY(!desk.keyboard->followsFocus());
    EditDialog second(nullptr, Qt::NonModal);
    QVERIFY(second.show());
    QVERIFY(activate(&second.dialog));
    tap(desk.keyboard->btnA);
    QCOMPARE(desk.edit->text(), QStringLiteral("a"));

    desk.keyboard->setFollowsFocus(true);
    QVERIFY(desk.keyboard->followsFocus());
    tap(desk.keyboard->btnB);
    QCOMPARE(second.edit->text(), QStringLiteral("b"));
    QVERIFY(activate(desk.host.get()));
    tap(desk.keyboard->btnC);
    QCOMPARE(desk.edit->text(), QStringLiteral("ac"));
    QVERIFY(activate(&second.dialog));
    // A window with nothing that takes the focus: no focus widget in the application now.
    QWidget blank;
    blank.show();
    QVERIFY(activate(&blank));
    QCOMPARE(QApplication::focusWidget(), nullptr);
    tap(desk.keyboard->btnD);
    QCOMPARE(second.edit->text(), QStringLiteral("bd"));
    // A modal dialog takes the keys while it runs.
    EditDialog modal(desk.host.get());
    QVERIFY(modal.show());
    tap(desk.keyboard->btnE);
    QCOMPARE(modal.edit->text(), QStringLiteral("e"));
    modal.dialog.hide();

    desk.keyboard->setFollowsFocus(false);
    QVERIFY(activate(&second.dialog));
    tap(desk.keyboard->btnF);
    QCOMPARE(desk.edit->text(), QStringLiteral("acf"));
    QCOMPARE(second.edit->text(), QStringLiteral("bd"));
}
#endif

QTEST_MAIN(tst_Windows)
#include "tst_windows.moc"
