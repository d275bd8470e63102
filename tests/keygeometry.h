// SPDX-License-Identifier: BSD-3-Clause
#ifndef KEYGEOMETRY_H
#define KEYGEOMETRY_H

#include <QCoreApplication>
#include <QMap>
#include <QRect>
#include <QStringList>
#include <QToolButton>
#include <QWidget>
#include <QtTest>

// Where each key of keyboard sits, relative to the keyboard, by object name.
inline QMap<QString, QRect> keyGeometries(const QWidget *keyboard)
{
    QMap<QString, QRect> geometries;
    for (const QToolButton *key : keyboard->findChildren<QToolButton *>())
        geometries.insert(key->objectName(), QRect(key->mapTo(keyboard, QPoint()), key->size()));
    return geometries;
}

// One line per key whose geometry is no longer the one in before; empty when none moved.
inline QStringList movedKeys(const QMap<QString, QRect> &before, const QWidget *keyboard)
{
    QStringList moved;
    const QMap<QString, QRect> now = keyGeometries(keyboard);
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const QRect was = it.value(), is = now.value(it.key());
        if (is != was)
            moved << QStringLiteral("%1: %2,%3 %4x%5, was %6,%7 %8x%9")
                         .arg(it.key())
                         .arg(is.x())
                         .arg(is.y())
                         .arg(is.width())
                         .arg(is.height())
                         .arg(was.x())
                         .arg(was.y())
                         .arg(was.width())
                         .arg(was.height());
    }
    return moved;
}

// One line per shown key smaller than its label asks for; empty when every label fits.
inline QStringList clippedKeys(const QWidget *keyboard)
{
    QStringList clipped;
    for (const QToolButton *key : keyboard->findChildren<QToolButton *>()) {
        const QSize hint = key->sizeHint();
        if (key->isVisible() && (key->width() < hint.width() || key->height() < hint.height()))
            clipped << QStringLiteral("%1 \"%2\": %3x%4, needs %5x%6")
                           .arg(key->objectName(), key->text())
                           .arg(key->width())
                           .arg(key->height())
                           .arg(hint.width())
                           .arg(hint.height());
    }
    return clipped;
}

// Delivers what a relabelling posted (the layout pass, a window resize), as the event loop
// would before the next tap.
inline void settleLayout()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The check both builds' keyboards pass: every label has room from the start, and no tap in
// taps (each made by tap, then laid out) moves a key or leaves a label without room.
template<class Tap> void checkKeysStayPut(const QWidget *keyboard, const QStringList &taps, Tap tap)
{
    const QMap<QString, QRect> opening = keyGeometries(keyboard);
    QCOMPARE(clippedKeys(keyboard), QStringList());

    for (const QString &name : taps) {
        tap(name);
        settleLayout();
        QCOMPARE(movedKeys(opening, keyboard), QStringList());
        QCOMPARE(clippedKeys(keyboard), QStringList());
    }
}

#endif // KEYGEOMETRY_H
