// SPDX-License-Identifier: BSD-3-Clause
#include "clicksound.h"
#include "formchecks.h"
#include "rig.h"
#include "tapomat.h"
#include "usekeyboarddialog.h"

#include <memory>

#include <QApplication>
#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>
#include <QtTest>

using TapomatInternal::ClickSound;

namespace {

// The dialog's keyboard: a top-level window of its own, since the dialog is only its target.
QList<Tapomat *> keyboards()
{
    QList<Tapomat *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // The cast gives null for other top-level widgets, the dialog among them, so they are
        // passed over.
        if (auto *keyboard = qobject_cast<Tapomat *>(widget))
            found << keyboard;
    }
    return found;
}

// Looks at all top-level widgets, not only the two under test, so comparing the result with the
// dialog alone also rules out any stray window. Qt promises no order for topLevelWidgets(); with
// two windows open, compare the size of the list, not its contents.
QList<QWidget *> visibleWindows()
{
    QList<QWidget *> shown;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            shown << widget;
    }
    return shown;
}

// Goes one level deep: a nested layout adds its own name and not those of its items, which is why
// form() asks about each layout in turn.
QStringList itemNames(QLayout *layout)
{
    QStringList names;
    for (int i = 0; i < layout->count(); ++i)
        names << itemName(layout->itemAt(i));
    return names;
}

} // namespace

// Drives the dialog and its keyboard by mouse clicks alone, then reads the fields, the focus and
// the window list. QtTest calls init() and cleanup() around every test and every data row, so no
// typed text, latch or sound setting carries over.
class tst_DemoDialog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startState();
    void form();
    void openShowsKeyboardAndFocusesFirstField();
    // QtTest pairs the two by name: the slot ending in _data runs first, and the test then runs
    // once per row. Renaming one without the other breaks the pair.
    void tapsFollowTheFocus_data();
    void tapsFollowTheFocus();
    void openTwiceRefocusesFirstField();
    void hideSilencesForGood();
    void hideWhileHidden();

private:
    // Clicks the real button, so its connection is tested too. Nothing here waits for the
    // keyboard's window; a test that goes on to tap keys must first wait until it is exposed.
    void open() const
    {
        QTest::mouseClick(dialog->btnShow, Qt::LeftButton);
    }
    void hide() const
    {
        QTest::mouseClick(dialog->btnHide, Qt::LeftButton);
    }
    void tapKeys(const QStringList &names) const
    {
        tapAll(*keyboard, names, TapBy::Mouse);
    }

    std::unique_ptr<UseKeyBoardDialog> dialog;
    // Not owned by the dialog; deleted here so that every test starts with one keyboard.
    Tapomat *keyboard = nullptr;
    // Found among the keyboard's children, so it dies with the keyboard and must not be used after
    // cleanup() deletes that.
    ClickSound *click = nullptr;
};

void tst_DemoDialog::init()
{
    // A keyboard left over from an earlier test would make the search below ambiguous, so it is
    // caught before the dialog brings its own.
    QVERIFY(keyboards().isEmpty());
    dialog.reset(new UseKeyBoardDialog);
    // The dialog hands out no pointer to its keyboard, so it is looked up among the top-level
    // widgets, which works only once the constructor has run.
    const QList<Tapomat *> found = keyboards();
    QCOMPARE(found.size(), 1);
    keyboard = found.first();
    click = keyboard->findChild<ClickSound *>();
    QVERIFY(click);
    dialog->show();
    // Clicks and geometry checks need a window that is really on screen; without the wait they
    // could run before the layout has settled.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
}

void tst_DemoDialog::cleanup()
{
    // The dialog leaves its keyboard alone when it goes.
    dialog.reset();
    // Must come between the two deletions: it shows that the keyboard outlived the dialog. With no
    // parent to delete it, the keyboard then has to be deleted by hand.
    QCOMPARE(keyboards().size(), 1);
    delete keyboard;
    keyboard = nullptr;
    click = nullptr;
}

void tst_DemoDialog::startState()
{
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Using Virtual Keyboard"));
    QVERIFY(keyboard->isHidden());
    QCOMPARE(visibleWindows(), QList<QWidget *>() << dialog.get());
    // A parent would delete the keyboard along with itself, and the explicit delete in cleanup()
    // relies on that not happening.
    QVERIFY(!keyboard->parent());
}

