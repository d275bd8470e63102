// SPDX-License-Identifier: BSD-3-Clause
#include "tapomat.h"
#include "tapomatbuttons.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/input.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The record is copied as raw bytes in the machine's own layout, 24 bytes on 64 bit Linux, with a
// timestamp of zero. Type and code are cut to 16 bits, so 0xffff is the largest that passes
// unchanged.
QByteArray record(int type, int code, int value)
{
    input_event event {};
    event.type = __u16(type);
    event.code = __u16(code);
    event.value = value;
    return QByteArray(reinterpret_cast<const char *>(&event), sizeof(event));
}

QByteArray press(int code)
{
    // The kernel's key events carry 1 for a press, 0 for a release and 2 for a repeat while the
    // key is held.
    return record(EV_KEY, code, 1);
}

QByteArray release(int code)
{
    return record(EV_KEY, code, 0);
}

QByteArray repeat(int code)
{
    return record(EV_KEY, code, 2);
}

// What a keypad sends for one press: the scan code, the key, the end of the frame.
QByteArray frame(int code, int value)
{
    // Only the middle record is a key event, and the two around it must be passed over. A value of
    // 2 makes the frame a repeat.
    return record(EV_MSC, MSC_SCAN, 0x70000 + code) + record(EV_KEY, code, value)
        + record(EV_SYN, SYN_REPORT, 0);
}

QString reason(int error)
{
    // The text comes from the same C library as the one in the messages under test, so the
    // comparison does not depend on the language of the system.
    return QString::fromLocal8Bit(std::strerror(error));
}

// The data table stores these as int, which needs no metatype of its own.
enum Source { Pipe, Fifo, Socket };

} // namespace

// Pipes, FIFOs and socket pairs stand in for /dev/input/eventN: each carries the same
// input_event records a device delivers.
class tst_Buttons : public QObject
{
    Q_OBJECT
private slots:
    // This runs once, before the rows. init() then gives every row a new TapomatButtons with spies
    // on both of its signals, and the helpers below feed it and read the spies back.
    void initTestCase();
    void init();
    void cleanup();

    void reports_data();
    void reports();
    void replacedKeyMap();
    void garbageKeepsRecordsInStep_data();
    void garbageKeepsRecordsInStep();
    void receiverEndsReading_data();
    void receiverEndsReading();
    void nestedLoopKeepsOrder();

    void lostSource_data();
    void lostSource();
    void openFails_data();
    void openFails();
    void openDescriptorFails_data();
    void openDescriptorFails();
    void hostClosesDescriptor_data();
    void hostClosesDescriptor();

    void togglesKeyboard_data();
    void togglesKeyboard();

private:
    // A pipe whose read end buttons reads; the test writes into writer.
    void openPipe()
    {
        int fds[2];
        QCOMPARE(::pipe2(fds, O_CLOEXEC), 0);
        // A test may open a second pipe, so the writer of the first is closed here. The old read
        // end needs no closing, as buttons owns it.
        closeWriter();
        // The number is kept to query the pipe and to recognise it in messages. openDescriptor()
        // takes the descriptor over, so the test must not close it.
        reader = fds[0];
        writer = fds[1];
        QVERIFY(buttons->openDescriptor(reader));
    }
    void closeWriter()
    {
        if (writer >= 0)
            ::close(writer);
        // The reset makes a second call harmless, where closing the old number again could hit a
        // descriptor opened since.
        writer = -1;
    }
    // Writes data in pieces of chunk bytes (all at once for 0), each read by buttons before
    // the next is written, so records arrive split wherever the pieces end.
    void feed(const QByteArray &data, int chunk = 0)
    {
        // Empty data leaves the step at 0, but the loop is not entered then. The last piece may be
        // shorter, as mid() stops at the end of the data.
        const int step = chunk > 0 ? chunk : int(data.size());
        for (int at = 0; at < data.size(); at += step) {
            const QByteArray piece = data.mid(at, step);
            QCOMPARE(::write(writer, piece.constData(), size_t(piece.size())),
                     ssize_t(piece.size()));
            // The event loop runs here until the pipe is empty. Without the wait the pieces would
            // pile up in the pipe and be read as one, and no record would arrive split.
            QTRY_COMPARE(queued(), 0);
        }
    }
    int queued() const
    {
        // FIONREAD counts the bytes waiting to be read. The answer is -1 when the descriptor is
        // closed, which openFails uses to see that the old device has gone.
        int bytes = -1;
        return ::ioctl(reader, FIONREAD, &bytes) == 0 ? bytes : -1;
    }
    // The reports so far: +button for a press, -button for a release.
    QList<int> reported() const
    {
        QList<int> list;
        // The list holds all reports since the spy was made or last cleared, so tests that feed
        // twice expect the earlier reports again.
        for (const QList<QVariant> &arguments : *events) {
            const int button = int(qvariant_cast<ButtonNumber>(arguments.at(0)));
            list << (arguments.at(1).toBool() ? button : -button);
        }
        return list;
    }

