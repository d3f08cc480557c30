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
#include "gui/operations/MOXFileOptionForms.h"
#include "gui/operations/MOXOperationOptionControls.h"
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

    // Checks out the items (repository entries, each followed by the files
    // that go into its local folder; files before any go into localFolder)
    // through the get and check-out engine in bundles of 31. Entry i of
    // branches is the branch of item i, the last one holding for the rest.
    // A file this user already has checked out sends nothing and counts as
    // checked out. Each refused file is asked about by the engine (Skip,
    // Skip All, Cancel). With a changelist id other than 0xFFFFFFFF every
    // file checked out joins it as one pending check-in event, all in one
    // call. The report switches and the writable policy are read and written
    // back where given; statuses receives one status per file in the order
    // they become known, results the same files' results (a refusal with
    // the server's text of it). 255 without a document, items or branches;
    // 76 when cancelled; else the first failure's status with its text in
    // errorText.
    static uint8_t ProcessCheckout(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg& progress,
                                   const CZQStringList& branches, CMOXFileList* items,
                                   const CMOXCheckOutEventOptions& options, const CZQString& mainlineId,
                                   CZQString& errorText, uint32_t changelistId, const CZQString& localFolder,
                                   bool* reportLocked = nullptr, bool* reportAlreadyCheckedOut = nullptr,
                                   WritableFileOperation* writable = nullptr,
                                   std::vector<uint8_t>* statuses = nullptr,
                                   std::vector<CMOXResult>* results = nullptr);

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
