// SPDX-License-Identifier: BSD-3-Clause
#ifndef TAPOMATINPUTCONTEXT_H
#define TAPOMATINPUTCONTEXT_H

#include "pluginsettings.h"

#include <tapomatplacement.h>

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <qpa/qplatforminputcontext.h>

class QScreen;
class QWindow;
class Tapomat;
class TapomatHardwareKeyboard;

// libTapomat's keyboard as the input panel of a Qt Widgets application: shown when Qt asks
// for the panel, hidden when asked or when the focus moves to something that takes no text,
// placed off the field, its keys typed into the application's focus widget, and set up for
// the field's input-method hints. Inert, after one warning, in a program without QApplication.
class TapomatInputContext : public QPlatformInputContext
{
    Q_OBJECT
public:
    // Touches no widget: Qt makes the context while it builds the application object.
    TapomatInputContext();
    ~TapomatInputContext() override;

    // Always valid.
    bool isValid() const override;
    // Every capability, hidden text (password fields) included.
    bool hasCapability(Capability capability) const override;

    // Shows the keyboard, created at the first call, placed off the focus field; warns once
    // and does nothing without a QApplication. Shows nothing while a hardware keyboard is
    // attached (TAPOMAT_HARDWARE_KEYBOARD=auto), which also hides a shown keyboard; when the
    // last one goes, a focused text field shows it at once.
    void showInputPanel() override;
    // Hides the keyboard once the current focus change is over, unless the focus moves to
    // another text field in it.
    void hideInputPanel() override;
    // Whether the keyboard is on the screen, whoever showed or hid it.
    bool isInputPanelVisible() const override;
    // The keyboard's frame in screen coordinates while it is shown; empty otherwise.
    QRectF keyboardRect() const override;
    // ru_RU in the Russian layout; in the Latin one the application's locale when that is
    // written in Latin script, else en_US.
    QLocale locale() const override;

    // Follows the focus: another text field keeps the keyboard up and gets it placed off it,
    // anything else that takes the focus hides it.
    void setFocusObject(QObject *object) override;
    // Reads the focus field's hints again when they may have changed.
    void update(Qt::InputMethodQueries queries) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool ensureKeyboard();
    void dropKeyboard();
    void setField(QObject *object);
    void checkField();
    void applyHints();
    // Places the keyboard for the field: when it is shown for it, or (changed) after the
    // keyboard's window moved, was resized or framed.
    void place(bool changed = false);
    void watchScreen(QScreen *screen);
    void screensChanged();
    void reportGeometry();
    void hardwareKeyboardChanged(bool attached);

    PluginSettings settings;
    QPointer<Tapomat> keyboard;
    QPointer<QWindow> keyboardHandle;
    bool warned;
    QTimer pendingHide;
    // The field that lost the focus to another field, while it hears of that, and whether
    // Qt's hide that comes with it is still due.
    QPointer<QObject> leaving;
    bool hideFromLeaving;
    // Whether the keyboard is being hidden at Qt's request; the field for which the user hid
    // it; whether the show Qt asks for comes from a key released in the field.
    bool hiding;
    QPointer<QObject> userHidFor;
    bool showByKey;
    // The focus object while it takes text input; serving stays true when that field is
    // destroyed, so that the keyboard can go with it.
    QPointer<QObject> field;
    bool serving;
    // What the hints of the field changed, and what to give back when it goes.
    bool keypadForced;
    bool keypadWasShown;
    bool capsForced;
    bool userCaps;
    // Where the keyboard was placed for which field, and whether the user moved it since;
    // fields are known by a number given to each new one.
    TapomatPlacement placement;
    quintptr fieldId;
    quintptr placedFor;
    bool screenCheckPending;
    // Hardware keyboard: with TAPOMAT_HARDWARE_KEYBOARD=auto, a child of the keyboard.
    QPointer<TapomatHardwareKeyboard> hardwareKeyboard;
    // What Qt was told last.
    bool reportedVisible;
    QRect reportedRect;
};

#endif // TAPOMATINPUTCONTEXT_H
