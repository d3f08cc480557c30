/*
 * Fills a grouped combo box with the people of one event and hands back the ids chosen in it. Each
 * kind's two lists are merged into a local list first, then the box is cleared and filled in
 * display order: root, not-set item, groups.
 */
#include "gui/issues/CMOXZQMultiUserComboBox.h"

#include <QCoreApplication>

#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CZQDropdownData.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "records/CMOXZQProEvent.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("ZQMultiUserComboBox", text); }

const char kNotSet[] = "<not set>";

// The two lists in one, without their "<not set>" entries.
void Gather(CZQDropdownData& out, const CZQDropdownData& first, const CZQDropdownData& second) {
    // Index 0 means no match, so entries count from 1. Both lists may bring the entry, hence the
    // new search after each removal; a removal that fails ends the loop, which would otherwise
    // find the same entry for ever.
    out.AppendDropdownData(&first);
    out.AppendDropdownData(&second);
    const CZQString notSet(kNotSet);
    for (uint32_t index = out.FindIndexOfText(notSet); index != 0; index = out.FindIndexOfText(notSet))
        if (!out.RemoveEntryAt(index)) break;
}

}  // namespace

CMOXZQMultiUserComboBox::CMOXZQMultiUserComboBox(QWidget* parent) : CVRQMultiFunctionComboBox(parent, "", -1) {
    init(mode_Grouped, true, true);
}

void CMOXZQMultiUserComboBox::SetUserDataFromVUDurEvent(const CMOXZQProEventWithDisplayInfo* event, bool users,
                                                        bool customers, bool multiple) {
    if (!event) return;
    CZQDropdownData userList;
    CZQDropdownData customerList;
    if (users) Gather(userList, event->m_firstUserList, event->m_secondUserList);
    if (customers) Gather(customerList, event->m_firstCustomerList, event->m_secondCustomerList);
    Clear();
    setMultiSelect(multiple);
    // Without a loaded folder pixmap the root gets an empty icon.
    const QIcon folder = g_ppixmapFolderWin ? QIcon(*g_ppixmapFolderWin) : QIcon();
    AddRootItem(Tr("Everyone"), folder, folder);
    if (!multiple) AddNotSetItem();
    if (users && userList.GetCount() > 0) AddDropdownDataGroup(userList, Tr("Users"), QIcon());
    if (customers && customerList.GetCount() > 0) AddDropdownDataGroup(customerList, Tr("Customers"), QIcon());
}

void CMOXZQMultiUserComboBox::GetSelectedUsers(CAdvDynamicArray* ids) {
    if (ids) GetArrayOfSelectedItems(*ids, true);
}
