#include "ui/CAdRulesDlg.h"

#include "app/QtConversion.h"
#include "campaign/AdRules.h"
#include "campaign/AdRulesText.h"
#include "ui/FieldWidth.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTimer>

namespace quorlin {
namespace {

constexpr std::array<const char*, kDaysPerWeek> kDayLabels{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// The date format of the file, whatever the locale: typed dates mean the same everywhere.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// A click in a date or time field selects the part under it (the year, the hour), so that digits
// typed next replace that part: with a bare cursor the field would take them for a longer number
// and drop them without a sign.
class SelectPartOnClick final : public QObject {
public:
    explicit SelectPartOnClick(QDateTimeEdit* edit) : QObject(edit), m_edit(edit)
    {
        if (auto* line = edit->findChild<QLineEdit*>())
            line->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            QTimer::singleShot(0, m_edit,
                               [edit = m_edit] { edit->setSelectedSection(edit->currentSection()); });
        return QObject::eventFilter(watched, event);
    }

private:
    QDateTimeEdit* m_edit;
};

QDateEdit* DateEdit(QWidget* parent, const QString& name, const std::optional<CalendarDate>& date)
{
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setAccessibleName(name);
    edit->setDisplayFormat(kDateFormat);
    edit->setCalendarPopup(true);
    edit->setDate(date ? ToQDate(*date) : QDate::currentDate());
    edit->setEnabled(date.has_value());
    new SelectPartOnClick(edit);
    return edit;
}

QTimeEdit* TimeEdit(QWidget* parent, const QString& name)
{
    auto* edit = new QTimeEdit(parent);
    edit->setObjectName(name);
    edit->setAccessibleName(name);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    new SelectPartOnClick(edit);
    return edit;
}

}  // namespace

CAdRulesDlg::CAdRulesDlg(const QString& ad, const AdRules& rules, const std::vector<std::string>& groups,
                         QWidget* parent)
    : QDialog(parent), m_days(kDaysPerWeek), m_hours(rules.hours)
{
    setWindowTitle(QStringLiteral("Campaign rules"));
    auto* form = new QFormLayout(this);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);

    auto* name = new QLabel(ad, this);
    name->setObjectName(QStringLiteral("Ad"));
    name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(QStringLiteral("Ad:"), name);

    auto* flight = new QHBoxLayout;
    m_fromCheck = new QCheckBox(QStringLiteral("&From"), this);
    m_fromCheck->setObjectName(QStringLiteral("From set"));
    m_fromCheck->setChecked(rules.from.has_value());
    m_fromDate = DateEdit(this, QStringLiteral("From"), rules.from);
    m_toCheck = new QCheckBox(QStringLiteral("&To"), this);
    m_toCheck->setObjectName(QStringLiteral("To set"));
    m_toCheck->setChecked(rules.to.has_value());
    m_toDate = DateEdit(this, QStringLiteral("To"), rules.to);
    flight->addWidget(m_fromCheck);
    flight->addWidget(m_fromDate);
    flight->addSpacing(12);
    flight->addWidget(m_toCheck);
    flight->addWidget(m_toDate);
    flight->addStretch();
    form->addRow(QStringLiteral("Flight:"), flight);

    auto* days = new QHBoxLayout;
    for (int day = 0; day < kDaysPerWeek; ++day) {
        auto* box = new QCheckBox(QString::fromLatin1(kDayLabels[day]), this);
        box->setObjectName(QString::fromLatin1(kDayLabels[day]));
        box->setChecked((rules.days >> day & 1) != 0);
        days->addWidget(box);
        m_days[static_cast<std::size_t>(day)] = box;
        connect(box, &QCheckBox::toggled, this, &CAdRulesDlg::UpdateStates);
    }
    days->addStretch();
    form->addRow(QStringLiteral("Days:"), days);

    auto* hours = new QVBoxLayout;
    m_hoursList = new QListWidget(this);
    m_hoursList->setObjectName(QStringLiteral("Hours"));
    m_hoursList->setAccessibleName(QStringLiteral("Hours"));
    m_hoursList->setMaximumHeight(m_hoursList->fontMetrics().height() * 5);
    hours->addWidget(m_hoursList);
    auto* range = new QHBoxLayout;
    m_hoursStart = TimeEdit(this, QStringLiteral("Hours from"));
    m_hoursEnd = TimeEdit(this, QStringLiteral("Hours to"));
    auto* add = new QPushButton(QStringLiteral("&Add"), this);
    add->setObjectName(QStringLiteral("Add hours"));
    add->setAutoDefault(false);
    auto* remove = new QPushButton(QStringLiteral("&Remove"), this);
    remove->setObjectName(QStringLiteral("Remove hours"));
    remove->setAutoDefault(false);
    range->addWidget(m_hoursStart);
    range->addWidget(new QLabel(QStringLiteral("to"), this));
    range->addWidget(m_hoursEnd);
    range->addWidget(add);
    range->addWidget(remove);
    range->addStretch();
    hours->addLayout(range);
    auto* hoursNote = new QLabel(QStringLiteral("No ranges: any time. A range that ends at or before its "
                                                "start runs past midnight."),
                                 this);
    hoursNote->setWordWrap(true);
    hours->addWidget(hoursNote);
    form->addRow(QStringLiteral("Hours:"), hours);
    connect(add, &QPushButton::clicked, this, &CAdRulesDlg::AddHours);
    connect(remove, &QPushButton::clicked, this, &CAdRulesDlg::RemoveHours);
    connect(m_hoursList, &QListWidget::itemSelectionChanged, this, &CAdRulesDlg::UpdateStates);

