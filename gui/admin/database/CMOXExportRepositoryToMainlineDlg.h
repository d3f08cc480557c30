// CMOXExportRepositoryToMainlineDlg: moves one repository of a branch into
// another mainline, either a new one the server creates in a chosen RDBMS
// location or a chosen branch and repository of an existing mainline. OK
// checks the choices and has the server export under a progress dialog; a
// failure leaves the dialog open with the choices.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXFileListObj;
class CMOXTreeWidget;
class CVRLineEditValidator;
class CZQDbRDBMSConnection;
class CZQDbRDBMSConnectionList;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class CMOXExportRepositoryToMainlineDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXExportRepositoryToMainlineDlg(CMOXClientDoc* doc, QWidget* parent);
    ~CMOXExportRepositoryToMainlineDlg() override;

    // Keeps a copy of the repository (none: an empty one) and shows both.
    void SetBranchRepositorySrc(const CZQString& branch, const CMOXFileListObj* repository);
    void SetBranchRepositoryDst(const CZQString& branch, const CMOXFileListObj* repository);
    // New mainline: destination = the new name, no destination repository,
    // the selected location's record id (0xFFFFFFFF without one). Existing
    // mainline: the destination branch and repository, 0xFFFFFFFF.
    void GetSrcAndDestInformation(CZQString& sourceBranch, CZQString& sourceRepository,
                                  CZQString& destination, CZQString& destinationRepository,
                                  CZQString& comments, uint32_t& connectionId) const;
    // The name box, trimmed, whichever option is chosen.
    CZQString GetNewMainlineName() const;
    bool IsExportToNewMainline() const;
    CZQDbRDBMSConnection* GetSelectedRDBMSConnection() const;
    uint32_t GetRDBMSConnectionRecordID() const;
    CZQString GetRDBMSConnName() const;
    // Without trailing white space.
    CZQString GetComments() const;

    void accept() override;
    // The size and the connection list's columns.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    QLineEdit* m_editSrcBranch = nullptr;
    QLineEdit* m_editSrcRepo = nullptr;
    QPushButton* m_buttonSrcBrowse = nullptr;
    QRadioButton* m_rbtnNewMainline = nullptr;
    QGroupBox* gbNewMainline = nullptr;
    QLineEdit* m_editMainlineName = nullptr;
    CMOXTreeWidget* m_treewidgetRDBMSConnections = nullptr;
    QRadioButton* m_rbtnExistingMainline = nullptr;
    QGroupBox* gbExistingMainline = nullptr;
    QLineEdit* m_editDstBranch = nullptr;
    QLineEdit* m_editDstRepo = nullptr;
    QPushButton* m_buttonDstBrowse = nullptr;
    QPlainTextEdit* m_editComments = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

private slots:
    void slotBrowseSrc();
    void slotBrowseDst();
    void slotOptionToggled();

private:
    void BuildForm();
    void InitializeCtrls();
    void RebuildRDBMSConnectionList();
    // Runs the branch and repository picker; false when it was cancelled.
    bool Browse(const CZQString& mainlineFilter, bool hideMainline, const CZQString& branch,
                const CZQString& repositoryPath, CZQString& chosenBranch,
                std::unique_ptr<CMOXFileListObj>& chosenRepository);
    // The destination checks of an existing mainline; false stops the export.
    bool CheckExistingDestination();

    CZQString m_srcBranch;
    std::unique_ptr<CMOXFileListObj> m_srcRepo;
    CZQString m_dstBranch;
    std::unique_ptr<CMOXFileListObj> m_dstRepo;
    std::unique_ptr<CZQDbRDBMSConnectionList> m_connections;
    CVRLineEditValidator* m_nameValidator = nullptr;
    bool m_canCreateMainline = false;
};
