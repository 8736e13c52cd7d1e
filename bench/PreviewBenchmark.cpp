// Measures the preview of a year at a 10-second period (ads of 3, 3 and 4 s, spot 10, day offset 6,
// from 1 January 2018), as the main window makes it: the run in memory (PreviewRun) on a thread of
// its own, then the preview window built and shown. Prints one line of
//   plan-ms run-ms first-paint-ms resident-before-KB resident-peak-KB resident-after-KB
// where plan is the run alone without its first day (as the dry run makes it); run is the run with
// its first day, as the window asks for it; first-paint is from the start of that run to the
// window's first paint (the first day drawn, the run's tables filled); resident-after is once the
// window has closed and the freed memory has been handed back, as the main window does.
#include "airtime/RunPreview.h"
#include "common/ReleaseFreedMemory.h"
#include "schedule/TimeZoneTable.h"
#include "support/PreviewRequest.h"
#include "ui/CPreviewDlg.h"
#include "ui/QtUserPrompts.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

long ResidentKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

class NoMessages final : public quorlin::MessageSink {
public:
    void ShowMessage(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
    void ShowCaptionedMessage(const std::string&, const std::string& text, quorlin::MessageIcon) override
    {
        ShowMessage(text);
    }
};

// Closes the window at its first paint and keeps the time.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QDialog& dialog) : m_dialog(dialog) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = Clock::now();
            QTimer::singleShot(0, &m_dialog, &QDialog::accept);
        }
        return QObject::eventFilter(watched, event);
    }
    std::optional<Clock::time_point> painted;

private:
    QDialog& m_dialog;
};

}  // namespace

int main(int argc, char* argv[])
{
    using namespace quorlin;
    AllocateFromOnePool();  // as the desktop program does
    QApplication application(argc, argv);

    const GenerationRequest request =
        test::PreviewRequest("10", {2018, 1, 1}, {2018, 12, 31}, FindTimeZoneByLabel("+01:00").value_or(0),
                             {{"a.ts", 3}, {"b.ts", 3}, {"c.ts", 4}}, "10");
    std::vector<std::string> adOrder{"a.ts", "b.ts", "c.ts"};

    NoMessages messages;
    // The run alone, without its first day, as the dry run makes it.
    const Clock::time_point planStart = Clock::now();
    if (!PreviewRun(request, messages, PreviewDay::None).accepted)
        return 1;
    const double planMs = std::chrono::duration<double, std::milli>(Clock::now() - planStart).count();
    ReleaseFreedMemory();

    QtUserPrompts prompts;
    // Shows the preview of the request, closed at its first paint; when that was, if it was.
    const auto show = [&](const GenerationRequest& run, const std::vector<std::string>& ads) {
        std::unique_ptr<RunPreviewResult> preview;
        // On a thread of its own, as the main window runs it.
        std::thread work([&] { preview = std::make_unique<RunPreviewResult>(PreviewRun(run, messages)); });
        work.join();
        if (!preview->accepted)
            return std::pair{Clock::now(), std::optional<Clock::time_point>()};
        const Clock::time_point ran = Clock::now();
        CPreviewDlg dialog(*preview, ads, prompts, FileSystem::Local(), QString());
        preview.reset();  // as the main window does: the window keeps what it shows
        FirstPaint firstPaint(dialog);
        dialog.installEventFilter(&firstPaint);
        dialog.exec();
        return std::pair{ran, firstPaint.painted};
    };
    // What the first window of its kind costs once (fonts, the style, the table's classes) is kept
    // by any program and is not the year's: one day at an hour's period is previewed first, so that
    // what stays after the year's preview is what the year left.
    GenerationRequest warmUp = request;
    warmUp.periodText = "3600";
    warmUp.lastDate = warmUp.firstDate;
    show(warmUp, adOrder);
    ReleaseFreedMemory();

    const long before = ResidentKb();
    const Clock::time_point start = Clock::now();
    const auto [ran, painted] = show(request, adOrder);
    ReleaseFreedMemory();
    const long after = ResidentKb();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [&](Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(t - start).count();
    };
    std::printf("%.1f %.1f %.1f %ld %ld %ld\n", planMs, ms(ran), painted ? ms(*painted) : -1.0, before,
                usage.ru_maxrss, after);
    return 0;
}
