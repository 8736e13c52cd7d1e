#include "ui/FieldWidth.h"

#include <QAbstractSpinBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QSpinBox>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionSpinBox>

#include <algorithm>

namespace quorlin {
namespace {

// What the field may show: for a date or time, its format written with each digit in turn (the
// digits of a proportional font differ in width); for a spin box, its special text and the numbers
// at its ends.
QStringList Contents(const QAbstractSpinBox& field)
{
    QStringList texts{field.text()};
    if (const auto* dateTime = qobject_cast<const QDateTimeEdit*>(&field)) {
        for (QChar digit = u'0'; digit <= u'9'; digit = QChar(digit.unicode() + 1)) {
            QString text = dateTime->displayFormat();
            for (QChar& c : text) {
                if (QStringLiteral("yMdHhmsz").contains(c))
                    c = digit;
            }
            texts << text;
        }
    } else if (const auto* spin = qobject_cast<const QSpinBox*>(&field)) {
        for (const int end : {spin->minimum(), spin->maximum()})
            texts << spin->prefix() + QString::number(end) + spin->suffix();
        texts << spin->specialValueText();
    }
    return texts;
}

// The width the field gives the text it edits when it is `width` wide, as the field lays out its
// own line edit: a date field with a calendar arrow as a combo box, any other as a spin box.
int EditFieldWidth(const QAbstractSpinBox& field, int width)
{
    const QRect rect(0, 0, width, field.sizeHint().height());
    QStyle* style = field.style();
    if (const auto* dateTime = qobject_cast<const QDateTimeEdit*>(&field);
        dateTime && dateTime->calendarPopup()) {
        QStyleOptionComboBox option;
        option.initFrom(&field);
        option.rect = rect;
        option.editable = true;
        option.frame = field.hasFrame();
        return style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &field)
            .width();
    }
    QStyleOptionSpinBox option;
    option.initFrom(&field);
    option.rect = rect;
    option.frame = field.hasFrame();
    option.buttonSymbols = field.buttonSymbols();
    option.subControls = QStyle::SC_SpinBoxEditField;
    return style->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, &field).width();
}

void FitField(QAbstractSpinBox& field)
{
    field.ensurePolished();  // the font and style it will be shown with
    const QFontMetrics metrics = field.fontMetrics();
    int text = 0;
    for (const QString& content : Contents(field))
        text = std::max(text, metrics.horizontalAdvance(content));
    // Inside its line edit a text has the edit's margins, two pixels on each side and the cursor.
    int margins = 2 * 2 + 1;
    if (const auto* line = field.findChild<const QLineEdit*>()) {
        const QMargins textMargins = line->textMargins();
        const QMargins contents = line->contentsMargins();
        margins += textMargins.left() + textMargins.right() + contents.left() + contents.right();
    }
    const int needed = text + margins;
    int width = std::max(field.sizeHint().width(), field.minimumWidth());
    // The frame and buttons around the edit field are the same at every width worth having.
    width = std::max(width, needed + (width - EditFieldWidth(field, width)));
    field.setMinimumWidth(width);
}

}  // namespace

void FitFieldsToContents(QWidget* window)
{
    for (QAbstractSpinBox* field : window->findChildren<QAbstractSpinBox*>())
        FitField(*field);
}

int LineEditWidth(const QLineEdit& edit, const QStyleOptionFrame& option, int textWidth, int height)
{
    const QSize text(textWidth + 2 * edit.fontMetrics().horizontalAdvance(QLatin1Char(' ')), height);
    return edit.style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, &edit).width();
}

}  // namespace quorlin
