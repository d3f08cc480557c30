// CMOXUndoCheckoutDlg: the desktop client's undo check-out. The work
// (bundles of 31 undo requests, the local files got back or left with their
// metadata lines written again) is the transfer engine's, over the files
// this layer hands it one by one (CMOXUncheckoutOptions::nextFile); this
// layer adds
//
//   which items are the user's own check-outs
//     -> the questions about another computer or working directory, and
//        about local changes (Yes All / No All answers kept for the run and
//        handed back to the caller; No keeps the edited copy, the check-out
//        is undone all the same)
//     -> the progress dialog "Undoing Check Out Files..." with its Stop
//     -> one error box per file the server refused, and the results.
//
// GUI thread only; one connection for the run.
//
// The dialog "Undo Check Out Files" asks for the local-file choice over the
// opener's files (or one repository, expanded into its files at OK), settles
// the files that are in pending changelists, makes missing local folders,
// and runs the operation.
#pragma once

#include <cstdint>
#include <vector>

#include "comms/CMOXResult.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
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

extern const char* const kMOXUndoOtherComputerAndFolderQuestion;
extern const char* const kMOXUndoOtherComputerQuestion;
extern const char* const kMOXUndoOtherFolderQuestion;
extern const char* const kMOXUndoNoWorkingDirectoryQuestion;
extern const char* const kMOXUndoLocalChangesQuestion;
extern const char* const kMOXUndoErrorPrefix;  // "Error with undo check out: "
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

public:
    // Undoes the check-outs of the user's own files of the list (branch i
    // for file i; a file past the branch list takes the last one used) and
    // puts each local file back as overwrite says. makeWritable: replaced
    // files stay writable. checkLocal: a changed local copy is asked about
    // first (localAnswer, when given, holds the standing Yes All / No All
    // answer in and out); a copy the user keeps stays as it is while its
    // check-out is undone. listOwnsItems: duplicates of shared files that
    // the run drops are deleted. getFlag is handed back unchanged;
    // askLocations (in and out) asks about files with another working
    // directory. allowCancel offers Cancel in the questions.
    // removeFromChangelist: the files also leave their pending changelists.
    // results, when given, receives one entry per item, in list order, up
    // to where the run stopped: the server's status for a file sent, else
    // 0; itemResults, when given, the same entries as results (a refused
    // file's status with the server's text of its refusal). The caller's
    // metadata cache is let go of (deleted, null).
    // 0; 16 without a document, list or branch; 18 when the server refused
    // a file (shown); 76 after Cancel in a question; else the failing
    // status of the connect, an exchange or a get.
    static uint8_t ProcessUndoCheckout(QWidget* parent, CMOXClientDoc* doc, const CZQStringList& branches,
                                       CMOXFileList* files, CMOXCachedClientHiddenFile*& cache,
                                       const CZQString& mainlineId, FileOverwriteOperation overwrite,
                                       bool makeWritable, bool checkLocal, bool listOwnsItems, bool* getFlag,
                                       bool* askLocations, bool allowCancel, CAdvDynamicArray* results,
                                       WritableFileOperation* localAnswer, bool removeFromChangelist,
                                       std::vector<CMOXResult>* itemResults = nullptr);

    // Undoes the check-outs of the engine's reports of checked-out files,
    // leaving the local files as they are (the cancel of a check-out
    // bundle's question, CMOXDesktopCheckout::CancelledBundle).
    static void UndoCheckouts(QWidget* parent, CMOXClientDoc* doc, const std::vector<CMOXTransferEvent>& checkedOut,
                              const CZQString& mainlineId);

    // The server's answers to one sent undo bundle: each status goes to
    // its file's place in results (by the file's index, from 1), and each
    // refused file gets one error box. 18 when any was refused, else 0.
    static uint8_t ExecuteBundledRequest(QWidget* parent, CMOXClientDoc* doc,
                                         const std::vector<CMOXUndoAnswer>& answers,
                                         std::vector<int64_t>* results);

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
