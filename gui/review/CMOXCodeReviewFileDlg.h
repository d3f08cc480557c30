// CMOXCodeReviewFileDlg: "Review Changes", opened by the file history's
// Review Changes on one version of a branch file or on the changes between
// two: the review file pane (comments, versions) in a dialog with Close.
#pragma once

#include <vector>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CAdvDynamicArray;
class CMOXCodeReviewFilePane;
class CMOXFileListObj;
class QPushButton;

class CMOXCodeReviewFileDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXCodeReviewFileDlg(QWidget* parent, CMOXClientDoc* doc);
    ~CMOXCodeReviewFileDlg() override;

    // One version (empty: the pane's default) of the branch's file; false
    // when the pane could not load it.
    bool SetBranchFileToDialog(QWidget* messageParent, uint32_t branchID, const CMOXFileListObj& file,
                               const CZQString& version, const CAdvDynamicArray& authors);
    // The changes from the old version to the new one.
    bool SetBranchFileDifferencesToDialog(QWidget* messageParent, uint32_t branchID,
                                          const CMOXFileListObj& file, const CZQString& oldVersion,
                                          const CZQString& newVersion, const CAdvDynamicArray& authors);
    // The size and the pane's comment splitter.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;
    // F1's help topic, whatever file the title names.
    CZQString GetF1HelpAlias() override { return CZQString("ReviewChanges"); }

    CMOXCodeReviewFilePane* m_paneContent = nullptr;
    QPushButton* m_buttonClose = nullptr;
};
