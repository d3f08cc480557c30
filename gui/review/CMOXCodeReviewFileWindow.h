// CMOXCodeReviewFileWindow: the document window around one review file pane,
// for reviewing a branch file ("Review File", type 212) or viewing its
// unaddressed comments ("View Unaddressed Comments", type 213); the two
// remember their size, place and the pane's splitter separately.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "gui/framework/document/CVRMDIWindow.h"

class CMOXCodeReviewFilePane;
class CMOXFileListObj;

class CMOXCodeReviewFileWindow : public CVRMDIWindow {
    Q_OBJECT

public:
    CMOXCodeReviewFileWindow(QWidget* parent, CMOXClientDoc* doc);
    ~CMOXCodeReviewFileWindow() override;

    // Loads the branch file (its latest version) into the pane; false when
    // the pane refused it.
    bool SetBranchFileToWindow(QWidget* messageParent, uint32_t branchID, const CMOXFileListObj& file,
                               bool unaddressed);
    bool IsForBranchFile(const CZQString& mainline, uint32_t branchID, const CMOXFileListObj& file,
                         bool unaddressed) const;
    bool IsForReviewFile(const CZQString& mainline, uint32_t reviewID, uint32_t reviewFileID) const;
    CMOXCodeReviewFilePane* GetPane() const { return m_pane; }

    void RefreshView() override {}
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;
    static void RegisterConfigurations();

private:
    CMOXCodeReviewFilePane* m_pane = nullptr;
};
