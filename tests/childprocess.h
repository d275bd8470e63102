// SPDX-License-Identifier: BSD-3-Clause
#ifndef CHILDPROCESS_H
#define CHILDPROCESS_H

#include <cstring>

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDataStream>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QtTest>

// For what only a whole process shows (its exit, its warnings, its environment): a suite runs
// its own executable again as a child, `--child MODE`, and reads how it ended. Its main() hands
// such a run to its child function (see TAPOMAT_TEST_MAIN_WITH_CHILD).

// The child's exit status, its stderr and its stdout.
struct Child
{
    bool started = false;
    int status = -1;
    QString errors;
    QString output;
};

// Runs this executable as a child in mode, with environment (NAME=value each) added to this
// process's; a child that has not ended after a minute is killed and reported as "timed out".
inline Child runChild(const QString &mode, const QStringList &environment = QStringList())
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &setting : environment)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(env);
    // A cross build's tests run under an emulator, and so must the child.
    QStringList command = QString::fromLocal8Bit(qgetenv("TAPOMAT_TEST_EMULATOR"))
                              .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    command << QCoreApplication::applicationFilePath() << QStringLiteral("--child") << mode;
    process.start(command.takeFirst(), command);
    Child child;
    if (!process.waitForStarted()) {
        child.errors = QStringLiteral("cannot start: ") + process.errorString();
        return child;
    }
    child.started = true;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        child.errors = QStringLiteral("timed out");
        return child;
    }
    child.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    child.errors = QString::fromLocal8Bit(process.readAllStandardError());
    child.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return child;
}

// The setting that starts a child without the leak check of a sanitized build (the other
// sanitizer settings as they are): for a child that ends while Qt's own threads still work, as
// Qt 6 Multimedia's sample loader, which then leaks the file it was reading.
inline QString withoutLeakCheck()
{
    return QStringLiteral("ASAN_OPTIONS=") + QString::fromLocal8Bit(qgetenv("ASAN_OPTIONS"))
        + QStringLiteral(":detect_leaks=0");
}

// Qt 6's QProcess starts nothing under qemu's user-mode emulation, which refuses its clone().
#define START_CHILD(child, ...) \
    const Child child = runChild(__VA_ARGS__); \
    if (!child.started && qEnvironmentVariableIsSet("TAPOMAT_TEST_EMULATOR") \
        && !qEnvironmentVariableIsEmpty("TAPOMAT_TEST_EMULATOR")) \
        QSKIP(qPrintable(QStringLiteral("no child process under the emulator: ") + child.errors));

// main() for a suite whose executable also runs as a child: started with --child MODE it returns
// child(argc, argv, mode), a function of the suite that makes its own application; otherwise it
// runs the suite as QTEST_MAIN does.
#define TAPOMAT_TEST_MAIN_WITH_CHILD(TestObject) \
    int main(int argc, char **argv) \
    { \
        if (argc == 3 && std::strcmp(argv[1], "--child") == 0) { \
            int childArgc = 1; \
            return child(childArgc, argv, QByteArray(argv[2])); \
        } \
        QApplication app(argc, argv); \
        app.setAttribute(Qt::AA_Use96Dpi, true); \
        TestObject test; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&test, argc, argv); \
    }

// A PCM wave, 8 kHz mono 16 bit, whose data chunk claims claimed bytes and holds the first
// held of them.
inline QByteArray wave(quint32 claimed, int held)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + claimed);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << claimed;
    return bytes + QByteArray(held, '\x01');
}

#endif // CHILDPROCESS_H
