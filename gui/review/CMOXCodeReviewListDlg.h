// CMOXCodeReviewListDlg: a modal dialog around a code review list pane.
// "Select Code Review" (type 201) lets another dialog pick one review of a
// mainline: only Create Review, Select and Cancel show, Select (enabled for
// exactly one review row) accepts; the file kind (type 203) lists the
// reviews that hold one file version, with nothing to act on but Close.
//
// Layout: "0|W,H|" then the tree's columns and sort ("|" ended); only
// version 0 with exactly two segments is restored.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXCodeReviewListPane;
class CMOXFileListObj;
class QPushButton;

class CMOXCodeReviewListDlg : public CMOXDialog {
    Q_OBJECT

public:
    // The selection kind.
    CMOXCodeReviewListDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline, uint32_t filterID);
    // The file kind (the version may be empty).
    CMOXCodeReviewListDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline, const CZQString& branch,
                          const CMOXFileListObj& file, const CZQString& version);
    ~CMOXCodeReviewListDlg() override;
    // The size and the list's columns, as the saved layout holds them
    // (nothing without the pane).
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    CMOXCodeReviewListPane* GetPane() const { return m_pane; }
    QPushButton* GetCloseButton() const { return m_buttonClose; }
    bool IsSelectionKind() const { return m_selection; }

    // Silent when the review is not listed.
    void SetSelectedCodeReviewByID(const CZQString& mainline, uint32_t reviewID);
    bool GetSelectedCodeReviewID(CZQString& mainline, uint32_t& reviewID) const;
    bool IsCodeReviewListEmpty() const;

    // The review selector of other dialogs' "Select...": the selection kind
    // on the filter they ask for, preset to their review; the chosen
    // mainline and review.
    static void RegisterAsCodeReviewSelector();

protected:
    CZQString GetF1HelpAlias() override;
    void showEvent(QShowEvent* event) override;

private:
    void SetUpDialog();
    void WidenToShowColumns();
    bool m_widthChecked = false;    // the first show's width looked at
    bool m_widenedForRows = false;  // widened again once its rows came
    bool m_widenForRowsPending = false;

    bool m_selection;
    CMOXCodeReviewListPane* m_pane = nullptr;
    QPushButton* m_buttonClose = nullptr;
};
