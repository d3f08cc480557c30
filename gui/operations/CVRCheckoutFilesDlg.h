// CVRCheckoutFilesDlg: the check-out form: branch and files (read-only), a
// comment, exclusive check-out, an optional pending changelist to join, and
// the local-file policies, preset from the user's dialog defaults and the
// mainline's options. A derived dialog fills the context and the changelist
// rows, and reads the controls on OK. The last changelist chosen is
// remembered at every hide after the first show.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/MOXFileOptionForms.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "records/MOXOptionEnums.h"

class CMOXCheckOutEventOptions;
class CMOXFileList;
class CMOXProgressDlg;
class CZQStringList;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

class CVRCheckoutFilesDlg : public CMOXDialog {
    Q_OBJECT

public:
    CVRCheckoutFilesDlg(QWidget* parent, CMOXClientDoc* doc);
    ~CVRCheckoutFilesDlg() override;
    // The size and the sections, as the saved layout holds them.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    void InitializeCtrls(const CZQString& mainline);
    virtual bool WasDoneRecursively() const;
    bool event(QEvent* event) override;
    bool RemembersLastChangelist() const { return m_changelist->RemembersLast(); }

    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_editBranch = nullptr;
    QLabel* m_labelFiles = nullptr;
    QLineEdit* m_editFiles = nullptr;
    QLabel* m_labelComments = nullptr;
    QTextEdit* m_texteditComments = nullptr;
    QCheckBox* m_checkExclusiveCheckout = nullptr;
    CMOXProgressiveDisclosureControl* m_frameChangelist = nullptr;
    QCheckBox* m_checkCheckInChangelist = nullptr;
    QComboBox* m_comboChangelistName = nullptr;
    QCheckBox* m_checkShowPendingChangelistsAfter = nullptr;
    CMOXProgressiveDisclosureControl* m_frameAdvanced = nullptr;
    QCheckBox* m_checkForce = nullptr;
    QLabel* m_labelWritableFiles = nullptr;
    QComboBox* m_comboWritableFiles = nullptr;
    QLabel* m_labelFileTimestamp = nullptr;
    QComboBox* m_comboFileTimestamp = nullptr;
    QCheckBox* m_checkRecursive = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

    CZQString m_workingFolder;
    // The changelist group over the changelist controls: the chosen id
    // (0xFFFFFFFF none) and the list, fetched once.
    std::unique_ptr<CMOXChangelistOptionGroup> m_changelist;

public slots:
    void slotExternalProcessComplete();

private:
    void BuildForm();
};
