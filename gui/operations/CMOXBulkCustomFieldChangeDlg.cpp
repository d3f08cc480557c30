/*
 * Puts the values pane into a scroll area and turns what it collects into one request. The
 * constructor decides from the file list whether a single repository or a set of files is meant;
 * that decision later picks the paths sent and whether the recursive box is offered. accept must
 * let the pane build its values before asking whether anything changed, because building them is
 * what sets that answer. The pane owns the collected values and the dialog only passes them on.
 */
#include "gui/operations/CMOXBulkCustomFieldChangeDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/operations/CMOXBulkCustomFieldValuesPane.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

CMOXBulkCustomFieldChangeDlg::CMOXBulkCustomFieldChangeDlg(CMOXClientDoc* doc, const CZQString& branch,
                                                           const CMOXFileList* files, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_BulkCustomFieldDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_branch(branch),
      m_files(files) {
    setModal(true);
    BuildForm();
    setWindowTitle("Bulk Custom Field Changes");
    if (g_ppixmapBulkFieldChange) setWindowIcon(*g_ppixmapBulkFieldChange);
    // Positions in the list start at 1. One repository alone makes this a repository change; a
    // list of one repository and one file does not, and accept then sends only the file's path.
    const CMOXFileListObj* only = files && files->GetCount() == 1 ? files->FetchMOXFileListObjAt(1) : nullptr;
    m_singleRepository = only && only->IsRepository();
    m_editBranch->setText(ToShownQString(m_branch));
    PopulateFileListToEditor(files, m_editFiles);
    const QColor background = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_editBranch, background, true);
    SetQtWidgetReadOnly(m_editFiles, background, true);
    m_checkRecursive->setVisible(m_singleRepository);
    auto* groupLayout = new QVBoxLayout(m_groupCustomFields);
    m_scrollCustomFields = new QScrollArea(m_groupCustomFields);
    m_scrollCustomFields->setObjectName("m_scrollCustomFields");
    // Lets the pane grow with the scroll area; otherwise it would keep its own size and the
    // columns could not use the extra width.
    m_scrollCustomFields->setWidgetResizable(true);
    m_scrollCustomFields->setFrameShape(QFrame::NoFrame);
    m_scrollCustomFields->setFrameShadow(QFrame::Plain);
    // Keeps the Tab key moving between the rows' own widgets instead of stopping at the scroll
    // area.
    m_scrollCustomFields->setFocusPolicy(Qt::NoFocus);
    groupLayout->addWidget(m_scrollCustomFields);
    // Without a document or a list the pane stays null, which WereChangesMade reports as no change
    // and accept treats as Cancel.
    if (doc && files) {
        m_pane = new CMOXBulkCustomFieldValuesPane(doc, files, m_scrollCustomFields->viewport());
        // The scroll area takes ownership of the pane here. It also turns on the pane's background
        // filling, so the calls that turn filling off have to come afterwards.
        m_scrollCustomFields->setWidget(m_pane);
        m_scrollCustomFields->viewport()->setAutoFillBackground(false);
        m_pane->setAutoFillBackground(false);
        m_pane->show();
    }
    SwapQtOkCancelButtonsOnMac(m_buttonOk, m_buttonCancel);
    connect(m_buttonOk, &QPushButton::clicked, this, &CMOXBulkCustomFieldChangeDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CMOXBulkCustomFieldChangeDlg::reject);
    // Replaces the minimum width of 400 from BuildForm with what the finished layout asks for, so
    // it has to follow the creation of the pane.
    setMinimumWidth(sizeHint().width());
}

CMOXBulkCustomFieldChangeDlg::~CMOXBulkCustomFieldChangeDlg() = default;

