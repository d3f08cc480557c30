// CMOXEditFileDlg: the modal dialog that views (read-only) or edits one local
// file in the internal text pane. The caller sets the pane's text and runs
// the dialog with exec. Closing asks the pane first (an edited text is
// offered for saving); a close the pane itself requested does not ask again.
#pragma once

#include "foundation/files/CZQFile.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXFileListObj;
class CMOXInternalTextPane;

class CMOXEditFileDlg : public CMOXDialog {
    Q_OBJECT

public:
    // localPath: the file the pane saves to; localBit: save in the local
    // 8-bit encoding; bom: the mark a save writes; keptCheckedOut (may be
    // null): set after a check-in from the pane; title: empty for the
    // default ("View File" or "Edit File" with the local file, else the
    // item's repository path).
    CMOXEditFileDlg(QWidget* parent, CMOXClientDoc* doc, bool readOnly, const CZQString& branch,
                    const CMOXFileListObj* file, const CZQString& localPath, bool local8Bit, CZQFile::fileBOM bom,
                    bool* keptCheckedOut, const CZQString& title);

    CMOXInternalTextPane* GetPane() const { return m_pane; }

public slots:
    // Closes on the pane's request, without asking again.
    bool close();

protected:
    void closeEvent(QCloseEvent* event) override;
    CZQString GetF1HelpAlias() override;

private:
    CMOXInternalTextPane* m_pane;
    bool m_readOnly;
    bool m_closingOnRequest = false;
};
