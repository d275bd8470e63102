// SPDX-License-Identifier: BSD-3-Clause
#include "tapomatbuttons.h"

#include "hardwarekeyboardwatch.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QByteArray>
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

// Nested in an exported class, so hidden by hand.
class TAPOMAT_NO_EXPORT TapomatButtons::Private
{
public:
    explicit Private(TapomatButtons *q)
        : q(q)
        , keys(defaultKeyMap())
    { }

    bool start(int fd, const QString &name, dev_t node = 0);
    bool refuse(const QString &message);
    void stop(bool closeDescriptor);
    void readRecords();
    void lose(const QString &reason, bool closeDescriptor);
    bool stillOurs() const;
    void checkDescriptor();

    TapomatButtons *const q;
    int descriptor = -1;
    // The file the descriptor was opened on: a host that closes it and opens another file may
    // get the same number back.
    dev_t device = 0;
    ino_t inode = 0;
    // The input device's number while it is held: never taken for a hardware keyboard.
    quint64 heldDevice = 0;
    QSocketNotifier *notifier = nullptr;
    QMetaObject::Connection blockWatch, awakeWatch;
    int reading = 0;
    quint64 session = 0;
    QString devicePath;
    QString deviceName;
    QString lastError;
    QByteArray partial;
    QHash<int, ButtonNumber> keys;
    bool releases = false;
};

TapomatButtons::TapomatButtons(QObject *parent)
    : QObject(parent)
    , d(new Private(this))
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
    d->devicePath = path;
    int fd;
    do
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return d->refuse(tr("Cannot open %1: %2").arg(path, systemError(errno)));
    // The number of the node the path names, as udev knows the device by it (a test bed's
    // nodes may be other files underneath).
    struct stat node;
    const bool named = ::stat(QFile::encodeName(path).constData(), &node) == 0;
    return d->start(fd, path, named && S_ISCHR(node.st_mode) ? node.st_rdev : 0);
}

bool TapomatButtons::openDescriptor(int fd)
{
    close();
    d->devicePath.clear();
    return d->start(fd, tr("descriptor %1").arg(fd));
}

bool TapomatButtons::Private::start(int fd, const QString &name, dev_t node)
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
    device = status.st_dev;
    inode = status.st_ino;
    deviceName = name;
    lastError.clear();
    heldDevice = node ? node : S_ISCHR(status.st_mode) ? status.st_rdev : 0;
    TapomatInternal::HardwareKeyboardWatch::holdDevice(heldDevice);
    notifier = new QSocketNotifier(fd, QSocketNotifier::Read, q);
    QObject::connect(notifier, &QSocketNotifier::activated, q, [this] { readRecords(); });
    // Qt switches off, without a word, a notifier whose descriptor was closed under it; that
    // shows on the next turn of the event loop.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(q->thread())) {
        blockWatch = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, q,
                                      [this] { checkDescriptor(); });
        awakeWatch = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, q,
                                      [this] { checkDescriptor(); });
    }
    return true;
}

bool TapomatButtons::Private::refuse(const QString &message)
{
    lastError = message;
    return false;
}

void TapomatButtons::close()
{
    d->stop(true);
}

void TapomatButtons::Private::stop(bool closeDescriptor)
{
    if (descriptor < 0)
        return;
    ++session;
    TapomatInternal::HardwareKeyboardWatch::releaseDevice(heldDevice);
    heldDevice = 0;
    QObject::disconnect(blockWatch);
    QObject::disconnect(awakeWatch);
    // Off before the descriptor goes, so the event loop never polls a closed (or reused)
    // number; deleted later, since close() may run inside the notifier's own signal.
    notifier->setEnabled(false);
    notifier->deleteLater();
    notifier = nullptr;
    // A number the host closed may belong to another file of the host's by now.
    if (closeDescriptor && stillOurs())
        ::close(descriptor);
    descriptor = -1;
    partial.clear();
}

bool TapomatButtons::Private::stillOurs() const
{
    struct stat status;
    return ::fstat(descriptor, &status) == 0 && status.st_dev == device && status.st_ino == inode;
}

void TapomatButtons::Private::checkDescriptor()
{
    if (descriptor >= 0 && reading == 0 && notifier && !notifier->isEnabled())
        lose(systemError(EBADF), false);
}

bool TapomatButtons::isOpen() const
{
    return d->descriptor >= 0;
}

QString TapomatButtons::path() const
{
    return d->devicePath;
}

QString TapomatButtons::errorString() const
{
    return d->lastError;
}

void TapomatButtons::setKeyMap(const QHash<int, ButtonNumber> &map)
{
    d->keys = map;
}

QHash<int, ButtonNumber> TapomatButtons::keyMap() const
{
    return d->keys;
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
    d->releases = report;
}

bool TapomatButtons::reportReleases() const
{
    return d->releases;
}

void TapomatButtons::Private::readRecords()
{
    if (!stillOurs()) {
        lose(systemError(EBADF), false);
        return;
    }
    const quint64 current = session;
    QPointer<TapomatButtons> alive(q);
    // A receiver may run a nested event loop (a dialog); records read later must not
    // overtake the ones still being reported.
    notifier->setEnabled(false);
    ++reading;
    auto done = [&] {
        if (alive)
            --reading;
    };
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
            const int failure = got == 0 ? 0 : errno;
            done();
            lose(failure == 0 ? tr("end of input") : systemError(failure), failure != EBADF);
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
            emit q->buttonEvent(button, record.value == 1);
            if (!alive || session != current) {
                done();
                return;
            }
        }
    }
    done();
    notifier->setEnabled(true);
}

void TapomatButtons::Private::lose(const QString &reason, bool closeDescriptor)
{
    lastError = QStringLiteral("%1: %2").arg(deviceName, reason);
    stop(closeDescriptor);
    emit q->error(lastError);
}