void CMOXBulkCustomFieldChangeDlg::BuildForm() {
    setObjectName("BulkCustomFieldChange");
    resize(500, 400);
    setMinimumSize(400, 300);
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    m_labelBranch = new QLabel("Branch:", this);
    m_labelBranch->setObjectName("m_labelBranch");
    m_labelBranch->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_editBranch = new QLineEdit(this);
    SetQtAccessibleNames(m_editBranch, "m_editBranch", "Branch");
    m_labelBranch->setBuddy(m_editBranch);
    m_labelFiles = new QLabel("Files:", this);
    m_labelFiles->setObjectName("m_labelFiles");
    m_labelFiles->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_editFiles = new QLineEdit(this);
    SetQtAccessibleNames(m_editFiles, "m_editFiles", "Files whose custom fields change");
    m_labelFiles->setBuddy(m_editFiles);
    m_groupCustomFields = new QGroupBox("Custom Fields", this);
    SetQtAccessibleNames(m_groupCustomFields, "m_groupCustomFields", "Custom fields and how each changes");
    grid->addWidget(m_labelBranch, 0, 0);
    grid->addWidget(m_editBranch, 0, 1);
    grid->addWidget(m_labelFiles, 1, 0);
    grid->addWidget(m_editFiles, 1, 1);
    grid->addWidget(m_groupCustomFields, 2, 0, 1, 2);
    m_checkRecursive = new QCheckBox("Set custom fields &recursively", this);
    SetQtAccessibleNames(m_checkRecursive, "m_checkRecursive", "Set the custom fields of everything below the repository too");
    m_checkRecursive->setChecked(false);
    m_buttonOk = new QPushButton("OK", this);
    SetQtAccessibleNames(m_buttonOk, "m_buttonOk", "Change the custom fields");
    m_buttonOk->setDefault(true);
    m_buttonCancel = new QPushButton("Cancel", this);
    SetQtAccessibleNames(m_buttonCancel, "m_buttonCancel", "Close without changing custom fields");
    grid->addLayout(MOXButtonRow({m_buttonOk, m_buttonCancel}, MOXRowSpace::kStretch, {m_checkRecursive}), 3, 0, 1, 2);
    // Extra height goes to the custom fields group, while the fields above and the buttons below
    // keep theirs.
    grid->setRowStretch(2, 1);
}

bool CMOXBulkCustomFieldChangeDlg::WereChangesMade() const { return m_pane && m_pane->WereChangesMade(); }

void CMOXBulkCustomFieldChangeDlg::accept() {
    // Without a values pane there is nothing to change.
    if (!m_pane) return reject();
    // A refused row has already had its message or question and has the focus, so the dialog just
    // stays open.
    if (!m_pane->BuildNewCustomFieldValueList()) return;
    if (!WereChangesMade()) return reject();
    CMOXClientDoc* doc = GetClientDoc();
    if (!m_pane->GetBulkValues() || !doc || !doc->ClientCache()) return;
    CMOXResult result;
    {
        // The cursor object and the progress dialog live only inside this block, so both are gone
        // before a failure box is shown.
        CVRChangeCursor wait(Qt::WaitCursor);
        CZQStringList paths;
        if (m_singleRepository) {
            paths.AddStringToList(m_files->FetchMOXFileListObjAt(1)->m_repositoryPath);
        } else {
            for (uint32_t i = 1; i <= m_files->GetCount(); ++i) {
                const CMOXFileListObj* item = m_files->FetchMOXFileListObjAt(i);
                // Repository items in a longer list only group the files; each file carries its
                // own repository path.
                if (!item || item->IsRepository()) continue;
                CZQString path;
                // Joined with a slash whatever the platform: a/b and c.txt give a/b/c.txt.
                GetFullFilePathnameFromDirectoryAndFilename(item->m_repositoryPath, item->m_name, path, '/');
                paths.AddStringToList(path);
            }
        }
        CVRProgressDlg progress(this, CZQString::fromUTF8(windowTitle().toUtf8().constData()),
                                CZQString(g_cpszWorking), true, nullptr, g_ppixmapReports, true);
        progress.m_elideLabel = false;
        // isVisibleTo asks whether the box was hidden on its own account, not whether the dialog
        // is on screen at the moment. A hidden box therefore means not recursive, even if it were
        // checked.
        result = doc->ClientCache()->SetCustomFieldValuesBulk(
            m_branch, paths, m_singleRepository, m_checkRecursive->isVisibleTo(this) && m_checkRecursive->isChecked(),
            *m_pane->GetBulkValues(), &progress);
        if (progress.wasCanceled() || !progress.isVisible())
            progress.reset();
        else
            progress.setValue(progress.maximum());
    }
    // A cancelled request is not reported as an error and closes the dialog the way a successful
    // one does.
    if (!result.Ok() && !result.Cancelled()) {
        MOXShowStatusFailure(this, CZQString("Error setting custom fields: "), result);
        return;
    }
    CMOXDialog::accept();
}
