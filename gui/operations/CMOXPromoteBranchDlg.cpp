/*
 * Builds the ancestor row on top of the shared branch move form, fills it by walking parent IDs,
 * and hands the chosen name back to the base class. The constructor puts its widgets into the
 * base's grid and then calls FinishBuild. ReadBranches climbs from m_branch towards the mainline
 * through the list it is given, and OtherBranch reads the result from the combo. Each entry
 * carries the raw branch name as item data, because the shown text may end in a mainline suffix.
 */
#include "gui/operations/CMOXPromoteBranchDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "records/CMOXBranch.h"

namespace {

constexpr int16_t kSnapshotType = 2;
constexpr uint32_t kRestricted = CMOXBranch::kFlagRestricted;

const MOXBranchMoveDlgTexts kPromoteTexts{
    MOXBranchMoveKind::kPromote,
    kMOXDialogType_PromoteBranch,
    "PromoteBranch",
    "Promote branch dialog",
    "Use this dialog to promote branch",
    "Promote Branch",
    "Promote Files",
    "Promote branch based on",
    "Promote files based on",
    "Skipping the server auto-merge will overwrite the files in the parent branch "
    "with the files from the current branch.\nAre you sure you want to do this?",
    "&Skip server auto-merge",
    &g_ppixmapPromoteBranch,
    &g_ppixmapPromoteFile,
};

// The order of the tests matters: the inactive flag wins over the others, and the combined test
// comes before the single ones. Flags 0x1020000 give "old non-RDBMS database"; with the single
// tests first they would read "non-RDBMS database".
QString MainlineDescriptor(uint32_t flags) {
    if (flags & 0x4) return QStringLiteral(" (mainline - inactive)");
    if ((flags & 0x1000000) && (flags & 0x20000))
        return QStringLiteral(" (mainline - old non-RDBMS database)");
    if (flags & 0x1000000) return QStringLiteral(" (mainline - non-RDBMS database)");
    if (flags & 0x20000) return QStringLiteral(" (mainline - old database)");
    if (flags & 0x40000) return QStringLiteral(" (mainline - error loading)");
    return QStringLiteral(" (mainline)");
}

bool IsMainline(const CMOXBranch& branch) {
    return branch.m_parentBranchID == 0xFFFFFFFFu && branch.GetDBRecordID() == 0;
}

}  // namespace

CMOXPromoteBranchDlg::CMOXPromoteBranchDlg(CMOXClientDoc* doc, const CMOXBranch* branch,
                                           const CZQString& repositoryPath, bool files, QWidget* parent)
    : CMOXBranchMoveDlg(kPromoteTexts, doc, branch, repositoryPath, files, parent) {
    m_labelAncestor = new QLabel(QStringLiteral("&Ancestor to promote to:"), this);
    m_comboAncestor = new QComboBox(this);
    SetQtAccessibleNames(m_comboAncestor, "m_comboAncestor", "Ancestor to promote to");
    m_labelAncestor->setBuddy(m_comboAncestor);
    m_form.grid->addWidget(m_labelAncestor, m_form.firstFreeRow, 0);
    m_form.grid->addWidget(m_comboAncestor, m_form.firstFreeRow, 1);
    auto* warning = new QHBoxLayout();
    m_labelWarningIcon = new QLabel(this);
    if (g_ppixmapFindInFilesSmallWarning) m_labelWarningIcon->setPixmap(*g_ppixmapFindInFilesSmallWarning);
    m_labelWarning = new QLabel(
        QStringLiteral("The parent of the source branch is a snapshot branch and has been skipped."), this);
    QFont bold = m_labelWarning->font();
    bold.setBold(true);
    m_labelWarning->setFont(bold);
    warning->addWidget(m_labelWarningIcon);
    warning->addWidget(m_labelWarning, 1);
    m_form.grid->addLayout(warning, m_form.firstFreeRow + 1, 1);
    m_labelWarningIcon->hide();
    m_labelWarning->hide();
    FinishBuild();
    // Another ancestor chosen: the warning is read.
    connect(m_comboAncestor, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int) {
        m_labelWarningIcon->hide();
        m_labelWarning->hide();
    });
}

std::optional<uint32_t> CMOXPromoteBranchDlg::ReadBranches(const CMOXBranchList& branches) {
    const CMOXBranch* current = m_branch;
    bool warn = false;
    // The step limit ends the walk even if the parent IDs form a loop: with 3 branches in the list
    // it runs at most 4 rounds.
    for (int step = 0; current && !IsMainline(*current) && step <= static_cast<int>(branches.GetCount());
         ++step) {
        const CMOXBranch* found = nullptr;
        for (uint32_t i = 1; i <= branches.GetCount() && !found; ++i) {
            const CMOXBranch* b = branches.FetchMOXBranchAt(i);
            if (b && b->GetDBRecordID() == current->m_parentBranchID) found = b;
        }
        if (!found) break;
        QString text;
        // A snapshot is not listed, but the walk goes on through it; it raises the warning when it
        // is the immediate parent (step 0). A restricted branch is passed over silently, while a
        // mainline is listed whatever its restricted flag.
        if (found->m_type == kSnapshotType) {
            if (step == 0) warn = true;
        } else if (IsMainline(*found)) {
            text = ToShownQString(found->m_name) + MainlineDescriptor(found->m_flags);
        } else if ((found->m_flags & kRestricted) == 0) {
            text = ToShownQString(found->m_name);
        }
        if (!text.isEmpty()) {
            const int at = m_comboAncestor->count() == 0 ? 0 : m_comboAncestor->count() - 1;
            m_comboAncestor->insertItem(at, CMOXBranchTreeModel::GetIconForBranch(*found), text,
                                        RawNameBytes(found->m_name));
        }
        current = found;
    }
    // Later ancestors are inserted before the last entry, so the first one found, the nearest that
    // was listed, stays last and becomes the default.
    if (m_comboAncestor->count() > 0) m_comboAncestor->setCurrentIndex(m_comboAncestor->count() - 1);
    // Must come after the combo is filled: a change of the current index runs the constructor's
    // handler, which hides both warning widgets.
    m_labelWarningIcon->setVisible(warn);
    m_labelWarning->setVisible(warn);
    return m_branch->GetDBRecordID();
}

CZQString CMOXPromoteBranchDlg::OtherBranch() const {
    // Reads the item data, not the text, which could be "name (mainline)". The result is empty
    // when no ancestor was listed.
    return m_comboAncestor->count() > 0 ? RawNameFromBytes(m_comboAncestor->currentData().toByteArray())
                                        : CZQString();
}

CZQString CMOXPromoteBranchDlg::LabelBranch() const { return m_branch ? m_branch->m_name : CZQString(); }

void CMOXPromoteBranchDlg::SetBranchToPromoteTo(const CMOXBranch* destination) {
    if (!destination) return;
    // Drops every connection from the combo's signals, so clearing and refilling it below runs no
    // index handler.
    m_comboAncestor->disconnect();
    m_comboAncestor->clear();
    m_comboAncestor->addItem(CMOXBranchTreeModel::GetIconForBranch(*destination),
                             ToShownQString(destination->m_name), RawNameBytes(destination->m_name));
    m_comboAncestor->setEnabled(false);
    m_comboAncestor->setFocusPolicy(Qt::ClickFocus);
}
