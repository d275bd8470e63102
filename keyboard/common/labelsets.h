// SPDX-License-Identifier: BSD-3-Clause
#ifndef LABELSETS_H
#define LABELSETS_H

#include "xkblayouts.h"

#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

class QAbstractButton;
class QToolButton;

namespace TapomatInternal {

// The label tables of the character keys, and their application to one keyboard's keys.
// A key's label is the text it types, so Shift, caps lock and the layouts are nothing but
// relabelling. Labels that already read right are left as they are, and keys that a host has
// deleted are skipped.
class LabelSets
{
public:
    // A layout the keys carry: one of the two built-in label sets, "us" (Latin) and "ru"
    // (Russian), or a layout of the machine's XKB data.
    struct Layout
    {
        QString name;
        // Null for the built-in ones.
        const XkbLayouts::Layout *xkb = nullptr;
        bool russian = false;
    };
    // The layout called name; false, with the reason in why, when there is none.
    static bool find(const QString &name, Layout *layout, QString *why = nullptr);

    // Finds the table's keys among keys by object name; keys a form lacks are skipped. The keys
    // carry the built-in Latin layout, and the Russian one too with russian.
    LabelSets(const QList<QToolButton *> &keys, bool russian);

    // The 26 letter keys: Latin or Russian letters, upper or lower case.
    void setLetters(bool russian, bool upper);
    // The 7 dual keys as Latin punctuation, shifted or not.
    void setDualPunctuation(bool shifted);
    // The 7 dual keys as Russian letters, upper or lower case.
    void setDualLetters(bool upper);
    // The 14 symbol keys, shifted or not; the same in both layouts.
    void setSymbols(bool shifted);

    // The layouts the keys carry, the first one current; their key sizes are fitted anew.
    void setLayouts(const QVector<Layout> &layouts);
    const QVector<Layout> &layouts() const;
    // The index of the current layout in layouts(); set() does not relabel.
    int current() const;
    void setCurrent(int index);

    // Shows the current layout for the given Shift and caps lock states: a built-in one by its
    // display rule, an XKB one as its key types say.
    void show(bool shift, bool caps);
    // What key types, as show() labelled it last, in the current layout when that is an XKB one;
    // null for a built-in layout, and for keys other than the character keys.
    const XkbLayouts::Symbol *typed(const QAbstractButton *key) const;
    // The level-3 characters of key in the current layout; null where it has none.
    const QVector<XkbLayouts::Symbol> *alternates(const QAbstractButton *key) const;
    // With Ctrl, what a hardware keyboard gives for a key whose current symbol is not Latin-1:
    // the code of the first other layout of the list whose symbol there, in the same state, is
    // Latin-1; else ownCode, the key's code on the form.
    int latinCode(const QAbstractButton *key, int ownCode) const;

    // Every label the layout key (key) shows over the layouts; empty when it keeps its form's
    // label alone, and the form's size with it.
    void setLayoutKeyLabels(QToolButton *key, const QStringList &labels);

    // Fixes each key's minimum size to fit the widest label it can show over every layout,
    // Shift and caps lock included, so that no relabelling moves or resizes a key. Keeps the
    // labels shown; call again once the keys' font has changed.
    void fitKeySizes();

private:
    int positionOf(const QAbstractButton *key) const;

    QVector<QPointer<QToolButton>> letters;
    QVector<QPointer<QToolButton>> duals;
    QVector<QPointer<QToolButton>> symbols;
    // The character keys by XKB position, and each group key's position.
    QVector<QPointer<QToolButton>> positionKeys;
    QVector<int> letterPositions, dualPositions, symbolPositions;
    QVector<Layout> layoutList;
    int currentIndex = 0;
    int shownState = 0;
    QPointer<QToolButton> layoutKey;
    QStringList layoutKeyLabels;
    QSize layoutKeyMinimum;
};

} // namespace TapomatInternal

#endif // LABELSETS_H
