// SPDX-License-Identifier: BSD-3-Clause
#ifndef TAPOMATAUTOSHOW_H
#define TAPOMATAUTOSHOW_H

#include "tapomat_export.h"

#include <memory>

#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

// Shows an on-screen keyboard while a text field has the focus and hides it when the focus
// moves to anything else, placed each time by TapomatPlacement's rule so that it covers
// neither the field nor its cursor, and placed again on the field's screen when a screen goes
// away or changes its geometry. Works with any keyboard window (libTapomat's or the demo's
// Tapomat) through QWidget.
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

    // Keeps the keyboard out of the way while a hardware keyboard is attached
    // (TapomatHardwareKeyboard): no field shows it then, a keyboard shown when one is plugged
    // in hides, and once the last one goes, a field that has the focus shows it at once. A
    // keyboard the host or the hardware button shows meanwhile stays. Off by default.
    void setHideForHardwareKeyboard(bool hide);
    bool hideForHardwareKeyboard() const;

    // Where a keyboard whose frame has size keyboardFrame goes (its frame rectangle) for a
    // field showing field and its cursor at cursor, all in global coordinates, on a screen
    // whose free area is available: TapomatPlacement::placement(), the rule the helper follows.
    static QRect placement(const QRect &field, const QRect &cursor, const QSize &keyboardFrame,
                           const QRect &available);
    // Whether widget takes text from a keyboard now, the rule the helper serves fields by:
    // enabled, with input methods enabled, and not read-only (line edits, text edits, spin
    // boxes and editable combo boxes that are, and editors that only let the user select
    // text, take none). False for null.
    static bool acceptsText(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Private;
    const std::unique_ptr<Private> d;
};

#endif // TAPOMATAUTOSHOW_H
