// CMOXBranchRepoFileBrowser: the modal picker of a branch, a repository and
// one file. A branch tree, a repository tree and a single-selection file
// list over the connection's shared models, kept in step by its own view
// controller; a spinner stands in for the repository and file panes while
// the selected branch's tree is being fetched.
//
// OK is enabled only with a file selected. OK (or a double click on a file)
// asks the server for the selected repository's list first: a repository
// the server cannot list is refused with a message and the dialog stays
// open.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/browse/CMOXBranchRepoBrowser.h"
#include "gui/browse/CMOXBranchRepoPickerBase.h"

class CMOXBranch;
class CMOXBranchTreeView;
class CMOXCommonBranchRepoFileViewController;
class CMOXFileListObj;
class CMOXRepoTreeView;
class CMOXSourceFileListView;
class CVRSplitter;
class QPushButton;
class QStackedWidget;
class WaitingSpinnerWidget;

class CMOXBranchRepoFileBrowser : public CMOXBranchRepoPickerBase {
    Q_OBJECT

public:
    // The flag marks returned branch copies with record id 0xFFFFFFFE and is
    // passed on with the repository's file list request.
    CMOXBranchRepoFileBrowser(QWidget* parent, CMOXClientDoc* doc, bool flag);
    ~CMOXBranchRepoFileBrowser() override;

    // Nothing for an empty name.
    void SetCurrentBranch(const CZQString& name, const CZQString& mainline);
    void SetCurrentRepository(const CZQString& path);
    void SetCurrentFile(const CZQString& name);

    CMOXBranch* GetSelectedBranch() const;  // a copy, or null
    CZQString GetSelectedBranchName() const;
    CMOXFileListObj* GetSelectedRepo() const;  // a copy, or null
    // The file list's current file (the picker's, not a copy), or null.
    CMOXFileListObj* GetSelectedFile() const;

    // The file list's column layout, which callers keep between uses.
    CZQString GetDefaultFileListColumnSettings() const;
    void SetDefaultFileListColumnSettings(const CZQString& text);

    CMOXSourceFileListView* GetFileListView() const { return m_fileListView; }
    CMOXCommonBranchRepoFileViewController* GetViewController() const { return m_controller.get(); }
    CVRSplitter* GetInnerSplitter() const { return m_innerSplitter; }

public slots:
    int exec() override;
    void slotRepoItemChanged();
    void slotFileItemSelectionChanged();
    void slotBranchSelectionChanged();
    void slotResizeHeaders(int position, int index);
    void accept() override;

private:
    void BuildPanes();
    void BuildButtons();
    void UpdateOK();

    CMOXSourceFileListView* m_fileListView = nullptr;
    CVRSplitter* m_innerSplitter = nullptr;
    bool m_flag;
    std::unique_ptr<CMOXCommonBranchRepoFileViewController> m_controller;
};
