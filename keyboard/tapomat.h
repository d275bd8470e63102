// SPDX-License-Identifier: BSD-3-Clause
#ifndef TAPOMAT_H
#define TAPOMAT_H

#include "buttonnumber.h"
#include "tapomat_export.h"
#include "ui_tapomat.h"

#include <memory>

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QSignalMapper;
class QToolButton;

namespace TapomatInternal {
class KeyboardCore;
}

// An on-screen keyboard: a top-level tool window whose key taps become key presses for the
// focus widget of a target window. The form's widgets are public members, named after
// their object names (btnEsc, sliderOpacity, frameNumPad, ...). On Wayland it is a popup of
// the window it stands above, made anew (a Hide, then a Show) when it moves or that window
// changes; meanwhile its dynamic property "_tapomat_showing_again" is true, so that an event
// filter can tell those from a hide and a show of the user's.
class TAPOMAT_EXPORT Tapomat : public QWidget, public Ui::Tapomat
{
    Q_OBJECT
public:
    // A hidden keyboard that types into target's focus widget. target is not the parent and
    // is not owned; once it is destroyed, or while nothing in it has the focus, taps type
    // nowhere but otherwise work as usual. Show and hide the keyboard with show() and hide().
    explicit Tapomat(QWidget *target);
    ~Tapomat() override;

    // Every later tap starts file, a sound file path taken as it is and resolved against the
    // current directory at each click; a missing file is silent.
    void setSoundEnabled(QString file);
    // Later taps are silent.
    void setSoundDisabled();

    // The transparency setting in slider units, from 20 (opaque) to 100 (opacity 0.2).
    int getOpacity();
    // Moves the transparency slider to value, clamped to 20..100.
    void setOpacity(int value);

    // Where the Print key saves its screenshots; "/mnt/sd" unless set. The directory is not
    // created: while it is missing or not writable, shots are not saved. An empty dir turns
    // the shots off; a relative one counts from the current directory at each shot. A shot
    // never replaces a file, nor writes through a link in the directory.
    void setScreenshotDirectory(const QString &dir);
    QString screenshotDirectory() const;

    // While on, taps type into the application's focus widget in whatever window has it (the
    // topmost modal dialog's while one runs), or into the window that had it last while none
    // has; the target is not used. Off by default: taps go to the target's focus widget.
    void setFollowsFocus(bool follow);
    bool followsFocus() const;

    // Turns caps lock on or off, leaving the layout and a latched Shift as they are; the
    // letters show the case that results at once.
    void setCapsLock(bool on);
    bool capsLock() const;

    // Whether the Russian letter layout is active. Each switch of layout toggles btnCaps, so
    // its toggled(bool) signal tells when this changes.
    bool russianLayout() const;

    // Shows or hides the keypad frame (numeric keypad, navigation keys and the check box in it)
    // as ticking or unticking checkBoxShowNumPad does, and ticks or unticks the box with it;
    // the keyboard then fits its screen again. The keyboard starts with the frame hidden.
    void setKeypadShown(bool shown);
    // Whether the keypad frame is shown (while the keyboard is).
    bool keypadShown() const;

    // The layouts that btnCaps steps through, in order, wrapping: XKB layout names with an
    // optional variant ("us", "de", "fr", "ua", "de(nodeadkeys)"), read from the machine's XKB
    // data once per process; "us" and "ru" are the built-in Latin and Russian labels. The first
    // becomes current, caps lock and a latched Shift stay. A list checkLayouts() refuses is
    // refused with one warning, and the previous list stays. Default: {"us", "ru"}, where btnCaps
    // shows " RU " and is pressed in the Russian layout; with any other list it shows the current
    // layout's name (" DE ") and is pressed while that is not the first.
    void setLayouts(const QStringList &layouts);
    QStringList layouts() const;
    // The current layout's name, as given to setLayouts().
    QString currentLayout() const;
    // Why setLayouts() would refuse layouts (an empty list, a name given twice, one that is no
    // XKB layout name or that the machine's XKB data lacks); empty when it would take them.
    static QString checkLayouts(const QStringList &layouts);

    // Whether a long press on a character key opens a row of its AltGr characters in the
    // current layout, to tap or slide onto; such keys then no longer repeat. Off by default.
    void setAlternatesEnabled(bool on);
    bool alternatesEnabled() const;

private slots:
    void on_btn_clicked(int btn);
    void on_btnCaps_toggled(bool checked);
    void on_btnShiftLeft_toggled(bool checked);
    void on_btnShiftRight_toggled(bool checked);
    void on_btnCtrlLeft_toggled(bool checked);
    void on_btnAltLeft_toggled(bool checked);
    void on_btnIns_clicked();
    void on_btnXTKU_clicked();
    void on_btnPrint_clicked();
    void joyevent(ButtonNumber button, bool state);
    void on_sliderOpacity_valueChanged(int);
    void changeTextShift(bool isShift);
    void changeTextCaps(bool isCaps, bool isRus);
    bool checkNotTextKey(int keyId);
    void on_checkBoxShowNumPad_stateChanged(int state);

private:
    QPointer<QWidget> targetWidget;
    float opacity;
    bool capsOn;
    bool shiftOn;
    bool rusOn;
    bool ctrlOn;
    bool altOn;
    bool insertOn;
    QSignalMapper *mapper;
    QList<QToolButton *> buttons;
    QString soundFile;
    QPixmap screenshot;
    std::unique_ptr<TapomatInternal::KeyboardCore> core;
};

#endif // TAPOMAT_H
