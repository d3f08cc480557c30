// CMOXGraphicDiffDlg: the built-in image comparison, a modal dialog around
// one image differences pane that shows two image files under the titles
// the caller gives. The pane's Close button ends it as Cancel does; its size
// is remembered under "GraphicDiffDlg".
#pragma once

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXDifferencesPaneImage;

class CMOXGraphicDiffDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXGraphicDiffDlg(CMOXClientDoc* doc, const CZQString& file1, const CZQString& file2, const CZQString& title1,
                       const CZQString& title2, QWidget* parent = nullptr);
    ~CMOXGraphicDiffDlg() override;

    CMOXDifferencesPaneImage* GetPane() const { return m_pane; }

    // Makes this dialog the document's integrated image comparison (the
    // diff tool kind of that name).
    static void RegisterAsGraphicDiffOpener(CMOXClientDoc& doc);

private:
    CMOXDifferencesPaneImage* m_pane = nullptr;
};
