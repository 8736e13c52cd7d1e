#include "ui/AdListPanel.h"

#include "adlist/RestoreAdList.h"
#include "app/QtConversion.h"
#include "campaign/AdRulesText.h"
#include "campaign/CampaignRulesFile.h"
#include "ui/AdListRowDelegate.h"
#include "ui/CAdRulesDlg.h"
#include "ui/ToolTipText.h"

#include <QDir>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>

#include <map>

namespace quorlin {
namespace {

using Row = AdListRowDelegate;

// Keeps the message a file's fault would show, for a hover text or a mark: neither opens a box.
class KeptMessage final : public MessageSink {
public:
    void ShowMessage(const std::string& message) override { text = message; }
    void ShowCaptionedMessage(const std::string&, const std::string& message, MessageIcon) override
    {
        text = message;
    }
    std::string text;
};

// The campaign rules of the file at path, read without a box: none when the file cannot be read,
// with what is wrong in fault when one is given.
std::optional<CampaignRules> QuietlyLoadedRules(const std::string& path, FileSystem& fileSystem,
                                                std::string* fault = nullptr)
{
    KeptMessage kept;
    CampaignRules rules;
    if (LoadCampaignRules(path, RulesFile::Optional, rules, kept, fileSystem))
        return rules;
    if (fault)
        *fault = std::move(kept.text);
    return std::nullopt;
}

// What a reader of the screen hears of a row: the name, then what the row shows beside it.
QString SpokenRow(const QListWidgetItem& item)
{
    QString text = item.text() + QStringLiteral(", ") + Row::DurationText(item.data(Qt::UserRole).toInt());
    const int marks = item.data(Row::kMarksRole).toInt();
    if (marks & Row::kBadRules)
        text += QStringLiteral(", campaign rules that cannot be read");
    else if (marks & Row::kHasRules)
        text += QStringLiteral(", campaign rules");
    if (marks & Row::kHasOrder)
        text += QStringLiteral(", an order");
    if (item.data(Row::kStartRole).toBool())
        text += QStringLiteral(", the rotation starts here");
    return text;
}

}  // namespace

AdListPanel::AdListPanel(QListWidget* list, MessageSink& messages, FileSystem& fileSystem)
    : QObject(list), m_list(list), m_viewport(list->viewport()), m_window(list->window()),
      m_messages(messages), m_fileSystem(fileSystem)
{
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setItemDelegate(new AdListRowDelegate(m_list));
    m_list->setUniformItemSizes(true);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &AdListPanel::MarkStartRow);
    // An ad's campaign rules: a double-click on its row, or the list's context menu; its hover text
    // shows them as the file holds them at that moment.
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { EditAdRules(m_list->row(item), false); });
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QListWidget::customContextMenuRequested, this, &AdListPanel::ShowContextMenu);
    m_list->installEventFilter(this);
    m_viewport->installEventFilter(this);
    m_window->installEventFilter(this);
}

AdList AdListPanel::Current() const
{
    AdList list;
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem* item = m_list->item(row);
        list.Append({item->text().toStdString(), item->data(Qt::UserRole).toInt()});
    }
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (!selected.isEmpty())
        list.Select(static_cast<std::size_t>(m_list->row(selected.front())));
    return list;
}

std::vector<std::string> AdListPanel::Paths() const
{
    std::vector<std::string> paths;
    paths.reserve(static_cast<std::size_t>(m_list->count()));
    for (int row = 0; row < m_list->count(); ++row)
        paths.push_back(m_list->item(row)->data(Row::kPathRole).toString().toStdString());
    return paths;
}

std::optional<int> AdListPanel::StartRow() const
{
    const int count = m_list->count();
    if (count == 0)
        return std::nullopt;
    // As the planner takes it: from the selected row, none counting as the first, passing over
    // the rows of ordered ads, which play only where their orders put them. A list of ordered ads
    // alone has no rotation: the selected row is marked all the same.
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    const int from = selected.isEmpty() ? 0 : m_list->row(selected.front());
    for (int step = 0; step < count; ++step) {
        const int row = (from + step) % count;
        if (!(m_list->item(row)->data(Row::kMarksRole).toInt() & Row::kHasOrder))
            return row;
    }
    return from;
}

