// CVRGetFilesDlg: the form of a get. It offers which version to fetch (the
// latest, the one current at a time stamp, one in a label, the latest in a
// workflow state), the folder, recursion and how to treat writable local
// files; fetches the label and state lists it offers and remembers its
// layout. It fetches no files: a derived dialog sets the context, overrides
// InitializeCtrls (calling this one first) and reads the controls on OK.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/MOXFileOptionForms.h"

class CMOXEnhancedLabelList;
class CMOXProgressiveDisclosureControl;
class CZQDropdownData;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

class CVRGetFilesDlg : public CMOXDialog {
    Q_OBJECT

public:
    // The fixed texts of the option combo boxes, in row order.
    static const char* const kGetByTypeTexts[4];

    CVRGetFilesDlg(QWidget* parent, CMOXClientDoc* doc);
    ~CVRGetFilesDlg() override;
    // The size and the sections, as the saved layout holds them.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    virtual bool WasDoneRecursively() const;
    void SetGetToLocation(const CZQString& folder);
    void SetMakeWritable(bool on);
    void SetForce(bool on);
    // True when the combo box offers a label or the server sent no list.
    bool PopulateLabelCombo(bool includeHidden);
    // The 1-based entry of a hidden label appended to the combo box; 0 when
    // nothing was added.
    uint32_t AddHiddenLabelToCombo(const CZQString& name);
    bool IsStateListLoaded() const { return m_stateListLoaded; }

    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_editBranch = nullptr;
    QLabel* m_labelFiles = nullptr;
    QLineEdit* m_editFiles = nullptr;
    QLabel* m_labelLocation = nullptr;
    QLineEdit* m_editLocation = nullptr;
    QPushButton* m_buttonBrowse = nullptr;
    CMOXProgressiveDisclosureControl* m_frameGetBasedOn = nullptr;
    QComboBox* m_comboGetByType = nullptr;
    QStackedWidget* m_stackGetByType = nullptr;
    QDateTimeEdit* m_dtTimestamp = nullptr;
    QComboBox* m_comboLabel = nullptr;
    QPushButton* m_buttonSelectLabel = nullptr;
    QComboBox* m_comboState = nullptr;
    QStackedWidget* m_stackIncludeRemoved = nullptr;
    QCheckBox* m_checkIncludeRemoved = nullptr;
    QStackedWidget* m_stackGetWithHistoricName = nullptr;
    QCheckBox* m_checkGetWithHistoricName = nullptr;
    CMOXProgressiveDisclosureControl* m_frameAdvanced = nullptr;
    QCheckBox* m_checkMakeWritable = nullptr;
    QCheckBox* m_checkForce = nullptr;
    QCheckBox* m_checkAutoMergeFirst = nullptr;
    QLabel* m_labelWritableFiles = nullptr;
    QComboBox* m_comboWritableFiles = nullptr;
    QLabel* m_labelFileTimestamp = nullptr;
    QComboBox* m_comboFileTimestamp = nullptr;
    QCheckBox* m_checkRecursive = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void slotExternalProcessComplete();
    virtual void slotBrowse();
    void slotGetBasedOnTypeChanged(int kind);
    void slotSelectLabel();

protected:
    virtual void InitializeCtrls() = 0;
    void FillStateCombo();

    bool m_stateListLoaded = false;
    CZQString m_mainline;
    CZQString m_branch;
    CMOXEnhancedLabelList* m_labels = nullptr;
    CZQDropdownData* m_labelEntries = nullptr;
    CZQString m_filePath;

private:
    void BuildForm();
};