    std::unique_ptr<TapomatButtons> buttons;
    std::unique_ptr<QSignalSpy> events;
    std::unique_ptr<QSignalSpy> errors;
    // Not owned: buttons closes the descriptor, and this is merely its number. It stays -1 for a
    // FIFO or a socket, where queued() cannot be used.
    int reader = -1;
    // Owned by the test, and -1 while nothing is open.
    int writer = -1;
};

void tst_Buttons::initTestCase()
{
    // A write into a pipe whose reader has gone must fail, not end the test.
    std::signal(SIGPIPE, SIG_IGN);

    // Known by name before any spy registers it, as a host's queued connection needs it.
    const TapomatButtons first;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    QVERIFY(QMetaType::fromName("ButtonNumber").isValid());
#else
    QVERIFY(QMetaType::type("ButtonNumber") != QMetaType::UnknownType);
#endif
}

void tst_Buttons::init()
{
    buttons.reset(new TapomatButtons);
    // The spies are attached before any source is opened, so they see the first report too.
    events.reset(new QSignalSpy(buttons.get(), SIGNAL(buttonEvent(ButtonNumber, bool))));
    errors.reset(new QSignalSpy(buttons.get(), SIGNAL(error(QString))));
    // The signals are given as text, and a mismatch would only make the spy invalid and its counts
    // zero.
    QVERIFY(events->isValid());
    QVERIFY(errors->isValid());
}

void tst_Buttons::cleanup()
{
    // The spies go first because they watch the object deleted after them. One of the tests may
    // have reset all three already, which does no harm.
    events.reset();
    errors.reset();
    buttons.reset();
    closeWriter();
    reader = -1;
}

