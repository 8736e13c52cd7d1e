/*
 * Edits the campaign rules of one ad in a form and hands them back as a value; reading and writing
 * the file is left to the caller, who takes Rules() once the dialog is accepted. The constructor
 * fills the controls from the rules given, and Rules() builds a new set from the controls. The
 * hour ranges are the exception: they live in m_hours, and the list on screen is rebuilt from it
 * after a change. Edits of days, dates, hours, counts and the gap lead to UpdateStates, which
 * greys out what does not apply, shows the first thing Problem() finds and allows OK only when it
 * finds nothing. Accepting asks Problem() once more.
 */
#include "ui/CAdRulesDlg.h"

#include "app/QtConversion.h"
#include "campaign/AdRules.h"
#include "campaign/AdRulesText.h"
#include "campaign/RuleKeys.h"
#include "ui/FieldWidth.h"
#include "ui/TimeField.h"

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
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

namespace quorlin {
namespace {

// What a count's field shows for "none": no limit for a cap, no order for an order.
constexpr int kNone = -1;
constexpr int kLargestCount = 99999;

// The date format of the file, whatever the locale: typed dates mean the same everywhere.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// A click in a date or time field selects the part under it (the year, the hour), so that digits
// typed next replace that part: with a bare cursor the field would take them for a longer number
// and drop them without a sign.
class SelectPartOnClick final : public QObject {
public:
    // The field is the filter's parent, so the filter goes when the field goes. It watches the
    // line edit inside the field, since that is where the mouse events arrive.
    explicit SelectPartOnClick(QDateTimeEdit* edit) : QObject(edit), m_edit(edit)
    {
        if (auto* line = edit->findChild<QLineEdit*>())
            line->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Put off until the release has been handled, because the line edit still works on its
        // cursor and selection during the event. The field is the timer's context, so nothing runs
        // if it is destroyed first.
        if (event->type() == QEvent::MouseButtonRelease)
            QTimer::singleShot(0, m_edit,
                               [edit = m_edit] { edit->setSelectedSection(edit->currentSection()); });
        return QObject::eventFilter(watched, event);
    }

private:
    QDateTimeEdit* m_edit;
};

// Without a date the field shows today but is disabled: the date is a starting point for when the
// box beside it is checked, and Rules() passes it over until then.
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

TimeField* TimeEdit(QWidget* parent, const QString& name)
{
    auto* edit = new TimeField(parent);
    edit->setObjectName(name);
    edit->setAccessibleName(name);
    return edit;
}

// A spin box shows its special text at its minimum, so the range has to begin at kNone. That keeps
// 0 a count of its own, apart from "none".
QSpinBox* CountEdit(QWidget* parent, const QString& name, const QString& none,
                    const std::optional<std::int64_t>& count)
{
    auto* edit = new QSpinBox(parent);
    edit->setObjectName(name);
    edit->setAccessibleName(name);
    edit->setRange(kNone, kLargestCount);
    edit->setSpecialValueText(none);
    // The limit is applied in 64 bits, before the narrowing: 5000000000 becomes 99999 instead of
    // wrapping to some other int.
    edit->setValue(count ? static_cast<int>(std::min<std::int64_t>(*count, kLargestCount)) : kNone);
    return edit;
}

// The gap between plays as the file writes it, read by the file's own rule.
std::optional<int> ApartOf(const QString& text)
{
    // A scratch set of rules that receives the parsed value; the rules being edited are not
    // touched.
    AdRules rules;
    // The parser answers with what is wrong, and an empty answer means the text was read. So the
    // dialog accepts the same spellings as the file.
    if (!FindRuleKey("apart")->parse(text.trimmed().toStdString(), rules).empty())
        return std::nullopt;
    return rules.apart;
}

}  // namespace

// Controls get their values before their signals are connected. UpdateStates reads the counts, the
// problem line and the buttons, which are made late, so a signal let through earlier would reach
// pointers not yet set. A control added here should keep that order.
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
        const QString label = ToQString(std::string(DayName(day)));
        auto* box = new QCheckBox(label, this);
        box->setObjectName(label);
        // Bit number day of the mask stands for DayName(day), and the shift is done before the &.
        // A mask of 33, which is 1 + 32, checks boxes 0 and 5. Rules() puts the mask together the
        // same way.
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
    // Buttons in a dialog are auto-default unless told otherwise, and Enter in a field could then
    // press this one instead of OK.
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
    m_hoursNote = new QLabel(this);
    m_hoursNote->setObjectName(QStringLiteral("Hours note"));
    m_hoursNote->setWordWrap(true);
    hours->addWidget(m_hoursNote);
    form->addRow(QStringLiteral("Hours:"), hours);
    connect(add, &QPushButton::clicked, this, &CAdRulesDlg::AddHours);
    connect(remove, &QPushButton::clicked, this, &CAdRulesDlg::RemoveHours);
    connect(m_hoursList, &QListWidget::itemSelectionChanged, this, &CAdRulesDlg::UpdateStates);
    for (TimeField* field : {m_hoursStart, m_hoursEnd}) {
        // textEdited comes from a person's typing and not from text set by code, so the field's
        // own signal for a changed time is connected as well.
        connect(field, &QLineEdit::textEdited, this, &CAdRulesDlg::UpdateStates);
        connect(field, &TimeField::timeChanged, this, &CAdRulesDlg::UpdateStates);
    }

