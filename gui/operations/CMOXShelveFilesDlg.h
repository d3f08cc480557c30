// CMOXShelveFilesDlg: local changes put into a shelf. The user picks one of
// his own shelves of the branch or "<New shelf>", chooses what happens to the
// local files afterwards and presses OK; AddFilesToShelf uploads them. The
// details pane shows the chosen shelf, or takes the new shelf's name,
// description and sharing.
//
// Two forms: a list of files (copied; unless the caller checked them already,
// only files new to the server and modified files of a working directory
// whose metadata names their repository stay) and one repository entry
// (its files are listed, or for a folder not on the server collected from
// disk, at OK). exec refuses to show when nothing can be shelved.
//
// AddFilesToShelf is the one operation that uploads files into a shelf: one
// request per file through the communications layer's shelving run (a run
// of one file alone, otherwise bundles), with the not-found and replace
// questions, "Error shelving files: " for a refusal and a progress dialog
// whose Cancel is read between files and bundles.
#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXBranch;
class CMOXCachedClientHiddenFile;
class CMOXComboBox;
class CMOXFileList;
class CMOXFileListObj;
class CMOXProgressiveDisclosureControl;
class CMOXShelf;
class CMOXShelfDetailsPane;
class CMOXShelfList;
class CMOXTreeWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QResizeEvent;

class CMOXShelveFilesDlg : public CMOXDialog {
    Q_OBJECT

public:
    // List form: the files are copied; the preset shelf only names the shelf
    // to select. Neither the branch nor the shelf is owned.
    CMOXShelveFilesDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                       const CMOXBranch* branch, bool preChecked, const CMOXFileList* files,
                       bool showViewOption, const CMOXShelf* presetShelf);
    // Single-item form: one repository entry, kept alive by the caller.
    CMOXShelveFilesDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                       const CMOXBranch* branch, const CMOXFileListObj* repository, bool showViewOption,
                       const CMOXShelf* presetShelf);
    ~CMOXShelveFilesDlg() override;
    // The size, the local files section and the files' columns, as the saved layout holds them (version 1;
    // version 0 had no columns).
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // The chosen shelf's name (for "<New shelf>" the name field as shown);
    // true when "View Shelves window after shelving files" is checked.
    bool ViewShelfOptionChecked(CZQString& name) const;
    // The files that will be shelved (null in the single-item form before OK).
    const CMOXFileList* GetFileList() const { return m_files.get(); }

    // Uploads the files into the shelf (id, or 0xFFFFFFFF and its name).
    // 16 at once without a document, a shelf, a branch or files; 0 on
    // success, 76 when cancelled, otherwise the failing status. The list
    // stays the caller's; shelfChanged is set when a file reached the shelf
    // or a cancel interrupted the replies.
    static uint8_t AddFilesToShelf(QWidget* parent, CMOXClientDoc* doc, uint32_t shelfId,
                                   const CZQString& shelfName, const CZQString& branch,
                                   const CZQString& mainline, const CMOXFileList* files, bool getOriginal,
                                   bool getLatest, bool makeWritable, bool& shelfChanged);

    // Set when this dialog created a shelf or files reached a shelf.
    bool m_bShelfChanged = false;

    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_editBranch = nullptr;
    QLabel* m_labelFiles = nullptr;
    QLineEdit* m_editFiles = nullptr;
    QLabel* m_labelShelf = nullptr;
    CMOXComboBox* m_comboShelf = nullptr;
    QGroupBox* m_groupShelf = nullptr;
    CMOXShelfDetailsPane* m_paneShelfDetails = nullptr;
    CMOXProgressiveDisclosureControl* m_frameHandleLocal = nullptr;
    QLabel* m_labelHandleLocalFiles = nullptr;
    QComboBox* m_comboHandleLocalFiles = nullptr;
    QCheckBox* m_checkMakeWritable = nullptr;
    QCheckBox* m_checkViewShelvesAfter = nullptr;
    QCheckBox* m_checkRecursive = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    int exec() override;
    void accept() override;
    void slotShelfChanged();
    void slotHandleLocalFilesOptionChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Both forms: the repository entry or the list (copied).
    CMOXShelveFilesDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                       const CMOXBranch* branch, const CMOXFileListObj* repository, const CMOXFileList* files,
                       bool preChecked, bool showViewOption, const CMOXShelf* presetShelf);
    void BuildForm();
    void InitializeCtrls(bool showViewOption, const CMOXShelf* presetShelf);
    void AdjustComboMaxSize();
    bool DoesShelvableFileExist();
    // Removes from the list the entries that cannot be shelved.
    void ThinFileList();
    bool CanShelveLocalFile(CMOXFileListObj& entry, CMOXCachedClientHiddenFile*& reader) const;
    bool BuildFinalFileList();
    void BuildFinalFileListForMissingOnServer(const CMOXFileListObj& entry);
    CMOXShelf* CurrentShelf() const;

    CZQString m_mainline;
    const CMOXBranch* m_branch;
    const CMOXFileListObj* m_repository = nullptr;
    std::unique_ptr<CMOXFileList> m_files;
    bool m_preChecked = false;
    std::unique_ptr<CMOXShelfList> m_shelves;
    int m_comboReserve = 0;
    int m_lastWidth = 0;
};
