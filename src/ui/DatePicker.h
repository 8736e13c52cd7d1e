#pragma once

#include <QComboBox>
#include <QDate>
#include <QLocale>

class QCalendarWidget;

namespace quorlin {

// A date field that means what was typed. It shows its date in the user's short date format with
// a four-digit year, and takes a date typed whole in that form (leading zeros optional, month
// names in any case) or in the ISO form 2027-02-15. Anything else, a partial entry included, is
// kept as typed and marked as not a date; it is never replaced by another date. Its arrow, Alt+Down
// and F4 open a calendar to pick from; Up and Down step a day.
//
// Unlike a spin-box date editor, it has no sections: the text is edited as text.
class DatePicker : public QComboBox {
    Q_OBJECT

public:
    explicit DatePicker(QWidget* parent = nullptr);

    // The date the field stands for: the one it shows, or while its text is not a date, the last
    // one it showed.
    QDate date() const { return m_date; }
    // Shows the date, in the picker's format; a date outside the picker's range is ignored.
    void setDate(const QDate& date);

    // Whether the text is a date, the one date() gives.
    bool hasAcceptableInput() const { return m_acceptable; }

    // The form the date is shown in.
    const QString& DisplayFormat() const { return m_format; }

    // The date that a text typed into a picker of that format stands for, or an invalid date.
    static QDate DateFromText(const QString& text, const QString& format, const QLocale& locale);
    // The short date format of the locale, with a four-digit year: a two-digit one is ambiguous.
    static QString DisplayFormatOf(const QLocale& locale);

    static QDate MinimumDate() { return {1752, 9, 14}; }
    static QDate MaximumDate() { return {9999, 12, 31}; }

    void showPopup() override;
    void hidePopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The calendar while it is open, for tests; null otherwise.
    QCalendarWidget* Calendar() const;

signals:
    // The date changed, typed, picked or set; not while the text is not a date.
    void dateChanged(QDate date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void OnTextEdited(const QString& text);
    void OnEditingFinished();
    void ShowAcceptable(bool acceptable);

    QLocale m_locale;
    QString m_format;
    QDate m_date;
    bool m_acceptable = true;
    QWidget* m_popup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};

}  // namespace quorlin
