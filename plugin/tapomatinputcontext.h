// SPDX-License-Identifier: BSD-3-Clause
#ifndef TAPOMATINPUTCONTEXT_H
#define TAPOMATINPUTCONTEXT_H

#include "pluginsettings.h"

#include <optional>

#include <QPointer>
#include <QRect>
#include <QTimer>
#include <qpa/qplatforminputcontext.h>

class Tapomat;
class TapomatPlacer;
class TapomatHardwareKeyboard;

// libTapomat's keyboard as the input panel of a Qt Widgets application: shown when Qt asks
// for the panel, hidden when asked or when the focus moves to something that takes no text,
// placed off the field, its keys typed into the application's focus widget, and set up for
// the field's input-method hints. Inert, after one warning, in a program without QApplication.
//
// The focus rule. A text field is a widget that takes text now (TapomatAutoShow::acceptsText:
// enabled, input methods enabled, not read-only), or a focus object of another kind that
// accepts input methods. "By tap" is the pointer pressed and released on the widget; "by
// code" is everything else that moves the focus (Tab, setFocus(), a window activated).
//   Shows  - a tap into a text field (Qt asks for the panel at the release);
//          - the application's QInputMethod::show(), with or without a text field;
//          - a key released in the text field that has the focus (Qt asks then too), unless
//            the user hid the keyboard for that field.
//   Keeps  - the focus moving from a text field to another text field, by tap or by code, in
//            the same window or another, a dialog included: shown it stays shown and is
//            placed for the new field; hidden it stays hidden until a tap or the application
//            shows it;
//          - the focus going nowhere while the application is inactive, or to the keyboard's
//            own window.
//   Hides  - the focus moving to something that takes no text (a button, a check box, a
//            read-only or disabled field), by tap or by code, unless a text field takes it
//            within the same focus change;
//          - the field going away: deleted, hidden, or its window closed or hidden, wherever
//            the focus goes then (a dialog closed on Return hides it even when the window
//            behind gives the focus back to a field); the next tap into a field shows it;
//          - the application's QInputMethod::hide() outside a focus change;
//          - the user closing the keyboard's window: it stays hidden while the user types on
//            in that field.
//   Never  - a key release that reaches a widget no longer holding the focus (the release of
//            the keyboard's own tap after its press closed the field's window or moved the
//            focus) shows the keyboard: what the focus change decided stands.
// Qt reports one focus change in several calls within one turn of the event loop (the new
// focus object, the old field's FocusOut with one or more hide requests, the new field's
// FocusIn), in an order that depends on how the focus moved; the decision is taken at the end
// of that turn.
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

    // Shows the keyboard, created at the first call, placed off the focus field, as the focus
    // rule says; warns once and does nothing without a QApplication. Shows nothing while a
    // hardware keyboard is attached (TAPOMAT_HARDWARE_KEYBOARD=auto), which also hides a shown
    // keyboard; when the last one goes, a focused text field shows it at once.
    void showInputPanel() override;
    // Hides the keyboard once the current focus change is over, as the focus rule says.
    void hideInputPanel() override;
    // Whether the keyboard is on the screen, whoever showed or hid it.
    bool isInputPanelVisible() const override;
    // The keyboard's frame in screen coordinates while it is shown; empty otherwise.
    QRectF keyboardRect() const override;
    // The current layout's (see layoutLocale()): ru_RU in the Russian layout, de_DE in the
    // German one; in the Latin one the application's locale when that is written in Latin
    // script, else en_US.
    QLocale locale() const override;

    // Follows the focus by the focus rule.
    void setFocusObject(QObject *object) override;
    // Reads the focus field's hints again when they may have changed.
    void update(Qt::InputMethodQueries queries) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether the keyboard hides at the end of the turn, and what may still keep it up.
    enum class Hide {
        No,
        // Qt or the application asked, or the focus went where no text goes: unless a text
        // field takes the focus or Qt asks for the panel meanwhile.
        UnlessAFieldTakesTheFocus,
        // The field went away: unless Qt asks for the panel meanwhile.
        UnlessShown,
    };
    // What waits for the end of the turn in which Qt reports a focus change.
    struct Turn
    {
        Hide hide = Hide::No;
        // The focus went nowhere: whether the field still stands.
        bool checkField = false;
        // A new field while the keyboard is shown: placed for it once its place is known.
        bool place = false;
        // The field that lost the focus, still watched: between its FocusOut and the new
        // field's FocusIn, Qt's hides are its own and are dropped.
        QPointer<QObject> leaving;
        bool inFocusOut = false;
        // The field, or the field left, that a key release reached.
        QPointer<QObject> released;
    };

    bool ensureKeyboard();
    void dropKeyboard();
    bool takesText(QObject *object) const;
    void setField(QObject *object);
    void fieldGone();
    void requestHide(Hide hide);
    void endTurnLater();
    void endTurn();
    void applyHints();
    // Tells the placer where the field and its cursor are now.
    void updatePlacer();
    void reportGeometry();
    void hardwareKeyboardChanged(bool attached);

    PluginSettings settings;
    QPointer<Tapomat> keyboard;
    // Places the keyboard off the field and keeps it placed.
    QPointer<TapomatPlacer> placer;
    bool warned = false;
    Turn turn;
    QTimer turnEnd;
    // Set while the plugin hides the keyboard itself: any other hide is the user's.
    bool hidingItself = false;
    // The field for which the user hid the keyboard.
    QPointer<QObject> userHidFor;
    // The focus object while it takes text input; serving stays true when that field is
    // destroyed, so that the keyboard can go with it.
    QPointer<QObject> field;
    bool serving = false;
    // The keyboard's own keypad and caps lock state while the field's hints override them,
    // given back when the field goes.
    std::optional<bool> ownKeypad;
    std::optional<bool> ownCaps;
    // Fields are known to the placer by a number given to each new one; the field the
    // keyboard was last placed for.
    quintptr fieldId = 0;
    quintptr placedFor = 0;
    // Hardware keyboard: with TAPOMAT_HARDWARE_KEYBOARD=auto, a child of the keyboard.
    QPointer<TapomatHardwareKeyboard> hardwareKeyboard;
    // What Qt was told last.
    bool reportedVisible = false;
    QRect reportedRect;
};

#endif // TAPOMATINPUTCONTEXT_H
