/*
 * Offers a branch's changelists below a row for a new one and turns the accepted row into
 * m_selectedChangelistID. The constructor fetches the list, and BuildControls fills the rows from
 * it. On OK, accept looks the row's raw name up in that list, or runs the creation dialog and
 * keeps the two action lists it returns. The id is read after the dialog closes, while the getters
 * hand over the action lists. As the dialog hides, the id goes into the document's settings, from
 * which a later dialog can preselect its row.
 */
#include "integration/dialogs/CZazoChangelistSelectionDlg.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <algorithm>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogTypes.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/operations/CMOXChangelistRenameDlg.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXFixDefectActionList.h"

const char* const kZazoOutsideChangelistsQuestion =
    "This operation will be completed outside of any changelists. \n\nContinue?";

namespace {

constexpr Qt::WindowFlags kWindowFlags = Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
// Kept untranslated here and passed through Tr both when the row is added and when accept compares
// it, so the two texts agree in any language.
const char* const kNewChangelistRow = "<New changelist>";

QString Tr(const char* text) { return QCoreApplication::translate("CZazoChangelistSelectionDlg", text); }

}  // namespace

CZazoChangelistSelectionDlg::CZazoChangelistSelectionDlg(QWidget* parent, CMOXClientDoc* doc,
                                                         const CZQString& mainline, const CZQString& branch)
    : CMOXDialog(doc, kMOXDialogType_ZazoChangelistSelectionDlg, parent, kWindowFlags),
      m_mainline(mainline),
      m_branch(branch) {
    setWindowTitle(Tr("Select Changelist"));
    setModal(true);
    if (doc && doc->Comms()) {
        CMOXChangelistList* fetched = nullptr;
        // A result of 0 means success, and the list then belongs to this dialog. On failure
        // anything already allocated is deleted and m_changelists stays null, so only the row for
        // a new changelist is offered.
        if (doc->Comms()->GetChangelistsForDialogCombo(fetched, branch, mainline, nullptr) == 0) {
            m_changelists = fetched;
        } else {
            delete fetched;
        }
    }
    // Must follow the fetch, since the rows are made from m_changelists.
    BuildControls();
}

// Deleting the label here is compatible with its parent: a destroyed QWidget removes itself from
// its parent, so it is not deleted twice. The action lists are still set only if no getter took
// them.
CZazoChangelistSelectionDlg::~CZazoChangelistSelectionDlg() {
    delete m_plabelChangelists;
    delete m_changelists;
    delete m_attachActions;
    delete m_fixActions;
}

void CZazoChangelistSelectionDlg::BuildControls() {
    setWindowTitle(Tr("Select Changelist"));
    if (g_ppixmapChangelist) setWindowIcon(QIcon(*g_ppixmapChangelist));

    m_layoutMain = new QVBoxLayout(this);
    m_layoutMain->setObjectName(QStringLiteral("CZazoChangelistSelectionDlgLayout"));
    m_layoutMain->setContentsMargins(11, 11, 11, 11);
    m_layoutMain->setSpacing(6);
    m_plabelChangelists = new QLabel(Tr("Changelists:"), this);
    m_plabelChangelists->setObjectName(QStringLiteral("m_plabelChangelists"));
    m_layoutMain->addWidget(m_plabelChangelists);
    m_plistboxChangelists = new QListWidget(this);
    m_plistboxChangelists->setObjectName(QStringLiteral("m_plistboxChangelists"));
    m_layoutMain->addWidget(m_plistboxChangelists);

    m_layoutButtons = new QHBoxLayout();
    m_layoutButtons->setObjectName(QStringLiteral("m_layoutButtons"));
    m_layoutButtons->setContentsMargins(0, 0, 0, 0);
    m_layoutButtons->setSpacing(6);
    m_layoutButtons->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonOK = new QPushButton(Tr("OK"), this);
    m_buttonOK->setObjectName(QStringLiteral("m_buttonOK"));
    m_buttonOK->setDefault(true);
    m_buttonOK->setAutoDefault(true);
    m_buttonCancel = new QPushButton(Tr("Cancel"), this);
    m_buttonCancel->setObjectName(QStringLiteral("m_buttonCancel"));
    for (QPushButton* button : {m_buttonOK, m_buttonCancel}) {
        button->setMinimumSize(80, 25);
        button->setFocusPolicy(Qt::StrongFocus);
        SetQtMacSizeFix(button);
        m_layoutButtons->addWidget(button);
    }
    m_layoutMain->addLayout(m_layoutButtons);

    // The stored id is used only when the user's option to remember the last changelist is on;
    // otherwise no row is preselected in the loop below.
    uint32_t preselect = 0xFFFFFFFFu;
    if (CMOXClientDoc* doc = GetClientDoc()) {
        m_rememberLast =
            doc->GetUserOptions().GetDialogDefaults().GetFlag(CMOXDialogDefaults::kChangelistRememberLast);
        if (m_rememberLast) preselect = doc->GetSettings().rememberLastChangelistID;
    }
    m_plistboxChangelists->addItem(Tr(kNewChangelistRow));
    // Positions in the changelist list run from 1 to GetCount(). A null list ends the loop at
    // once, and a null entry gets no row.
    for (uint32_t i = 1; m_changelists && i <= m_changelists->GetCount(); ++i) {
        const CMOXChangelist* changelist = m_changelists->FetchChangelistAt(i);
        if (!changelist) continue;
        SetShownName(new QListWidgetItem(m_plistboxChangelists), changelist->m_name);
        if (m_rememberLast && changelist->GetDBRecordID() == preselect)
            m_plistboxChangelists->setCurrentRow(m_plistboxChangelists->count() - 1);
    }

    // The width follows the longest row plus 32, held to 400 unless the layout needs more. With a
    // minimum hint of 200, a 300 pixel text gives 332, while a 500 pixel text gives 532 and is cut
    // to 400. This has to come after all rows and controls are in place.
    const QFontMetrics metrics(m_plistboxChangelists->font());
    int widest = 0;
    for (int row = 0; row < m_plistboxChangelists->count(); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(m_plistboxChangelists->item(row)->text()));
    widest += 32;
    const QSize hint = minimumSizeHint();
    const int width = widest <= 400 ? std::max(widest, hint.width()) : std::max(400, hint.width());
    resize(width, std::max(96, hint.height()));

    connect(m_buttonOK, &QPushButton::clicked, this, &CZazoChangelistSelectionDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CZazoChangelistSelectionDlg::reject);
}

