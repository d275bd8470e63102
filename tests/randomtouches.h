// SPDX-License-Identifier: BSD-3-Clause
#ifndef RANDOMTOUCHES_H
#define RANDOMTOUCHES_H

#include "keymodel.h"
#include "rig.h"
#include "touchscreen.h"

#include <functional>
#include <memory>

#include <QFrame>
#include <QList>
#include <QRandomGenerator>
#include <QSet>
#include <QToolButton>
#include <QtTest>

// The random run of randomtaps.h with fingers: up to four at once land on random keys, on the
// keyboard's background or on a frame between keys, slide to others or off the keyboard, shake
// and lift; now and then all are cancelled, the keyboard hides under them, the pointer clicks
// or a finger of another screen taps the host's window while fingers hold keys, or the receiver
// deletes the keyboard at a key press while another finger is down (a new keyboard takes its
// place). After each step the events sent, releases included, the keys shown pressed, the
// latches and every label are checked against the key model, which fires the keys in the order
// their fingers got them. Runs 3000 steps, or as many as TAPOMAT_RANDOM_TAPS says, from the
// seed given, or the one TAPOMAT_RANDOM_SEED says; the seed is printed.
class RandomTouches
{
public:
    enum Kind {
        Land,
        LandOnNothing,
        LandOnFrame,
        Slide,
        SlideOff,
        Shake,
        Lift,
        Cancel,
        Hide,
        PointerElsewhere,
        FingerElsewhere,
        Delete,
        KindCount
    };

    // A run on rig's keyboard, which starts as a fresh one, shown with every key visible, with
    // fingers of device; rebuild makes such a keyboard again once the last one is deleted.
    RandomTouches(Rig &rig, Touchscreen::Device *device, KeyModel::Build build,
                  std::function<void()> rebuild)
        : rig(rig)
        , device(device)
        , build(build)
        , model(build)
        , rebuild(std::move(rebuild))
    {
        start();
    }

