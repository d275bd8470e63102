// SPDX-License-Identifier: BSD-3-Clause
#include "rig.h"
#include "tapomat.h"
#include "touchscreen.h"

#include <functional>

#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QThread>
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
    // Not qWaitForWindowActive(): a window counts as active there while a window transient for
    // it, such as the keyboard, has the activation.
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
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

// A dialog as applications have them, for the keys a popup gets: a menu bar (File: &Save,
// &Export, &Recent with &One and &Two), a line edit with a completer (apple, apricot, banana), an
// editable combo box (alpha, beta), a button with a menu (&First, &Second), a default button,
// and F3, which opens a context menu (&Upper, &Lower) in a loop of its own; its keyboard lies
// beside it.
struct PopupDesk
{
    // Counts what would close a real dialog (Escape) and stays open.
    struct Dialog : QDialog
    {
        int closeRequests = 0;
        void done(int) override
        {
            ++closeRequests;
        }
    };

    Dialog dialog;
    QMenuBar *menuBar;
    QMenu *fileMenu;
    QMenu *recentMenu;
    QLineEdit *edit;
    QComboBox *combo;
    QPushButton *menuButton;
    QPushButton *ok;
    Owned<Tapomat> keyboard;
    QStringList fired;
    int okClicks = 0;

    PopupDesk()
        : menuBar(new QMenuBar(&dialog))
        , edit(new QLineEdit(&dialog))
        , combo(new QComboBox(&dialog))
        , menuButton(new QPushButton(QStringLiteral("Menu"), &dialog))
        , ok(new QPushButton(QStringLiteral("OK"), &dialog))
    {
        auto *layout = new QVBoxLayout(&dialog);
        layout->setMenuBar(menuBar);
        layout->addWidget(edit);
        layout->addWidget(combo);
        layout->addWidget(menuButton);
        layout->addWidget(ok);
        fileMenu = menuBar->addMenu(QStringLiteral("&File"));
        fileMenu->setObjectName(QStringLiteral("fileMenu"));
        for (const char *name : { "&Save", "&Export" })
            fire(fileMenu->addAction(QLatin1String(name)));
        recentMenu = fileMenu->addMenu(QStringLiteral("&Recent"));
        recentMenu->setObjectName(QStringLiteral("recentMenu"));
        for (const char *name : { "&One", "&Two" })
            fire(recentMenu->addAction(QLatin1String(name)));
        edit->setObjectName(QStringLiteral("edit"));
        edit->setCompleter(new QCompleter(
            { QStringLiteral("apple"), QStringLiteral("apricot"), QStringLiteral("banana") },
            edit));
        combo->setObjectName(QStringLiteral("combo"));
        auto *buttonMenu = new QMenu(menuButton);
        buttonMenu->setObjectName(QStringLiteral("buttonMenu"));
        for (const char *name : { "&First", "&Second" })
            fire(buttonMenu->addAction(QLatin1String(name)));
        menuButton->setObjectName(QStringLiteral("menuButton"));
        menuButton->setMenu(buttonMenu);
        combo->setEditable(true);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, [this] { ++okClicks; });
        auto *context = new QAction(&dialog);
        context->setShortcut(Qt::Key_F3);
        dialog.addAction(context);
        QObject::connect(context, &QAction::triggered, [this] {
            QMenu menu(edit);
            menu.setObjectName(QStringLiteral("contextMenu"));
            for (const char *name : { "&Upper", "&Lower" })
                fire(menu.addAction(QLatin1String(name)));
            menu.exec(edit->mapToGlobal(QPoint(0, edit->height())));
        });
        dialog.setGeometry(20, 20, 300, 200);
        keyboard.reset(new Tapomat(&dialog));
        keyboard->move(20, 300);
    }

    void fire(QAction *action)
    {
        QObject::connect(action, &QAction::triggered,
                         [this, action] { fired << action->text().remove(QLatin1Char('&')); });
    }

    // Shows the dialog and the keyboard, with the focus in the field named focus and everything
    // else as at the start.
    bool show(const QString &focus)
    {
        edit->clear();
        combo->clear();
        combo->addItems({ QStringLiteral("alpha"), QStringLiteral("beta") });
        fired.clear();
        okClicks = dialog.closeRequests = 0;
        dialog.show();
        keyboard->show();
        if (!QTest::qWaitForWindowExposed(&dialog) || !QTest::qWaitForWindowExposed(keyboard.get())
            || !activate(&dialog))
            return false;
        QWidget *field = dialog.findChild<QWidget *>(focus);
        field->setFocus();
        return QApplication::focusWidget() == field;
    }

    // What the keys changed, one line: the fields that differ from the start, then the popup
    // that is open ("-" for none).
    QString state() const
    {
        QStringList changed;
        if (!edit->text().isEmpty())
            changed << QStringLiteral("edit=") + edit->text();
        if (combo->currentText() != QLatin1String("alpha"))
            changed << QStringLiteral("combo=") + combo->currentText();
        if (!fired.isEmpty())
            changed << QStringLiteral("fired=") + fired.join(QLatin1Char('|'));
        if (okClicks)
            changed << QStringLiteral("ok=%1").arg(okClicks);
        if (dialog.closeRequests)
            changed << QStringLiteral("closes=%1").arg(dialog.closeRequests);
        const QWidget *popup = QApplication::activePopupWidget();
        changed << QStringLiteral("popup=")
                + (!popup ? QStringLiteral("-")
                       : popup->objectName().isEmpty()
                       ? QLatin1String(popup->metaObject()->className())
                       : popup->objectName());
        return changed.join(QLatin1Char(' '));
    }
};