    m_max = new QSpinBox(this);
    m_max->setObjectName(QStringLiteral("Plays per day"));
    m_max->setAccessibleName(QStringLiteral("Plays per day"));
    m_max->setRange(-1, 99999);
    m_max->setSpecialValueText(QStringLiteral("no limit"));
    m_max->setValue(rules.max ? static_cast<int>(std::min<std::int64_t>(*rules.max, 99999)) : -1);
    form->addRow(QStringLiteral("Plays per day:"), m_max);

    m_group = new QComboBox(this);
    m_group->setObjectName(QStringLiteral("Group"));
    m_group->setAccessibleName(QStringLiteral("Group"));
    m_group->setEditable(true);
    m_group->setInsertPolicy(QComboBox::NoInsert);
    m_group->addItem(QString());
    for (const std::string& group : groups)
        m_group->addItem(ToQString(group));
    m_group->setCurrentText(ToQString(rules.group));
    auto* groupNote = new QLabel(QStringLiteral("Never two ads of one group in an avail."), this);
    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(m_group, 1);
    groupRow->addWidget(groupNote);
    form->addRow(QStringLiteral("Group:"), groupRow);

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("Problem"));
    form->addRow(m_problem);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_fromCheck, &QCheckBox::toggled, m_fromDate, &QWidget::setEnabled);
    connect(m_toCheck, &QCheckBox::toggled, m_toDate, &QWidget::setEnabled);
    connect(m_fromCheck, &QCheckBox::toggled, this, &CAdRulesDlg::UpdateStates);
    connect(m_toCheck, &QCheckBox::toggled, this, &CAdRulesDlg::UpdateStates);
    connect(m_fromDate, &QDateEdit::dateChanged, this, &CAdRulesDlg::UpdateStates);
    connect(m_toDate, &QDateEdit::dateChanged, this, &CAdRulesDlg::UpdateStates);
    ShowHours();
    UpdateStates();
    FitFieldsToContents(this);
}

CAdRulesDlg::~CAdRulesDlg() = default;

AdRules CAdRulesDlg::Rules() const
{
    AdRules rules;
    if (m_fromCheck->isChecked())
        rules.from = FromQDate(m_fromDate->date());
    if (m_toCheck->isChecked())
        rules.to = FromQDate(m_toDate->date());
    rules.days = 0;
    for (int day = 0; day < kDaysPerWeek; ++day) {
        if (m_days[static_cast<std::size_t>(day)]->isChecked())
            rules.days |= static_cast<std::uint8_t>(1 << day);
    }
    rules.hours = m_hours;
    if (m_max->value() >= 0)
        rules.max = m_max->value();
    // A TAB would end the field and a line end the line; blanks around the name say nothing.
    QString group = m_group->currentText();
    group.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    group.replace(QLatin1Char('\n'), QLatin1Char(' '));
    rules.group = group.trimmed().toStdString();
    return rules;
}

void CAdRulesDlg::AddHours()
{
    const QTime start = m_hoursStart->time();
    const QTime end = m_hoursEnd->time();
    // 00:00 as an end is the end of the day: 22:00 to 00:00 reads 22:00-24:00 in the file.
    const int endMinutes = end.hour() * 60 + end.minute();
    m_hours.push_back({start.hour() * 60 + start.minute(), endMinutes == 0 ? 24 * 60 : endMinutes});
    ShowHours();
    m_hoursList->setCurrentRow(m_hoursList->count() - 1);
}

void CAdRulesDlg::RemoveHours()
{
    const int row = m_hoursList->currentRow();
    if (row < 0 || row >= static_cast<int>(m_hours.size()))
        return;
    m_hours.erase(m_hours.begin() + row);
    ShowHours();
}

void CAdRulesDlg::ShowHours()
{
    m_hoursList->clear();
    for (const ClockRange& range : m_hours)
        m_hoursList->addItem(ToQString(HoursText({range})));
    UpdateStates();
}

void CAdRulesDlg::UpdateStates()
{
    if (auto* remove = findChild<QPushButton*>(QStringLiteral("Remove hours")))
        remove->setEnabled(m_hoursList->currentRow() >= 0);
    // Rules with no weekday, or a flight that ends before it begins, cannot be written.
    bool anyDay = false;
    for (const QCheckBox* box : m_days)
        anyDay = anyDay || (box && box->isChecked());
    const bool flightInOrder =
        !m_fromCheck->isChecked() || !m_toCheck->isChecked() || m_fromDate->date() <= m_toDate->date();
    m_problem->setText(!anyDay              ? QStringLiteral("Choose at least one day.")
                           : !flightInOrder ? QStringLiteral("The flight ends before it begins.")
                                            : QString());
    m_problem->setVisible(!m_problem->text().isEmpty());
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(anyDay && flightInOrder);
}

}  // namespace quorlin
