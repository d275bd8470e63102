// SPDX-License-Identifier: BSD-3-Clause
#include "keyalternates.h"

#include "labelsets.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QToolButton>
#include <QWidget>

namespace TapomatInternal {

// A press starts the hold timer, its timeout opens the row, and from then until close() the filter
// on the application steers the pointer's moves and release to the cells. Keys that this
// keyboard's form lacks are skipped.
KeyAlternates::KeyAlternates(QWidget *keyboard, LabelSets *labels, MapCell mapCell)
    : QObject(keyboard)
    , keyboard(keyboard)
    , labels(labels)
    , mapCell(std::move(mapCell))
    , enabled(false)
{
    hold.setSingleShot(true);
    connect(&hold, &QTimer::timeout, this, &KeyAlternates::open);
    for (int i = 0; i < XkbLayouts::keyCount; ++i) {
        auto *key = keyboard->findChild<QToolButton *>(QLatin1String(XkbLayouts::keyName(i)));
        if (!key)
            continue;
        keys.append(key);
        connect(key, &QAbstractButton::pressed, this, [this, key] { pressed(key); });
        // An auto-repeat also emits released() with the key still down; only the held key really
        // going up stops the timer.
        connect(key, &QAbstractButton::released, this, [this, key] {
            if (key == held && !key->isDown())
                hold.stop();
        });
    }
    keyboard->installEventFilter(this);
}

KeyAlternates::~KeyAlternates()
{
    // open() installs the application filter and close() removes it. isHidden() tells of the row's
    // own hide(), so it matches that pair even while the keyboard itself is hidden.
    if (row && !row->isHidden())
        QCoreApplication::instance()->removeEventFilter(this);
}

void KeyAlternates::setEnabled(bool on)
{
    if (on == enabled)
        return;
    enabled = on;
    layoutChanged();
}

bool KeyAlternates::isEnabled() const
{
    return enabled;
}

// Also run by setEnabled(), for both directions. Repeat is given back to the quiet keys first,
// then taken again from those that have alternates under the present labels.
void KeyAlternates::layoutChanged()
{
    close();
    hold.stop();
    for (const QPointer<QToolButton> &key : qAsConst(quiet)) {
        if (key)
            key->setAutoRepeat(true);
    }
    quiet.clear();
    if (!enabled)
        return;
    // A key that repeated would type its own character before the row opens.
    for (const QPointer<QToolButton> &key : qAsConst(keys)) {
        // Only keys that repeated before are noted in quiet, so a key that had no repeat is not
        // given one later.
        if (key && key->autoRepeat() && labels->alternates(key)) {
            key->setAutoRepeat(false);
            quiet.append(key);
        }
    }
}

// Null once the row is closed. The pointer leads into offered, which the next open() replaces, so
// it is not to be kept.
const XkbLayouts::Symbol *KeyAlternates::symbol(int number) const
{
    if (!shownFor || number < 0 || number >= offered.size())
        return nullptr;
    return &offered.at(number);
}

QAbstractButton *KeyAlternates::origin() const
{
    return shownFor;
}

QToolButton *KeyAlternates::cell(int number) const
{
    return number >= 0 && number < cells.size() ? cells.at(number).data() : nullptr;
}

// The row opens after the delay at which the key would have begun to repeat. There is one timer: a
// second key with alternates takes it over from the first.
void KeyAlternates::pressed(QToolButton *key)
{
    if (!enabled || !key->isDown() || !labels->alternates(key))
        return;
    held = key;
    hold.start(key->autoRepeatDelay());
}

void KeyAlternates::open()
{
    QToolButton *key = held;
    // Checked again, since the labels or the key may have changed while the timer ran.
    const QVector<XkbLayouts::Symbol> *alternates = key ? labels->alternates(key) : nullptr;
    if (!enabled || !key || !key->isDown() || !alternates)
        return;
    close();
    offered = *alternates;
    if (!row) {
        row = new QFrame(keyboard);
        row->setObjectName(QStringLiteral("frameAlternates"));
        row->setFrameShape(QFrame::StyledPanel);
        row->setAutoFillBackground(true);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->setSpacing(1);
    }
    // Cells are made once and kept: one may be in the middle of its own click when the row
    // closes.
    while (cells.size() < offered.size()) {
        // Names count from 1, numbers from 0: the third cell is "alternate3" and goes to mapCell
        // as 2, the size of the list before it is appended. Without focus of its own, a cell
        // leaves the focus where it is when clicked.
        auto *cell = new QToolButton(row);
        cell->setObjectName(QStringLiteral("alternate%1").arg(cells.size() + 1));
        cell->setFocusPolicy(Qt::NoFocus);
        cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        row->layout()->addWidget(cell);
        mapCell(cell, cells.size());
        cells.append(cell);
    }
    row->setFont(key->font());
    for (int i = 0; i < cells.size(); ++i) {
        QToolButton *cell = cells.at(i);
        if (!cell)
            continue;
        // Cells left from a longer row are hidden: with five made and three offered, numbers 3 and
        // 4 go.
        cell->setVisible(i < offered.size());
        if (i >= offered.size())
            continue;
        cell->setText(offered.at(i).label);
        cell->setAccessibleName(QStringLiteral("0x%1").arg(offered.at(i).code, 0, 16));
        cell->setMinimumSize(key->size());
    }
    // Before placing, which needs the row's final width and height.
    row->adjustSize();
    // Above the key, else below it, and always inside the keyboard.
    const QRect at(key->mapTo(keyboard, QPoint()), key->size());
    // For a key 40 by 40 at (0, 50) and a row 122 by 42, this gives x = 19 - 61 = -42, moved to 0
    // below, and y = 50 - 42 = 8. At y = 0 the row would start at -42, so it goes below the key,
    // at 40.
    QPoint place(at.center().x() - row->width() / 2, at.top() - row->height());
    if (place.y() < 0)
        place.setY(at.bottom() + 1);
    // The inner qMax keeps the upper bound from falling under 0 when the row is wider than the
    // keyboard; it then starts at the left edge.
    place.setX(qBound(0, place.x(), qMax(0, keyboard->width() - row->width())));
    place.setY(qBound(0, place.y(), qMax(0, keyboard->height() - row->height())));
    row->move(place);
    row->raise();
    row->show();
    shownFor = key;
    // The key goes up without a click: its release, wherever it lands, is the row's.
    key->setDown(false);
    QCoreApplication::instance()->installEventFilter(this);
}

void KeyAlternates::close()
{
    highlight(nullptr);
    if (!row || row->isHidden())
        return;
    QCoreApplication::instance()->removeEventFilter(this);
    row->hide();
    shownFor = nullptr;
}

int KeyAlternates::numberOf(const QObject *cell) const
{
    // The test of cell keeps a null from matching the entry of a deleted cell.
    for (int i = 0; cell && i < cells.size(); ++i) {
        if (cells.at(i) == cell)
            return i;
    }
    return -1;
}

QToolButton *KeyAlternates::cellAt(const QPoint &global) const
{
    if (!row || row->isHidden())
        return nullptr;
    for (const QPointer<QToolButton> &cell : cells) {
        // Hidden cells keep their old geometry, so they must be left out. A point on the margin or
        // between cells gives null.
        if (cell && cell->isVisible() && cell->rect().contains(cell->mapFromGlobal(global)))
            return cell;
    }
    return nullptr;
}

// Moves the pressed look from one cell to another. setDown() emits no signals, so sliding over
// cells types nothing.
void KeyAlternates::highlight(QToolButton *cell)
{
    if (cell == highlighted)
        return;
    if (highlighted)
        highlighted->setDown(false);
    highlighted = cell;
    if (cell)
        cell->setDown(true);
}

bool KeyAlternates::eventFilter(QObject *watched, QEvent *event)
{
    // The release may not arrive once the keyboard is hidden or blocked by a modal window, so
    // neither the timer nor the row outlasts that.
    if (watched == keyboard
        && (event->type() == QEvent::Hide || event->type() == QEvent::WindowBlocked)) {
        hold.stop();
        close();
    }
    if (!row || row->isHidden() || !watched->isWidgetType())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A press on a cell chooses it by its own click; any other press closes the row and does
        // what it does.
        if (numberOf(watched) < 0)
            close();
        return false;
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        // Qt sends the moves and the release to the widget that took the press, even with the
        // pointer over a cell, so they are looked for on the key.
        if (watched != shownFor)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Qt would pass an event left unaccepted on to the parent widget, even though the filter
        // takes it.
        mouse->accept();
        // A finger chooses through KeyTouch, which presses the cell it slides onto itself.
        if (mouse->source() == Qt::MouseEventSynthesizedByApplication)
            return true;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        const QPoint global = mouse->globalPosition().toPoint();
#else
        const QPoint global = mouse->globalPos();
#endif
        QToolButton *cell = cellAt(global);
        if (event->type() == QEvent::MouseMove) {
            highlight(cell);
        } else if (cell) {
            // The cell goes up first, because click() does its own press and release.
            highlight(nullptr);
            cell->click();
        } else {
            // Released off the cells, the row stays open, and a new press can choose from it.
            highlight(nullptr);
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace TapomatInternal
