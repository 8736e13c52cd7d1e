#pragma once

#include "common/FileSystem.h"
#include "ui/PreviewSaveFolder.h"
#include "ui/UserPrompts.h"

#include <QDialog>
#include <QImage>

#include <cstdint>
#include <memory>

class QComboBox;
class QLabel;
class QTabWidget;
class QTableView;
class QToolButton;

namespace quorlin {

class AdColours;
class Airtime;
class DayTimelineView;
class Inventory;
class PreviewTableModel;
class RunPictures;
struct RunPreviewResult;

// What Generate would write, before it airs: any day of the run as a picture (a chooser of its
// dates, Alt+Left and Alt+Right for the day before and after), and the whole run in three tabs:
// its totals per ad, the plays of each ad by days against their orders, and the inventory, the
// fill of every clock hour of every day. Every table sorts by a click on a header. The tables
// and the picture can be saved (CSV, PNG). It shows a preview made in memory and writes nothing
// but the files the user saves.
class CPreviewDlg : public QDialog {
    Q_OBJECT

public:
    // saveFolder: where the save dialogs start, kept and updated by the caller.
    CPreviewDlg(RunPreviewResult preview, UserPrompts& prompts, FileSystem& fileSystem,
                PreviewSaveFolder& saveFolder, QWidget* parent = nullptr);
    ~CPreviewDlg() override;

    DayTimelineView* Picture() const { return m_picture; }
    QComboBox* DayChooser() const { return m_dayChooser; }
    QTabWidget* Tabs() const { return m_tabs; }
    // The run's totals: a row per ad and one for all ads.
    QTableView* Totals() const { return m_totals; }
    // The ads by days.
    QTableView* Plays() const { return m_plays; }
    // The days by hours.
    QTableView* Inventory() const { return m_inventory; }
    // The line under the picture's chooser that says what the day holds.
    const QLabel* DayLine() const { return m_dayLine; }

    // Draws the day `index` of the run, from 0.
    void ShowDay(std::int64_t index);
    std::int64_t ShownDay() const { return m_shownDay; }

    // The picture as saved: a line that says what it shows above it.
    QImage PictureImage() const;
    // That line: the zone ID, the day and the spot budget.
    const QString& PictureCaption() const { return m_caption; }

    // Saves the table of the tab shown (the inventory in its tab, the airtime in the others).
    void SaveCsv();
    void SavePng();

private:
    QTableView* MakeView(PreviewTableModel* model, const QString& name, int stretchColumn);
    void ShowError(const QString& text);
    // The file to save in, from the save dialog; empty when cancelled or refused.
    QString ChooseSavePath(const QString& baseName, const QString& filter, const QString& suffix);
    QString StartFolder() const;
    bool IsScheduleFolder(const QString& folder) const;

    UserPrompts& m_prompts;
    FileSystem& m_fileSystem;
    PreviewSaveFolder& m_saveFolder;
    std::unique_ptr<Airtime> m_airtime;
    std::unique_ptr<quorlin::Inventory> m_hours;
    std::shared_ptr<RunPictures> m_pictures;
    std::int64_t m_spotBudget = 0;
    std::unique_ptr<AdColours> m_colours;
    QString m_zone;
    QString m_caption;
    std::int64_t m_shownDay = 0;
    DayTimelineView* m_picture = nullptr;
    QComboBox* m_dayChooser = nullptr;
    QToolButton* m_previousDay = nullptr;
    QToolButton* m_nextDay = nullptr;
    QLabel* m_dayLine = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTableView* m_totals = nullptr;
    QTableView* m_plays = nullptr;
    QTableView* m_inventory = nullptr;
};

}  // namespace quorlin