void tst_Buttons::reports_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("releases");
    QTest::addColumn<int>("chunk");
    QTest::addColumn<QList<int>>("expected");

    const QByteArray tap = press(KEY_KEYBOARD) + release(KEY_KEYBOARD);
    const QByteArray held = press(KEY_UP) + repeat(KEY_UP) + repeat(KEY_UP) + release(KEY_UP);
    // Six frames of three records each. With releases on, five reports remain, as the repeat of
    // KEY_DOWN is dropped. The last frame reports ButtonKeyboard because the default map gives
    // KEY_MENU that button.
    const QByteArray sequence = frame(KEY_KEYBOARD, 1) + frame(KEY_KEYBOARD, 0) + frame(KEY_DOWN, 1)
        + frame(KEY_DOWN, 2) + frame(KEY_DOWN, 0) + frame(KEY_MENU, 1);

    QTest::newRow("press") << press(KEY_KEYBOARD) << false << 0 << QList<int> { ButtonKeyboard };
    QTest::newRow("release without releases") << tap << false << 0 << QList<int> { ButtonKeyboard };
    QTest::newRow("release with releases")
        << tap << true << 0 << QList<int> { ButtonKeyboard, -ButtonKeyboard };
    QTest::newRow("repeats without releases") << held << false << 0 << QList<int> { ButtonUp };
    QTest::newRow("repeats with releases")
        << held << true << 0 << QList<int> { ButtonUp, -ButtonUp };
    const QList<int> sequenceReports { ButtonKeyboard, -ButtonKeyboard, ButtonDown, -ButtonDown,
                                       ButtonKeyboard };
    QTest::newRow("frames, one write") << sequence << true << 0 << sequenceReports;
    // No write completes a record by itself until its last byte comes, so what has been read must
    // be kept from one read to the next.
    QTest::newRow("frames, byte by byte") << sequence << true << 1 << sequenceReports;
    // A record's length is no multiple of 7, so the cuts fall at a different place in one record
    // after another.
    QTest::newRow("frames, 7 bytes a write") << sequence << true << 7 << sequenceReports;
    // With records of 24 bytes each write has 36. Every second write therefore begins in the
    // middle of a record, and the 18 records take 12 writes.
    QTest::newRow("frames, a record and a half a write")
        << sequence << true << int(sizeof(input_event) * 3 / 2) << sequenceReports;

    // The codes include 0, the highest valid one and 0xffff, which lies beyond KEY_MAX. None is in
    // the default map, so all are passed over in silence.
    QTest::newRow("unknown codes") << press(KEY_A) + release(KEY_A) + press(BTN_TRIGGER_HAPPY40)
            + press(0) + press(KEY_MAX) + press(0xffff)
                                   << true << 0 << QList<int>();
    // The code field means something else in each event type. These records carry codes of mapped
    // keys, so a reader that skipped the check of the type would report them.
    QTest::newRow("other types with button codes")
        << record(EV_SYN, KEY_KEYBOARD, 1) + record(EV_ABS, KEY_UP, 1) + record(EV_REL, KEY_DOWN, 0)
            + record(EV_MSC, KEY_KEYBOARD, 1) + record(EV_SW, KEY_POWER, 1)
            + record(EV_LED, KEY_MENU, 1) + record(0xffff, KEY_KEYBOARD, 1)
        << true << 0 << QList<int>();
    // Only 0 and 1 lead to reports. Treating every nonzero value as a press would show up here,
    // even though the key itself is mapped.
    QTest::newRow("odd values") << record(EV_KEY, KEY_KEYBOARD, 3)
            + record(EV_KEY, KEY_KEYBOARD, -1) + record(EV_KEY, KEY_KEYBOARD, INT_MAX)
            + record(EV_KEY, KEY_KEYBOARD, INT_MIN)
                                << true << 0 << QList<int>();

    // The default map, one row per kind of device.
    QTest::newRow("keyboard and menu keys") << press(KEY_KEYBOARD) + press(KEY_MENU) << false << 0
                                            << QList<int> { ButtonKeyboard, ButtonKeyboard };
    QTest::newRow("arrow keys") << press(KEY_UP) + press(KEY_DOWN) + press(KEY_LEFT)
            + press(KEY_RIGHT) << false
                                << 0
                                << QList<int> { ButtonUp, ButtonDown, ButtonLeft, ButtonRight };
    QTest::newRow("d-pad") << press(BTN_DPAD_UP) + press(BTN_DPAD_DOWN) + press(BTN_DPAD_LEFT)
            + press(BTN_DPAD_RIGHT)
                           << false << 0
                           << QList<int> { ButtonUp, ButtonDown, ButtonLeft, ButtonRight };
    // BTN_SELECT on a pad stands for the keyboard button, while KEY_SELECT in the next row has a
    // button of its own.
    QTest::newRow("game pad") << press(BTN_A) + press(BTN_B) + press(BTN_X) + press(BTN_Y)
            + press(BTN_START) + press(BTN_SELECT)
                              << false << 0 << QList<int> { ButtonA, ButtonB,     ButtonX,
                                                            ButtonY, ButtonStart, ButtonKeyboard };
    QTest::newRow("select and power keys") << press(KEY_SELECT) + press(KEY_POWER) << false << 0
                                           << QList<int> { ButtonSelect, ButtonPower };
}

void tst_Buttons::reports()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, releases);
    QFETCH(int, chunk);
    QFETCH(QList<int>, expected);
    // Releases are off until asked for, and togglesKeyboard depends on that default.
    QVERIFY(!buttons->reportReleases());
    buttons->setReportReleases(releases);
    openPipe();

    feed(input, chunk);
    QCOMPARE(reported(), expected);
    // Records that are not understood are no reason to close the source or to report an error.
    QVERIFY(buttons->isOpen());
    QCOMPARE(errors->count(), 0);
}

