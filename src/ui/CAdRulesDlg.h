#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace quorlin {

class TimeField;

// The logic's header is left to the source file: moc cannot read <compare>, which it brings in.
struct AdRules;
struct ClockRange;

// The campaign rules of one ad (or of every ad without rules of its own), edited without knowing
// the file's syntax: the flight (two dates, each may be left open), the weekdays, the hour ranges,
// an order (plays a day or over the flight), a cap on the plays a day, the time between two plays
// and the group. It shows and returns rules; reading and writing media.rules is the caller's.
class CAdRulesDlg : public QDialog {
    Q_OBJECT

public:
    // groups: those the file names already, offered in the group's list.
    CAdRulesDlg(const QString& ad, const AdRules& rules, const std::vector<std::string>& groups,
                QWidget* parent = nullptr);
    ~CAdRulesDlg() override;

    // The rules as the controls stand.
    AdRules Rules() const;

    // Takes a range typed whole into the hour fields as if "Add" had been pressed.
    void accept() override;

private:
    void AddHours();
    void RemoveHours();
    void UpdateStates();
    void ShowHours();
    // Why the controls cannot be confirmed as they stand; empty when they can.
    QString Problem() const;

    QCheckBox* m_fromCheck = nullptr;
    QDateEdit* m_fromDate = nullptr;
    QCheckBox* m_toCheck = nullptr;
    QDateEdit* m_toDate = nullptr;
    std::vector<QCheckBox*> m_days;  // Monday first
    QListWidget* m_hoursList = nullptr;
    TimeField* m_hoursStart = nullptr;
    TimeField* m_hoursEnd = nullptr;
    QLabel* m_hoursNote = nullptr;
    QSpinBox* m_daily = nullptr;
    QSpinBox* m_total = nullptr;
    QSpinBox* m_max = nullptr;
    QCheckBox* m_apartCheck = nullptr;
    QLineEdit* m_apart = nullptr;
    QComboBox* m_group = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QLabel* m_problem = nullptr;  // why OK is disabled
    std::vector<ClockRange> m_hours;
};

}  // namespace quorlin
