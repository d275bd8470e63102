// SPDX-License-Identifier: BSD-3-Clause
#include "keytap.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSignalBlocker>
#include <QVector>
#include <QWidget>

namespace TapomatInternal {
namespace KeyTap {

    bool isNotTextKey(int keyId)
    {
        switch (keyId) {
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Insert:
        case Qt::Key_Delete:
        case Qt::Key_Pause:
        case Qt::Key_Print:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
            return true;
        default:
            return keyId >= Qt::Key_F1 && keyId <= Qt::Key_F12;
        }
    }

    // Where a hardware key would go: to an open popup first (its focus widget, else the popup
    // itself), which passes on what it does not handle; then, while the application shows a
    // modal dialog, to the topmost one's focus widget, since the target behind it can be
    // neither seen nor used.
    static QWidget *receiverFor(QWidget *target)
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            return popup->focusWidget() ? popup->focusWidget() : popup;
        QWidget *window = QApplication::activeModalWidget();
        if (!window)
            window = target;
        return window ? window->focusWidget() : nullptr;
    }

    // A press and its release, as a hardware key gives them, both to the widget that had the
    // focus for the press. The receiver is looked up for every key: the previous one may have
    // moved the focus, closed a dialog or destroyed the target.
    static void sendKey(QWidget *target, int code, Qt::KeyboardModifiers modifiers,
                        const QString &text, ushort count)
    {
        const QPointer<QWidget> receiver = receiverFor(target);
        if (!receiver)
            return;
        QKeyEvent press(QEvent::KeyPress, code, modifiers, text, false, count);
        QCoreApplication::sendEvent(receiver, &press);
        if (!receiver)
            return;
        QKeyEvent release(QEvent::KeyRelease, code, modifiers, text, false, count);
        QCoreApplication::sendEvent(receiver, &release);
    }

    Stroke ownStroke(const QAbstractButton *key, int code)
    {
        const QString label = key->text().trimmed();
        if (label == QLatin1String("&&"))
            return { code, QStringLiteral("&"), false };
        if (code == Qt::Key_Space)
            return { code, QStringLiteral(" "), false };
        if (isNotTextKey(code))
            return { code, QString(), false };
        // Backspace carries its label as text, but inserts nothing.
        return { code, label, code < Qt::Key_Escape };
    }

    Stroke typing(int code, const QString &text)
    {
        return { code, text, !text.isEmpty() };
    }

    void tap(const QAbstractButton *key, QWidget *target, Latches latches,
             const ReleaseKeys &release, const Strokes *strokes)
    {
        const QString name = key->accessibleName();
        bool ok = false;
        const int code = name.toInt(&ok, 16);
        if (name.isEmpty() || !ok) {
            // A held key would open one box per repetition.
            const_cast<QAbstractButton *>(key)->setDown(false);
            QMessageBox::information(nullptr, QString(), QStringLiteral("Key Not Found"),
                                     QMessageBox::Ok, QMessageBox::NoButton);
            return;
        }
        if (code == Qt::Key_Shift || code == Qt::Key_Control || code == Qt::Key_Alt
            || code == Qt::Key_Print)
            return;

        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        ushort count = 1;
        if (latches.ctrl) {
            modifiers |= Qt::ControlModifier;
            ++count;
        }
        if (latches.shift) {
            modifiers |= Qt::ShiftModifier;
            ++count;
        }
        if (latches.alt) {
            modifiers |= Qt::AltModifier;
            ++count;
        }
        if (code == Qt::Key_Insert && !latches.shift)
            return;

        // A copy: a receiver may delete the keyboard that holds them.
        const Strokes presses = strokes ? *strokes : Strokes { ownStroke(key, code) };

        // A receiver may delete the keyboard, the target or a release button while it handles a
        // key; whatever is gone is skipped, and the tap ends once the keyboard is.
        const QPointer<const QAbstractButton> alive(key);
        const QPointer<QWidget> host(target);
        for (const Stroke &stroke : presses) {
            // Overwriting replaces the character under the cursor with the one typed.
            if (latches.insert && stroke.replaces)
                sendKey(host, Qt::Key_Delete, Qt::NoModifier, QString(), 1);
            if (alive)
                sendKey(host, stroke.code, modifiers, stroke.text, count);
            if (!alive)
                return;
        }
        // A copy: the keyboard that owns the list may not outlive the loop.
        const ReleaseKeys keys = release;
        for (const QPointer<QAbstractButton> &button : keys) {
            if (!button || !button->isChecked())
                continue;
            // setChecked() reads the button again after emitting toggled(); a host that deletes
            // the keyboard from toggled(false) must find Qt done with the button by then.
            {
                const QSignalBlocker quiet(button.data());
                button->setChecked(false);
            }
            emit button->toggled(false);
        }
    }

    QPixmap grabScreen(const QWidget *keyboard)
    {
        QScreen *screen = keyboard->screen();
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        return screen ? screen->grabWindow(0) : QPixmap();
    }

} // namespace KeyTap
} // namespace TapomatInternal