// One step of a sequence: what a hardware keyboard sends for it, and the keys to tap instead.
struct Stroke
{
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    QStringList taps;
};

// token is a letter, or a name from the table below.
static Stroke stroke(const QString &token)
{
    static const struct
    {
        const char *token;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *text;
        const char *taps;
    } named[] = {
        { "Down", Qt::Key_Down, Qt::NoModifier, "", "btnArrowD" },
        { "Up", Qt::Key_Up, Qt::NoModifier, "", "btnArrowU" },
        { "Right", Qt::Key_Right, Qt::NoModifier, "", "btnArrowR" },
        { "Return", Qt::Key_Return, Qt::NoModifier, "", "btnReturn" },
        { "Esc", Qt::Key_Escape, Qt::NoModifier, "", "btnEsc" },
        { "F3", Qt::Key_F3, Qt::NoModifier, "", "btnF3" },
        { "F4", Qt::Key_F4, Qt::NoModifier, "", "btnF4" },
        { "Space", Qt::Key_Space, Qt::NoModifier, " ", "btnSpace" },
        { "Alt+F", Qt::Key_F, Qt::AltModifier, "f", "btnAltLeft btnF" },
    };
    for (const auto &entry : named) {
        if (token == QLatin1String(entry.token))
            return { entry.key, entry.modifiers, QLatin1String(entry.text),
                     QString::fromLatin1(entry.taps).split(QLatin1Char(' ')) };
    }
    const QChar letter = token.at(0).toUpper();
    return { letter.unicode(),
             Qt::NoModifier,
             token.toLower(),
             { QStringLiteral("btn") + QString(letter) } };
}

// Performs each token in turn from the event loop, so that a token that runs a loop of its own
// (a menu's exec()) gets the next ones inside it, but no token comes while the one before still
// delivers its events (a slow machine may take longer than the pause between two); then reads
// state and closes the popups left open. Returns what state read; empty when the tokens did not
// all come.
static QString play(const QStringList &tokens, const std::function<void(const QString &)> &perform,
                    const std::function<QString()> &state)
{
    QObject context;
    int next = 0;
    // The event loop level at which the token in progress started; -1 while none is.
    int performing = -1;
    QString result;
    std::function<void()> step = [&] {
        QTimer::singleShot(20, &context, step);
        if (performing >= 0 && QThread::currentThread()->loopLevel() <= performing)
            return;
        if (next == tokens.size()) {
            if (!result.isEmpty())
                return;
            result = state();
            for (int i = 0; i < 10 && QApplication::activePopupWidget(); ++i)
                QApplication::activePopupWidget()->close();
            return;
        }
        const QString token = tokens.at(next++);
        const int outer = performing;
        performing = QThread::currentThread()->loopLevel();
        perform(token);
        performing = outer;
    };
    QTimer::singleShot(0, &context, step);
    if (!QTest::qWaitFor([&] { return !result.isEmpty(); }, 10000))
        return QString();
    return result;
}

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
    void popupKeys_data();
    void popupKeys();
    void popupPointer();
    void popupGoes_data();
    void popupGoes();
    void popupTouch();
    void staysAboveHost_data();
    void staysAboveHost();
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
    QCOMPARE(desk.keyboard->windowHandle()->transientParent(), desk.host->windowHandle());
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
    QCOMPARE(desk.keyboard->windowHandle()->transientParent(), desk.host->windowHandle());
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
        QCOMPARE(rig.keyboard->windowHandle()->transientParent(), rig.host->windowHandle());
        rig.keyboard.reset();
    } else {
        rig.keyboard.reset();
        modal->dialog.hide();
        delete modal;
    }
}