void tst_Buttons::replacedKeyMap()
{
    QCOMPARE(buttons->keyMap(), TapomatButtons::defaultKeyMap());
    // The new map replaces the old one and is not merged with it, so KEY_KEYBOARD and KEY_UP fall
    // silent. An entry that gives ButtonNone silences its key in the same way.
    const QHash<int, ButtonNumber> map { { KEY_F1, ButtonKeyboard },
                                         { BTN_TRIGGER_HAPPY1, ButtonA },
                                         { KEY_MENU, ButtonNone } };
    buttons->setKeyMap(map);
    QCOMPARE(buttons->keyMap(), map);
    openPipe();

    feed(press(KEY_KEYBOARD) + press(KEY_MENU) + press(KEY_UP) + press(KEY_F1)
         + press(BTN_TRIGGER_HAPPY1));
    QCOMPARE(reported(), QList<int>({ ButtonKeyboard, ButtonA }));

    // While open, and the default comes back.
    buttons->setKeyMap(TapomatButtons::defaultKeyMap());
    // The change takes effect on the open source: KEY_F1 is unknown again and KEY_MENU counts once
    // more. The spy was not cleared, so the first two reports are still in the list.
    feed(press(KEY_F1) + press(KEY_MENU));
    QCOMPARE(reported(), QList<int>({ ButtonKeyboard, ButtonA, ButtonKeyboard }));
}

void tst_Buttons::garbageKeepsRecordsInStep_data()
{
    QTest::addColumn<quint32>("seed");
    // Fixed seeds give the same bytes in every run, so a failure can be repeated.
    for (quint32 seed : { 1u, 2u, 3u, 4u })
        QTest::addRow("seed %u", seed) << seed;
}

void tst_Buttons::garbageKeepsRecordsInStep()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    QByteArray garbage(int(sizeof(input_event)) * 300, Qt::Uninitialized);
    for (char &byte : garbage)
        byte = char(random.bounded(256));
    // With releases on, a value of 0 could lead to a report as well as a value of 1, which makes
    // the check of the garbage stricter.
    buttons->setReportReleases(true);
    openPipe();

    // A check that fails inside feed() returns from feed() alone, so the loop has to ask for
    // itself whether the test has failed.
    for (int at = 0; at < garbage.size() && !QTest::currentTestFailed();) {
        // The upper limit is excluded, so pieces have 1 to 99 bytes. They end inside records as
        // well as between them.
        const int piece = random.bounded(1, 100);
        feed(garbage.mid(at, piece));
        at += piece;
    }
    if (QTest::currentTestFailed())
        return;
    // The garbage is whole records long, so the next record is read as it was written.
    feed(press(KEY_POWER));
    // The list holds this one press, so the garbage led to no report and left no odd bytes that
    // would shift the record after it.
    QCOMPARE(reported(), QList<int> { ButtonPower });
    QVERIFY(buttons->isOpen());
}

void tst_Buttons::receiverEndsReading_data()
{
    QTest::addColumn<bool>("destroy");
    QTest::newRow("close") << false;
    QTest::newRow("destroy") << true;
}

void tst_Buttons::receiverEndsReading()
{
    QFETCH(bool, destroy);
    openPipe();
    int calls = 0;
    // The spies were connected in init() and are called before this lambda, so the first report is
    // recorded before the source is closed.
    connect(buttons.get(), &TapomatButtons::buttonEvent, this, [&]() {
        ++calls;
        if (destroy) {
            // The object is deleted from within its own signal. The code that emits it must not
            // touch any member afterwards, unless it first finds out that the object still exists.
            events.reset();
            errors.reset();
            buttons.reset();
        } else {
            buttons->close();
        }
    });

    // One write, one read: the later records are in hand when the first is reported.
    const QByteArray three = press(KEY_UP) + press(KEY_DOWN) + press(KEY_LEFT);
    QCOMPARE(::write(writer, three.constData(), size_t(three.size())), ssize_t(three.size()));
    QTRY_COMPARE(calls, 1);
    // A report still on its way would arrive here, and the count would go past 1.
    QCoreApplication::processEvents();
    QCOMPARE(calls, 1);
    // After a destroy all three pointers are null, so there is nothing left to ask.
    if (!destroy) {
        QVERIFY(!buttons->isOpen());
        // A close the receiver asked for is not a lost source and raises no error.
        QCOMPARE(errors->count(), 0);
        QCOMPARE(reported(), QList<int> { ButtonUp });
    }
}

