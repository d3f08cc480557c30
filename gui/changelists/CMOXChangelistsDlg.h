// CMOXChangelistsDlg: one changelists pane in a modal dialog, the way the
// client shows changelists outside the main window: the changelist manager,
// a chooser of a changelist (Select reads the current row), or one given
// changelist selected. Delete in the pane's tree removes the selected
// changelist through the pane.
//
// Its saved layout (dialog kind 24, "ChangelistsDlg"), version 0:
// "0|" W "," H "|" then the pane tree's columns and sort keys, "|"-closed.
// The main window keeps its own pane's columns in a string of the same
// shape under "ChangelistsPane" through the two static helpers.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXChangelist;
class CMOXChangelistsPane;
class CMOXTreeWidget;

class CMOXChangelistsDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXChangelistsDlg(CMOXClientDoc* doc, const CZQString& mainline, QWidget* parent,
                       uint32_t preselectedChangelistID = 0xFFFFFFFFu, bool allMainlines = false,
                       bool committedOnly = false, const CZQString& branch = CZQString());
    ~CMOXChangelistsDlg() override;
    // The size and the list's columns, as the saved layout holds them
    // (nothing without the pane).
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // Whether a command run in the pane changed files or changelists.
    bool WasChangeToFilesMade() const;
    // Selects and shows the changelist.
    void updateSelection(uint32_t changelistID);
    CMOXChangelistsPane* GetPane() const { return m_pane; }

    // Registers the dialog as the file dialogs' changelists viewer (the
    // manager with one changelist selected).
    static void RegisterAsChangelistsViewer();
    // Registers the dialog as the file history's changelist shower (the
    // manager opened on one changelist) and as the committed changelist
    // chooser of the dialogs that pick a changelist as their subject.
    static void RegisterAsChangelistChooser();

    // Set by accept to the record of the pane's current row when that is a
    // changelist row, else of the first selected changelist row; null
    // without either. It points into a list the pane owns.
    CMOXChangelist* m_selectedChangelist = nullptr;

public slots:
    void accept() override;

protected:
    CZQString GetF1HelpAlias() override;
    bool HandleDeleteKeyPressed() override;

private:
    CMOXChangelistsPane* m_pane = nullptr;
};

// The changelists dialog's layout (the parts it declares: version, size,
// columns). The main window's changelists pane keeps its columns in the
// same text.
class CMOXDialogConfiguration_ChangelistsDlg : public CMOXDialogConfiguration_Parts {
public:
    explicit CMOXDialogConfiguration_ChangelistsDlg(CMOXDialog* dialog) : CMOXDialogConfiguration_Parts(dialog) {}
    static CMOXDialogConfiguration* Make(CMOXDialog* dialog);
    // Makes it the layout of the changelists dialog's type (once).
    static void Register();

    // Rewrites layout with the tree's columns, keeping its version and size
    // segments when it has exactly three segments, else starting from
    // "0|-1,-1". A null tree leaves it as it was.
    static void BuildCurrentConfigurationUsingCMOXTreeWidget(CMOXTreeWidget* tree, CZQString& layout);
    // Applies the column segment (the third) of a layout with exactly three
    // segments to the tree; anything else changes nothing.
    static void RestoreChangelistsColumnConfigurationToCMOXTreeWidget(const CZQString& layout,
                                                                      CMOXTreeWidget* tree);
};