void AdListPanel::Show(const AdList& list, const std::vector<std::string>& paths)
{
    const QSignalBlocker quiet(m_list);  // the start is marked once, below
    m_list->clear();
    for (std::size_t i = 0; i < list.Size(); ++i) {
        // Each row keeps its file name, its duration and its file's path together.
        const AdEntry& entry = list.Entries()[i];
        auto* item = new QListWidgetItem(QString::fromStdString(entry.FileName), m_list);
        item->setData(Qt::UserRole, entry.Duration);
        item->setData(Row::kPathRole, QString::fromStdString(i < paths.size() ? paths[i] : std::string()));
        item->setToolTip(QDir::toNativeSeparators(item->data(Row::kPathRole).toString()));
    }
    if (const auto selected = list.Selected())
        m_list->setCurrentRow(static_cast<int>(*selected), QItemSelectionModel::ClearAndSelect);
    RefreshMarks();
}

void AdListPanel::Restore(const StoredAdList& stored)
{
    if (stored.paths.empty())
        return;
    const RestoredAdList restored = RestoreAdList(stored, m_messages, m_fileSystem);
    m_restoredFrom = stored;
    m_restoredRows = restored.storedRows;
    m_changed = false;
    Show(restored.list, restored.paths);
}

StoredAdList AdListPanel::ToStore() const
{
    const std::optional<std::size_t> selected = Current().Selected();
    if (m_changed || m_restoredFrom.paths.empty())
        return {Paths(), selected};
    StoredAdList kept = m_restoredFrom;
    // A selected row that was refused stays selected, with the file.
    kept.selected = selected ? std::optional(m_restoredRows[*selected]) : m_restoredFrom.selected;
    return kept;
}

void AdListPanel::Replace(const AdList& list, const std::vector<std::string>& paths)
{
    Show(list, paths);
    m_changed = true;
}

bool AdListPanel::Change(bool (AdList::*change)())
{
    // The change is made to a list of the rows' numbers, so that each row's path follows its
    // entry wherever the change puts it.
    const AdList list = Current();
    AdList rows;
    for (std::size_t row = 0; row < list.Size(); ++row)
        rows.Append({std::string(), static_cast<std::int32_t>(row)});
    rows.Select(list.Selected());
    if (!(rows.*change)())
        return false;
    const std::vector<std::string> paths = Paths();
    AdList changed;
    std::vector<std::string> changedPaths;
    for (const AdEntry& row : rows.Entries()) {
        changed.Append(list.Entries()[static_cast<std::size_t>(row.Duration)]);
        changedPaths.push_back(paths[static_cast<std::size_t>(row.Duration)]);
    }
    changed.Select(rows.Selected());
    Replace(changed, changedPaths);
    return true;
}

void AdListPanel::RefreshMarks()
{
    // Each folder's file is read once, however many rows it serves.
    std::map<std::string, std::optional<CampaignRules>> files;
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* item = m_list->item(row);
        const std::string file = item->data(Row::kPathRole).toString().toStdString();
        int marks = 0;
        if (!file.empty()) {
            const auto [found, fresh] = files.try_emplace(CampaignRulesPath(file));
            if (fresh)
                found->second = QuietlyLoadedRules(found->first, m_fileSystem);
            const CampaignRules::Entry* entry =
                found->second ? found->second->RulesOf(item->text().toStdString()) : nullptr;
            if (!found->second)
                marks = Row::kBadRules;
            else if (entry && entry->rules.RestrictsAnything())
                marks = Row::kHasRules | (entry->rules.IsOrdered() ? Row::kHasOrder : 0);
        }
        item->setData(Row::kMarksRole, marks);
        item->setData(Qt::AccessibleTextRole, SpokenRow(*item));
    }
    MarkStartRow();  // an order given or taken away moves the start
}

void AdListPanel::MarkStartRow()
{
    const std::optional<int> start = StartRow();
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* item = m_list->item(row);
        if (item->data(Row::kStartRole).toBool() != (start == row)) {
            item->setData(Row::kStartRole, start == row);
            item->setData(Qt::AccessibleTextRole, SpokenRow(*item));
        }
    }
}

