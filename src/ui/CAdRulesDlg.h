#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDialogButtonBox;
class QLabel;
class QListWidget;
class QSpinBox;
class QTimeEdit;

namespace quorlin {

// The logic's header is left to the source file: moc cannot read <compare>, which it brings in.
struct AdRules;
struct ClockRange;

// The campaign rules of one ad, edited without knowing the file's syntax: the flight (two dates,
// each may be left open), the weekdays, the hour ranges, the plays per day and the group. It shows
// and returns rules; reading and writing media.rules is the caller's.
class CAdRulesDlg : public QDialog {
    Q_OBJECT

public:
    // groups: those the file names already, offered in the group's list.
    CAdRulesDlg(const QString& ad, const AdRules& rules, const std::vector<std::string>& groups,
                QWidget* parent = nullptr);
    ~CAdRulesDlg() override;

    // The rules as the controls stand.
    AdRules Rules() const;

private:
    void AddHours();
    void RemoveHours();
    void UpdateStates();
    void ShowHours();

    QCheckBox* m_fromCheck = nullptr;
    QDateEdit* m_fromDate = nullptr;
    QCheckBox* m_toCheck = nullptr;
    QDateEdit* m_toDate = nullptr;
    std::vector<QCheckBox*> m_days;  // Monday first
    QListWidget* m_hoursList = nullptr;
    QTimeEdit* m_hoursStart = nullptr;
    QTimeEdit* m_hoursEnd = nullptr;
    QSpinBox* m_max = nullptr;
    QComboBox* m_group = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QLabel* m_problem = nullptr;  // why OK is disabled
    std::vector<ClockRange> m_hours;
};

}  // namespace quorlin