void tst_Windows::popupKeys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("completer, picked") << "edit" << "a p Down Return" << "edit=apple popup=-";
    QTest::newRow("completer, closed") << "edit" << "a p Esc" << "edit=ap popup=-";
    QTest::newRow("completer, typed on") << "edit" << "a p r" << "edit=apr popup=QListView";
    QTest::newRow("combo box list, picked") << "combo" << "F4 Down Return" << "combo=beta popup=-";
    QTest::newRow("combo box list, a letter") << "combo" << "F4 b" << "popup=QComboBoxPrivateContainer";
    QTest::newRow("menu bar") << "edit" << "Alt+F Down Return" << "fired=Export popup=-";
    QTest::newRow("menu bar, mnemonic") << "edit" << "Alt+F s" << "fired=Save popup=-";
    QTest::newRow("submenu") << "edit" << "Alt+F r Down Return" << "fired=Two popup=-";
    QTest::newRow("submenu, closed") << "edit" << "Alt+F r Esc" << "popup=fileMenu";
    QTest::newRow("button menu") << "menuButton" << "Space Down Return" << "fired=First popup=-";
    QTest::newRow("button menu, mnemonic") << "menuButton" << "Space s" << "fired=Second popup=-";
    QTest::newRow("context menu") << "edit" << "F3 Down Return" << "fired=Upper popup=-";
    QTest::newRow("context menu, mnemonic") << "edit" << "F3 l" << "fired=Lower popup=-";
    // clang-format on
}

// Keys while a popup is open go where a hardware keyboard's go: to the popup, which passes on
// what it does not handle. Each sequence is typed twice, once with the window system's key events
// and once with pointer taps on the keyboard; the first tap after a popup opens is one of them.
void tst_Windows::popupKeys()
{
    QFETCH(QString, focus);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    PopupDesk desk;
    const QStringList tokens = keys.split(QLatin1Char(' '));
    QStringList states;
    for (const bool taps : { false, true }) {
        QVERIFY(desk.show(focus));
        states << play(
            tokens,
            [&](const QString &token) {
                const Stroke typed = stroke(token);
                if (taps) {
                    for (const QString &name : typed.taps)
                        tap(desk.keyboard->findChild<QToolButton *>(name));
                    return;
                }
                QWidget *popup = QApplication::activePopupWidget();
                QWindow *window = (popup ? popup : &desk.dialog)->windowHandle();
                QTest::keyClick(window, Qt::Key(typed.key), typed.modifiers);
            },
            [&] { return desk.state(); });
    }
    QCOMPARE(states.at(1), states.at(0));
    QCOMPARE(states.at(0), expected);
}