    // Steps from seed; fails the test at the first step whose outcome differs from the model's,
    // naming the step and showing the whole state.
    void run(quint32 seed)
    {
        const int steps = qEnvironmentVariableIsSet("TAPOMAT_RANDOM_TAPS")
            ? qEnvironmentVariableIntValue("TAPOMAT_RANDOM_TAPS")
            : 3000;
        if (qEnvironmentVariableIsSet("TAPOMAT_RANDOM_SEED"))
            seed = quint32(qEnvironmentVariableIntValue("TAPOMAT_RANDOM_SEED"));
        qInfo("random touches: %d steps from seed %u", steps, seed);
        QRandomGenerator random(seed);
        int nextId = 1;
        for (int i = 0; i < steps; ++i) {
            const QList<int> down = screen->fingers.keys();
            const int roll = random.bounded(200);
            Kind kind = roll < 72 ? Land
                : roll < 80       ? LandOnNothing
                : roll < 88       ? LandOnFrame
                : roll < 118      ? Slide
                : roll < 128      ? SlideOff
                : roll < 142      ? Shake
                : roll < 190      ? Lift
                : roll < 194      ? Cancel
                : roll < 196      ? Hide
                : roll < 197      ? PointerElsewhere
                : roll < 198      ? FingerElsewhere
                                  : Delete;
            const bool lands = kind == Land || kind == LandOnNothing || kind == LandOnFrame;
            if (down.size() >= 4 && (lands || kind == Delete))
                kind = Lift;
            if (kind == Delete && !firesKeyEvents())
                kind = Land;
            if (down.isEmpty() && kind != LandOnNothing && kind != Hide && kind != LandOnFrame)
                kind = Land;
            const int finger = down.isEmpty() ? 0 : down.at(random.bounded(down.size()));
            QToolButton *key = keys.at(random.bounded(keys.size()));
            QStringList expected;
            QString step;

            rig.recorder->clear();
            switch (kind) {
            case Land:
            case LandOnNothing:
            case LandOnFrame: {
                const int id = nextId++;
                if (kind != Land)
                    key = nullptr;
                const QPoint at = kind == LandOnFrame ? frame : nothing;
                step = QStringLiteral("finger %1 lands on %2")
                           .arg(id)
                           .arg(kind == LandOnFrame ? QStringLiteral("a frame") : nameOf(key));
                expected << fireOthers(id);
                held << Held { id, key };
                screen->land(id, key ? centreOf(key) : rig.keyboard->mapToGlobal(at));
                break;
            }
            case PointerElsewhere:
            case FingerElsewhere: {
                const QPoint centre = rig.host->rect().center();
                if (kind == PointerElsewhere) {
                    step = QStringLiteral("the pointer clicks the host");
                    QTest::mouseClick(rig.host->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                      centre);
                } else {
                    step = QStringLiteral("a finger of another screen taps the host");
                    Touchscreen onHost(rig.host.get(), Touchscreen::otherDevice());
                    onHost.land(1, rig.host->mapToGlobal(centre));
                    onHost.lift(1);
                }
                break;
            }
            case Delete: {
                const int id = nextId++;
                step = QStringLiteral("finger %1 lands on %2, the receiver deletes the keyboard "
                                      "at its first key press")
                           .arg(id)
                           .arg(nameOf(key));
                // The first key event the fingers down send, a press and its release.
                const QString first = fireOthers(id).mid(0, 2).join(QLatin1Char('\n'));
                bool deleted = false;
                OnKeyPress deleter(rig.recorder.data(), [this, &deleted] {
                    deleted = true;
                    rig.keyboard.reset();
                });
                screen->land(id, centreOf(key));
                const QString where = QStringLiteral("step %1: %2\n").arg(i).arg(step);
                QVERIFY2(deleted && !rig.keyboard, qPrintable(where));
                QCOMPARE(where + rig.receivedEvents().join(QLatin1Char('\n')), where + first);
                // A new keyboard, under which the fingers of the one gone lift.
                rebuild();
                model = KeyModel(build);
                held.clear();
                start();
                for (int f : screen->fingers.keys())
                    screen->lift(f);
                kinds.insert(kind);
                continue;
            }
            case Slide: {
                step = QStringLiteral("finger %1 slides to %2").arg(finger).arg(nameOf(key));
                Held *h = find(finger);
                if (h && h->key != key) {
                    h->key = nullptr;
                    expected << fireOthers(finger);
                    find(finger)->key = key;
                }
                screen->move(finger, centreOf(key));
                break;
            }
            case SlideOff: {
                step = QStringLiteral("finger %1 slides off").arg(finger);
                if (Held *h = find(finger))
                    h->key = nullptr;
                const QWidget *kb = rig.keyboard.get();
                screen->move(finger, kb->mapToGlobal(QPoint(kb->width() / 2, kb->height() + 30)));
                break;
            }
            case Shake: {
                step = QStringLiteral("finger %1 shakes").arg(finger);
                const Held *h = find(finger);
                // Only on a key's centre, where a shake cannot reach another widget.
                if (!h || !h->key)
                    continue;
                screen->move(finger,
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
                screen->lift(finger);
                break;
            }
            case Cancel:
                step = QStringLiteral("all fingers cancelled");
                held.clear();
                screen->cancel();
                break;
            case Hide:
                step = QStringLiteral("the keyboard hides under the fingers");
                held.clear();
                rig.keyboard->hide();
                for (int f : down)
                    screen->lift(f);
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
    // Runs then at the first key press its widget gets from now on, and never again.
    class OnKeyPress : public QObject
    {
    public:
        OnKeyPress(QObject *widget, std::function<void()> then)
            : then(std::move(then))
        {
            widget->installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress && then) {
                const std::function<void()> once = std::move(then);
                then = nullptr;
                once();
            }
            return false;
        }

    private:
        std::function<void()> then;
    };

    // The keyboard as it is now: its keys, a place on its background and one on a frame, and a
    // touch screen on its window.
    void start()
    {
        keys.clear();
        for (QToolButton *button : rig.keyboard->findChildren<QToolButton *>()) {
            // The font key's chooser has a test of its own.
            if (button->isEnabled() && button->objectName() != QLatin1String("btnXTKU"))
                keys << button;
        }
        nothing = frame = QPoint();
        for (int y = 0; y < rig.keyboard->height(); ++y) {
            for (int x = 0; x < rig.keyboard->width(); ++x) {
                const QWidget *under = rig.keyboard->childAt(x, y);
                if (!under && nothing.isNull())
                    nothing = QPoint(x, y);
                if (qobject_cast<const QFrame *>(under) && frame.isNull())
                    frame = QPoint(x, y);
            }
        }
        QVERIFY(!frame.isNull());
        const QMap<int, QPoint> stale = screen ? screen->fingers : QMap<int, QPoint>();
        screen.reset(new Touchscreen(rig.keyboard.get(), device));
        screen->fingers = stale;
    }

    // Whether a key of the fingers down sends key events as the next finger lands.
    bool firesKeyEvents() const
    {
        KeyModel trial = model;
        for (const Held &h : held) {
            if (h.key && !trial.tap(h.key).isEmpty())
                return true;
        }
        return false;
    }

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
    Touchscreen::Device *device;
    KeyModel::Build build;
    KeyModel model;
    std::function<void()> rebuild;
    std::unique_ptr<Touchscreen> screen;
    QList<Held> held;
    QPoint nothing;
    QPoint frame;
};

#endif // RANDOMTOUCHES_H
