// SPDX-License-Identifier: BSD-3-Clause
#ifndef RANDOMTAPS_H
#define RANDOMTAPS_H

#include "keymodel.h"
#include "rig.h"

#include <functional>

#include <QList>
#include <QRandomGenerator>
#include <QSet>
#include <QToolButton>
#include <QtTest>

// A long run of random taps on a rig's keyboard, each checked against the key model of its
// build: the events the tap sent, releases included, the keys shown pressed and every label.
// Between taps a host may poke at the keyboard as a careless one would. Runs 3000 taps, or as
// many as TAPOMAT_RANDOM_TAPS says (the sanitizer build runs many more to shake out memory
// faults).
class RandomTaps
{
public:
    // A run on rig's keyboard, which starts as a fresh one.
    RandomTaps(Rig &rig, KeyModel::Build build)
        : rig(rig)
        , model(build)
    {
        for (QToolButton *button : rig.keyboard->findChildren<QToolButton *>()) {
            if (button->isEnabled())
                keys << button;
        }
        for (const char *name :
             { "btnShiftLeft", "btnShiftRight", "btnCtrlLeft", "btnAltLeft", "btnCaps", "btnIns" })
            latchKeys << rig.key(QLatin1String(name));
    }

    // Taps from seed; fails the test at the first tap whose outcome differs from the model's,
    // naming the tap and showing the whole state.
    void run(quint32 seed)
    {
        const int taps = qEnvironmentVariableIsSet("TAPOMAT_RANDOM_TAPS")
            ? qEnvironmentVariableIntValue("TAPOMAT_RANDOM_TAPS")
            : 3000;
        QRandomGenerator random(seed);
        for (int i = 0; i < taps; ++i) {
            if (random.bounded(10) == 0) {
                if (poke)
                    poke(random);
                if (QTest::currentTestFailed())
                    return;
                continue;
            }
            // The latch keys get extra weight so that the rarer flag combinations come up often.
            QToolButton *b = random.bounded(3) == 0 ? latchKeys.at(random.bounded(latchKeys.size()))
                                                    : keys.at(random.bounded(keys.size()));
            if (beforeTap)
                beforeTap(b, random);
            // Two statements, so that the state shown is the one the tap leaves.
            QStringList expected = model.tap(b);
            expected << model.shown();

            rig.recorder->clear();
            b->click();

            const QStringList seen = rig.receivedEvents() + KeyModel::seen(*rig.keyboard);
            const QString step = QStringLiteral("tap %1 on %2\n").arg(i).arg(b->objectName());
            QCOMPARE(step + seen.join(QLatin1Char('\n')), step + expected.join(QLatin1Char('\n')));

            states.insert(int(model.state.caps) | int(model.state.shift) << 1
                          | int(model.state.russian) << 2);
        }
    }

    // The enabled keys, which the run taps.
    QList<QToolButton *> keys;
    // Called about once every ten steps in place of a tap, with the run's generator.
    std::function<void(QRandomGenerator &)> poke;
    // Called with each key just before it is tapped, as to close the dialog the tap opens.
    std::function<void(QToolButton *, QRandomGenerator &)> beforeTap;
    // The states of caps lock, Shift and the layout the run went through, one bit each.
    QSet<int> states;

private:
    Rig &rig;
    QList<QToolButton *> latchKeys;
    KeyModel model;
};

#endif // RANDOMTAPS_H