void tst_DemoDialog::form()
{
    QCOMPARE(dialog->objectName(), QStringLiteral("UseKeyBoardDialog"));
    QCOMPARE(dialog->size(), QSize(417, 269));

    QLineEdit *first = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_2"));
    QLineEdit *second = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_3"));
    QTextEdit *text = dialog->findChild<QTextEdit *>(QStringLiteral("textEdit"));
    QPushButton *show = dialog->findChild<QPushButton *>(QStringLiteral("btnShow"));
    QPushButton *hide = dialog->findChild<QPushButton *>(QStringLiteral("btnHide"));
    // A failed QVERIFY returns from the test, so the pointers can be used freely from here on.
    QVERIFY(first && second && text && show && hide);
    QCOMPARE(show->text(), QStringLiteral("Open VK"));
    QCOMPARE(hide->text(), QStringLiteral("Hide VK"));
    // The casts give the braced list a single element type; a range-for cannot deduce one from
    // pointers to different classes.
    for (QWidget *widget : { static_cast<QWidget *>(first), static_cast<QWidget *>(second),
                             static_cast<QWidget *>(text), static_cast<QWidget *>(show),
                             static_cast<QWidget *>(hide) })
        QCOMPARE(widget->parent(), dialog.get());

    // The layouts are checked from the outside in, each by the names of its direct items, so that
    // a failure points at the level that changed.
    QCOMPARE(dialog->layout(), dialog->verticalLayout_4);
    QCOMPARE(dialog->layout()->contentsMargins(), QMargins(11, 11, 11, 11));
    QCOMPARE(itemNames(dialog->verticalLayout_4),
             QStringList({ "verticalLayout", "horizontalLayout" }));
    QCOMPARE(itemNames(dialog->verticalLayout), QStringList({ "verticalLayout_2" }));
    QCOMPARE(itemNames(dialog->verticalLayout_2),
             QStringList({ "lineEdit_2", "lineEdit_3", "textEdit", "spacer" }));
    QCOMPARE(itemNames(dialog->horizontalLayout), QStringList({ "spacer", "verticalLayout_3" }));
    QCOMPARE(itemNames(dialog->verticalLayout_3), QStringList({ "btnShow", "btnHide" }));

    // Index 3 is the spacer only because the item list above has just been confirmed; spacerItem()
    // returns null for any other kind of item.
    QSpacerItem *below = dialog->verticalLayout_2->itemAt(3)->spacerItem();
    QCOMPARE(below->sizeHint(), QSize(20, 40));
    QCOMPARE(below->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(below->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    QSpacerItem *left = dialog->horizontalLayout->itemAt(0)->spacerItem();
    QCOMPARE(left->sizeHint(), QSize(40, 20));
    QCOMPARE(left->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(left->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);

    // As the user sees it: fields stacked at the top, buttons stacked at the bottom right.
    QVERIFY(first->geometry().bottom() < second->geometry().top());
    QVERIFY(second->geometry().bottom() < text->geometry().top());
    QVERIFY(text->geometry().bottom() < show->geometry().top());
    QVERIFY(show->geometry().bottom() < hide->geometry().top());
    // QRect::right() is the last pixel inside the rectangle, hence the extra 1: with a width of
    // 417 and a margin of 11, the button ends at 417 - 1 - 11 = 405.
    QCOMPARE(hide->geometry().right(), dialog->width() - 1 - 11);
    QVERIFY(show->geometry().left() > dialog->width() / 2);
}

void tst_DemoDialog::openShowsKeyboardAndFocusesFirstField()
{
    open();
    QVERIFY(QTest::qWaitForWindowExposed(keyboard));
    QVERIFY(keyboard->isVisible());
    QCOMPARE(dialog->focusWidget(), dialog->lineEdit_2);

    tapKeys({ "btnH", "btnI", "btnSpace", "btnShiftLeft", "btn1" });
    QCOMPARE(dialog->lineEdit_2->text(), QStringLiteral("hi !"));
    QVERIFY(dialog->lineEdit_3->text().isEmpty());
    QVERIFY(dialog->textEdit->toPlainText().isEmpty());
    // A tap on the keyboard leaves the focus where it was.
    QCOMPARE(dialog->focusWidget(), dialog->lineEdit_2);
}

void tst_DemoDialog::tapsFollowTheFocus_data()
{
    QTest::addColumn<QString>("field");
    // One row for each kind of field, because line edits and text edits take clicks and return
    // their text differently.
    QTest::newRow("second line") << "lineEdit_3";
    QTest::newRow("text edit") << "textEdit";
}

void tst_DemoDialog::tapsFollowTheFocus()
{
    QFETCH(QString, field);

    open();
    QVERIFY(QTest::qWaitForWindowExposed(keyboard));
    // Leaves an "a" in the first field. The check at the end that it still reads "a" proves that
    // none of the later taps went there.
    tapKeys({ "btnA" });

    QWidget *target = dialog->findChild<QWidget *>(field);
    QVERIFY(target);
    // Null for a line edit. A text edit gets its mouse events through its viewport, so the click
    // has to go there, although the focus lands on the text edit itself.
    auto *text = qobject_cast<QTextEdit *>(target);
    QTest::mouseClick(text ? text->viewport() : target, Qt::LeftButton);
    QCOMPARE(dialog->focusWidget(), target);

    // Caps adds no text but turns the following z into a capital: "ok " and then "Z".
    tapKeys({ "btnO", "btnK", "btnSpace", "btnCaps", "btnZ" });
    const QString typed = text ? text->toPlainText() : qobject_cast<QLineEdit *>(target)->text();
    QCOMPARE(typed, QStringLiteral("ok Z"));
    QCOMPARE(dialog->lineEdit_2->text(), QStringLiteral("a"));
    QCOMPARE(dialog->focusWidget(), target);
}

void tst_DemoDialog::openTwiceRefocusesFirstField()
{
    open();
    QVERIFY(QTest::qWaitForWindowExposed(keyboard));
    QTest::mouseClick(dialog->textEdit->viewport(), Qt::LeftButton);
    QCOMPARE(dialog->focusWidget(), dialog->textEdit);

    // The keyboard is already up, so this click has only the focus to change. Two visible windows
    // afterwards mean that no second keyboard was made.
    open();
    QVERIFY(keyboard->isVisible());
    QCOMPARE(visibleWindows().size(), 2);
    QCOMPARE(dialog->focusWidget(), dialog->lineEdit_2);
    tapKeys({ "btnX" });
    QCOMPARE(dialog->lineEdit_2->text(), QStringLiteral("x"));
    QVERIFY(dialog->textEdit->toPlainText().isEmpty());
}

// Hiding the keyboard also switches off its click sound, and opening it again does not bring the
// sound back. The spy spans the whole test, so its count has to stay at 1 after the first tap.
void tst_DemoDialog::hideSilencesForGood()
{
    QSignalSpy played(click, &ClickSound::played);
    open();
    QVERIFY(QTest::qWaitForWindowExposed(keyboard));
    tapKeys({ "btnA" });
    QCOMPARE(played.count(), 1);
    QCOMPARE(played.first().first().toString(), QStringLiteral("Windows XP Balloon.wav"));

    hide();
    QVERIFY(keyboard->isHidden());
    QCOMPARE(visibleWindows(), QList<QWidget *>() << dialog.get());

    open();
    QVERIFY(QTest::qWaitForWindowExposed(keyboard));
    tapKeys({ "btnB", "btnC" });
    QCOMPARE(played.count(), 1);
    // Silent, but still typing.
    QCOMPARE(dialog->lineEdit_2->text(), QStringLiteral("abc"));

    // A second round tells switching off from toggling: if each hide flipped the sound, this one
    // would turn it back on and btnD would be heard.
    hide();
    open();
    QVERIFY(QTest::qWaitForWindowExposed(keyboard));
    tapKeys({ "btnD" });
    QCOMPARE(played.count(), 1);
    QCOMPARE(dialog->lineEdit_2->text(), QStringLiteral("abcd"));
}

// Hiding silences the keyboard even when it was never open: the first tap after opening types its
// letter but plays nothing.
void tst_DemoDialog::hideWhileHidden()
{
    QSignalSpy played(click, &ClickSound::played);
    hide();
    QVERIFY(keyboard->isHidden());
    QCOMPARE(visibleWindows(), QList<QWidget *>() << dialog.get());

    open();
    QVERIFY(QTest::qWaitForWindowExposed(keyboard));
    tapKeys({ "btnE" });
    QCOMPARE(dialog->lineEdit_2->text(), QStringLiteral("e"));
    QCOMPARE(played.count(), 0);
}

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_DemoDialog)
#include "tst_demodialog.moc"
