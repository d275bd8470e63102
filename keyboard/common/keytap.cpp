#include "keytap.h"

#include "clicksound.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSignalMapper>
#include <QToolButton>
#include <QWidget>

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

void mapKeys(const QList<QToolButton *> &keys, QSignalMapper *mapper, QObject *keyboard)
{
    for (int i = 0; i < keys.size(); ++i) {
        QToolButton *key = keys.at(i);
        // map(key), not map(): map() asks sender(), which walks the mapper's list of all
        // 99 connected keys on every tap.
        QObject::connect(key, &QAbstractButton::clicked, mapper,
                         [mapper, key] { mapper->map(key); });
        mapper->setMapping(key, i);
    }
    QObject::connect(mapper, SIGNAL(mappedInt(int)), keyboard, SLOT(on_btn_clicked(int)));
}

static void sendKeyPress(QWidget *target, int code, Qt::KeyboardModifiers modifiers,
                         const QString &text, ushort count)
{
    // Looked up for every event: the receiver of the first press may move the focus.
    QWidget *receiver = target ? target->focusWidget() : nullptr;
    if (!receiver)
        return;
    QKeyEvent event(QEvent::KeyPress, code, modifiers, text, false, count);
    QCoreApplication::sendEvent(receiver, &event);
}

void tap(const QAbstractButton *key, QWidget *target, Latches latches,
         std::initializer_list<QAbstractButton *> release)
{
    const QString name = key->accessibleName();
    bool ok = false;
    const int code = name.toInt(&ok, 16);
    if (name.isEmpty() || !ok) {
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

    QString text = key->text().trimmed();
    bool textKey = false;
    if (text == QLatin1String("&&"))
        text = QStringLiteral("&");
    else if (code == Qt::Key_Space)
        text = QStringLiteral(" ");
    else if (isNotTextKey(code))
        text.clear();
    else
        textKey = true;

    // A receiver may delete the keyboard while it handles a key; then the tap ends there.
    const QPointer<const QAbstractButton> alive(key);
    if (latches.insert && textKey)
        sendKeyPress(target, Qt::Key_Delete, Qt::NoModifier, QString(), 1);
    if (alive)
        sendKeyPress(target, code, modifiers, text, count);
    if (!alive)
        return;
    for (QAbstractButton *button : release)
        button->setChecked(false);
}

void run(QObject *keyboard, int &taps, ClickSound *click, const QString &soundFile,
         const QAbstractButton *key, QWidget *target, Latches latches,
         std::initializer_list<QAbstractButton *> release)
{
    click->play(soundFile);
    const QPointer<QObject> alive(keyboard);
    ++taps;
    tap(key, target, latches, release);
    if (alive)
        --taps;
}

void disposeMapper(QSignalMapper *mapper, bool tapRunning)
{
    if (!mapper)
        return;
    if (tapRunning) {
        mapper->setParent(nullptr);
        mapper->deleteLater();
    } else {
        delete mapper;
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
