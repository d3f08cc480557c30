/*
 * Shows one tracker item by running two parsers over the same dialog: the first builds the form
 * from one buffer, the second fills it from the other. Construction makes an empty titled window
 * with its layout; InitializeUI then does the real work and must return true before the dialog is
 * shown. The data parser lives as long as the dialog, the form parser for that one call.
 */
#include "gui/issues/CMOXViewZQDefectDlg.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/issues/CMOXXMLViewDefectDataParser.h"
#include "gui/issues/CMOXXMLZQProUIParser.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"

namespace {

const char kCreateError[] = "There was an error creating the View %DFUS_L% dialog.";
const char kCommunicationError[] = "There was a communication error with the Pelcor Issue Management server.";
const char kPopulateError[] =
    "There was an error populating the dialog. Some information may be missing or displayed improperly.";

}  // namespace

CMOXViewZQDefectDlg::CMOXViewZQDefectDlg(QWidget* parent, CMOXClientDoc* doc)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_doc(doc),
      m_parent(parent) {
    setModal(true);
    Initialize();
}

// The pointer is still null when InitializeUI was not run or stopped early, and deleting null does
// nothing.
CMOXViewZQDefectDlg::~CMOXViewZQDefectDlg() { delete m_dataParser; }

void CMOXViewZQDefectDlg::Initialize() {
    CZQString title("View %DFUS_L%");
    setWindowTitle(ToShownQText(QtReplaceRenamableFieldCodesInCZQString(title, m_doc), false));
    if (g_ppixmapZQDefect) setWindowIcon(QIcon(*g_ppixmapZQDefect));
    setMinimumSize(600, 650);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(9, 9, 9, 9);
    m_layout->setSpacing(6);
}

void CMOXViewZQDefectDlg::Report(const char* text) {
    CZQString message(text);
    VRMessageBox(QtReplaceRenamableFieldCodesInCZQString(message, m_doc), this, QMessageBox::NoIcon);
}

// Call this once per dialog, as a run allocates a parser and adds a button row. The form comes
// before the data, so when both buffers are null the creation error is the one reported.
bool CMOXViewZQDefectDlg::InitializeUI(QBuffer* formPackage, QBuffer* itemData) {
    if (!formPackage) {
        Report(kCreateError);
        return false;
    }
    CMOXXMLZQProUIParser forms(this, formPackage);
    if (!forms.ParseVUDurUserInterface()) {
        Report(kCreateError);
        return false;
    }
    if (!itemData) {
        Report(kCommunicationError);
        return false;
    }
    // The data parser is the dialog's to free; no QObject parent, so that it
    // goes exactly once.
    m_dataParser = new CMOXXMLViewDefectDataParser(this, m_doc, itemData);
    m_dataParser->setParent(nullptr);
    m_dataParser->SetHasDataIconList(forms.GetHasDataIconList());
    if (!m_dataParser->ParseDataToVUDurUserInterface()) {
        Report(kPopulateError);
        return false;
    }
    // The form parser ends with this call while the data parser lives on, so the icon list taken
    // from it is replaced by an empty one.
    m_dataParser->SetHasDataIconList(QList<QIcon*>());

    auto* row = new QHBoxLayout();
    row->addSpacerItem(new QSpacerItem(20, 5, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonOK = new QPushButton(tr("OK"), this);
    m_buttonOK->setObjectName(QStringLiteral("m_buttonOK"));
    m_buttonOK->setDefault(true);
    row->addWidget(m_buttonOK);
    m_layout->addLayout(row);
    // The button ends the dialog through reject, so exec returns Rejected even on OK and its
    // result tells the caller nothing.
    connect(m_buttonOK, &QPushButton::clicked, this, &QDialog::reject);
    return true;
}
