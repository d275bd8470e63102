// SPDX-License-Identifier: BSD-3-Clause
#ifndef TAPOMATAUTOSHOW_H
#define TAPOMATAUTOSHOW_H

#include "tapomat_export.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;
class QWindow;

// Shows an on-screen keyboard while a text field has the focus and hides it when the focus
// moves to anything else, placed each time so that it covers neither the field nor its
// cursor. Works with any keyboard window (libTapomat's or the demo's Tapomat) through QWidget.
//   auto *autoShow = new TapomatAutoShow(keyboard, window);
class TAPOMAT_EXPORT TapomatAutoShow : public QObject
{
    Q_OBJECT
public:
    // Drives keyboard, a top-level window, for the text fields inside target (target and its
    // children in target's window; pass the window for all of its fields) and in every modal
    // dialog of the application. A null target stands for the fields of every window of the
    // application except the keyboard's own. Neither is owned; once either is destroyed the
    // helper stops (a keyboard shown for a field of a destroyed target is hidden first, since
    // the field went with it). A field that already has the focus shows
    // the keyboard at once. A keyboard that is not a window is shown and hidden, not moved.
    // Only the first helper made on a keyboard drives it; a later one waits and takes over,
    // without showing or moving the keyboard, when the earlier one is deleted.
    explicit TapomatAutoShow(QWidget *keyboard, QWidget *target = nullptr,
                             QObject *parent = nullptr);
    // Stops; the keyboard keeps its visibility and place.
    ~TapomatAutoShow() override;

    // The keyboard and the target given, null once destroyed.
    QWidget *keyboard() const;
    QWidget *target() const;
    // Whether this helper drives its keyboard now: false without a QApplication, after its
    // keyboard or target was destroyed, and while an earlier helper drives the same keyboard.
    bool isActive() const;

    // Where a keyboard whose frame has size keyboardFrame goes (its frame rectangle) for a
    // field showing field and its cursor at cursor, all in global coordinates, on a screen
    // whose free area is available: horizontally centred on the field; below the field if it
    // fits there, else above it; else at the bottom edge, or at the top edge when the bottom
    // edge would cover the cursor (an empty cursor counts as uncovered). Always inside
    // available, unless the keyboard is larger: then its top left corner is there.
    static QRect placement(const QRect &field, const QRect &cursor, const QSize &keyboardFrame,
                           const QRect &available);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void focusChanged(QWidget *old, QWidget *now);
    void checkField();
    void claim();
    void stop();
    void keyboardButtonReleased();
    void endButtonWatch();

private:
    bool isKeyboardWindow(const QWidget *window) const;
    bool serves(const QWidget *widget) const;
    void enterField(QWidget *widget);
    void leaveField();
    void setField(QWidget *widget);
    void place();
    void keepPlaced();
    QSize keyboardFrameSize();

    QPointer<QWidget> keyboardWidget;
    QPointer<QWindow> keyboardHandle;
    QPointer<QWidget> targetWidget;
    bool hasTarget;
    bool active;
    QPointer<QObject> earlierHelper;
    // The field the keyboard serves; serving stays true when that field is destroyed, so that
    // the keyboard can hide then.
    QPointer<QWidget> field;
    QPointer<QWidget> fieldWindow;
    bool serving;
    // The last placement: for which field, the frame's corner and size it was given.
    QPointer<QWidget> placedFor;
    QPoint placedAt;
    QSize placedFrame;
    QSize frameMargins;
    // Windows the keyboard opened from its own buttons (its font dialog, "Key Not Found").
    QList<QPointer<QWidget>> ownWindows;
    bool watchingButton;
    bool keySentByButton;
};

#endif // TAPOMATAUTOSHOW_H
