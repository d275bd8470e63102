// SPDX-License-Identifier: BSD-3-Clause
#ifndef TAPOMATBUTTONS_H
#define TAPOMATBUTTONS_H

#include "buttonnumber.h"
#include "tapomat_export.h"

#include <memory>

#include <QHash>
#include <QObject>
#include <QString>

// The hardware buttons of a Linux input device (/dev/input/eventN: gpio-keys, a keypad, a game
// pad), reported as ButtonNumber values. Reading runs on the object's thread, driven by its
// event loop. Only key records (EV_KEY) count: a press reports (button, true), auto-repeat is
// ignored, a release reports (button, false) when setReportReleases(true) asks for it.
// Connect it to a keyboard with
//   QObject::connect(buttons, SIGNAL(buttonEvent(ButtonNumber,bool)),
//                    keyboard, SLOT(joyevent(ButtonNumber,bool)));
// The constructor registers ButtonNumber as a metatype, so queued connections work as well.
class TAPOMAT_EXPORT TapomatButtons : public QObject
{
    Q_OBJECT
public:
    // Closed, with the default key map and without releases.
    explicit TapomatButtons(QObject *parent = nullptr);
    ~TapomatButtons() override;

    // Closes the device open before, then opens path for reading. False when it cannot be
    // opened or is a directory; errorString() then names path and the reason.
    bool open(const QString &path);
    // As open(), for a descriptor already open for reading (a device, a pipe, a socket): made
    // non-blocking and close-on-exec, and from this call on owned and closed by this object,
    // also when the call fails; the host must not close it. False for a descriptor that is not
    // open or is write-only. Should the host close it all the same, the next turn of the event
    // loop reports error() with "Bad file descriptor", and this object never closes or reads
    // that number again, whatever the host has opened under it since.
    bool openDescriptor(int fd);
    // Stops reading and closes the descriptor; a record read only in part is dropped.
    void close();
    bool isOpen() const;
    // The path of the last open(), kept after close() so the host can open it again; empty
    // after openDescriptor().
    QString path() const;
    // Why the last open failed or the device was lost; empty after a successful open.
    QString errorString() const;

    // Which Linux key codes (KEY_..., BTN_... from <linux/input-event-codes.h>) report which
    // button; codes not in map, or mapped to ButtonNone, are ignored. Takes effect at once.
    void setKeyMap(const QHash<int, ButtonNumber> &map);
    QHash<int, ButtonNumber> keyMap() const;
    // The map a new object starts with: KEY_KEYBOARD, KEY_MENU and BTN_SELECT show the
    // keyboard; arrows and d-pad, A/B/X/Y (BTN_SOUTH, BTN_EAST, BTN_NORTH, BTN_WEST), BTN_START,
    // KEY_SELECT and KEY_POWER report their own buttons. D-pads that report axes are not read.
    static QHash<int, ButtonNumber> defaultKeyMap();

    // Whether releases are reported, with false; off by default, since joyevent toggles the
    // keyboard on every report.
    void setReportReleases(bool report);
    bool reportReleases() const;

signals:
    // A button went down (pressed true) or, when releases are reported, up.
    void buttonEvent(ButtonNumber button, bool pressed);
    // The open device failed (it was unplugged, a pipe's writer closed it): the object is
    // closed already and message is errorString(). A failed open() returns false instead.
    void error(const QString &message);

private:
    class Private;
    std::unique_ptr<Private> d;
};

#endif // TAPOMATBUTTONS_H
