// SPDX-License-Identifier: BSD-3-Clause
#ifndef TAPOMATINPUTCONTEXT_H
#define TAPOMATINPUTCONTEXT_H

#include "pluginsettings.h"

#include <QPointer>
#include <QRect>
#include <QTimer>
#include <qpa/qplatforminputcontext.h>

class Tapomat;
class TapomatPlacer;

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
    // and does nothing without a QApplication.
    void showInputPanel() override;
    // Hides the keyboard once the current focus change is over, unless the focus moves to
    // another text field in it.
    void hideInputPanel() override;
    // Whether the keyboard is on the screen, whoever showed or hid it.
    bool isInputPanelVisible() const override;
    // The keyboard's frame in screen coordinates while it is shown; empty otherwise.
    QRectF keyboardRect() const override;
    // The current layout's (see layoutLocale()): ru_RU in the Russian layout, de_DE in the
    // German one; in the Latin one the application's locale when that is written in Latin
    // script, else en_US.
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
    // Tells the placer where the field and its cursor are now.
    void updatePlacer();
    void reportGeometry();

    PluginSettings settings;
    QPointer<Tapomat> keyboard;
    // Places the keyboard off the field and keeps it placed.
    QPointer<TapomatPlacer> placer;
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
    // Fields are known to the placer by a number given to each new one; the field the
    // keyboard was last placed for.
    quintptr fieldId;
    quintptr placedFor;
    // What Qt was told last.
    bool reportedVisible;
    QRect reportedRect;
};

#endif // TAPOMATINPUTCONTEXT_H
