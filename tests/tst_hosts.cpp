// SPDX-License-Identifier: BSD-3-Clause
#include "keyrecorder.h"
#include "rig.h"
#include "tapomat.h"

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalMapper>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

// How long a held key would take to repeat a few times.
static int fewRepeats(const QAbstractButton *key)
{
    return key->autoRepeatDelay() + 4 * key->autoRepeatInterval();
}

// Runs a modal dialog for each Return its widget receives, and hands the dialog to inside
// while it is open.
class DialogOnReturn : public QObject
{
public:
    explicit DialogOnReturn(QWidget *receiver, std::function<void()> inside)
        : QObject(receiver)
        , inside(std::move(inside))
    {
        receiver->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return) {
            QDialog question;
            QTimer::singleShot(0, &question, [&] {
                inside();
                QTimer::singleShot(50, &question, &QDialog::accept);
            });
            question.exec();
            ++asked;
        }
        return QObject::eventFilter(watched, event);
    }

public:
    int asked = 0;

private:
    std::function<void()> inside;
};

// Hosts that misbehave: keyboards that share a target, targets and keyboards that disappear
// while a key is held or a dialog of the keyboard is open, keys deleted from under the
// keyboard, targets that are hidden or are not windows. Built for both keyboards; the
// library's alone has the font chooser.
class tst_Hosts : public QObject
{
    Q_OBJECT
private slots:
    void twoKeyboardsShareOneTarget();
    void targetDestroyedWhileKeyRepeats();
    void keyboardDeletedWhileKeyRepeats();
    void keyboardDeletedInReceiversDialog_data();
    void keyboardDeletedInReceiversDialog();
#ifndef TAPOMAT_DEMO_KEYBOARD
    void keyboardDeletedWhileFontDialogIsOpen();
    void heldFontKeyOpensOneDialog();
#endif
    void heldKeyStopsWhenUnreachable_data();
    void heldKeyStopsWhenUnreachable();
    void whereKeysGo_data();
    void whereKeysGo();
    void hostDeletesOnShiftRelease_data();
    void hostDeletesOnShiftRelease();
};

void tst_Hosts::twoKeyboardsShareOneTarget()
{
    QWidget host;
    auto *edit = new QLineEdit(&host);
    (new QVBoxLayout(&host))->addWidget(edit);
    host.show();
    edit->setFocus();
    Tapomat first(&host);
    Tapomat second(&host);

    // Latches and labels belong to each keyboard alone.
    first.btnShiftLeft->click();
    QCOMPARE(first.btnQ->text(), QStringLiteral("Q"));
    QCOMPARE(second.btnQ->text(), QStringLiteral("q"));
    second.btnQ->click();
    QVERIFY(first.btnShiftLeft->isChecked());
    first.btnQ->click();
    second.btnCaps->click();
    second.btnW->click();
    first.btnW->click();
#ifdef TAPOMAT_DEMO_KEYBOARD
    // The demo's Caps key is a real caps lock.
    QCOMPARE(edit->text(), QStringLiteral("qQWw"));
#else
    QCOMPARE(edit->text(), QStringLiteral("qQцw"));
#endif
    QVERIFY(!first.btnShiftLeft->isChecked());
}

void tst_Hosts::targetDestroyedWhileKeyRepeats()
{
    Rig rig;
    QVERIFY(rig.ready());
    rig.showKeyboard();
    Tapomat &keyboard = *rig.keyboard;
    keyboard.btnCtrlLeft->click();

    QTest::mousePress(keyboard.btnA, Qt::LeftButton);
    QTRY_VERIFY(rig.recorder->keys.size() >= 2);
    rig.host.reset();
    // The key goes on repeating into nowhere; every repeat still completes its tap.
    QTest::qWait(keyboard.btnA->autoRepeatDelay() + 3 * keyboard.btnA->autoRepeatInterval());
    QTest::mouseRelease(keyboard.btnA, Qt::LeftButton);
    QVERIFY(!keyboard.btnCtrlLeft->isChecked());
    keyboard.btnB->click();
}

void tst_Hosts::keyboardDeletedWhileKeyRepeats()
{
    Rig rig;
    QVERIFY(rig.ready());
    rig.showKeyboard();

    QTest::mousePress(rig.keyboard->btnB, Qt::LeftButton);
    QTRY_VERIFY(rig.recorder->keys.size() >= 2);
    rig.keyboard.reset();
    const int typed = rig.recorder->keys.size();
    QTest::qWait(200);
    QCOMPARE(rig.recorder->keys.size(), typed);
}

