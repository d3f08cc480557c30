// CMOXFixEventDlg: the workflow event (a fix) recorded on Pelcor ALM items
// when changes are attached to them. It edits the event of the caller's fix
// action in place: seven standard rows (entered by, entered date, assigned
// to, resulting status, time spent, release version, notes) shown, disabled
// or hidden by the event information's field security, and a tab of custom
// fields built from the tracker's definitions (ids 300-3000 and 32767).
// OK checks the fields in that order, writes each value as it passes and
// stays open at the first refusal ("Input Error" boxes; over-long notes get
// the product-titled box). The caller keeps the three records. Dates are
// dates only below tracker version 0x80000, dates with a time from it on.
#pragma once

#include <QFont>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"

class CMOXFixDefectAction;
class CMOXFixDefectAllowed;
class CMOXZQProEventWithDisplayInfo;
class CMOXZQProEventWithDisplayInfoPlus;
class CMOXZQProFieldDefinition;
class CVRQCalendarCtrl;
class CVRQMultiFunctionComboBox;
class CZQDropdownData;
class CZQEvent;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QVBoxLayout;

class CMOXFixEventDlg : public CMOXDialog {
    Q_OBJECT

public:
    static constexpr uint32_t kDateTimeVersion = 0x80000;
    static constexpr uint32_t kMaxNotesBytes = 4056;

    CMOXFixEventDlg(CMOXClientDoc* doc, CMOXZQProEventWithDisplayInfoPlus* info, CMOXFixDefectAction* action,
                    const CMOXFixDefectAllowed* allowed, QWidget* parent);
    ~CMOXFixEventDlg() override;

    CZQString GetF1HelpAlias() override { return CZQString("Fix"); }
    // Makes this dialog the attach dialog's fix event editor.
    static void RegisterAsFixEventEditor();
    // Fills the combo from the choices (an empty list leaves it untouched)
    // and selects the last entry with that data (none: index -1).
    static void SetDropdownData(QComboBox* combo, const CZQDropdownData& data, unsigned int selected);
    // Checks and stores the custom fields; false at the first refusal.
    bool StoreCustomValues();
    // The custom controls in creation order.
    const std::vector<QWidget*>& CustomControls() const { return m_customControls; }

    // The form.
    QLabel* m_plabelEnteredBy = nullptr;
    QLabel* m_plabelAssignedTo = nullptr;
    QLabel* m_plabelResultingStatus = nullptr;
    QComboBox* m_pcomboEnteredBy = nullptr;
    QComboBox* m_pcomboAssignedTo = nullptr;
    QComboBox* m_pcomboResultingStatus = nullptr;
    QLabel* m_plabelEnteredDate = nullptr;
    QLabel* m_plabelTimeSpent = nullptr;
    QLabel* m_plabelReleaseVersion = nullptr;
    CVRQCalendarCtrl* m_pdateEnteredDate = nullptr;
    QLineEdit* m_plineTimeSpent = nullptr;
    QLabel* m_plabelHours = nullptr;
    CVRQMultiFunctionComboBox* m_pcomboReleaseVersion = nullptr;
    QLabel* m_plabelNotes = nullptr;
    QTextEdit* m_ptextNotes = nullptr;
    QTabWidget* m_ptabCustom = nullptr;
    QWidget* m_pCustomFields = nullptr;
    QPushButton* m_ppushOk = nullptr;
    QPushButton* m_ppushCancel = nullptr;

public slots:
    void accept() override;
    void slotExternalProcessComplete();

private:
    void BuildForm();
    void InitializeCtrls();
    void CreateCustomTab();
    void CreateTabFieldControl(const CMOXZQProFieldDefinition* definition);
    // 2 hidden, 1 read-only, other values editable.
    int16_t Restriction(const CMOXZQProFieldDefinition& definition) const;
    const CMOXZQProFieldDefinition* Definition(int16_t fieldID) const;
    // The definition when it exists and is not hidden.
    const CMOXZQProFieldDefinition* ShownDefinition(int16_t fieldID) const;
    void LabelFrom(QLabel* label, const CMOXZQProFieldDefinition& definition);
    void SetupVersionBox(CVRQMultiFunctionComboBox* box, const CMOXZQProFieldDefinition& definition,
                         const CZQString& selected);
    bool CheckStandardFields(CZQEvent& event, CZQString& failed);
    void InputError(const CZQString& text);

    CMOXZQProEventWithDisplayInfo* m_info = nullptr;
    uint32_t m_versionNumber = 0;
    bool m_keepDates = false;
    CMOXFixDefectAction* m_action;
    const CMOXFixDefectAllowed* m_allowed;
    bool m_formSet = false;
    bool m_systemEnteredBy = false;
    QGridLayout* m_customGrid = nullptr;
    QHBoxLayout* m_customRow = nullptr;
    QVBoxLayout* m_customPage = nullptr;
    std::vector<QWidget*> m_customControls;
    CVRLineEditValidator m_timeSpentValidator;
    std::unique_ptr<QFont> m_boldFont;
};
