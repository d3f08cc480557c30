/*
 * Wraps one image differences pane in a modal dialog and offers that dialog to the document as its
 * graphic diff opener. The constructor loads both files into the pane at once, so the comparison
 * is ready before the dialog is shown. The opener builds the dialog on the stack and returns when
 * the user closes it.
 */
#include "gui/panes/image/CMOXGraphicDiffDlg.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/panes/image/CMOXDifferencesPaneImage.h"

CMOXGraphicDiffDlg::CMOXGraphicDiffDlg(CMOXClientDoc* doc, const CZQString& file1, const CZQString& file2,
                                       const CZQString& title1, const CZQString& title2, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_GraphicDiffDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("GraphicDiffDlg"));
    setModal(true);
    setWindowTitle(QCoreApplication::translate("GraphicDiffDlg", "Image Comparison"));
    if (g_ppixmapDifferences) setWindowIcon(QIcon(*g_ppixmapDifferences));
    setSizeGripEnabled(true);
    m_pane = new CMOXDifferencesPaneImage(this);
    // The titles serve as the pane's captions; the document lets it restore and keep the view
    // mode.
    m_pane->SetDifferencesToPane(doc, file1, title1, file2, title2);
    m_pane->m_buttonClose->show();
    connect(m_pane, &CMOXDifferencesPaneImage::signalClose, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_pane);
}

CMOXGraphicDiffDlg::~CMOXGraphicDiffDlg() = default;

// The lambda captures nothing: the document comes back as an argument on each call, so no dialog
// exists between calls.
void CMOXGraphicDiffDlg::RegisterAsGraphicDiffOpener(CMOXClientDoc& doc) {
    doc.SetGraphicDiffOpener([](CMOXClientDoc& owner, QWidget* parent, const CZQString& file1,
                                const CZQString& file2, const CZQString& title1, const CZQString& title2) {
        CMOXGraphicDiffDlg dialog(&owner, file1, file2, title1, title2, parent);
        dialog.exec();
    });
}
