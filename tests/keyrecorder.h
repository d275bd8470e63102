// SPDX-License-Identifier: BSD-3-Clause
#ifndef KEYRECORDER_H
#define KEYRECORDER_H

#include <QKeyEvent>
#include <QList>
#include <QWidget>

// One key event as a receiver saw it.
struct RecordedKey
{
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    int count;
    bool autoRepeat;
    bool spontaneous;
};

// A focusable widget that keeps every key event it receives and ignores it, standing in for
// a host's focus widget. keys holds the presses, events everything in order of arrival.
class KeyRecorder : public QWidget
{
public:
    explicit KeyRecorder(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
    }

    QList<RecordedKey> keys;
    QList<RecordedKey> events;

    void clear()
    {
        keys.clear();
        events.clear();
    }

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
            auto *k = static_cast<QKeyEvent *>(e);
            const RecordedKey recorded { k->type(),  k->key(),          k->modifiers(),  k->text(),
                                         k->count(), k->isAutoRepeat(), k->spontaneous() };
            if (k->type() == QEvent::KeyPress)
                keys.append(recorded);
            events.append(recorded);
            k->ignore();
            return true;
        }
        return QWidget::event(e);
    }
};

#endif // KEYRECORDER_H
