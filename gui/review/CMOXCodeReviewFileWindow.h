// CMOXCodeReviewFileWindow: the document window around one review file pane,
// for reviewing a branch file ("Review File", type 212) or viewing its
// unaddressed comments ("View Unaddressed Comments", type 213); the two
// remember their size, place and the pane's splitter separately.
#pragma once

#include <QPoint>
#include <cstdint>

#include "foundation/text/CZQString.h"
#include "gui/framework/document/CVRMDIWindow.h"

class CMOXCodeReviewFilePane;
class CMOXFileListObj;

class CMOXCodeReviewFileWindow : public CVRMDIWindow {
    Q_OBJECT

public:
    CMOXCodeReviewFileWindow(QWidget* parent, CMOXClientDoc* doc);
    // A pane already loaded with a file of a review (null: as above): the
    // window takes it over from the tab it was in and keeps its connections.
    // Titled "Code Review File", then the review's and the file's names when
    // the model knows them.
    CMOXCodeReviewFileWindow(QWidget* parent, CMOXCodeReviewFilePane* pane, CMOXClientDoc* doc);
    ~CMOXCodeReviewFileWindow() override;

    // Loads the branch file (its latest version) into the pane; false when
    // the pane refused it.
    bool SetBranchFileToWindow(QWidget* messageParent, uint32_t branchID, const CMOXFileListObj& file,
                               bool unaddressed);
    bool IsForBranchFile(const CZQString& mainline, uint32_t branchID, const CMOXFileListObj& file,
                         bool unaddressed) const;
    bool IsForReviewFile(const CZQString& mainline, uint32_t reviewID, uint32_t reviewFileID) const;
    CMOXCodeReviewFilePane* GetPane() const { return m_pane; }
    // Where a torn-off tab was dropped (screen coordinates): the window
    // opens there instead of at its remembered place.
    void SetInitialPosition(const QPoint& screenPoint);
    bool HasInitialPosition() const { return m_hasInitialPosition; }

public slots:
    void show() override;

public:

    void RefreshView() override {}
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

private:
    void SetUpWindow();

    CMOXCodeReviewFilePane* m_pane = nullptr;
    bool m_hasInitialPosition = false;
    QPoint m_initialPosition;
};
