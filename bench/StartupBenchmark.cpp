// Measures the desktop program's start: from the moment the benchmark script started the process
// (QUORLIN_BENCH_START_NS, nanoseconds of CLOCK_REALTIME) to the main window's first paint, and the
// process's peak memory at that moment. It runs the program's own start-up path: the application,
// the settings store, the main window built from the stored settings, shown.
#include "app/SettingsStore.h"
#include "ui/ApplicationIcon.h"
#include "ui/CQuorlinDlg.h"
#include "ui/QtUserPrompts.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

namespace {

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            const long long nowNs = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
            const char* start = std::getenv("QUORLIN_BENCH_START_NS");
            const double ms = start ? static_cast<double>(nowNs - std::atoll(start)) / 1e6 : -1.0;
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("%.1f %ld\n", ms, usage.ru_maxrss);
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, [] { QApplication::exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setWindowIcon(quorlin::ApplicationIcon());
    quorlin::SettingsStore store(QStringLiteral("quorlin"));
    quorlin::QtUserPrompts prompts;
    quorlin::CQuorlinDlg dialog(store.LoadSettings(), store.LoadFtpCredentials(), prompts,
                                quorlin::FileSystem::Local());
    FirstPaint firstPaint;
    dialog.installEventFilter(&firstPaint);
    dialog.show();
    return QApplication::exec();
}