void tst_Buttons::nestedLoopKeepsOrder()
{
    openPipe();
    bool first = true;
    connect(buttons.get(), &TapomatButtons::buttonEvent, this, [&]() {
        // Only the first report opens a nested loop. Without the flag each later report would open
        // one more and write another record.
        if (!first)
            return;
        first = false;
        // A dialog opened here runs its own loop while the rest of the read waits.
        const QByteArray later = press(KEY_DOWN);
        QCOMPARE(::write(writer, later.constData(), size_t(later.size())), ssize_t(later.size()));
        // For 20 ms the inner loop can notice the new record while KEY_LEFT, already read, still
        // waits to be reported.
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    });

    const QByteArray two = press(KEY_UP) + press(KEY_LEFT);
    QCOMPARE(::write(writer, two.constData(), size_t(two.size())), ssize_t(two.size()));
    // KEY_DOWN was written after the other two and must come last. Reading it in the nested loop
    // and reporting it at once would put it before ButtonLeft.
    QTRY_COMPARE(reported(), QList<int>({ ButtonUp, ButtonLeft, ButtonDown }));
}

void tst_Buttons::lostSource_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<QString>("why");

    const QString end = QStringLiteral("end of input");
    QTest::newRow("pipe, writer closes")
        << int(Pipe) << press(KEY_KEYBOARD) << QList<int> { ButtonKeyboard } << end;
    // Ten bytes are less than a whole record. The source ends in the middle of KEY_UP, and the
    // part that arrived must not be reported.
    QTest::newRow("pipe, writer closes inside a record")
        << int(Pipe) << press(KEY_KEYBOARD) + press(KEY_UP).left(10)
        << QList<int> { ButtonKeyboard } << end;
    QTest::newRow("fifo, writer closes") << int(Fifo) << press(KEY_KEYBOARD) + press(KEY_UP).left(5)
                                         << QList<int> { ButtonKeyboard } << end;
    QTest::newRow("socket, read fails")
        << int(Socket) << QByteArray() << QList<int>() << reason(ECONNRESET);
}

void tst_Buttons::lostSource()
{
    QFETCH(int, source);
    QFETCH(QByteArray, before);
    QFETCH(QList<int>, expected);
    QFETCH(QString, why);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("event0"));
    QString name;

    if (source == Pipe) {
        openPipe();
        name = QStringLiteral("descriptor %1").arg(reader);
    } else if (source == Fifo) {
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY2(buttons->open(fifo), qPrintable(buttons->errorString()));
        // Opening a FIFO for writing without blocking fails when nobody has it open for reading.
        // Success shows that buttons really holds the other end.
        writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(writer >= 0);
        QCOMPARE(buttons->path(), fifo);
        name = fifo;
    } else {
        // The reader's end is reset when its peer goes with unread data in its queue.
        int fds[2];
        QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        // This byte waits unread in the queue of fds[1]. Closing that end with data in it gives
        // the other end ECONNRESET instead of an ordinary end of input.
        QCOMPARE(::write(fds[0], "x", 1), ssize_t(1));
        QVERIFY(buttons->openDescriptor(fds[0]));
        writer = fds[1];
        name = QStringLiteral("descriptor %1").arg(fds[0]);
    }
    if (!before.isEmpty())
        QCOMPARE(::write(writer, before.constData(), size_t(before.size())),
                 ssize_t(before.size()));
    closeWriter();

    // The loss is announced once and not on every turn of the event loop.
    QTRY_COMPARE(errors->count(), 1);
    const QString message = errors->at(0).at(0).toString();
    QCOMPARE(message, buttons->errorString());
    // The message names the source, by path or by descriptor number, along with the cause.
    QVERIFY2(message.contains(name) && message.contains(why), qPrintable(message));
    QVERIFY(!buttons->isOpen());
    QCOMPARE(reported(), expected);

    // Reopened, the records start afresh: nothing of a record cut off before is left over.
    events->clear();
    if (source == Fifo) {
        // The path outlives the loss, so a host can reopen the device without keeping the name
        // itself.
        QVERIFY(buttons->open(buttons->path()));
        writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(writer >= 0);
        const QByteArray up = press(KEY_UP);
        QCOMPARE(::write(writer, up.constData(), size_t(up.size())), ssize_t(up.size()));
        // feed() cannot be used here because it watches reader, which is not set for a FIFO.
        QTRY_COMPARE(reported(), QList<int> { ButtonUp });
    } else {
        openPipe();
        // In the row that was cut off, 10 old bytes put before this record would shift it, and
        // ButtonUp would not be reported.
        feed(press(KEY_UP));
        QCOMPARE(reported(), QList<int> { ButtonUp });
    }
    QVERIFY(buttons->errorString().isEmpty());
    // The count is still that of the first loss, so reopening has raised no further error.
    QCOMPARE(errors->count(), 1);
}