    // An order says how many plays; a cap only limits them: an order leaves the cap aside.
    m_daily = CountEdit(this, QStringLiteral("Plays a day"), QStringLiteral("no order"), rules.daily);
    m_total =
        CountEdit(this, QStringLiteral("Plays over the flight"), QStringLiteral("no order"), rules.total);
    m_max = CountEdit(this, QStringLiteral("At most a day"), QStringLiteral("no limit"), rules.max);
    auto* plays = new QHBoxLayout;
    plays->addWidget(m_daily);
    plays->addSpacing(12);
    plays->addWidget(new QLabel(QStringLiteral("or over the flight:"), this));
    plays->addWidget(m_total);
    plays->addStretch();
    form->addRow(QStringLiteral("Plays a day:"), plays);
    auto* cap = new QHBoxLayout;
    cap->addWidget(m_max);
    cap->addWidget(new QLabel(QStringLiteral("a day"), this));
    cap->addStretch();
    form->addRow(QStringLiteral("At most:"), cap);
    m_apartCheck = new QCheckBox(QStringLiteral("At &least"), this);
    m_apartCheck->setObjectName(QStringLiteral("Apart set"));
    m_apartCheck->setChecked(rules.apart.has_value());
    // With no gap in the rules the field holds 30 as a suggestion, disabled until the box is
    // checked.
    m_apart = new QLineEdit(ToQString(ApartText(rules.apart.value_or(30))), this);
    m_apart->setObjectName(QStringLiteral("Apart"));
    m_apart->setAccessibleName(QStringLiteral("At least apart"));
    m_apart->setEnabled(rules.apart.has_value());
    {
        // As wide as its longest value in its own font and style, not as a whole line.
        const QFontMetrics metrics(m_apart->font());
        QStyleOptionFrame option;
        option.initFrom(m_apart);
        option.lineWidth = m_apart->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_apart);
        m_apart->setFixedWidth(LineEditWidth(
            *m_apart, option, metrics.horizontalAdvance(QStringLiteral("88:88")) + 4, metrics.height()));
    }
    auto* apart = new QHBoxLayout;
    apart->addWidget(m_apartCheck);
    apart->addWidget(m_apart);
    apart->addWidget(new QLabel(QStringLiteral("apart (hours:minutes), in one day"), this));
    apart->addStretch();
    form->addRow(QStringLiteral("Between plays:"), apart);
    // Connected only now that all three counts exist, since a change of one decides whether the
    // others are enabled.
    for (QSpinBox* count : {m_daily, m_total, m_max})
        connect(count, &QSpinBox::valueChanged, this, &CAdRulesDlg::UpdateStates);
    connect(m_apartCheck, &QCheckBox::toggled, m_apart, &QWidget::setEnabled);
    connect(m_apartCheck, &QCheckBox::toggled, this, &CAdRulesDlg::UpdateStates);
    connect(m_apart, &QLineEdit::textEdited, this, &CAdRulesDlg::UpdateStates);

    m_group = new QComboBox(this);
    m_group->setObjectName(QStringLiteral("Group"));
    m_group->setAccessibleName(QStringLiteral("Group"));
    m_group->setEditable(true);
    // Enter would otherwise add the typed name to the drop-down list. A new group is simply the
    // text in the field.
    m_group->setInsertPolicy(QComboBox::NoInsert);
    // The empty entry lets a person take the ad out of its group from the list.
    m_group->addItem(QString());
    for (const std::string& group : groups)
        m_group->addItem(ToQString(group));
    // In an editable box this sets the text even when the list has no such entry, so a group
    // missing from groups is still shown and kept.
    m_group->setCurrentText(ToQString(rules.group));
    auto* groupNote = new QLabel(QStringLiteral("Never two ads of one group in an avail."), this);
    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(m_group, 1);
    groupRow->addWidget(groupNote);
    form->addRow(QStringLiteral("Group:"), groupRow);

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("Problem"));
    // A line kept for it whether or not there is a problem: the controls never move as one comes
    // and goes while the person types.
    m_problem->setMinimumHeight(m_problem->fontMetrics().height());
    form->addRow(m_problem);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(m_buttons);
    // Although named through QDialog, accept is virtual, so the call arrives at this class's own
    // accept with its checks.
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_fromCheck, &QCheckBox::toggled, m_fromDate, &QWidget::setEnabled);
    connect(m_toCheck, &QCheckBox::toggled, m_toDate, &QWidget::setEnabled);
    connect(m_fromCheck, &QCheckBox::toggled, this, &CAdRulesDlg::UpdateStates);
    connect(m_toCheck, &QCheckBox::toggled, this, &CAdRulesDlg::UpdateStates);
    connect(m_fromDate, &QDateEdit::dateChanged, this, &CAdRulesDlg::UpdateStates);
    connect(m_toDate, &QDateEdit::dateChanged, this, &CAdRulesDlg::UpdateStates);
    // Has to wait until the problem line and the buttons exist, because it ends in UpdateStates.
    ShowHours();
    UpdateStates();
    FitFieldsToContents(this);
}

