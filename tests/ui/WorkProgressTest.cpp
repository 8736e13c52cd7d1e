#include "ui/WorkProgress.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

namespace quorlin {
namespace {

// The progress window appears only from progress reported after its delay, captioned like every
// window of the program, and a message box's Pause() hides it and starts the delay again.
TEST(WorkProgressTest, ShowsOnlyFromProgressAfterItsDelayAndHidesForABox)
{
    QWidget owner;
    owner.show();
    WorkProgress progress(&owner, QStringLiteral("Writing schedules..."), 200);
    progress.ShowProgress(0.1);
    EXPECT_FALSE(progress.isVisible());  // too early
    QTest::qWait(300);
    EXPECT_FALSE(progress.isVisible());  // the delay alone shows nothing: no progress, no window
    progress.ShowProgress(0.5);
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(progress.windowTitle(), "Quorlin");
    EXPECT_EQ(progress.windowModality(), Qt::WindowModal);
    EXPECT_EQ(progress.Value(), WorkProgress::Steps() / 2);

    progress.Pause();
    EXPECT_FALSE(progress.isVisible());
    progress.ShowProgress(0.6);
    EXPECT_FALSE(progress.isVisible());  // the delay starts again after a box
    QTest::qWait(300);
    progress.ShowProgress(0.7);
    EXPECT_TRUE(progress.isVisible());
    QTest::keyClick(&progress, Qt::Key_Escape);
    EXPECT_TRUE(progress.isVisible());  // the work has no point to stop at
}

}  // namespace
}  // namespace quorlin
