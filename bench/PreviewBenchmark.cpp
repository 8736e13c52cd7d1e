// Measures the preview of a year at a 10-second period (spot budget 10 s, day offset 6, from
// 1 January 2018), as the main window makes it: the run in memory (PreviewRun) on a thread of its
// own, then the preview window built and shown, then the next day drawn on Alt+Right. The ads:
// by default three of 3, 3 and 4 s; with the argument "orders", fifty of 1 to 3 s, thirty of them
// ordered daily=100 (a third kept to 06:00-22:00, a fifth in two groups), as the orders benchmark
// of run-benchmarks.sh. Prints one line of
//   plan-ms run-ms first-paint-ms next-day-ms resident-before-KB resident-peak-KB resident-after-KB
// where plan is the run alone without what draws its days (as the dry run makes it); run is the
// run as the window asks for it; first-paint is from the start of that run to the end of the
// picture's first paint (the first day drawn, the run's tables filled); next-day from the key
// press to the end of the picture's paint of the next day; resident-after is once the window has
// closed and the freed memory has been handed back, as the main window does.
#include "airtime/RunPreview.h"
#include "campaign/CampaignRulesFile.h"
#include "common/ReleaseFreedMemory.h"
#include "schedule/TimeZoneTable.h"
#include "support/PreviewRequest.h"
#include "ui/CPreviewDlg.h"
#include "ui/DayTimelineView.h"
#include "ui/QtUserPrompts.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstring>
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

// Keeps the time at which each paint of the picture has ended.
class PaintEnds : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || m_inside)
            return QObject::eventFilter(watched, event);
        m_inside = true;
        QCoreApplication::sendEvent(watched, event);  // painted here, so that its end is seen
        m_inside = false;
        ends.push_back(Clock::now());
        return true;
    }
    std::vector<Clock::time_point> ends;

private:
    bool m_inside = false;
};

// Fifty ads of 1 to 3 s, thirty of them ordered, as the orders benchmark has them.
void FiftyAdsWithOrders(quorlin::GenerationRequest& request)
{
    std::string rules;
    request.ads.clear();
    for (int i = 1; i <= 50; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "ad%02d.ts", i);
        request.ads.push_back({name, i % 3 + 1});
        if (i <= 30) {
            rules += std::string(name) + "\tdaily=100";
            if (i % 3 == 0)
                rules += "\thours=06:00-22:00";
            if (i % 5 == 0)
                rules += "\tgroup=g" + std::to_string(i % 2);
            rules += '\n';
        }
    }
    request.rules = quorlin::AdListRules(quorlin::CampaignRulesFile(rules).Rules());
}

}  // namespace

int main(int argc, char* argv[])
{
    using namespace quorlin;
    AllocateFromOnePool();  // as the desktop program does
    QApplication application(argc, argv);

    GenerationRequest request =
        test::PreviewRequest("10", {2018, 1, 1}, {2018, 12, 31}, FindTimeZoneByLabel("+01:00").value_or(0),
                             {{"a.ts", 3}, {"b.ts", 3}, {"c.ts", 4}}, "10");
    if (argc > 1 && std::strcmp(argv[1], "orders") == 0)
        FiftyAdsWithOrders(request);

    NoMessages messages;
    // The run alone, without what draws its days, as the dry run makes it.
    const Clock::time_point planStart = Clock::now();
    if (!PreviewRun(request, messages, PreviewParts::Airtime()).accepted)
        return 1;
    const double planMs = std::chrono::duration<double, std::milli>(Clock::now() - planStart).count();
    ReleaseFreedMemory();

    QtUserPrompts prompts;
    PreviewSaveFolder saveFolder;
    struct Shown {
        Clock::time_point ran;
        std::optional<Clock::time_point> painted;
        std::optional<double> nextDayMs;
    };
    // Shows the preview of the request, closed once the next day is drawn.
    const auto show = [&](const GenerationRequest& run) {
        Shown shown;
        std::unique_ptr<RunPreviewResult> preview;
        // On a thread of its own, as the main window runs it.
        std::thread work([&] { preview = std::make_unique<RunPreviewResult>(PreviewRun(run, messages)); });
        work.join();
        shown.ran = Clock::now();
        if (!preview->accepted)
            return shown;
        CPreviewDlg dialog(std::move(*preview), prompts, FileSystem::Local(), saveFolder);
        preview.reset();  // as the main window does: the window keeps what it shows
        PaintEnds paints;
        dialog.Picture()->installEventFilter(&paints);
        // Shown, and painted once, then the key pressed within the window's own loop.
        dialog.show();
        dialog.activateWindow();  // the keys of a window go to it only while it is active
        for (int i = 0; i < 1000 && (paints.ends.empty() || !dialog.isActiveWindow()); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTimer::singleShot(0, &dialog, [&] {
            if (paints.ends.empty() || !dialog.windowHandle()) {
                dialog.accept();
                return;
            }
            shown.painted = paints.ends.front();
            const std::size_t before = paints.ends.size();
            const Clock::time_point pressed = Clock::now();
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Right, Qt::AltModifier);
            for (int i = 0; i < 1000 && paints.ends.size() == before; ++i)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (paints.ends.size() > before && dialog.ShownDay() == 1)
                shown.nextDayMs =
                    std::chrono::duration<double, std::milli>(paints.ends.back() - pressed).count();
            dialog.accept();
        });
        dialog.exec();
        return shown;
    };
    // What the first window of its kind costs once (fonts, the style, the table's classes) is kept
    // by any program and is not the year's: one day at an hour's period is previewed first, so that
    // what stays after the year's preview is what the year left.
    GenerationRequest warmUp = request;
    warmUp.periodText = "3600";
    warmUp.lastDate = AddDays(warmUp.firstDate, 1);
    show(warmUp);
    ReleaseFreedMemory();

    const long before = ResidentKb();
    const Clock::time_point start = Clock::now();
    const Shown shown = show(request);
    ReleaseFreedMemory();
    const long after = ResidentKb();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [&](Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(t - start).count();
    };
    std::printf("%.1f %.1f %.1f %.1f %ld %ld %ld\n", planMs, ms(shown.ran),
                shown.painted ? ms(*shown.painted) : -1.0, shown.nextDayMs.value_or(-1.0), before,
                usage.ru_maxrss, after);
    return 0;
}
