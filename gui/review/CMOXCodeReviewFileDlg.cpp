/*
 * Wraps the review file pane in a dialog with a Close button and puts the file's name and version
 * in the title. The constructor builds the pane without a document and connects it at the end;
 * after that a caller picks one of the two load methods, which set the title and pass the pane's
 * success or failure back. Size and splitter position are declared as the layout parts of the
 * dialog.
 */
#include "gui/review/CMOXCodeReviewFileDlg.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/review/CMOXCodeReviewFilePane.h"
#include "records/CMOXFileListObj.h"
#include "gui/framework/coreqt/ShownNameQt.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CodeReviewFileDlg", text); }

// For a file named main.c and version 7 this gives "Review Changes - main.c (Version 7)"; an empty
// version leaves the bracketed part out.
QString Title(const CMOXFileListObj& file, const CZQString& version) {
    QString title = Tr("Review Changes - ") + ToShownQString(file.m_name);
    if (!version.IsEmpty()) title += Tr(" (Version ") + ToShownQString(version) + QLatin1Char(')');
    return title;
}

}  // namespace

CMOXCodeReviewFileDlg::CMOXCodeReviewFileDlg(QWidget* parent, CMOXClientDoc* doc)
    : CMOXDialog(doc, kMOXDialogType_CodeReviewFileDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    // The layout: the size and the comment splitter.
    setObjectName(QStringLiteral("CodeReviewFileDlg"));
    setWindowTitle(Tr("Review Changes"));
    resize(511, 312);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    // The null document makes the pane skip its document setup for now. SetClientDoc further down
    // does it, and the pane accepts the first non-null document it is given and ignores later
    // ones.
    m_paneContent = new CMOXCodeReviewFilePane(this, nullptr);
    m_paneContent->setObjectName(QStringLiteral("m_paneContent"));
    m_paneContent->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_paneContent);
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("hboxLayout"));
    row->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonClose = new QPushButton(Tr("Close"), this);
    m_buttonClose->setObjectName(QStringLiteral("m_buttonClose"));
    m_buttonClose->setAccessibleName(Tr("close push button"));
    m_buttonClose->setAccessibleDescription(Tr("Close review file window"));
    m_buttonClose->setDefault(true);
    row->addWidget(m_buttonClose);
    layout->addLayout(row);

    m_paneContent->SetClientDoc(doc);
    // The icon is a shared pointer variable that may still be null; the window then keeps its
    // default icon.
    if (g_ppixmapCodeReviewChanges) setWindowIcon(*g_ppixmapCodeReviewChanges);
    SetQtMacSizeFix(m_buttonClose);
    connect(m_buttonClose, &QPushButton::clicked, this, &QDialog::accept);
    m_requestedWidth = 700;
    m_requestedHeight = 600;
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeRequested;
    // The dialog's own layout already leaves a margin, so the pane's would double it.
    if (m_paneContent->layout()) m_paneContent->layout()->setContentsMargins(0, 0, 0, 0);
}

CMOXCodeReviewFileDlg::~CMOXCodeReviewFileDlg() = default;

bool CMOXCodeReviewFileDlg::SetBranchFileToDialog(QWidget* messageParent, uint32_t branchID,
                                                  const CMOXFileListObj& file, const CZQString& version,
                                                  const CAdvDynamicArray& authors) {
    // Set before loading, so the title names the file even when this returns false.
    setWindowTitle(Title(file, version));
    return m_paneContent->SetBranchFileToPane(messageParent, branchID, file, version, authors, false);
}

bool CMOXCodeReviewFileDlg::SetBranchFileDifferencesToDialog(QWidget* messageParent, uint32_t branchID,
                                                             const CMOXFileListObj& file,
                                                             const CZQString& oldVersion,
                                                             const CZQString& newVersion,
                                                             const CAdvDynamicArray& authors) {
    // The title names the newer version alone; the older one appears just in the pane.
    setWindowTitle(Title(file, newVersion));
    return m_paneContent->SetBranchFileDifferencesToPane(messageParent, branchID, file, oldVersion,
                                                         newVersion, authors);
}

void CMOXCodeReviewFileDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // Reads the splitter through the pane, which the constructor has created by the time this can
    // be called.
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Splitter(m_paneContent->m_splitterComments)};
}