void tst_Buttons::openFails_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("why");
    QTest::newRow("missing") << QStringLiteral("missing/event0") << reason(ENOENT);
    // An empty name selects the temporary directory itself. Linux lets a directory be opened for
    // reading and gives EISDIR only when it is read.
    QTest::newRow("directory") << QString() << reason(EISDIR);
}

void tst_Buttons::openFails()
{
    QFETCH(QString, name);
    QFETCH(QString, why);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = name.isEmpty() ? dir.path() : dir.filePath(name);
    // A working source is open first, so that the failing call has something to let go of.
    openPipe();

    QVERIFY(!buttons->open(path));
    const QString message = buttons->errorString();
    QVERIFY2(message.contains(path) && message.contains(why), qPrintable(message));
    // The device open before is closed, and failing to open is no lost device.
    QVERIFY(!buttons->isOpen());
    QCOMPARE(queued(), -1);
    // The path of the failed attempt is kept, not that of the source before it.
    QCOMPARE(buttons->path(), path);
    // The caller learns of the failure from the return value and errorString(). The signal is for
    // sources lost after they were opened.
    QCOMPARE(errors->count(), 0);

    openPipe();
    QVERIFY(buttons->errorString().isEmpty());
    feed(press(KEY_KEYBOARD));
    QCOMPARE(reported(), QList<int> { ButtonKeyboard });
}

void tst_Buttons::openDescriptorFails_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("negative") << QStringLiteral("negative");
    QTest::newRow("closed") << QStringLiteral("closed");
    QTest::newRow("write-only") << QStringLiteral("write-only");
}

void tst_Buttons::openDescriptorFails()
{
    QFETCH(QString, kind);
    int fds[2];
    QCOMPARE(::pipe2(fds, O_CLOEXEC), 0);
    // The negative row keeps this value, and both ends of its pipe are simply closed.
    int fd = -1;
    if (kind == QLatin1String("closed")) {
        ::close(fds[0]);
        ::close(fds[1]);
        fd = fds[0];
    } else if (kind == QLatin1String("write-only")) {
        ::close(fds[0]);
        // This descriptor is open and valid, but reading from the write end of a pipe fails with
        // EBADF, the same error as for a closed one.
        fd = fds[1];
    } else {
        ::close(fds[0]);
        ::close(fds[1]);
    }

    QVERIFY(!buttons->openDescriptor(fd));
    QVERIFY(!buttons->isOpen());
    const QString message = buttons->errorString();
    QVERIFY2(message.contains(QStringLiteral("descriptor %1").arg(fd))
                 && message.contains(reason(EBADF)),
             qPrintable(message));
    // A source given by descriptor has no path, so there is nothing to reopen by name.
    QVERIFY(buttons->path().isEmpty());
    // Owned from the call on: a descriptor that was open is closed.
    if (fd >= 0)
        QCOMPARE(::fcntl(fd, F_GETFD), -1);
    QCOMPARE(errors->count(), 0);
}

