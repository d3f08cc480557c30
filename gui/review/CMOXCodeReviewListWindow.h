// CMOXCodeReviewListWindow: the document window around a code review list
// pane. "Code Reviews" (type 210) lists a mainline's reviews under a chosen
// filter; "View Code Reviews" (type 211) lists the reviews that hold one
// file, with their count in its status bar, and offers only Open and the
// report. The window forwards to its pane; closing it detaches the pane and
// saves the layout under its type's key.
//
// Layout (both types): "0|W,H|X,Y|" then the tree's columns and sort ("|"
// ended). Only version 0 with exactly three segments is restored; the
// Filename and Repository columns stay hidden whatever it says.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/document/CVRMDIWindow.h"

class CMOXCodeReviewListPane;
class CMOXFileListObj;
class QLabel;

class CMOXCodeReviewListWindow : public CVRMDIWindow {
    Q_OBJECT

public:
    // A mainline window.
    CMOXCodeReviewListWindow(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline, uint32_t filterID);
    // A file window.
    CMOXCodeReviewListWindow(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline, const CZQString& branch,
                             const CMOXFileListObj& file);
    ~CMOXCodeReviewListWindow() override;
    // The size, the place and the list's columns (the file and repository columns hidden again), as the saved
    // layout holds them (nothing without the pane).
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    CMOXCodeReviewListPane* GetPane() const { return m_pane; }
    QLabel* GetCountLabel() const { return m_countLabel; }

    void RefreshView() override;
    void GetF1HelpAlias(CZQString& alias) override;
    CZQString GetColumnSettingsInSaveFormat() const;
    void SetColumnSettingsFromSaveFormat(const CZQString& text);
    CZQString GetMainlineName() const;
    uint32_t GetCurrentFilterID() const;
    CZQString GetSelectionName() const;
    bool IsCodeReviewListEmpty() const;
    bool IsViewAllCodeReviews() const;
    bool IsViewCodeReviewsForFile(const CZQString& mainline, const CZQString& branch,
                                  const CMOXFileListObj* file) const;
    void PopulateSelectedData(CZQString& mainline, uint32_t& reviewID, uint32_t& branchFileID) const;
    // A link naming a review (branch file id 0xFFFFFFFF) or a review file:
    // its mainline, then "All reviews", then the row.
    void SelectFromHyperlink(const CZQString& mainline, uint32_t reviewID, uint32_t branchFileID);

signals:
    void signalGainedFocus();
    void signalLostFocus();
    void signalCodeReviewTreeGainedSelection();
    void signalCodeReviewTreeLostSelection();

public slots:
    void slotUpdateStatusBarCount();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void SetUpWindow();

    CMOXCodeReviewListPane* m_pane = nullptr;
    QLabel* m_countLabel = nullptr;
};
