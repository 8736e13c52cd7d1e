/*
 * Keeps a date and its text in step inside an editable combo box whose popup is a calendar. Typing
 * runs OnTextEdited, which parses the text and stores the date without rewriting what was typed; a
 * pick in the calendar or an arrow-key step goes through setDate, which rewrites the text as well.
 * Both paths call ShowAcceptable and emit dateChanged only when the date differs from m_date.
 * While the text is not a date, m_date keeps the last good one.
 */
#include "ui/DatePicker.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include <algorithm>

namespace quorlin {
namespace {

// Day and month fields with their leading zeros made optional.
QString WithoutLeadingZeros(QString format)
{
    // The lookarounds pick out a field of exactly two letters, so dd/MM/yyyy becomes d/M/yyyy
    // while the name fields dddd and MMMM stay whole.
    format.replace(QRegularExpression(QStringLiteral("(?<![d])dd(?!d)")), QStringLiteral("d"));
    format.replace(QRegularExpression(QStringLiteral("(?<![M])MM(?!M)")), QStringLiteral("M"));
    return format;
}

}  // namespace

DatePicker::DatePicker(QWidget* parent)
    : QComboBox(parent), m_locale(QLocale()), m_format(DisplayFormatOf(m_locale)),
      m_date(QDate::currentDate())
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    lineEdit()->setText(m_locale.toString(m_date, m_format));
    // textEdited comes from the person's edits and not from setText, so setDate can rewrite the
    // text without running OnTextEdited.
    connect(lineEdit(), &QLineEdit::textEdited, this, &DatePicker::OnTextEdited);
    connect(lineEdit(), &QLineEdit::editingFinished, this, &DatePicker::OnEditingFinished);
}

QString DatePicker::DisplayFormatOf(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // The test comes first because replacing yy inside yyyy would double it to eight letters;
    // M/d/yy becomes M/d/yyyy.
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

QDate DatePicker::DateFromText(const QString& typed, const QString& format, const QLocale& locale)
{
    const QString text = typed.trimmed();
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    QDate date;
    // The ISO form is settled here whatever the locale's format: 2027-02-30 matches, gives an
    // invalid QDate and is turned down below without a try at the other forms.
    if (const QRegularExpressionMatch match = iso.match(text); match.hasMatch()) {
        date = QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    } else {
        // Taken only when it reads back as typed: the parser alone lets some other texts through.
        for (const QString& form : {format, WithoutLeadingZeros(format)}) {
            const QDate parsed = locale.toDate(text, form);
            if (parsed.isValid() && locale.toString(parsed, form).compare(text, Qt::CaseInsensitive) == 0) {
                date = parsed;
                break;
            }
        }
    }
    if (!date.isValid() || date < MinimumDate() || date > MaximumDate())
        return {};
    return date;
}

void DatePicker::setDate(const QDate& date)
{
    if (!date.isValid() || date < MinimumDate() || date > MaximumDate())
        return;
    // Compared before m_date is overwritten, and signalled last, so a slot that reads date() or
    // the text finds both already new.
    const bool changed = date != m_date;
    m_date = date;
    lineEdit()->setText(m_locale.toString(m_date, m_format));
    ShowAcceptable(true);
    if (changed)
        emit dateChanged(m_date);
}

void DatePicker::OnTextEdited(const QString& text)
{
    const QDate date = DateFromText(text, m_format, m_locale);
    ShowAcceptable(date.isValid());
    if (date.isValid() && date != m_date) {
        m_date = date;
        emit dateChanged(m_date);
    }
}

void DatePicker::OnEditingFinished()
{
    // A date typed in another accepted form is shown in the picker's own once the person leaves it.
    if (m_acceptable && lineEdit()->text() != m_locale.toString(m_date, m_format))
        lineEdit()->setText(m_locale.toString(m_date, m_format));
}

void DatePicker::ShowAcceptable(bool acceptable)
{
    m_acceptable = acceptable;
    QPalette palette = lineEdit()->palette();
    palette.setColor(QPalette::Text, acceptable ? QPalette().color(QPalette::Text) : QColor(Qt::red));
    lineEdit()->setPalette(palette);
    // The examples in the hint are built from m_date, which still holds the last good date while
    // the text is wrong.
    const QString hint = acceptable
        ? QString()
        : QStringLiteral("Not a date: type one as %1 or as %2.")
              .arg(m_locale.toString(m_date, m_format), m_date.toString(QStringLiteral("yyyy-MM-dd")));
    setToolTip(hint);
    setAccessibleDescription(hint);
}

void DatePicker::showPopup()
{
    if (!m_popup) {
        m_popup = new QWidget(this, Qt::Popup);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setDateRange(MinimumDate(), MaximumDate());
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        auto* layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_calendar);
        // A double click can report both clicked and activated; the second call finds the popup
        // hidden and the date unchanged, so dateChanged goes out once.
        const auto pick = [this](QDate date) {
            hidePopup();
            setDate(date);
        };
        connect(m_calendar, &QCalendarWidget::activated, this, pick);
        connect(m_calendar, &QCalendarWidget::clicked, this, pick);
    }
    m_calendar->setSelectedDate(m_date);
    m_popup->adjustSize();
    // Below the field, or above it where the screen ends, and never off the screen's side.
    const QRect screen = this->screen()->availableGeometry();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (at.y() + m_popup->height() > screen.bottom())
        at.setY(mapToGlobal(QPoint(0, 0)).y() - m_popup->height());
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow, when the popup is wider than the screen.
    at.setX(std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() - m_popup->width())));
    m_popup->move(at);
    m_popup->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DatePicker::hidePopup()
{
    if (m_popup && m_popup->isVisible()) {
        m_popup->hide();
        setFocus(Qt::PopupFocusReason);
    }
}

QCalendarWidget* DatePicker::Calendar() const
{
    return m_popup && m_popup->isVisible() ? m_calendar : nullptr;
}

void DatePicker::keyPressEvent(QKeyEvent* event)
{
    const bool plain = !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
    // While the text is not a date these keys go on to the base class, so a step cannot replace an
    // unfinished entry. At either end of the range the key is used up and nothing moves.
    if (plain && m_acceptable && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        const QDate stepped = m_date.addDays(event->key() == Qt::Key_Up ? 1 : -1);
        if (stepped >= MinimumDate() && stepped <= MaximumDate())
            setDate(stepped);
        return;
    }
    if (plain && (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown)) {
        event->ignore();  // the list's own paging has no items to page through
        return;
    }
    QComboBox::keyPressEvent(event);
}

void DatePicker::wheelEvent(QWheelEvent* event)
{
    // A wheel turned over the field on the way elsewhere must not move the date.
    event->ignore();
}

QSize DatePicker::sizeHint() const
{
    return minimumSizeHint();
}

QSize DatePicker::minimumSizeHint() const
{
    // Room for the widest date the format gives: each month's 28th, a wide year.
    const QFontMetrics metrics(lineEdit()->font());
    int width = 0;
    for (int month = 1; month <= 12; ++month)
        width =
            std::max(width, metrics.horizontalAdvance(m_locale.toString(QDate(2028, month, 28), m_format)));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // One space of slack for each side of the text; the style then adds the frame and the arrow.
    const QSize text(width + 2 * metrics.horizontalAdvance(QLatin1Char(' ')), metrics.height());
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, this);
}

}  // namespace quorlin