// While a popup is open, a press on the keyboard is a tap on its key and a drag moves its slider,
// and neither closes the popup; what lands on the popup, even where it lies over the keyboard,
// stays the popup's, and a tap anywhere else closes it, as without a keyboard.
void tst_Windows::popupPointer()
{
    PopupDesk desk;
    QVERIFY(desk.show(QStringLiteral("edit")));
    QMenu *menu = desk.fileMenu;
    menu->popup(desk.dialog.mapToGlobal(QPoint(0, 0)));
    QTRY_COMPARE(QApplication::activePopupWidget(), menu);

    tap(desk.keyboard->btnArrowD);
    tap(desk.keyboard->btnArrowD);
    QCOMPARE(QApplication::activePopupWidget(), menu);
    QVERIFY(menu->activeAction());
    QCOMPARE(menu->activeAction()->text(), QStringLiteral("&Export"));

    QAbstractSlider *slider = desk.keyboard->sliderOpacity;
    QWindow *keys = desk.keyboard->windowHandle();
    const int value = slider->value();
    const QPoint from = slider->mapTo(desk.keyboard.get(), QPoint(2, slider->height() / 2));
    const QPoint to = from + QPoint(slider->width() - 4, 0);
    QTest::mousePress(keys, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(keys, to);
    QTest::mouseRelease(keys, Qt::LeftButton, Qt::NoModifier, to);
    QVERIFY(slider->value() != value);
    QCOMPARE(QApplication::activePopupWidget(), menu);

    // The menu laid over the keyboard's keys: a tap on its item there picks the item.
    menu->move(desk.keyboard->mapToGlobal(QPoint(0, 0)));
    QTRY_COMPARE(menu->geometry().topLeft(), desk.keyboard->mapToGlobal(QPoint(0, 0)));
    const QRect save = menu->actionGeometry(menu->actions().at(0));
    QTest::mouseClick(keys, Qt::LeftButton, Qt::NoModifier,
                      desk.keyboard->mapFromGlobal(menu->mapToGlobal(save.center())));
    QCOMPARE(desk.fired, QStringList { QStringLiteral("Save") });
    QVERIFY(!QApplication::activePopupWidget());

    menu->popup(desk.dialog.mapToGlobal(QPoint(0, 0)));
    QTRY_COMPARE(QApplication::activePopupWidget(), menu);
    tap(desk.ok);
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(desk.edit->text(), QString());
    QCOMPARE(desk.fired, QStringList { QStringLiteral("Save") });
}

void tst_Windows::popupGoes_data()
{
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<bool>("midTap");
    QTest::newRow("closed between taps") << false << false;
    QTest::newRow("deleted between taps") << true << false;
    QTest::newRow("closed while a key is pressed") << false << true;
    QTest::newRow("deleted while a key is pressed") << true << true;
}

// The popup closes, or is deleted, while the keyboard taps into it: between two taps, or between
// the press and the release of one. Nothing is lost, and the keys go to the target again.
void tst_Windows::popupGoes()
{
    QFETCH(bool, deleted);
    QFETCH(bool, midTap);
    PopupDesk desk;
    QVERIFY(desk.show(QStringLiteral("edit")));
    auto *popup = new QMenu(desk.edit);
    popup->addAction(QStringLiteral("&Item"));
    popup->popup(desk.dialog.mapToGlobal(QPoint(0, 0)));
    QTRY_COMPARE(QApplication::activePopupWidget(), popup);

    QToolButton *key = desk.keyboard->btnX;
    QWindow *keys = desk.keyboard->windowHandle();
    const QPoint at = key->mapTo(desk.keyboard.get(), key->rect().center());
    if (midTap) {
        QTest::mousePress(keys, Qt::LeftButton, Qt::NoModifier, at);
        QVERIFY(key->isDown());
    }
    if (deleted)
        delete popup;
    else
        popup->close();
    QVERIFY(!QApplication::activePopupWidget());
    if (midTap)
        QTest::mouseRelease(keys, Qt::LeftButton, Qt::NoModifier, at);
    else
        tap(key);
    QVERIFY(!key->isDown());
    tap(desk.keyboard->btnY);
    QCOMPARE(desk.edit->text(), QStringLiteral("xy"));
    if (!deleted)
        delete popup;
}

// While a popup is open, Qt gives touch points to no widget but makes mouse events of them: a
// finger on the keyboard types into the popup like the pointer, and leaves it open.
void tst_Windows::popupTouch()
{
    PopupDesk desk;
    QVERIFY(desk.show(QStringLiteral("edit")));
    QMenu *menu = desk.fileMenu;
    menu->popup(desk.dialog.mapToGlobal(QPoint(0, 0)));
    QTRY_COMPARE(QApplication::activePopupWidget(), menu);
    Touchscreen screen(desk.keyboard.get());
    for (int i = 0; i < 2; ++i) {
        QToolButton *key = desk.keyboard->btnArrowD;
        const QPoint at = key->mapToGlobal(key->rect().center());
        screen.land(0, at);
        screen.lift(0, at);
    }
    QCOMPARE(QApplication::activePopupWidget(), menu);
    QVERIFY(menu->activeAction());
    QCOMPARE(menu->activeAction()->text(), QStringLiteral("&Export"));
    QToolButton *key = desk.keyboard->btnReturn;
    const QPoint at = key->mapToGlobal(key->rect().center());
    screen.land(0, at);
    screen.lift(0, at);
    QCOMPARE(desk.fired, QStringList { QStringLiteral("Export") });
    QVERIFY(!QApplication::activePopupWidget());
}

void tst_Windows::staysAboveHost_data()
{
    // Steps in order: "host" shows the host (":max" maximised, ":full" full screen; shown
    // already, it only changes its state), "keyboard" the keyboard, "other" a window that covers
    // both and takes the activation, "back" raises and activates the host again.
    QTest::addColumn<QString>("steps");
    QTest::newRow("host, then keyboard") << "host keyboard";
    QTest::newRow("maximised host, then keyboard") << "host:max keyboard";
    QTest::newRow("full-screen host, then keyboard") << "host:full keyboard";
    QTest::newRow("keyboard, then host") << "keyboard host";
    QTest::newRow("keyboard, then maximised host") << "keyboard host:max";
    QTest::newRow("keyboard, then full-screen host") << "keyboard host:full";
    QTest::newRow("host made full screen under the keyboard") << "host keyboard host:full";
    QTest::newRow("host back on top") << "host:full keyboard other back";
}

// The keyboard stays above the window it types into, whatever its state and whichever shows
// first, and that window keeps the activation. Window managers keep it above through its
// transient parent; where no window manager stacks windows (the VNC platform, whose window
// stack is linuxfb's, runs this test once more), the keyboard raises itself.
void tst_Windows::staysAboveHost()
{
    QFETCH(QString, steps);
    const bool stack = QGuiApplication::platformName() == QLatin1String("vnc")
        || QGuiApplication::platformName() == QLatin1String("linuxfb");
    Desk desk;
    QWidget other;
    other.setGeometry(0, 0, 400, 400);
    desk.host->setGeometry(0, 0, 300, 300);
    desk.keyboard->move(20, 20);
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        QWidget *shown = desk.host.get();
        if (step == QLatin1String("keyboard")) {
            desk.keyboard->show();
            shown = desk.keyboard.get();
        } else if (step == QLatin1String("other")) {
            other.show();
            shown = &other;
            QVERIFY(activate(&other));
        } else if (step == QLatin1String("back")) {
            desk.host->raise();
            QVERIFY(activate(desk.host.get()));
        } else if (step.endsWith(QLatin1String(":full"))) {
            desk.host->showFullScreen();
        } else if (step.endsWith(QLatin1String(":max"))) {
            desk.host->showMaximized();
        } else {
            desk.host->show();
        }
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QTest::qWait(20);
    }
    QCOMPARE(desk.keyboard->windowHandle()->transientParent(), desk.host->windowHandle());
    if (!stack)
        QSKIP("Only Qt's own window stack says which window is on top here");
    const QPoint centre = desk.keyboard->mapToGlobal(desk.keyboard->rect().center());
    QCOMPARE(QGuiApplication::topLevelAt(centre), desk.keyboard->windowHandle());
    QCOMPARE(QApplication::activeWindow(), desk.host.get());
    // And its keys work.
    desk.edit->setFocus();
    tap(desk.keyboard->btnA);
    QCOMPARE(desk.edit->text(), QStringLiteral("a"));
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
    QCOMPARE(desk.keyboard->windowHandle()->transientParent(), desk.host->windowHandle());
}