// The member is cleared as the list is handed over, so the destructor does not delete what the
// caller now owns, and a second call returns null.
CMOXAttachActionList* CZazoChangelistSelectionDlg::GetAttachActionList() {
    CMOXAttachActionList* list = m_attachActions;
    m_attachActions = nullptr;
    return list;
}

CMOXFixDefectActionList* CZazoChangelistSelectionDlg::GetFixDefectActionList() {
    CMOXFixDefectActionList* list = m_fixActions;
    m_fixActions = nullptr;
    return list;
}

void CZazoChangelistSelectionDlg::accept() {
    // Without a current row (the list normally has its first row current)
    // OK stays where it is.
    const QListWidgetItem* current = m_plistboxChangelists->currentItem();
    if (!current) return;
    const QString text = current->text();
    // The text alone does not decide: a row carrying a raw name is a changelist, even if it is
    // called "<New changelist>". The row for a new one is added as plain text and has no such
    // data.
    if (text == Tr(kNewChangelistRow) && current->data(kShownNameRawRole).isNull()) {
        CMOXChangelistRenameDlg create(GetClientDoc(), m_mainline, this, m_branch, true, nullptr);
        if (create.exec() != QDialog::Accepted) return;
        m_selectedChangelistID = create.m_changelistID;
        // This dialog owns both lists until a getter takes them, so any earlier ones are freed
        // before the pointers are replaced.
        delete m_attachActions;
        delete m_fixActions;
        m_attachActions = create.GetNewChangelistAttachActions();
        m_fixActions = create.GetNewChangelistFixDefectActions();
        CMOXDialog::accept();
        return;
    }
    if (m_changelists) {
        // The raw name is compared because m_name is what the row was made from, and the shown
        // text may differ. Without a match the id keeps its earlier value, and the dialog still
        // closes as accepted.
        const CZQString name = RawNameOf(current);
        for (uint32_t i = 1; i <= m_changelists->GetCount(); ++i) {
            const CMOXChangelist* changelist = m_changelists->FetchChangelistAt(i);
            if (!changelist || !(changelist->m_name == name)) continue;
            m_selectedChangelistID = changelist->GetDBRecordID();
            break;
        }
    }
    CMOXDialog::accept();
}

// Answering No returns before the base call, so the dialog stays open. QDialog sends the Escape
// key here as well, so that asks the same question. The selected id is not touched and stays at
// 0xFFFFFFFF unless accept has set it.
void CZazoChangelistSelectionDlg::reject() {
    if (!VRMessageBoxYesNo(CZQString(kZazoOutsideChangelistsQuestion), this, false,
                           CZQString(kMOXProductName), QMessageBox::Warning))
        return;
    CMOXDialog::reject();
}

bool CZazoChangelistSelectionDlg::event(QEvent* event) {
    // Hiding is common to OK and Cancel, so one place stores the id for both. It relies on accept
    // setting m_selectedChangelistID before it calls the base, which hides the dialog. After a
    // cancel, 0xFFFFFFFF replaces the id remembered before.
    if (event->type() == QEvent::Hide && GetClientDoc() && GetConfiguration())
        GetClientDoc()->GetSettings().rememberLastChangelistID = m_selectedChangelistID;
    return CMOXDialog::event(event);
}