void tst_Buttons::hostClosesDescriptor_data()
{
    QTest::addColumn<bool>("reused");
    QTest::newRow("closed") << false;
    QTest::newRow("closed, number reused by the host") << true;
}

// A host that closes the descriptor it handed over gets error(), and whatever it opens under
// the same number afterwards is neither read nor closed.
void tst_Buttons::hostClosesDescriptor()
{
    QFETCH(bool, reused);
    openPipe();
    const int number = reader;
    // The descriptor is closed without telling buttons, which still believes that it owns the
    // number.
    QCOMPARE(::close(number), 0);
    int other[2] = { -1, -1 };
    if (reused) {
        QCOMPARE(::pipe2(other, O_CLOEXEC), 0);
        // The lowest free number is usually the one just closed.
        if (other[0] != number) {
            // When the new pipe got another number, its read end is moved to the old one. In both
            // cases number now refers to the host's own pipe.
            QCOMPARE(::dup3(other[0], number, O_CLOEXEC), number);
            ::close(other[0]);
        }
        // These four bytes are the bait: they must still be there at the end.
        QCOMPARE(::write(other[1], "host", 4), ssize_t(4));
    }

    // Nothing has been written to the first pipe, so the loss has to be noticed without any input
    // arriving.
    QTRY_COMPARE(errors->count(), 1);
    const QString message = errors->at(0).at(0).toString();
    QCOMPARE(message, buttons->errorString());
    QVERIFY2(message.contains(QStringLiteral("descriptor %1").arg(number))
                 && message.contains(reason(EBADF)),
             qPrintable(message));
    QVERIFY(!buttons->isOpen());
    QCOMPARE(reported(), QList<int>());

    // Closing and deleting are tried in turn, as either could close the number a second time and
    // so hit the host's pipe.
    buttons->close();
    buttons.reset();
    if (reused) {
        QVERIFY(::fcntl(number, F_GETFD) >= 0);
        // reader still holds the same number, so this counts what is left in the host's pipe: all
        // four bytes, none of them read.
        QCOMPARE(queued(), 4);
        ::close(number);
        ::close(other[1]);
    }
}

void tst_Buttons::togglesKeyboard_data()
{
    QTest::addColumn<int>("connection");
    QTest::newRow("direct") << int(Qt::DirectConnection);
    QTest::newRow("queued") << int(Qt::QueuedConnection);
}

void tst_Buttons::togglesKeyboard()
{
    QFETCH(int, connection);
    QWidget host;
    Tapomat keyboard(&host);
    // The queued row copies the arguments into an event and needs ButtonNumber as a registered
    // type, while the direct row calls the slot within the emit.
    QVERIFY(QObject::connect(buttons.get(), SIGNAL(buttonEvent(ButtonNumber, bool)), &keyboard,
                             SLOT(joyevent(ButtonNumber, bool)), Qt::ConnectionType(connection)));
    openPipe();
    QVERIFY(keyboard.isHidden());

    // Releases and repeats stay out, so each press flips the keyboard once.
    feed(press(KEY_KEYBOARD) + repeat(KEY_KEYBOARD) + release(KEY_KEYBOARD));
    // A queued call is delivered only by a later turn of the event loop, which may come after
    // feed() has returned, hence the wait.
    QTRY_VERIFY(keyboard.isVisible());
    feed(frame(KEY_MENU, 1) + frame(KEY_MENU, 0));
    QTRY_VERIFY(keyboard.isHidden());
    // KEY_UP is reported too but leaves the keyboard alone. Only BTN_SELECT, which the default map
    // makes the keyboard button, shows it again.
    feed(press(KEY_UP) + press(BTN_SELECT));
    QTRY_VERIFY(keyboard.isVisible());
    // The four reports are the presses of KEY_KEYBOARD, KEY_MENU, KEY_UP and BTN_SELECT. A release
    // or repeat that slipped through would raise the count.
    QCOMPARE(events->count(), 4);
}

QTEST_MAIN(tst_Buttons)
#include "tst_buttons.moc"
