// SPDX-License-Identifier: BSD-3-Clause
#ifndef LABELSETS_H
#define LABELSETS_H

#include <QList>
#include <QPointer>
#include <QVector>

class QToolButton;

namespace TapomatInternal {

// The label tables of the character keys, and their application to one keyboard's keys.
// A key's label is the text it types, so Shift, caps lock and the Russian layout are
// nothing but relabelling. Labels that already read right are left as they are, and keys
// that a host has deleted are skipped.
class LabelSets
{
public:
    // Finds the table's keys among keys by object name; keys a form lacks are skipped.
    explicit LabelSets(const QList<QToolButton *> &keys);

    // The 26 letter keys: Latin or Russian letters, upper or lower case.
    void setLetters(bool russian, bool upper);
    // The 7 dual keys as Latin punctuation, shifted or not.
    void setDualPunctuation(bool shifted);
    // The 7 dual keys as Russian letters, upper or lower case.
    void setDualLetters(bool upper);
    // The 14 symbol keys, shifted or not; the same in both layouts.
    void setSymbols(bool shifted);

    // Fixes each key's minimum size to fit the widest label it can show (the Russian ones too
    // with russian), so that no relabelling moves or resizes a key. Keeps the labels shown;
    // call again once the keys' font has changed.
    void fitKeySizes(bool russian);

private:
    QVector<QPointer<QToolButton>> letters;
    QVector<QPointer<QToolButton>> duals;
    QVector<QPointer<QToolButton>> symbols;
};

} // namespace TapomatInternal

#endif // LABELSETS_H
