#pragma once

#include "adlist/AdList.h"
#include "adlist/StoredAdList.h"
#include "common/FileSystem.h"
#include "common/MessageSink.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QListWidget;
class QMenu;
class QPoint;

namespace quorlin {

// The ad list of the main window, behind its list control: the rows, each its file name, its
// duration and its file's full path together; the list kept by the last run and how the rows
// came from it; what each row shows of its ad (the duration, whether it has campaign rules and an
// order, read from the media.rules beside its own file) and which row the rotation starts with;
// the hover texts, the rules dialog and the context menu; and the keys of the list, which ask the
// window's commands.
//
// The rotation starts with the selected row, or with the first when none is selected, passing
// over rows with an order; only a person's selection (and an order given or taken) moves it,
// never the opening of a row's rules from the context menu.
class AdListPanel : public QObject {
    Q_OBJECT

public:
    // Takes over the list control, which must outlive the panel. Messages of the ad list
    // (the rules of a row that cannot be opened or saved, the files a restore leaves out) go to
    // messages; every file is read and written through fileSystem.
    AdListPanel(QListWidget* list, MessageSink& messages, FileSystem& fileSystem);

    AdList Current() const;
    // The full path of each row's file, in list order.
    std::vector<std::string> Paths() const;
    // The row whose ad the first avail starts with; none when the list is empty.
    std::optional<int> StartRow() const;

    // The ad list of the last run, taken as "Add..." would take its files now, without hashing
    // them; a file refused is said and left out. It replaces the rows shown.
    void Restore(const StoredAdList& stored);
    // The list as it is to be kept for the next run. Until a command changes the list, that is the
    // list restored with the files it refused: a share that was offline at the start must not
    // cost the operator the list.
    StoredAdList ToStore() const;

    // A command's new list, paths holding the full path of each entry's file.
    void Replace(const AdList& list, const std::vector<std::string>& paths);
    // A command's change of the list, made so that each row's path follows its entry; false, with
    // nothing changed, when the change has no fitting selection.
    bool Change(bool (AdList::*change)());

    // Reads every row's campaign rules again for what the row shows: after a row's rules were
    // saved, and whenever the window becomes active (the files may have been edited meanwhile).
    void RefreshMarks();

    // What the window adds at the end of the list's context menu.
    void SetWindowMenuItems(std::function<void(QMenu&)> add) { m_windowMenuItems = std::move(add); }

signals:
    // The keys of the list: Delete, Ctrl+Up and Ctrl+Down.
    void removeRequested();
    void moveUpRequested();
    void moveDownRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show(const AdList& list, const std::vector<std::string>& paths);
    void MarkStartRow();
    // The rules of the row's ad, or of every ad of its folder without rules of its own.
    void EditAdRules(int row, bool everyOtherAd);
    void ShowContextMenu(const QPoint& position);
    // The rules of the row's ad for its hover text, or what is wrong with the file.
    QString AdRulesToolTip(int row) const;
    QString StartRowNote() const;

    QListWidget* m_list;
    // What the filter watches, kept from the start: the window's events go on while the list is
    // half destroyed (its scroll area's part gone), when asking it for its viewport is no longer
    // possible.
    QWidget* m_viewport;
    QWidget* m_window;
    MessageSink& m_messages;
    FileSystem& m_fileSystem;
    std::function<void(QMenu&)> m_windowMenuItems;
    StoredAdList m_restoredFrom;  // the list kept by the last run, as it was restored
    std::vector<std::size_t> m_restoredRows;  // the stored row of each row restored
    bool m_changed = false;  // by a command since the restore
};

}  // namespace quorlin
