#pragma once

#include "platform/clock.h"
#include "platform/uiservices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace qor::fuzz {

// Message boxes are answered at once, and every dialog is cancelled.
class SilentUi : public UiServices
{
public:
    int messageBox(const QString &, const QString &, int) override { return IDOK; }
    QStringList openFiles(const FileDialogOptions &) override { return {}; }
    std::optional<QString> saveFile(const FileDialogOptions &) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const QString &, const QString &) override { return std::nullopt; }
    std::optional<QString> inputText(const QString &, const QString &, const QString &, bool) override
    {
        return std::nullopt;
    }
    std::optional<quint32> chooseColor(quint32) override { return std::nullopt; }
};

// Time that runs ahead at every look, so that the praise and other waits for real time take a few
// frames instead of seconds; with the seeded random numbers every input runs the same way each time.
class RacingClock : public Clock
{
public:
    static constexpr quint32 kStep = 250;

    quint32 milliseconds() override { return m_ms += kStep; }
    QDateTime now() override { return QDateTime(QDate(2026, 1, 15), QTime(10, 0)).addMSecs(m_ms); }
    void sleep(int ms) override { m_ms += quint32(qMax(0, ms)); }

    // Installs the clock and a random source, both from the same start for every input.
    void startInput()
    {
        m_ms = 1000;
        m_random.seed(1);
        setClock(this);
        setRandomSource(&m_random);
    }

private:
    quint32 m_ms = 1000;
    LcgRandom m_random;
};

// A broken promise of the code under test is a finding, like a crash.
inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

// A folder of the run's own for the targets that write files, on the RAM disk where there is one. The
// writer saves as it does in the programs (a temporary file, written, synced, renamed, the folder
// synced), and a sync that holds each input for milliseconds on a disk costs nothing there: the
// targets run hundreds of inputs a second instead of a few dozen.
inline QString scratchFolder()
{
    static const QString base =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static QTemporaryDir dir(base + QStringLiteral("/qor-fuzz-XXXXXX"));
    return dir.path();
}

// The input as the file the reader under test opens; false when it cannot be written.
inline bool writeInput(const QString &nativePath, const uint8_t *data, size_t size)
{
    QFile file(nativePath);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size);
}

// Fuzzers that lay out or draw need a GUI application; one on the offscreen platform, once.
inline void startOffscreenApplication(int *argc, char ***argv)
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
}

} // namespace qor::fuzz