CAdRulesDlg::~CAdRulesDlg() = default;

// Reads the form as it stands, whether or not it makes sense; Problem() judges the result. A range
// typed but not yet added is not in it, as the hours come from m_hours.
AdRules CAdRulesDlg::Rules() const
{
    AdRules rules;
    if (m_fromCheck->isChecked())
        rules.from = FromQDate(m_fromDate->date());
    if (m_toCheck->isChecked())
        rules.to = FromQDate(m_toDate->date());
    // Cleared first, so that the mask holds just the checked boxes whatever a new AdRules begins
    // with: boxes 0 and 5 give 1 | 32 = 33.
    rules.days = 0;
    for (int day = 0; day < kDaysPerWeek; ++day) {
        if (m_days[static_cast<std::size_t>(day)]->isChecked())
            rules.days |= static_cast<std::uint8_t>(1 << day);
    }
    rules.hours = m_hours;
    // At most one of the three is passed on, the daily order before the total and the total before
    // the cap. With 3 a day and a cap of 5 still standing in its disabled field, the result has
    // daily 3 and no max.
    if (m_daily->value() != kNone)
        rules.daily = m_daily->value();
    else if (m_total->value() != kNone)
        rules.total = m_total->value();
    else if (m_max->value() != kNone)
        rules.max = m_max->value();
    // Text that cannot be read gives no gap here, the same as an unchecked box. Problem()
    // therefore tests the text itself before it calls this.
    if (m_apartCheck->isChecked())
        rules.apart = ApartOf(m_apart->text());
    // A TAB would end the field and a line end the line; blanks around the name say nothing.
    QString group = m_group->currentText();
    group.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    group.replace(QLatin1Char('\n'), QLatin1Char(' '));
    rules.group = group.trimmed().toStdString();
    return rules;
}

void CAdRulesDlg::accept()
{
    // A range typed whole into both fields means to be kept, as if "Add" had been pressed.
    if (m_hoursStart->Typed() && m_hoursEnd->Typed() && m_hoursStart->hasAcceptableInput() &&
        m_hoursEnd->hasAcceptableInput())
        AddHours();
    // Asked after the typed range has gone in, so that the check covers the rules the caller will
    // read. On a problem the dialog stays open and shows it.
    if (!Problem().isEmpty())
        return UpdateStates();
    QDialog::accept();
}

// Adds the range in the two fields to the end of m_hours, without looking for one that is already
// there. When either field cannot be read nothing is added and only the problem line is brought up
// to date.
void CAdRulesDlg::AddHours()
{
    if (!m_hoursStart->hasAcceptableInput() || !m_hoursEnd->hasAcceptableInput())
        return UpdateStates();
    const QTime start = m_hoursStart->time();
    const QTime end = m_hoursEnd->time();
    // 00:00 as an end is the end of the day: 22:00 to 00:00 reads 22:00-24:00 in the file.
    const int endMinutes = end.hour() * 60 + end.minute();
    // Kept as minutes of the day: 06:30 to 09:00 is 390 to 540, and 22:00 to 00:00 is 1320 to
    // 1440. 22:00 to 02:00 stays 1320 to 120, an end before its start, which means past midnight.
    // 00:00 to 00:00 becomes 0 to 1440, the whole day.
    m_hours.push_back({start.hour() * 60 + start.minute(), endMinutes == 0 ? 24 * 60 : endMinutes});
    // What was typed is added: the fields start afresh.
    m_hoursStart->setTime(start);
    m_hoursEnd->setTime(end);
    ShowHours();
    // The rebuilt list has lost its selection. Choosing the new last row brings it into view and
    // lets Remove undo the addition at once.
    m_hoursList->setCurrentRow(m_hoursList->count() - 1);
}