void AdListPanel::EditAdRules(int row, bool everyOtherAd)
{
    const QListWidgetItem* item = m_list->item(row);
    if (!item)
        return;
    // The rules of an ad live beside its own file, where media.duration gave its duration.
    const std::string path = CampaignRulesPath(item->data(Row::kPathRole).toString().toStdString());
    // Taken before a box may open: the row is not to be read once the list may have changed.
    const std::string ad = everyOtherAd ? std::string(kEveryOtherAd) : item->text().toStdString();
    const std::optional<CampaignRulesFile> file = OpenCampaignRules(path, m_messages, m_fileSystem);
    if (!file)
        return;
    const CampaignRules::Entry* entry = file->Rules().Find(ad);
    CAdRulesDlg dialog(everyOtherAd ? QStringLiteral("Every ad without rules of its own") : ToQString(ad),
                       entry ? entry->rules : AdRules(), file->Rules().Groups(), m_list->window());
    if (dialog.exec() == QDialog::Accepted) {
        SaveAdRules(path, ad, dialog.Rules(), m_messages, m_fileSystem);
        RefreshMarks();
    }
}

QString AdListPanel::AdRulesToolTip(int row) const
{
    const QListWidgetItem* item = m_list->item(row);
    if (!item)
        return {};
    std::string fault;
    const std::optional<CampaignRules> rules = QuietlyLoadedRules(
        CampaignRulesPath(item->data(Row::kPathRole).toString().toStdString()), m_fileSystem, &fault);
    if (!rules)
        return ToQString(fault);
    const std::string ad = item->text().toStdString();
    const CampaignRules::Entry* entry = rules->RulesOf(ad);
    if (!entry)
        return {};
    const QString described = ToQString(DescribeAdRules(entry->rules));
    return rules->Find(ad) || described.isEmpty()
        ? described
        : QStringLiteral("The rules of every ad without rules of its own:\n") + described;
}

QString AdListPanel::StartRowNote() const
{
    return QStringLiteral("The rotation starts with this ad: the selected row, or the first row when none is "
                          "selected, or the next row after it without an order.");
}

void AdListPanel::ShowContextMenu(const QPoint& position)
{
    // From the keyboard the menu is for the selected row, wherever the position falls.
    const QListWidgetItem* item = m_list->itemAt(position);
    if (!item && !m_list->selectedItems().isEmpty())
        item = m_list->selectedItems().front();
    QMenu menu(m_list->window());
    QAction* rules = menu.addAction(item ? QStringLiteral("&Rules of '%1'...").arg(item->text())
                                         : QStringLiteral("&Rules..."));
    rules->setEnabled(item != nullptr);
    const int row = item ? m_list->row(item) : -1;
    connect(rules, &QAction::triggered, this, [this, row] { EditAdRules(row, false); });
    // The * line of the folder of the row (or of the first row): what every ad there without a
    // line of its own plays by.
    QAction* everyOther = menu.addAction(QStringLiteral("Rules of &every ad without rules of its own..."));
    everyOther->setEnabled(m_list->count() > 0);
    connect(everyOther, &QAction::triggered, this, [this, row] { EditAdRules(std::max(row, 0), true); });
    if (m_windowMenuItems)
        m_windowMenuItems(menu);
    menu.exec(m_list->viewport()->mapToGlobal(position));
}

bool AdListPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Delete && modifiers == Qt::NoModifier) {
            emit removeRequested();
            return true;
        }
        if (key->key() == Qt::Key_Up && modifiers == Qt::ControlModifier) {
            emit moveUpRequested();
            return true;
        }
        if (key->key() == Qt::Key_Down && modifiers == Qt::ControlModifier) {
            emit moveDownRequested();
            return true;
        }
    } else if (watched == m_viewport) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            // The right button opens the menu of the row under it without selecting it: the
            // selection is where the rotation starts, and only a choice of it may move that.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
                return true;
        } else if (event->type() == QEvent::ToolTip) {
            const auto* help = static_cast<QHelpEvent*>(event);
            const QListWidgetItem* item = m_list->itemAt(help->pos());
            QString text;
            if (item) {
                const QRect rect = m_list->visualItemRect(item);
                const int startColumn = AdListRowDelegate::StartColumnWidth(m_list->fontMetrics()) + 2;
                const bool overMark = m_list->layoutDirection() == Qt::RightToLeft
                    ? help->pos().x() > rect.right() - startColumn
                    : help->pos().x() < rect.left() + startColumn;
                text = overMark && item->data(Row::kStartRole).toBool() ? StartRowNote()
                                                                        : AdRulesToolTip(m_list->row(item));
            }
            if (text.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), ToolTipText(text, m_list), m_list->viewport(),
                                   m_list->visualItemRect(item));
            return true;
        }
    } else if (watched == m_window && event->type() == QEvent::WindowActivate) {
        RefreshMarks();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quorlin
