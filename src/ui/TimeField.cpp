/*
 * A line edit for a clock time that keeps the text as typed apart from m_time, the last valid
 * time. Typing goes through OnTextEdited, which reads the text, marks it as a time or not, and
 * moves m_time only for a valid one; leaving the field rewrites an accepted text as HH:mm. setTime
 * and the arrow keys set text and time together, and timeChanged reports the new time.
 */
#include "ui/TimeField.h"

#include "ui/FieldWidth.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QStyleOptionFrame>

#include <algorithm>

namespace quorlin {
namespace {

const QString kFormat = QStringLiteral("HH:mm");

}  // namespace

TimeField::TimeField(QWidget* parent) : QLineEdit(parent)
{
    setText(m_time.toString(kFormat));
    // textEdited comes from the person's edits and not from setText(), so setTime() and the
    // rewrite on leaving don't count as typing.
    connect(this, &QLineEdit::textEdited, this, &TimeField::OnTextEdited);
    connect(this, &QLineEdit::editingFinished, this, &TimeField::OnEditingFinished);
}

QTime TimeField::TimeFromText(const QString& typed)
{
    // The last two digits are the minutes: "600" gives 6 and 00, while "60" is too short to match.
    // "25:00" matches, but QTime makes it invalid.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2}):?(\\d{2})$"));
    const QRegularExpressionMatch match = form.match(typed.trimmed());
    if (!match.hasMatch())
        return {};
    return QTime(match.captured(1).toInt(), match.captured(2).toInt());
}

void TimeField::setTime(const QTime& time)
{
    if (!time.isValid())
        return;
    const bool changed = time != m_time;
    m_time = QTime(time.hour(), time.minute());
    setText(m_time.toString(kFormat));
    m_typed = false;
    ShowAcceptable(true);
    if (changed)
        emit timeChanged(m_time);
}

void TimeField::OnTextEdited(const QString& text)
{
    m_typed = true;
    const QTime time = TimeFromText(text);
    ShowAcceptable(time.isValid());
    if (time.isValid() && time != m_time) {
        m_time = time;
        emit timeChanged(m_time);
    }
}

void TimeField::OnEditingFinished()
{
    // A time typed in another accepted form is shown in the field's own once the person leaves it.
    if (m_acceptable && text() != m_time.toString(kFormat))
        setText(m_time.toString(kFormat));
}

void TimeField::ShowAcceptable(bool acceptable)
{
    m_acceptable = acceptable;
    QPalette shown = palette();
    shown.setColor(QPalette::Text, acceptable ? QPalette().color(QPalette::Text) : QColor(Qt::red));
    setPalette(shown);
    const QString hint = acceptable ? QString() : QStringLiteral("Not a time: type one as 06:00 or 0600.");
    setToolTip(hint);
    setAccessibleDescription(hint);
}

void TimeField::keyPressEvent(QKeyEvent* event)
{
    const bool plain = !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
    if (plain && m_acceptable && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        // Wraps at midnight: Up from 23:59 gives 00:00.
        const QTime stepped = m_time.addSecs(event->key() == Qt::Key_Up ? 60 : -60);
        setTime(stepped);
        // setTime() has just cleared the flag, but a step is the person's own input, so it is set
        // again afterwards.
        m_typed = true;
        return;
    }
    QLineEdit::keyPressEvent(event);
}

QSize TimeField::sizeHint() const
{
    // Room for the widest time in the field's own font, not the width of a whole line.
    const QFontMetrics metrics(font());
    int width = 0;
    for (const char* time : {"00:00", "88:88", "22:22"})
        width = std::max(width, metrics.horizontalAdvance(QString::fromLatin1(time)));
    QStyleOptionFrame option;
    initStyleOption(&option);
    const int height = QLineEdit::sizeHint().height();
    return {LineEditWidth(*this, option, width, height), height};
}

}  // namespace quorlin