void CAdRulesDlg::RemoveHours()
{
    // The rows stand in the order of m_hours, so a row's number is also its index there; it is -1
    // when no row is current.
    const int row = m_hoursList->currentRow();
    if (row < 0 || row >= static_cast<int>(m_hours.size()))
        return;
    m_hours.erase(m_hours.begin() + row);
    ShowHours();
}

void CAdRulesDlg::ShowHours()
{
    // Rebuilt whole, one row for one range, which keeps row numbers and indexes in m_hours equal.
    // Whatever changes m_hours has to call this afterwards.
    m_hoursList->clear();
    for (const ClockRange& range : m_hours)
        m_hoursList->addItem(ToQString(HoursText({range})));
    const QString past = QStringLiteral("A range that ends at or before its start runs past midnight.");
    m_hoursNote->setText(m_hours.empty() ? QStringLiteral("No ranges: any time. ") + past : past);
    UpdateStates();
}

// Gives the first problem found, or an empty text when the rules can be accepted. The order
// counts: the fields' own texts are tested before Rules() is called, since a gap that cannot be
// read would look there like no gap.
QString CAdRulesDlg::Problem() const
{
    bool anyDay = false;
    // m_days starts out as a row of null pointers that the constructor fills one by one, hence the
    // test of the pointer.
    for (const QCheckBox* box : m_days)
        anyDay = anyDay || (box && box->isChecked());
    if (!anyDay)
        return QStringLiteral("Choose at least one day.");
    // Equal dates pass: that is a flight of one day.
    if (m_fromCheck->isChecked() && m_toCheck->isChecked() && m_fromDate->date() > m_toDate->date())
        return QStringLiteral("The flight ends before it begins.");
    if (!m_hoursStart->hasAcceptableInput() || !m_hoursEnd->hasAcceptableInput())
        return QStringLiteral("Type each end of the hours as 06:00 or 0600.");
    // One end typed alone is a range left half done. Both ends typed is no problem even before Add
    // is pressed, because accept adds them itself.
    if (m_hoursStart->Typed() != m_hoursEnd->Typed())
        return QStringLiteral("Type both ends of the hours, then Add.");
    if (m_apartCheck->isChecked() && !ApartOf(m_apart->text()))
        return QStringLiteral("Type the time between plays as 0:30, from 0:01 to 24:00.");
    const AdRules rules = Rules();
    // A total is spread over a known span, so both dates must be set before the days of the flight
    // are counted below.
    if (rules.total && (!rules.from || !rules.to))
        return QStringLiteral("Plays over the flight need its first and last day: set From and To.");
    // For example a flight from a Monday to the Wednesday after it with only Saturday checked.
    if (rules.total && rules.FlightDays() == 0)
        return QStringLiteral("No date of the flight is one of its days.");
    // Whatever else the file would refuse, in the file's words.
    return ToQString(CheckRuleCombination(rules));
}

// Brings the enabled controls, the problem line and OK in step with the fields. It changes no
// field's value, so it does not set off the signals that call it.
void CAdRulesDlg::UpdateStates()
{
    // The button is no member and is found by the object name the constructor gave it; the two
    // texts have to stay the same.
    if (auto* remove = findChild<QPushButton*>(QStringLiteral("Remove hours")))
        remove->setEnabled(m_hoursList->currentRow() >= 0);
    // One order at a time, and an order leaves the cap aside.
    m_total->setEnabled(m_daily->value() == kNone);
    // Setting a daily order disables the total and the cap, and setting it back to "no order"
    // frees them again. A disabled field keeps its number, which Rules() leaves out while the
    // order stands.
    m_daily->setEnabled(m_total->value() == kNone);
    m_max->setEnabled(m_daily->value() == kNone && m_total->value() == kNone);
    const QString problem = Problem();
    m_problem->setText(problem);
    // OK is off while there is a problem, and the line above it says what to put right.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(problem.isEmpty());
}

}  // namespace quorlin
