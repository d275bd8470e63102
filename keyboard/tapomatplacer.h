// SPDX-License-Identifier: BSD-3-Clause
#ifndef TAPOMATPLACER_H
#define TAPOMATPLACER_H

#include "tapomat_export.h"

#include <memory>

#include <QObject>
#include <QRect>
#include <QtGlobal>

class QWidget;
class QWindow;

// Places keyboard (a top-level window, not owned) off the field the user types into, by
// TapomatPlacement's rule and memory, and keeps it placed: when it shows, when it is resized
// (keypad) or framed by a window manager (late frame: Expose), when screens come, go or change.
// Moves the window only when it must (a user dragging it gets no move back). On Wayland, where
// no client learns where a window is on the screen, the keyboard is placed in the coordinates of
// the window it is a popup of, inside that window where it fits there (else inside the screen
// as that window lies centred on it), so that the compositor never moves it over the field; a
// field in another window (a dialog over a full-screen window) keeps that whole window clear,
// taken to lie centred on the screen, as compositors place dialogs.
//   auto *placer = new TapomatPlacer(keyboard, this);
//   placer->setField(++fieldId, fieldRect, cursorRect, field->window()->windowHandle());
//   if (!placer->place())
//       return; // a host's code inside the move deleted the placer
//   keyboard->show();
// Moving the keyboard lets host code run (its event filters, a modal loop they open), which
// may delete the placer, the keyboard, the caller or the field: the placer checks after each
// such call that it still stands and returns at once when it does not.
class TAPOMAT_EXPORT TapomatPlacer : public QObject
{
    Q_OBJECT
public:
    // Watches keyboard and the screens from now on; nothing is placed before setField(). A
    // keyboard that is not a window is never moved.
    explicit TapomatPlacer(QWidget *keyboard, QObject *parent = nullptr);
    // The keyboard keeps its place.
    ~TapomatPlacer() override;

    // The keyboard given, null once destroyed.
    QWidget *keyboard() const;

    // This is the field: fieldId names it (the same number for the same field, a new one for
    // each new field), field is the part of it that shows and cursor its text cursor, both in
    // the coordinates of window, the field's window. The keyboard is not moved now: place()
    // does that, and the placer does it by itself when the keyboard shows, changes or is
    // framed, or a screen changes. A field on no screen takes window's screen, else the
    // primary one. The cursor counts only where it lies inside the field. A null window is no
    // field, as after clearField(); so is a field whose window is destroyed.
    void setField(quintptr fieldId, const QRect &field, const QRect &cursor, QWindow *window);
    // No field from now on: the keyboard stays where it is until the next setField().
    void clearField();
    // Whether a field is set (and its window still exists).
    bool hasField() const;

    // Places the keyboard for the field now, as for a show: by the rule, unless the user has
    // moved it since it was last placed for the same field. A hidden keyboard is moved all
    // the same, so that it shows where it was put. False when the placer was destroyed
    // meanwhile (by host code inside the move): the caller then must not touch it.
    bool place();
    // Takes the keyboard's spot as it is now as where it was placed for the field: it stays
    // there, and a later move from there is the user's. For a caller that takes over a
    // keyboard already shown.
    void takeCurrentPlace();

signals:
    // Emitted before each placement the placer starts by itself (the keyboard shown by
    // someone else, resized, framed late; a screen changed), so that a receiver can bring the
    // field up to date with setField() or drop it with clearField(). The placer may have been
    // destroyed by the time the receivers return; it checks, and does nothing more then.
    void aboutToPlace();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Private;
    const std::unique_ptr<Private> d;
};

#endif // TAPOMATPLACER_H
