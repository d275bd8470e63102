// SPDX-License-Identifier: BSD-3-Clause
#include "tapomatbuttons.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QPointer>
#include <QSocketNotifier>

namespace {

struct KeyRow
{
    int code;
    ButtonNumber button;
};

// clang-format off
const KeyRow defaultKeys[] = {
    { KEY_KEYBOARD,   ButtonKeyboard },
    { KEY_MENU,       ButtonKeyboard },
    { BTN_SELECT,     ButtonKeyboard },
    { KEY_UP,         ButtonUp },
    { KEY_DOWN,       ButtonDown },
    { KEY_LEFT,       ButtonLeft },
    { KEY_RIGHT,      ButtonRight },
    { BTN_DPAD_UP,    ButtonUp },
    { BTN_DPAD_DOWN,  ButtonDown },
    { BTN_DPAD_LEFT,  ButtonLeft },
    { BTN_DPAD_RIGHT, ButtonRight },
    { BTN_SOUTH,      ButtonA },
    { BTN_EAST,       ButtonB },
    { BTN_NORTH,      ButtonX },
    { BTN_WEST,       ButtonY },
    { BTN_START,      ButtonStart },
    { KEY_SELECT,     ButtonSelect },
    { KEY_POWER,      ButtonPower },
};
// clang-format on

constexpr int recordSize = int(sizeof(input_event));
// Records taken per read(), and reads per wake-up: a device that never runs dry cannot hold
// up the event loop, whose notifier comes back for the rest.
constexpr int recordsPerRead = 64;
constexpr int readsPerWakeUp = 16;

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

TapomatButtons::TapomatButtons(QObject *parent)
    : QObject(parent)
    , keys(defaultKeyMap())
{
    qRegisterMetaType<ButtonNumber>();
}

TapomatButtons::~TapomatButtons()
{
    close();
}

bool TapomatButtons::open(const QString &path)
{
    close();
    devicePath = path;
    int fd;
    do
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return refuse(tr("Cannot open %1: %2").arg(path, systemError(errno)));
    return start(fd, path);
}

bool TapomatButtons::openDescriptor(int fd)
{
    close();
    devicePath.clear();
    return start(fd, tr("descriptor %1").arg(fd));
}

bool TapomatButtons::start(int fd, const QString &name)
{
    const int flags = fd < 0 ? -1 : ::fcntl(fd, F_GETFL);
    if (flags < 0)
        return refuse(tr("Cannot read %1: %2").arg(name, systemError(EBADF)));
    struct stat status;
    int failure = 0;
    if (::fstat(fd, &status) != 0)
        failure = errno;
    else if (S_ISDIR(status.st_mode))
        failure = EISDIR;
    else if ((flags & O_ACCMODE) == O_WRONLY)
        failure = EBADF;
    else if (::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0
             || ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC) != 0)
        failure = errno;
    if (failure) {
        ::close(fd);
        return refuse(tr("Cannot read %1: %2").arg(name, systemError(failure)));
    }

    descriptor = fd;
    deviceName = name;
    lastError.clear();
    notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TapomatButtons::readRecords);
    return true;
}

bool TapomatButtons::refuse(const QString &message)
{
    lastError = message;
    return false;
}

void TapomatButtons::close()
{
    if (descriptor < 0)
        return;
    ++session;
    // Off before the descriptor goes, so the event loop never polls a closed (or reused)
    // number; deleted later, since close() may run inside the notifier's own signal.
    notifier->setEnabled(false);
    notifier->deleteLater();
    notifier = nullptr;
    ::close(descriptor);
    descriptor = -1;
    partial.clear();
}

bool TapomatButtons::isOpen() const
{
    return descriptor >= 0;
}

QString TapomatButtons::path() const
{
    return devicePath;
}

QString TapomatButtons::errorString() const
{
    return lastError;
}

void TapomatButtons::setKeyMap(const QHash<int, ButtonNumber> &map)
{
    keys = map;
}

QHash<int, ButtonNumber> TapomatButtons::keyMap() const
{
    return keys;
}

QHash<int, ButtonNumber> TapomatButtons::defaultKeyMap()
{
    QHash<int, ButtonNumber> map;
    for (const KeyRow &row : defaultKeys)
        map.insert(row.code, row.button);
    return map;
}

void TapomatButtons::setReportReleases(bool report)
{
    releases = report;
}

bool TapomatButtons::reportReleases() const
{
    return releases;
}

void TapomatButtons::readRecords()
{
    const quint64 current = session;
    QPointer<TapomatButtons> alive(this);
    // A receiver may run a nested event loop (a dialog); records read later must not
    // overtake the ones still being reported.
    notifier->setEnabled(false);
    char buffer[recordSize * recordsPerRead];
    for (int round = 0; round < readsPerWakeUp; ++round) {
        const int kept = int(partial.size());
        std::memcpy(buffer, partial.constData(), size_t(kept));
        const ssize_t got = ::read(descriptor, buffer + kept, sizeof(buffer) - size_t(kept));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (got <= 0) {
            lose(got == 0 ? tr("end of input") : systemError(errno));
            return;
        }
        const int total = kept + int(got);
        const int whole = total - total % recordSize;
        partial = QByteArray(buffer + whole, total - whole);
        for (int at = 0; at < whole; at += recordSize) {
            input_event record;
            std::memcpy(&record, buffer + at, sizeof(record));
            // Value 2 is auto-repeat: joyevent toggles on every report.
            if (record.type != EV_KEY || (record.value != 1 && !(record.value == 0 && releases)))
                continue;
            const ButtonNumber button = keys.value(record.code, ButtonNone);
            if (button == ButtonNone)
                continue;
            emit buttonEvent(button, record.value == 1);
            if (!alive || session != current)
                return;
        }
    }
    notifier->setEnabled(true);
}

void TapomatButtons::lose(const QString &reason)
{
    lastError = QStringLiteral("%1: %2").arg(deviceName, reason);
    close();
    emit error(lastError);
}
