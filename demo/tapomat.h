// SPDX-License-Identifier: BSD-3-Clause
#ifndef TAPOMAT_H
#define TAPOMAT_H

#include "ui_tapomat.h"

#include <memory>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QSignalMapper;
class QToolButton;

namespace TapomatInternal {
class KeyboardCore;
}

// Links this build's keyboard into every program that includes this header, so that one that
// also links libTapomat stops at start with a message instead of mixing the two classes.
extern "C" const char tapomat_demo_build;
[[maybe_unused]] __attribute__((used)) static const char *const tapomatDemoBuild
    = &tapomat_demo_build;

// The demo's own keyboard: Latin only, a real Caps Lock key, full-word labels, a keypad with
// Enter that shows from the start, and a Print key that copies the screen to the clipboard.
// Its taps become key presses for the focus widget of a target window.
class Tapomat : public QWidget, public Ui::Tapomat
{
    Q_OBJECT
public:
    // A hidden keyboard that types into target's focus widget. target is not the parent and
    // is not owned; once it is destroyed, or while nothing in it has the focus, taps type
    // nowhere but otherwise work as usual.
    explicit Tapomat(QWidget *target);
    ~Tapomat() override;

    // Every later tap starts file, resolved against the current directory at each click.
    void setSoundEnabled(QString file);
    // Later taps are silent.
    void setSoundDisabled();

    // The transparency setting in slider units, from 20 (opaque) to 100 (opacity 0.2).
    int getOpacity();
    // Moves the transparency slider to value, clamped to 20..100.
    void setOpacity(int value);

    // Shows or hides the keypad frame as ticking or unticking checkBoxShowNumPad does, and
    // ticks or unticks the box with it; the keyboard then fits its screen again. The keypad
    // shows from the start.
    void setKeypadShown(bool shown);
    // Whether the keypad frame is shown (while the keyboard is).
    bool keypadShown() const;

private slots:
    void on_btn_clicked(int btn);
    void on_btnCaps_toggled(bool checked);
    void on_btnShiftLeft_toggled(bool checked);
    void on_btnShiftRight_toggled(bool checked);
    void on_btnCtrlLeft_toggled(bool checked);
    void on_btnAltLeft_toggled(bool checked);
    void on_btnIns_clicked();
    void on_btnPrint_clicked();
    void on_sliderOpacity_valueChanged(int);
    void changeTextShift(bool isShift);
    void changeTextCaps(bool isCaps);
    bool checkNotTextKey(int keyId);
    void on_checkBoxShowNumPad_stateChanged(int state);

private:
    QPointer<QWidget> targetWidget;
    float opacity;
    bool capsOn;
    bool shiftOn;
    bool ctrlOn;
    bool altOn;
    bool insertOn;
    QSignalMapper *mapper;
    QList<QToolButton *> buttons;
    QString soundFile;
    std::unique_ptr<TapomatInternal::KeyboardCore> core;
};

#endif // TAPOMAT_H
