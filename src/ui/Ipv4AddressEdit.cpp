/*
 * Builds a four-part address box from line edits and dot labels and routes the keyboard between
 * them. The control filters the events of its fields, so it sees a key before the field does and
 * either consumes it to move the focus or lets it through to normal editing and validation.
 * SetAddress and Address convert between octets and the fields' text, which is the only place the
 * address is kept. The parts are positioned by hand on each resize, without a layout.
 */
#include "ui/Ipv4AddressEdit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace quorlin {

Ipv4AddressEdit::Ipv4AddressEdit(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setFocusPolicy(Qt::StrongFocus);
    // The alternatives cover 250-255, 200-249, 100-199 and 0-99 without a leading zero, and the
    // last "?" allows a blank field. Typing "256" therefore stops at "25", and "05" stops at "0".
    static const QRegularExpression octet(QStringLiteral("(25[0-5]|2[0-4][0-9]|1[0-9]{2}|[1-9]?[0-9])?"));
    for (int i = 0; i < 4; ++i) {
        auto* field = new QLineEdit(this);
        field->setFrame(false);
        field->setAlignment(Qt::AlignCenter);
        field->setMaxLength(3);
        field->setValidator(new QRegularExpressionValidator(octet, field));
        field->setAccessibleName(QStringLiteral("Address field %1").arg(i + 1));
        field->installEventFilter(this);
        // textEdited fires for the user's edits but not for setText, so SetAddress neither emits
        // fieldChanged nor moves the focus.
        connect(field, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            emit fieldChanged(i);
            if (text.size() == 3 && i < 3)
                FocusField(i + 1);
        });
        // The control is one Tab stop, entered at its first field; the others take the focus from
        // a click, a dot, a full field or an arrow key.
        if (i > 0)
            field->setFocusPolicy(Qt::ClickFocus);
        m_fields[static_cast<std::size_t>(i)] = field;
        if (i < 3) {
            auto* dot = new QLabel(QStringLiteral("."), this);
            dot->setAlignment(Qt::AlignCenter);
            dot->setObjectName(QStringLiteral("dot%1").arg(i));
        }
    }
    // Focus given to the control itself lands in the first field.
    setFocusProxy(m_fields[0]);
}

void Ipv4AddressEdit::SetAddress(const Ipv4Address& address)
{
    for (std::size_t i = 0; i < 4; ++i)
        m_fields[i]->setText(QString::number(address.octets[i]));
}

Ipv4Address Ipv4AddressEdit::Address() const
{
    Ipv4Address address;
    // toUInt gives 0 for text it cannot parse, and the validator keeps typed values to 255, so the
    // narrowing loses nothing.
    for (std::size_t i = 0; i < 4; ++i)
        address.octets[i] = static_cast<std::uint8_t>(m_fields[i]->text().toUInt());  // blank is 0
    return address;
}

void Ipv4AddressEdit::FocusField(int index)
{
    QLineEdit* field = m_fields[static_cast<std::size_t>(index)];
    field->setFocus(Qt::TabFocusReason);
    // With the old text selected, the next digit replaces it; otherwise a field already holding
    // three digits would refuse it.
    field->selectAll();
}

void Ipv4AddressEdit::LeaveBackwards()
{
    // Shift+Tab from any field goes to the Tab stop before the whole control.
    for (QWidget* w = m_fields[0]->previousInFocusChain(); w && w != m_fields[0];
         w = w->previousInFocusChain()) {
        // Passes over this control's own parts and whatever is hidden, disabled or not a Tab stop.
        // If the walk comes round to the first field without a match, the focus stays where it is.
        if (!isAncestorOf(w) && w != this && w->isEnabled() && w->isVisibleTo(window()) &&
            (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
            w->setFocus(Qt::BacktabFocusReason);
            return;
        }
    }
}

bool Ipv4AddressEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        for (int i = 0; i < 4; ++i) {
            QLineEdit* field = m_fields[static_cast<std::size_t>(i)];
            if (watched != field)
                continue;
            // The key is swallowed even when the field is blank, so "10.." moves only once if the
            // second field is empty. In the last field it falls through to the validator, which
            // refuses it.
            if ((key->key() == Qt::Key_Period || key->key() == Qt::Key_Space) && i < 3) {
                if (!field->text().isEmpty())
                    FocusField(i + 1);
                return true;
            }
            // Handled here because Qt's own backward step from a later field would stop at this
            // control's first field instead of leaving the control.
            if (key->key() == Qt::Key_Backtab ||
                (key->key() == Qt::Key_Tab && key->modifiers() & Qt::ShiftModifier)) {
                LeaveBackwards();
                return true;
            }
            // A field entered from another has all its text selected: an arrow then moves on at once.
            const bool whole = field->hasSelectedText() && field->selectedText() == field->text();
            if (key->key() == Qt::Key_Right && i < 3 &&
                (whole || (field->cursorPosition() == field->text().size() && !field->hasSelectedText()))) {
                FocusField(i + 1);
                // Drops the selection FocusField made and puts the cursor before the first digit,
                // so further Right presses step through the digits before leaving the field.
                Field(i + 1)->home(false);
                return true;
            }
            if (key->key() == Qt::Key_Left && i > 0 &&
                (whole || (field->cursorPosition() == 0 && !field->hasSelectedText()))) {
                FocusField(i - 1);
                m_fields[static_cast<std::size_t>(i - 1)]->end(false);
                return true;
            }
            // At the start of a field Backspace only moves back, deleting nothing; the next press
            // removes the last digit of the previous field.
            if (key->key() == Qt::Key_Backspace && field->cursorPosition() == 0 &&
                !field->hasSelectedText() && i > 0) {
                FocusField(i - 1);
                m_fields[static_cast<std::size_t>(i - 1)]->end(false);
                return true;
            }
        }
    }
    return QFrame::eventFilter(watched, event);
}

void Ipv4AddressEdit::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const QRect inner = contentsRect();
    const int dotWidth = fontMetrics().horizontalAdvance(QLatin1Char('.')) + 2;
    // Integer division can leave up to 3 pixels unused at the right: an inner width of 200 with
    // dots of 6 gives fields of 45, and 4 * 45 + 18 is 198.
    const int fieldWidth = (inner.width() - 3 * dotWidth) / 4;
    int x = inner.left();
    for (int i = 0; i < 4; ++i) {
        m_fields[static_cast<std::size_t>(i)]->setGeometry(x, inner.top(), fieldWidth, inner.height());
        x += fieldWidth;
        if (i < 3) {
            // No member holds the dots; they are found by the object names the constructor gave
            // them, so the two must match.
            if (auto* dot = findChild<QLabel*>(QStringLiteral("dot%1").arg(i)))
                dot->setGeometry(x, inner.top(), dotWidth, inner.height());
            x += dotWidth;
        }
    }
}

}  // namespace quorlin
