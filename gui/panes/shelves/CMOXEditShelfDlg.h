// CMOXEditShelfDlg: creates a shelf of a mainline (no shelf given) or
// changes one (the shelf given). The shelf details pane shows and edits
// every field; OK sends what it gives back as one add-or-edit request and
// keeps the dialog open with the user's input when the server refuses it.
// The pane's files-changed flag stays readable after exec: the pane's file
// buttons shelve and unshelve at once, whatever the dialog's answer.
#pragma once

#include <vector>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXShelf;
class CMOXShelfDetailsPane;
class QPushButton;

class CMOXEditShelfDlg : public CMOXDialog {
    Q_OBJECT

public:
    // The shelf is not owned; the caller keeps it alive while the dialog runs.
    CMOXEditShelfDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline, const CMOXShelf* shelf);
    ~CMOXEditShelfDlg() override;
    // Version 1: the size and the shelved files' columns; version 0 held the
    // size alone.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    CMOXShelfDetailsPane* m_paneShelfDetails = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void accept() override;
    // Closes as accepted without sending: the shown shelf is gone.
    void slotReturnAccepted();

private:
    void BuildForm();
    void InitializeCtrls();

    CZQString m_mainline;
    const CMOXShelf* m_shelf;
};
