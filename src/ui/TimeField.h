#pragma once

#include <QLineEdit>
#include <QTime>

namespace quorlin {

// A clock-time field that means what was typed, as the date fields do: it shows HH:MM and takes a
// time typed whole as H:MM, HH:MM, HMM or HHMM (06:00, 6:00, 600, 0600). Anything else, a partial
// entry included, is kept as typed and marked as not a time; it is never replaced by another time.
// Up and Down step a minute.
class TimeField : public QLineEdit {
    Q_OBJECT

public:
    explicit TimeField(QWidget* parent = nullptr);

    // The time the field stands for: the one it shows, or while its text is not a time, the last
    // one it showed.
    QTime time() const { return m_time; }
    void setTime(const QTime& time);

    // Whether the text is a time, the one time() gives.
    bool hasAcceptableInput() const { return m_acceptable; }
    // Whether the person has typed into the field since it was last set.
    bool Typed() const { return m_typed; }

    // The time a text stands for, or an invalid time.
    static QTime TimeFromText(const QString& text);

    QSize sizeHint() const override;

signals:
    void timeChanged(QTime time);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnTextEdited(const QString& text);
    void OnEditingFinished();
    void ShowAcceptable(bool acceptable);

    QTime m_time{0, 0};
    bool m_acceptable = true;
    bool m_typed = false;
};

}  // namespace quorlin
