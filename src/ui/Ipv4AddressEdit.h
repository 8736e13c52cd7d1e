#pragma once

#include "ftpcheck/Ipv4Address.h"

#include <QFrame>

#include <array>

class QLineEdit;

namespace quorlin {

// An IPv4 address entered as four fields of 0 to 255. A blank field reads as 0. Typing a dot, or a
// third digit, moves on to the next field. The whole control is one Tab stop; the arrow keys move
// between its fields.
class Ipv4AddressEdit : public QFrame {
    Q_OBJECT

public:
    explicit Ipv4AddressEdit(QWidget* parent = nullptr);

    void SetAddress(const Ipv4Address& address);
    Ipv4Address Address() const;
    QLineEdit* Field(int index) const { return m_fields[static_cast<std::size_t>(index)]; }

signals:
    // The user changed a field.
    void fieldChanged(int field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FocusField(int index);
    void LeaveBackwards();

    std::array<QLineEdit*, 4> m_fields{};
};

}  // namespace quorlin
