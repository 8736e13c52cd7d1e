#pragma once

#include "common/FileSystem.h"
#include "ui/UserPrompts.h"

#include <QDialog>
#include <QImage>

#include <string>
#include <vector>

class QTabWidget;
class QTableWidget;

namespace quorlin {

class AirtimeReport;
class DayTimelineView;
struct RunPreviewResult;

// What Generate would write, before it airs: the first day as a picture and the airtime of the
// whole run, the run's totals per ad first and the days in a tab of their own; the table and the
// picture can be saved (CSV, PNG). It shows a preview made in memory and writes nothing but the
// files the user saves.
class CPreviewDlg : public QDialog {
    Q_OBJECT

public:
    // saveFolder: where the save dialogs start, the schedule folder.
    CPreviewDlg(const RunPreviewResult& preview, const std::vector<std::string>& adOrder,
                UserPrompts& prompts, FileSystem& fileSystem, QString saveFolder, QWidget* parent = nullptr);

    DayTimelineView* Picture() const { return m_picture; }
    QTabWidget* Tabs() const { return m_tabs; }
    // The run's totals: a row per ad and one for all ads.
    QTableWidget* Totals() const { return m_totals; }
    // A row per ad and day and one for all ads of each day.
    QTableWidget* Days() const { return m_days; }

    // The picture as saved: a line that says what it shows above it.
    QImage PictureImage() const;
    // That line: the zone ID, the day and the spot budget.
    const QString& PictureCaption() const { return m_caption; }

    void SaveCsv();
    void SavePng();

private:
    QTableWidget* MakeTable(const AirtimeReport& report, std::size_t firstRow, std::size_t endRow,
                            const QString& name);
    void ShowError(const QString& text);
    // The file to save the table or the picture in, from the save dialog; empty when cancelled.
    QString ChooseSavePath(const QString& filter, const QString& suffix);

    UserPrompts& m_prompts;
    FileSystem& m_fileSystem;
    QString m_saveFolder;
    QString m_baseName;
    QString m_caption;
    std::string m_csv;
    DayTimelineView* m_picture = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTableWidget* m_totals = nullptr;
    QTableWidget* m_days = nullptr;
};

}  // namespace quorlin
