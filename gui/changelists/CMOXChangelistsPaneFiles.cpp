// The changelists pane's commands on the files its actions name.
#include <sys/stat.h>

#include "comms/CMOXComms.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "records/CMOXChangelist.h"

namespace {

// The local path an add or check-in action was made from; empty otherwise.
CZQString LocalPathOf(const CMOXChangelistEvent& event) {
    if (const auto* add = dynamic_cast<const CMOXChangelistAddEvent*>(&event)) return add->m_localFilePath;
    if (const auto* checkin = dynamic_cast<const CMOXChangelistCheckInEvent*>(&event))
        return checkin->m_localFilePath;
    return CZQString();
}

bool LocalFileExists(const CZQString& path) {
    struct stat info {};
    return ::stat(path.GetSafeStringPtr(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool CMOXChangelistsPane::FirstSelectedAction(CMOXChangelist*& changelist, CMOXChangelistEvent*& event) const {
    changelist = nullptr;
    event = nullptr;
    if (!m_listChangelists || !m_doc || !m_doc->Comms()) return false;
    for (int i = 0; i < m_listChangelists->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = m_listChangelists->topLevelItem(i);
        for (int j = 0; j < top->childCount(); ++j) {
            QTreeWidgetItem* row = top->child(j);
            if (!row->isSelected() || !EventOfRow(row)) continue;
            changelist = ChangelistOfRow(top);
            event = EventOfRow(row);
            return true;
        }
    }
    return false;
}

void CMOXChangelistsPane::slotactionCLEditFile() {
    CMOXChangelist* changelist = nullptr;
    CMOXChangelistEvent* event = nullptr;
    if (!FirstSelectedAction(changelist, event) || !changelist) return;
    const CZQString localPath = LocalPathOf(*event);
    if (localPath.IsEmpty()) return;
    if (m_doc->Comms() && changelist->m_user.Compare(m_doc->Comms()->GetUserName(), true) == 0 &&
        LocalFileExists(localPath)) {
        m_doc->LaunchEditFile(changelist->m_branch, nullptr, event->m_version, localPath, false, true, this, nullptr,
                              nullptr);
        return;
    }
    VRMessageBox(CZQString("Unable to edit pending file check in."), this, QMessageBox::Warning);
}
