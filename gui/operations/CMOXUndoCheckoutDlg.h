// CMOXUndoCheckoutDlg: the dialog "Undo Check Out Files" asks for the
// local-file choice over the opener's files (or one repository, expanded
// into its files at OK), settles the files that are in pending changelists,
// makes missing local folders, and runs the undo check-out
// (MOXDesktopUndoCheckout, gui/run/).
#pragma once

#include <cstdint>
#include <vector>

#include "comms/CMOXResult.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/run/CMOXDesktopUndoCheckout.h"
#include "records/MOXOptionEnums.h"

class CMOXCachedClientHiddenFile;
class CMOXClientDoc;
class CMOXFileList;
class CZQStringList;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

extern const char* const kMOXUndoChangelistQuestion;
extern const char* const kMOXUndoNoSelection;  // OK without files
extern const char* const kMOXUndoDirectoryFailed;

class CMOXUndoCheckoutDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXUndoCheckoutDlg(CMOXClientDoc* doc, const CZQString& branch, QWidget* parent);
    ~CMOXUndoCheckoutDlg() override;

    // Takes the list over (the previous one released); listOwnsItems: its
    // items are deleted with it, else only detached.
    void SetFilesToRetrieve(CMOXFileList* files, bool listOwnsItems);
    const CMOXFileList* GetFiles() const { return m_files; }
    const CZQString& GetMainlineId() const { return m_mainlineId; }
    bool GetRemoveFromChangelist() const { return m_removeFromChangelist; }

    virtual bool WasDoneRecursively() const;
    virtual const CAdvDynamicArray& GetResults() const { return m_results; }
    // One selected repository becomes its files (the Recursive box as the
    // listing's flag, cloaked repositories left out); files in pending
    // changelists are asked about; missing local folders are made; the
    // mainline id is looked up when unknown. True when the undo may run.
    virtual bool BuildFinalFileList(QWidget* parent);
    virtual void InitializeCtrls();
    virtual void CreateLocalDirectories(QWidget* parent);

    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_editBranch = nullptr;
    QLabel* m_labelFiles = nullptr;
    QLineEdit* m_editFiles = nullptr;
    QLabel* m_labelFileOverwrite = nullptr;
    QComboBox* m_comboFileOverwrite = nullptr;
    QCheckBox* m_checkMakeWritable = nullptr;
    QCheckBox* m_checkRecursive = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    int exec() override;
    void slotExternalProcessComplete();
    void accept() override;
    void slotHandleLocalFilesOptionChanged(int index);

private:
    void BuildForm();
    void ReleaseFiles();

    CZQString m_mainlineId;
    CMOXFileList* m_files = nullptr;
    CMOXFileList* m_firstSelection = nullptr;
    bool m_listOwnsItems = false;
    CZQString m_branch;
    CAdvDynamicArray m_results{4};
    bool m_removeFromChangelist = false;
};
