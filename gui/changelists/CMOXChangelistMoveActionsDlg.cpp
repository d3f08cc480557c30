/*
 * Fills a combo box with a fixed entry for a new changelist, followed by the fetched changelists
 * without the source, and turns the user's choice into a record id. The constructor does all the
 * fetching and filling, so from then on combo entry i + 1 stands for m_choices[i]. On OK, accept
 * either reads the id from the chosen record or runs the name dialog to obtain one. It stores the
 * id before the base class closes the dialog; on every other way out m_destinationChangelistID
 * keeps its initial 0xFFFFFFFF.
 */
#include "gui/changelists/CMOXChangelistMoveActionsDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/operations/CMOXChangelistRenameDlg.h"
#include "records/CMOXChangelist.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("ChangelistMoveActions", text); }

constexpr Qt::WindowFlags kWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

}  // namespace

// Added to the combo as it stands, not passed through Tr as the labels are.
const char* const CMOXChangelistMoveActionsDlg::kNewChangelistEntry = "<New changelist>";

CMOXChangelistMoveActionsDlg::CMOXChangelistMoveActionsDlg(CMOXClientDoc* doc, QWidget* parent,
                                                           const CZQString& branch, const CZQString& mainline,
                                                           const CZQString& computer, uint32_t sourceChangelistID)
    : CMOXDialog(doc, kMOXDialogType_ChangelistMoveActionsDlg, parent, kWindowFlags),
      m_branch(branch), m_mainline(mainline), m_computer(computer), m_sourceChangelistID(sourceChangelistID) {
    // The width is asked for as 350, while the height follows the size hint and is fixed.
    m_requestedWidth = 350;
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeSizeHint;
    m_fixedHeight = true;
    setModal(true);
    // Has to come after the member initializers, because the fetch reads the branch, mainline,
    // computer and source id.
    InitializeCtrls();
}

// Defined here and not in the header, where CMOXChangelistList is only forward declared: the
// unique_ptr needs the full type to delete the list.
CMOXChangelistMoveActionsDlg::~CMOXChangelistMoveActionsDlg() = default;

void CMOXChangelistMoveActionsDlg::InitializeCtrls() {
    setWindowTitle(Tr("Move Actions"));
    setObjectName(QStringLiteral("ChangelistMoveActions"));
    auto* column = new QVBoxLayout(this);
    m_labelDestination = new QLabel(Tr("Destination changelist:"), this);
    m_comboDestination = new QComboBox(this);
    m_comboDestination->setAccessibleName(Tr("destination changelist combo box"));
    m_labelDestination->setBuddy(m_comboDestination);
    column->addWidget(m_labelDestination);
    column->addWidget(m_comboDestination);
    m_buttonOk = MOXRowButton(this, Tr("OK"));
    m_buttonOk->setFocusPolicy(Qt::StrongFocus);
    m_buttonOk->setDefault(true);
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"));
    m_buttonCancel->setFocusPolicy(Qt::StrongFocus);
    column->addLayout(MOXButtonRow({m_buttonOk, m_buttonCancel}, MOXRowSpace::kStretch));
    SwapQtOkCancelButtonsOnMac(m_buttonOk, m_buttonCancel);
    SetQtMacSizeFix(m_buttonOk);
    SetQtMacSizeFix(m_buttonCancel);

    CMOXClientDoc* doc = GetClientDoc();
    // Without a document or a connection nothing is fetched and no message appears; the combo then
    // holds just its fixed entry.
    if (CMOXComms* comms = doc ? doc->Comms() : nullptr) {
        CMOXChangelistList* raw = nullptr;
        const CMOXResult result =
            comms->ResultOf(comms->GetChangelistsForDialogCombo(raw, m_branch, m_mainline, &m_computer));
        // The smart pointer takes the list before the result is tested, so a list handed back
        // together with a failure is still freed, by the reset below.
        m_changelists.reset(raw);
        if (!result.Ok()) {
            m_changelists.reset();
            MOXShowFailure(this, CZQString("Error getting changelists: "), result);
        }
    }
    // Added whether or not the fetch worked, so that a new changelist can be chosen even after an
    // error. It must be entry 0, since accept tells the two cases apart by index.
    m_comboDestination->addItem(QString::fromUtf8(kNewChangelistEntry));
    if (m_changelists) {
        bool sourceLeftOut = false;
        // Positions in the record list count from 1, and a position may yield null, which is
        // skipped.
        for (uint32_t i = 1; i <= m_changelists->GetCount(); ++i) {
            const CMOXChangelist* changelist = m_changelists->FetchChangelistAt(i);
            if (!changelist) continue;
            if (!sourceLeftOut && changelist->GetDBRecordID() == m_sourceChangelistID) {
                sourceLeftOut = true;
                continue;
            }
            m_choices.push_back(changelist);
        }
        // The sort must be done before the combo is filled, as both have to keep the same order.
        // Being stable, it leaves names that differ only in case in the order they were fetched.
        std::stable_sort(m_choices.begin(), m_choices.end(), [](const CMOXChangelist* a, const CMOXChangelist* b) {
            return a->m_name.Compare(b->m_name, true) < 0;
        });
        for (const CMOXChangelist* changelist : m_choices) AddShownName(*m_comboDestination, changelist->m_name);
    }
    m_comboDestination->setCurrentIndex(0);
    m_comboDestination->setFocus();
    connect(m_buttonOk, &QPushButton::clicked, this, &CMOXChangelistMoveActionsDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Entry 0, and also -1 for no current entry, leads to the name dialog; a higher entry is an
// existing changelist. With choices A and B, entry 2 passes the size check and reads m_choices[1],
// which is B.
void CMOXChangelistMoveActionsDlg::accept() {
    const int at = m_comboDestination->currentIndex();
    if (at > 0) {
        // An index past the choices leaves the dialog open and the destination unset.
        if (static_cast<size_t>(at) > m_choices.size()) return;
        m_destinationChangelistID = m_choices[static_cast<size_t>(at) - 1]->GetDBRecordID();
        CMOXDialog::accept();
        return;
    }
    // The name dialog's attach choices would have nothing to go to here, so
    // it offers none.
    CMOXChangelistRenameDlg name(GetClientDoc(), m_mainline, this, m_branch, false, nullptr);
    name.m_buttonAttach->hide();
    // Cancelling the name dialog leads back to this dialog, which stays open with its combo as it
    // was.
    if (name.exec() != QDialog::Accepted) return;
    m_destinationChangelistID = name.m_changelistID;
    CMOXDialog::accept();
}
