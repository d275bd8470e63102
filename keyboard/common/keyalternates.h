// SPDX-License-Identifier: BSD-3-Clause
#ifndef KEYALTERNATES_H
#define KEYALTERNATES_H

#include "xkblayouts.h"

#include <functional>

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVector>

class QAbstractButton;
class QFrame;
class QToolButton;
class QWidget;

namespace TapomatInternal {

class LabelSets;

// The characters of level 3 (AltGr) of the character keys, offered by a long press: held as long
// as a key waits before it repeats, a key that has such characters in the current layout opens a
// row of them next to it, over the keyboard, instead of repeating. Sliding onto one and letting
// go there chooses it; let go anywhere else, the row stays open for a tap on one; a press
// anywhere outside the row closes it. A finger does the same as the pointer, through KeyTouch's
// road. Keys without such characters repeat as before. Off until enabled.
class KeyAlternates : public QObject
{
    Q_OBJECT
public:
    // Gives a new cell of the row its number in the keyboard's mapper, so that a tap on it takes
    // the road of a key's tap.
    using MapCell = std::function<void(QToolButton *cell, int number)>;

    // Serves keyboard, a widget with its form set up, whose current layout labels has; owned by
    // keyboard.
    KeyAlternates(QWidget *keyboard, LabelSets *labels, MapCell mapCell);
    ~KeyAlternates() override;

    void setEnabled(bool on);
    bool isEnabled() const;

    // To call when the current layout changes: the keys that now have alternates stop repeating,
    // the others repeat again, and an open row closes.
    void layoutChanged();

    // What cell number types while the row is open, and the key it belongs to; null otherwise.
    const XkbLayouts::Symbol *symbol(int number) const;
    QAbstractButton *origin() const;
    // The cell numbered number; null when there is none.
    QToolButton *cell(int number) const;
    // The number of cell; -1 for anything but a cell.
    int numberOf(const QObject *cell) const;
    // Closes the row; nothing is typed.
    void close();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pressed(QToolButton *key);
    void open();
    QToolButton *cellAt(const QPoint &global) const;
    void highlight(QToolButton *cell);

    QWidget *keyboard;
    LabelSets *labels;
    MapCell mapCell;
    bool enabled;
    QVector<QPointer<QToolButton>> keys;
    // The keys whose repetition this switched off.
    QVector<QPointer<QToolButton>> quiet;
    QTimer hold;
    QPointer<QToolButton> held;
    QPointer<QFrame> row;
    QVector<QPointer<QToolButton>> cells;
    QVector<XkbLayouts::Symbol> offered;
    QPointer<QToolButton> shownFor;
    QPointer<QToolButton> highlighted;
};

} // namespace TapomatInternal

#endif // KEYALTERNATES_H
