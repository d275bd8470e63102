#include "keyrecorder.h"
#include "tapomat.h"

#include <QApplication>
#include <QFontDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

// A shown host window whose focus widget records the keys.
static KeyRecorder *showHost(QWidget *host)
{
    auto *recorder = new KeyRecorder(host);
    host->show();
    recorder->setFocus();
    return recorder;
}

// Hosts that misbehave: keyboards that share a target, targets and keyboards that disappear
// while a key is held or a dialog of the keyboard is open.
class tst_Hosts : public QObject
{
    Q_OBJECT
private slots:
    void twoKeyboardsShareOneTarget();
    void targetDestroyedWhileKeyRepeats();
    void keyboardDeletedWhileKeyRepeats();
    void keyboardDeletedWhileFontDialogIsOpen();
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
    QCOMPARE(edit->text(), QStringLiteral("qQцw"));
    QVERIFY(!first.btnShiftLeft->isChecked());
}

void tst_Hosts::targetDestroyedWhileKeyRepeats()
{
    auto *host = new QWidget;
    KeyRecorder *recorder = showHost(host);
    Tapomat keyboard(host);
    keyboard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&keyboard));
    keyboard.btnCtrlLeft->click();

    QTest::mousePress(keyboard.btnA, Qt::LeftButton);
    QTRY_VERIFY(recorder->keys.size() >= 2);
    delete host;
    // The key goes on repeating into nowhere; every repeat still completes its tap.
    QTest::qWait(keyboard.btnA->autoRepeatDelay() + 3 * keyboard.btnA->autoRepeatInterval());
    QTest::mouseRelease(keyboard.btnA, Qt::LeftButton);
    QVERIFY(!keyboard.btnCtrlLeft->isChecked());
    keyboard.btnB->click();
}

void tst_Hosts::keyboardDeletedWhileKeyRepeats()
{
    QWidget host;
    KeyRecorder *recorder = showHost(&host);
    QPointer<Tapomat> keyboard = new Tapomat(&host);
    keyboard->show();
    QVERIFY(QTest::qWaitForWindowExposed(keyboard));

    QTest::mousePress(keyboard->btnB, Qt::LeftButton);
    QTRY_VERIFY(recorder->keys.size() >= 2);
    delete keyboard.data();
    const int typed = recorder->keys.size();
    QTest::qWait(200);
    QCOMPARE(recorder->keys.size(), typed);
}

void tst_Hosts::keyboardDeletedWhileFontDialogIsOpen()
{
    QWidget host;
    KeyRecorder *recorder = showHost(&host);
    QPointer<Tapomat> keyboard = new Tapomat(&host);
    keyboard->show();
    const QFont before = keyboard->btnQ->font();

    bool sawDialog = false;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
        sawDialog = dialog != nullptr;
        delete keyboard.data();
        if (dialog) {
            QFont other = before;
            other.setPointSize(before.pointSize() + 5);
            dialog->setCurrentFont(other);
            dialog->accept();
        }
    });
    keyboard->btnXTKU->click();
    QVERIFY(sawDialog);
    QVERIFY(keyboard.isNull());
    // The Pause press belonged to a keyboard that is gone.
    QVERIFY(recorder->keys.isEmpty());
}

QTEST_MAIN(tst_Hosts)
#include "tst_hosts.moc"
