#pragma once

#include "common/FileSystem.h"
#include "ui/UserPrompts.h"

#include <QDialog>

#include <string>
#include <vector>

class QTableWidget;

namespace quorlin {

class DayTimelineView;
struct RunPreviewResult;

// What Generate would write, before it airs: the first day as a picture and the airtime of the
// whole run as a table, each of which can be saved (CSV, PNG). It shows a preview made in memory
// and writes nothing but the files the user saves.
class CPreviewDlg : public QDialog {
    Q_OBJECT

public:
    // saveFolder: where the save dialogs start, the schedule folder.
    CPreviewDlg(const RunPreviewResult& preview, const std::vector<std::string>& adOrder,
                UserPrompts& prompts, FileSystem& fileSystem, QString saveFolder, QWidget* parent = nullptr);

    DayTimelineView* Picture() const { return m_picture; }
    QTableWidget* Table() const { return m_table; }

    void SaveCsv();
    void SavePng();

private:
    void ShowError(const QString& text);

    UserPrompts& m_prompts;
    FileSystem& m_fileSystem;
    QString m_saveFolder;
    QString m_baseName;
    std::string m_csv;
    DayTimelineView* m_picture = nullptr;
    QTableWidget* m_table = nullptr;
};

}  // namespace quorlin
