#include "app/BuildInfo.h"
#include "app/RunningMarker.h"
#include "app/SettingsStore.h"
#include "cli/CommandLine.h"
#include "cli/RawArguments.h"
#include "cli/StopSignals.h"
#include "common/FileSystem.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <iostream>

#ifdef _WIN32
#include "cli/WideConsoleBuffer.h"
#include "common/WindowsApi.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <memory>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// A standard stream that was closed (quorlin-cli >&-) leaves its number free, and the next file
// opened would take it: what the program prints would land in a schedule or a companion. Each
// closed one is opened on /dev/null for reading only, so that writing to it fails, and is reported
// as the failure it is.
void ReserveClosedStandardStreams()
{
#ifndef _WIN32
    for (int stream = 0; stream <= 2; ++stream) {
        if (fcntl(stream, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", O_RDONLY);  // takes the lowest free number, which is this stream's
    }
#endif
}

// A pipe whose reader has gone (quorlin-cli ... | head) would end the process with SIGPIPE at the
// next write, between a schedule and its companion perhaps, leaving the folder's lock and
// temporary files behind and saying nothing. Ignored, the write fails as on a full disk: the
// command hears of it (ConsoleHost stops a run at its next safe point) and the status says so.
// Windows has no such signal; a write to a closed pipe simply fails there.
void FailWritesToAPipeWithoutReader()
{
#ifndef _WIN32
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

#ifdef _WIN32
// While it lives, a standard stream that is a console writes wide text to it (WideConsoleBuffer.h);
// a stream redirected to a file or a pipe is left alone.
class ConsoleStream {
public:
    ConsoleStream(std::ostream& stream, DWORD standardHandle) : m_stream(stream)
    {
        const HANDLE handle = GetStdHandle(standardHandle);
        DWORD mode = 0;
        if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !GetConsoleMode(handle, &mode))
            return;
        m_buffer = std::make_unique<quorlin::WideConsoleBuffer>([handle](std::u16string_view text) {
            while (!text.empty()) {
                const auto piece = static_cast<DWORD>(std::min<std::size_t>(text.size(), 8192));
                DWORD written = 0;
                if (!WriteConsoleW(handle, text.data(), piece, &written, nullptr) || written == 0)
                    return false;
                text.remove_prefix(written);
            }
            return true;
        });
        m_original = m_stream.rdbuf(m_buffer.get());
    }
    ~ConsoleStream()
    {
        if (m_buffer) {
            m_stream.flush();
            m_stream.rdbuf(m_original);
        }
    }
    ConsoleStream(const ConsoleStream&) = delete;
    ConsoleStream& operator=(const ConsoleStream&) = delete;

private:
    std::ostream& m_stream;
    std::unique_ptr<quorlin::WideConsoleBuffer> m_buffer;
    std::streambuf* m_original = nullptr;
};
#endif

// Flushes a standard stream and tells whether everything written to it arrived.
bool FlushedWhole(std::ostream& stream, std::FILE* file)
{
    stream.flush();
    const bool flushed = std::fflush(file) == 0;
    return flushed && !stream.fail() && !std::ferror(file);
}

}  // namespace

int main(int argc, char* argv[])
{
    [[maybe_unused]] const quorlin::RunningMarker
        running;  // the installer leaves this installation alone meanwhile
    quorlin::CatchStopSignals();
    FailWritesToAPipeWithoutReader();
    ReserveClosedStandardStreams();
#ifdef _WIN32
    // The bytes as written: a text-mode stream would put a CR before every LF, so the CSV's own
    // CR LF line ends would come out as CR CR LF. Line ends are LF on every platform.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    const ConsoleStream consoleOut(std::cout, STD_OUTPUT_HANDLE);
    const ConsoleStream consoleErr(std::cerr, STD_ERROR_HANDLE);
#endif
#ifndef _WIN32
    // The bytes the shell passed, taken before Qt sees them: Qt would decode them as text.
    const QStringList arguments = quorlin::ArgumentTexts(argc, argv);
#endif
    QCoreApplication application(argc, argv);
#ifdef _WIN32
    const QStringList arguments = QCoreApplication::arguments();  // the system's UTF-16 command line
#endif
    QCoreApplication::setApplicationName(QStringLiteral("quorlin-cli"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(quorlin::kProgramVersion));
    // The desktop program's settings, read only.
    const quorlin::SettingsStore store(quorlin::SettingsStore::DesktopApplicationName());
    int status =
        quorlin::RunCommandLine(arguments, store, quorlin::FileSystem::Local(), std::cout, std::cerr);
    // A command asked to stop says how far it got on standard error; a script learns of the stop
    // from the status, as it would had the signal ended the process.
    if (const int signal = quorlin::StopSignal())
        status = quorlin::StoppedExitStatus(signal);

    // Output that could not be written (a full disk, a closed stream, a pipe whose reader has
    // gone) is no success: a script
    // would take a report or a list of schedules that never reached it for granted.
    if (!FlushedWhole(std::cout, stdout)) {
        std::cerr << "quorlin-cli: standard output could not be written" << std::endl;
        status = status == quorlin::kExitOk ? quorlin::kExitProblem : status;
    }
    if (!FlushedWhole(std::cerr, stderr))
        status = status == quorlin::kExitOk ? quorlin::kExitProblem : status;
    return status;
}