// Following the focus, the keys go to the focus widget of whichever window has it, and keep
// going to the last one while none has; off again, they go to the target. The keyboard is
// transient for the window it types into.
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

    QWindow *keys = desk.keyboard->windowHandle();
    QCOMPARE(keys->transientParent(), desk.host->windowHandle());
    desk.keyboard->setFollowsFocus(true);
    QVERIFY(desk.keyboard->followsFocus());
    QCOMPARE(keys->transientParent(), second.dialog.windowHandle());
    tap(desk.keyboard->btnB);
    QCOMPARE(second.edit->text(), QStringLiteral("b"));
    QVERIFY(activate(desk.host.get()));
    QCOMPARE(keys->transientParent(), desk.host->windowHandle());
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
    QVERIFY(activate(&second.dialog));
    QCOMPARE(keys->transientParent(), second.dialog.windowHandle());

    desk.keyboard->setFollowsFocus(false);
    QVERIFY(activate(&second.dialog));
    QCOMPARE(keys->transientParent(), desk.host->windowHandle());
    tap(desk.keyboard->btnF);
    QCOMPARE(desk.edit->text(), QStringLiteral("acf"));
    QCOMPARE(second.edit->text(), QStringLiteral("bd"));
}
#endif

QTEST_MAIN(tst_Windows)
#include "tst_windows.moc"
