// SPDX-License-Identifier: BSD-3-Clause
#ifndef FORMCHECKS_H
#define FORMCHECKS_H

#include <initializer_list>

#include <QLayout>
#include <QMetaMethod>
#include <QWidget>
#include <QtTest>

// A class's own slots, in meta-object order: a data table and the check of one row.
struct SlotRow
{
    const char *signature;
    QByteArrayList parameterNames;
    const char *returnType;
};

inline void addSlotRows(std::initializer_list<SlotRow> table)
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<QByteArrayList>("parameterNames");
    QTest::addColumn<QByteArray>("returnType");
    int index = 0;
    for (const SlotRow &slot : table) {
        QTest::newRow(slot.signature) << index++ << QByteArray(slot.signature)
                                      << slot.parameterNames << QByteArray(slot.returnType);
    }
}

// Every slot is private, as the form binds them by name and hosts reach them by signature.
inline void checkSlotRow(const QMetaObject &meta)
{
    QFETCH(int, index);
    QFETCH(QByteArray, signature);
    QFETCH(QByteArrayList, parameterNames);
    QFETCH(QByteArray, returnType);

    const QMetaMethod method = meta.method(meta.methodOffset() + index);
    QCOMPARE(method.methodSignature(), signature);
    QCOMPARE(method.parameterNames(), parameterNames);
    QCOMPARE(QByteArray(method.typeName()), returnType);
    QCOMPARE(method.methodType(), QMetaMethod::Slot);
    QCOMPARE(method.access(), QMetaMethod::Private);
}

// A layout item by the name of what it holds; spacers have none.
inline QString itemName(QLayoutItem *item)
{
    if (item->widget())
        return item->widget()->objectName();
    if (item->layout())
        return item->layout()->objectName();
    return QStringLiteral("spacer");
}

#endif // FORMCHECKS_H