void tst_Hosts::keyboardDeletedInReceiversDialog_data()
{
    QTest::addColumn<bool>("later");
    QTest::newRow("deleted") << false;
    QTest::newRow("deleteLater") << true;
}

// The receiver asks a question on Return, and the host deletes the keyboard while it is open:
// the tap that brought the Return is still being dispatched underneath.
void tst_Hosts::keyboardDeletedInReceiversDialog()
{
    QFETCH(bool, later);
    Rig rig;
    QVERIFY(rig.ready());
    rig.showKeyboard();
    auto *asks = new DialogOnReturn(rig.recorder, [&] {
        if (later)
            rig.keyboard->deleteLater();
        else
            rig.keyboard.reset();
    });
    // QSignalMapper::map() reads its mapper again once the tap returns: the mapper must not
    // go inside the dialog's event loop.
    auto *mapper = rig.keyboard->findChild<QSignalMapper *>();
    QVERIFY(mapper);
    bool mapperFreedInDialog = false;
    connect(mapper, &QObject::destroyed, this,
            [&] { mapperFreedInDialog = QApplication::activeModalWidget() != nullptr; });

    rig.keyboard->btnReturn->click();
    QCOMPARE(asks->asked, 1);
    QVERIFY(!mapperFreedInDialog);
    QVERIFY(!rig.keyboard);
    QCOMPARE(rig.recorder->keys.size(), 1);
    QCOMPARE(rig.recorder->keys.first().key, int(Qt::Key_Return));
    // Whatever the keyboard left behind is freed by now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

#ifndef TAPOMAT_DEMO_KEYBOARD
void tst_Hosts::keyboardDeletedWhileFontDialogIsOpen()
{
    Rig rig;
    QVERIFY(rig.ready());
    rig.showKeyboard();
    const QFont before = rig.keyboard->btnQ->font();

    DialogCloser closer;
    closer.closeNext<QFontDialog>(DialogCloser::Accept, [&](QFontDialog *dialog) {
        rig.keyboard.reset();
        QFont other = before;
        other.setPointSize(before.pointSize() + 5);
        dialog->setCurrentFont(other);
    });
    rig.keyboard->btnXTKU->click();
    QCOMPARE(closer.closed, QStringLiteral("QFontDialog"));
    QVERIFY(!rig.keyboard);
    // The Pause press belonged to a keyboard that is gone.
    QVERIFY(rig.recorder->keys.isEmpty());
}

void tst_Hosts::heldFontKeyOpensOneDialog()
{
    Rig rig;
    QVERIFY(rig.ready());
    rig.showKeyboard();
    Tapomat &keyboard = *rig.keyboard;
    KeyRecorder *recorder = rig.recorder;
    QToolButton *key = keyboard.btnXTKU;
    QVERIFY(key->autoRepeat());

    // Polls while the key is held: counts the open font dialogs, and once the key has had
    // the time to repeat a few times with a dialog open, closes them, innermost first.
    int most = 0;
    int ticksOpen = 0;
    bool closedAll = false;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        int open = 0;
        for (QWidget *window : QApplication::topLevelWidgets())
            open += qobject_cast<QFontDialog *>(window) && window->isVisible();
        most = qMax(most, open);
        if (open == 0) {
            closedAll = ticksOpen > 0;
            return;
        }
        if (++ticksOpen * poll.interval() < fewRepeats(key))
            return;
        if (auto *dialog = qobject_cast<QFontDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    poll.start();
    QTest::mousePress(key, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(closedAll, 20000);
    poll.stop();
    QCOMPARE(most, 1);
    QVERIFY(!key->isDown());
    QTest::mouseRelease(key, Qt::LeftButton);
    QCOMPARE(recorder->keys.size(), 1);
    QCOMPARE(recorder->keys.first().key, int(Qt::Key_Pause));
}
#endif

void tst_Hosts::heldKeyStopsWhenUnreachable_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("stops");
    QTest::addColumn<bool>("onKey");
    QTest::newRow("keyboard hidden") << "hide" << true << true;
    QTest::newRow("application-modal dialog run") << "exec" << true << true;
    QTest::newRow("window-modal dialog opened") << "open" << true << true;
    QTest::newRow("window-modal dialog shown") << "show window-modal" << true << true;
    QTest::newRow("modal dialog closed") << "close" << true << true;
    // A hardware key held goes on into the popup, until it is let go.
    QTest::newRow("popup opened") << "popup" << false << true;
    QTest::newRow("popup opened, let go off the keyboard") << "popup" << false << false;
    QTest::newRow("let go off the keyboard") << "" << false << false;
}

// Something happens while a key is held: the keyboard is hidden, a modal dialog opens or closes,
// whether or not it blocks the keyboard, a popup takes the pointer. The key stops repeating when
// the user could not let go of it, and at its release in any case, on the key or anywhere else;
// the late release clicks nothing. Pressed and released through the keyboard's window, as the
// window system does it.
void tst_Hosts::heldKeyStopsWhenUnreachable()
{
    QFETCH(QString, meanwhile);
    QFETCH(bool, stops);
    QFETCH(bool, onKey);
    Rig rig;
    QVERIFY(rig.ready());
    QDialog dialog(rig.host.get());
    if (meanwhile == QLatin1String("close")) {
        dialog.setWindowModality(Qt::WindowModal);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }
    rig.showKeyboard();
    Tapomat &keyboard = *rig.keyboard;
    QToolButton *key = keyboard.btnA;
    // Quicker, and the same.
    key->setAutoRepeatDelay(100);
    key->setAutoRepeatInterval(25);
    QWindow *window = keyboard.windowHandle();
    const QPoint at = key->mapTo(&keyboard, key->rect().center());
    QSignalSpy taps(key, &QAbstractButton::clicked);
    QMenu popup;
    popup.addAction(QStringLiteral("&Item"));

    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
    QTRY_VERIFY(taps.count() >= 2);
    int before = -1;
    int after = -1;
    if (meanwhile == QLatin1String("exec")) {
        // The host asks a question while the key is held.
        QTimer::singleShot(0, rig.host.get(), [&] {
            QDialog question;
            question.setWindowModality(Qt::ApplicationModal);
            QTimer::singleShot(fewRepeats(key), &question, &QDialog::accept);
            before = taps.count();
            question.exec();
            after = taps.count();
        });
        QTRY_VERIFY_WITH_TIMEOUT(after >= 0, 20000);
    } else {
        if (meanwhile == QLatin1String("hide"))
            keyboard.hide();
        else if (meanwhile == QLatin1String("open"))
            dialog.open();
        else if (meanwhile == QLatin1String("show window-modal")) {
            dialog.setWindowModality(Qt::WindowModal);
            dialog.show();
        } else if (meanwhile == QLatin1String("close"))
            dialog.hide();
        else if (meanwhile == QLatin1String("popup"))
            popup.popup(rig.host->mapToGlobal(QPoint()));
        before = taps.count();
        QTest::qWait(fewRepeats(key));
        after = taps.count();
    }
    QCOMPARE(after == before, stops);
    QCOMPARE(key->isDown(), !stops);

    if (!keyboard.isVisible())
        rig.showKeyboard();
    if (onKey)
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
    else
        QTest::mouseRelease(rig.host->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                            rig.host->rect().center());
    // The release of a key still down is its last tap.
    const int released = taps.count();
    QCOMPARE(released, !stops && onKey ? after + 1 : after);
    QTest::qWait(fewRepeats(key));
    QCOMPARE(taps.count(), released);
    QVERIFY(!key->isDown());

    // And the keyboard types as before.
    popup.close();
    dialog.hide();
    rig.recorder->clear();
    tap(keyboard, QStringLiteral("btnB"), TapBy::Mouse);
    QCOMPARE(rig.received(), QStringList { press(Qt::Key_B, 0, QStringLiteral("b")) });
}

void tst_Hosts::hostDeletesOnShiftRelease_data()
{
    QTest::addColumn<QString>("victim");
    QTest::newRow("a letter key") << QStringLiteral("btnQ");
    QTest::newRow("the other Shift key") << QStringLiteral("btnShiftRight");
    QTest::newRow("the keyboard") << QString();
}

// The host deletes a key, or the whole keyboard, when Shift lets go at the end of a tap.
void tst_Hosts::hostDeletesOnShiftRelease()
{
    QFETCH(QString, victim);
    Rig rig;
    rig.build();
    auto *edit = new QLineEdit(rig.host.get());
    (new QVBoxLayout(rig.host.get()))->addWidget(edit);
    QVERIFY(rig.ready(edit));
    const QPointer<Tapomat> keyboard = rig.keyboard.get();
    QPointer<QObject> doomed = victim.isEmpty() ? static_cast<QObject *>(keyboard.data())
                                                : keyboard->findChild<QToolButton *>(victim);
    QVERIFY(doomed);
    connect(keyboard->btnShiftLeft, &QAbstractButton::toggled, rig.host.get(), [&](bool checked) {
        if (!checked)
            delete doomed.data();
    });

    keyboard->btnShiftLeft->click();
    keyboard->btnW->click();
    QVERIFY(doomed.isNull());
    QCOMPARE(edit->text(), QStringLiteral("W"));
    if (victim.isEmpty())
        return;

    // The keys left relabel, type and let go of Shift as before.
    keyboard->btnShiftLeft->click();
    QCOMPARE(keyboard->btnW->text(), QStringLiteral("W"));
    QCOMPARE(keyboard->btnP->text(), QStringLiteral("P"));
    QCOMPARE(keyboard->btn1->text(), QStringLiteral("!"));
    keyboard->btnE->click();
    QCOMPARE(keyboard->btnW->text(), QStringLiteral("w"));
    QCOMPARE(keyboard->btn1->text(), QStringLiteral("1"));
    keyboard->btnR->click();
    QCOMPARE(edit->text(), QStringLiteral("WEr"));
    QVERIFY(!keyboard->btnShiftLeft->isChecked());

#ifndef TAPOMAT_DEMO_KEYBOARD
    // The font chooser gives its font to the keys that are left.
    QFont chosen = keyboard->btnW->font();
    chosen.setPointSize(chosen.pointSize() + 5);
    DialogCloser closer;
    closer.closeNext<QFontDialog>(DialogCloser::Accept,
                                  [&](QFontDialog *dialog) { dialog->setCurrentFont(chosen); });
    keyboard->btnXTKU->click();
    QCOMPARE(closer.closed, QStringLiteral("QFontDialog"));
    QCOMPARE(keyboard->btnW->font().pointSize(), chosen.pointSize());
    QCOMPARE(keyboard->btnP->font().pointSize(), chosen.pointSize());
#endif
}

void tst_Hosts::whereKeysGo_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("receiver");
    // clang-format off
    QTest::newRow("window never shown") << "window" << "inner" << "never shown" << "inner";
    QTest::newRow("window hidden") << "window" << "inner" << "hidden" << "inner";
    QTest::newRow("the focus widget") << "inner" << "inner" << "shown" << "inner";
    QTest::newRow("its parent") << "panel" << "inner" << "shown" << "inner";
    QTest::newRow("its parent, hidden") << "panel" << "inner" << "hidden" << "inner";
    QTest::newRow("a widget never focused") << "outer" << "inner" << "shown" << "nobody";
    QTest::newRow("a widget focused before") << "inner" << "inner,outer" << "shown" << "inner";
    QTest::newRow("the parent of one") << "panel" << "inner,outer" << "shown" << "inner";
    // clang-format on
}

// A target that is hidden, or that is a child widget: the keys go to target->focusWidget(),
// the widget in it that has or last had the focus, also while the focus is elsewhere.
void tst_Hosts::whereKeysGo()
{
    QFETCH(QString, target);
    QFETCH(QString, focused);
    QFETCH(QString, window);
    QFETCH(QString, receiver);

    QWidget host;
    auto *panel = new QWidget(&host);
    auto *inner = new KeyRecorder(panel);
    auto *outer = new KeyRecorder(&host);
    (new QVBoxLayout(panel))->addWidget(inner);
    auto *layout = new QVBoxLayout(&host);
    layout->addWidget(panel);
    layout->addWidget(outer);
    const QHash<QString, QWidget *> widgets { { QStringLiteral("window"), &host },
                                              { QStringLiteral("panel"), panel },
                                              { QStringLiteral("inner"), inner },
                                              { QStringLiteral("outer"), outer } };
    if (window != QLatin1String("never shown")) {
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
    }
    for (const QString &name : focused.split(QLatin1Char(',')))
        widgets.value(name)->setFocus();
    if (window == QLatin1String("hidden"))
        host.hide();

    Tapomat keyboard(widgets.value(target));
    keyboard.btnA->click();
    const QString got = !inner->keys.isEmpty() ? QStringLiteral("inner")
        : !outer->keys.isEmpty()               ? QStringLiteral("outer")
                                               : QStringLiteral("nobody");
    QCOMPARE(got, receiver);
    QCOMPARE(inner->keys.size() + outer->keys.size(), receiver == QLatin1String("nobody") ? 0 : 1);
}

QTEST_MAIN(tst_Hosts)
#include "tst_hosts.moc"
