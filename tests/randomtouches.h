// SPDX-License-Identifier: BSD-3-Clause
#ifndef RANDOMTOUCHES_H
#define RANDOMTOUCHES_H

#include "keymodel.h"
#include "rig.h"
#include "touchscreen.h"

#include <QList>
#include <QRandomGenerator>
#include <QSet>
#include <QToolButton>
#include <QtTest>

// The random run of randomtaps.h with fingers: up to four at once land on random keys, slide
// to others or off the keyboard, shake and lift, now and then all are cancelled or the keyboard
// hides under them. After each step the events sent, releases included, the keys shown pressed,
// the latches and every label are checked against the key model, which fires the keys in the
// order their fingers got them. Runs 3000 steps, or as many as TAPOMAT_RANDOM_TAPS says.
class RandomTouches
{
public:
    enum Kind { Land, LandOnNothing, Slide, SlideOff, Shake, Lift, Cancel, Hide, KindCount };

    // A run on rig's keyboard, which starts as a fresh one, shown with every key visible.
    RandomTouches(Rig &rig, Touchscreen &screen, KeyModel::Build build)
        : rig(rig)
        , screen(screen)
        , model(build)
    {
        for (QToolButton *button : rig.keyboard->findChildren<QToolButton *>()) {
            // The font key's chooser has a test of its own.
            if (button->isEnabled() && button->objectName() != QLatin1String("btnXTKU"))
                keys << button;
        }
        for (int y = 0; y < rig.keyboard->height() && nothing.isNull(); ++y) {
            for (int x = 0; x < rig.keyboard->width() && nothing.isNull(); ++x) {
                if (!rig.keyboard->childAt(x, y))
                    nothing = QPoint(x, y);
            }
        }
    }

    // Steps from seed; fails the test at the first step whose outcome differs from the model's,
    // naming the step and showing the whole state.
    void run(quint32 seed)
    {
        const int steps = qEnvironmentVariableIsSet("TAPOMAT_RANDOM_TAPS")
            ? qEnvironmentVariableIntValue("TAPOMAT_RANDOM_TAPS")
            : 3000;
        QRandomGenerator random(seed);
        int nextId = 1;
        for (int i = 0; i < steps; ++i) {
            const QList<int> down = screen.fingers.keys();
            const int roll = random.bounded(100);
            Kind kind = roll < 40 ? Land
                : roll < 45       ? LandOnNothing
                : roll < 60       ? Slide
                : roll < 65       ? SlideOff
                : roll < 72       ? Shake
                : roll < 97       ? Lift
                : roll < 99       ? Cancel
                                  : Hide;
            if (down.size() >= 4 && (kind == Land || kind == LandOnNothing))
                kind = Lift;
            if (down.isEmpty() && kind != LandOnNothing && kind != Hide)
                kind = Land;
            const int finger = down.isEmpty() ? 0 : down.at(random.bounded(down.size()));
            QToolButton *key = keys.at(random.bounded(keys.size()));
            QStringList expected;
            QString step;

            rig.recorder->clear();
            switch (kind) {
            case Land:
            case LandOnNothing: {
                const int id = nextId++;
                if (kind == LandOnNothing)
                    key = nullptr;
                step = QStringLiteral("finger %1 lands on %2").arg(id).arg(nameOf(key));
                expected << fireOthers(id);
                held << Held { id, key };
                screen.land(id, key ? centreOf(key) : rig.keyboard->mapToGlobal(nothing));
                break;
            }
            case Slide: {
                step = QStringLiteral("finger %1 slides to %2").arg(finger).arg(nameOf(key));
                Held *h = find(finger);
                if (h && h->key != key) {
                    h->key = nullptr;
                    expected << fireOthers(finger);
                    find(finger)->key = key;
                }
                screen.move(finger, centreOf(key));
                break;
            }
            case SlideOff: {
                step = QStringLiteral("finger %1 slides off").arg(finger);
                if (Held *h = find(finger))
                    h->key = nullptr;
                const QWidget *kb = rig.keyboard.get();
                screen.move(finger, kb->mapToGlobal(QPoint(kb->width() / 2, kb->height() + 30)));
                break;
            }
            case Shake: {
                step = QStringLiteral("finger %1 shakes").arg(finger);
                const Held *h = find(finger);
                // Only on a key's centre, where a shake cannot reach another widget.
                if (!h || !h->key)
                    continue;
                screen.move(finger,
                            centreOf(h->key)
                                + QPoint(random.bounded(-2, 3), random.bounded(-2, 3)));
                break;
            }
            case Lift: {
                step = QStringLiteral("finger %1 lifts").arg(finger);
                for (int j = 0; j < held.size(); ++j) {
                    if (held.at(j).id == finger) {
                        if (held.at(j).key)
                            expected << model.tap(held.at(j).key);
                        held.removeAt(j);
                        break;
                    }
                }
                screen.lift(finger);
                break;
            }
            case Cancel:
                step = QStringLiteral("all fingers cancelled");
                held.clear();
                screen.cancel();
                break;
            case Hide:
                step = QStringLiteral("the keyboard hides under the fingers");
                held.clear();
                rig.keyboard->hide();
                for (int f : down)
                    screen.lift(f);
                rig.showKeyboard();
                break;
            case KindCount:
                break;
            }
            kinds.insert(kind);
            expected << model.shown() << downLine(true);
            const QStringList seen = rig.receivedEvents() + KeyModel::seen(*rig.keyboard)
                + QStringList(downLine(false));
            const QString where = QStringLiteral("step %1: %2\n").arg(i).arg(step);
            QCOMPARE(where + seen.join(QLatin1Char('\n')),
                     where + expected.join(QLatin1Char('\n')));
        }
    }

    // The enabled keys the fingers land on.
    QList<QToolButton *> keys;
    // The kinds of step the run went through.
    QSet<int> kinds;

private:
    // A finger that still counts, and the key it holds (null: none).
    struct Held
    {
        int id;
        QToolButton *key;
    };

    Held *find(int id)
    {
        for (Held &h : held) {
            if (h.id == id)
                return &h;
        }
        return nullptr;
    }

    // The keys of the other fingers fire in the order the fingers landed, and those fingers no
    // longer count.
    QStringList fireOthers(int id)
    {
        QStringList events;
        for (int j = 0; j < held.size();) {
            if (held.at(j).id != id && held.at(j).key) {
                events << model.tap(held.at(j).key);
                held.removeAt(j);
            } else {
                ++j;
            }
        }
        return events;
    }

    static QPoint centreOf(const QWidget *widget)
    {
        return widget->mapToGlobal(widget->rect().center());
    }

    static QString nameOf(const QWidget *key)
    {
        return key ? key->objectName() : QStringLiteral("nothing");
    }

    // One line naming the keys shown pressed: as the model has them, or as the keyboard shows.
    QString downLine(bool fromModel) const
    {
        QStringList names;
        if (fromModel) {
            for (const Held &h : held) {
                if (h.key)
                    names << h.key->objectName();
            }
        } else {
            for (const QToolButton *key : rig.keyboard->findChildren<QToolButton *>()) {
                if (key->isDown())
                    names << key->objectName();
            }
        }
        names.sort();
        return QStringLiteral("down: ") + names.join(QLatin1Char(' '));
    }

    Rig &rig;
    Touchscreen &screen;
    KeyModel model;
    QList<Held> held;
    QPoint nothing;
};

#endif // RANDOMTOUCHES_H
