// The changelists pane's filters: which list each filter entry shows (cached
// or fetched), the list request with the tree's sort order, the user menu,
// the search and the paging of committed lists.
#include <QComboBox>
#include <QLabel>

#include "comms/CMOXComms.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "gui/changelists/CMOXChangelistsUserListMenu.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXRule.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

constexpr uint8_t kSearchCutToRecent = 202;
constexpr int32_t kSortById = 23456;

int32_t PrimarySortCode(int column) {
    switch (column) {
        case 0: return 1;
        case 1: return 3;
        case 3: return 1;
        case 4: return 2;
        case 5: return 4;
        default: return kSortById;
    }
}

int32_t SecondarySortCode(int column) {
    switch (column) {
        case 0: return 1;
        case 1: return 3;
        case 2: return kSortById;
        case 4: return 2;
        case 5: return 4;
        default: return -1;
    }
}

const CZQString kErrorPrefix("Error getting changelists: ");

// The reason of a failed request: the server's text, else the status's own.
QString Reason(const CMOXResult& result) {
    return ToQString(result.TextOrDefault());
}

void Drop(CAdvDynamicArray*& array) {
    delete array;
    array = nullptr;
}

}  // namespace

CMOXChangelistList* CMOXChangelistsPane::GetChangelistListFromServer(bool pending, const CZQString& user, int page,
                                                                     const CMOXRuleList* rules) {
    CMOXComms* comms = m_doc ? m_doc->Comms() : nullptr;
    if (!comms) return nullptr;

    int32_t primary = kSortById, secondary = -1;
    bool primaryAscending = false, secondaryAscending = false;
    if (const CVRQCustSortHeaderView* header = m_listChangelists->GetSortHeader()) {
        primary = PrimarySortCode(header->m_primarySortCol);
        secondary = SecondarySortCode(header->m_secondarySortCol);
        primaryAscending = header->m_primarySortOrder == Qt::AscendingOrder;
        secondaryAscending = header->m_secondarySortOrder == Qt::AscendingOrder;
    }

    CMOXChangelistList* list = nullptr;
    int32_t pages = 0;
    // What the pane says above its tree about this fetch (nothing when it went).
    QString said;
    if (rules && !m_mainline.IsEmpty()) {
        const CMOXResult result = comms->ResultOf(comms->SearchChangelists(list, m_mainline, pending, user, page,
                                                                           &pages, m_branchFilter, rules, primary,
                                                                           primaryAscending, secondary,
                                                                           secondaryAscending));
        const uint8_t status = result.status;
        if (status == kCmdStatusOK || status == kSearchCutToRecent) m_pageCount = pages;
        if (m_inDialog) {
            if (status == kSearchCutToRecent) {
                if (!m_searchLimitShown) {
                    VRMessageBox("Search results contain only the 2000 most recent results. Use a committed date "
                                 "restriction to find older changelists.",
                                 this, QMessageBox::NoIcon);
                    m_searchLimitShown = true;
                }
            } else {
                MOXShowFailure(this, kErrorPrefix, result);
            }
        } else if (status != kCmdStatusOK && status != kSearchCutToRecent) {
            said = ToQString(kErrorPrefix) + Reason(result);
        }
    } else if (!m_mainline.IsEmpty() && !m_allMainlines) {
        const CMOXResult result =
            comms->ResultOf(comms->GetChangelists(list, m_mainline, pending, user, page, &pages, m_branchFilter,
                                                  primary, primaryAscending, secondary, secondaryAscending));
        // A failure keeps the page count reported last.
        if (result.Ok()) m_pageCount = pages;
        if (m_inDialog)
            MOXShowFailure(this, kErrorPrefix, result);
        else if (!result.Ok() && !result.Cancelled())
            said = ToQString(kErrorPrefix) + Reason(result);
    } else if (m_allMainlines) {
        CZQStringList* names = nullptr;
        CVRDateTimeList* dates = nullptr;
        CMOXClientCacheManager* cache = m_doc->ClientCache();
        if (cache && cache->GetBaseRepositoryList(false, names, dates) == kCmdStatusOK && names) {
            const CMOXResult result =
                comms->ResultOf(comms->GetChangelistsAcrossAllMainlines(list, *names, pending, user, page, &pages));
            if (list) m_pageCount = pages;
            // A walk stopped by a failure keeps what it gathered: never shown
            // as the whole list.
            if (!result.Ok() && !result.Cancelled())
                said = (list ? QStringLiteral("This list is incomplete: the changelists of some mainlines could not "
                                              "be fetched. ")
                             : ToQString(kErrorPrefix)) +
                       Reason(result);
        }
        delete names;
        delete dates;
    }
    m_labelListMessage->setText(said);
    m_labelListMessage->setVisible(!said.isEmpty());
    return list;
}

const CMOXChangelistList* CMOXChangelistsPane::ObtainMyPending() {
    m_showingPending = true;
    m_currentPage = 0;
    if (!m_myPendingList && m_doc && m_doc->Comms())
        m_myPendingList = GetChangelistListFromServer(true, m_doc->Comms()->GetUserName(), 0, nullptr);
    return m_myPendingList;
}

bool CMOXChangelistsPane::ObtainListToShow(const CMOXChangelistList*& list) {
    list = nullptr;
    const QString entry = CurrentFilterText();
    if (!m_inDialog || entry == QString::fromUtf8(kFilterMyPending)) {
        list = ObtainMyPending();
        return true;
    }
    if (m_preselectedChangelistID != kNoChangelist) {
        m_showingPending = false;
        DropList(m_allCommittedList);
        CMOXComms* comms = m_doc ? m_doc->Comms() : nullptr;
        if (comms && !m_mainline.IsEmpty()) {
            const CMOXResult result = comms->ResultOf(comms->GetSingleChangelist(
                m_allCommittedList, m_mainline, false, m_preselectedChangelistID, m_allMainlines ? 1 : 0));
            if (!result.Ok()) DropList(m_allCommittedList);
            MOXShowFailure(this, kErrorPrefix, result);
        }
        m_currentPage = 0;
        list = m_allCommittedList;
        return true;
    }

    const int page = m_comboShowingPage->count() > 0 ? m_comboShowingPage->currentIndex() : 0;
    CZQString me;
    if (m_doc && m_doc->Comms()) me = m_doc->Comms()->GetUserName();
    if (entry == QString::fromUtf8(kFilterPendingForUser)) {
        m_showingPending = true;
        m_currentPage = 0;
        if (!m_userPendingList || m_chosenUser.Compare(m_userPendingListUser, true) != 0) {
            DropList(m_userPendingList);
            m_userPendingListUser = m_chosenUser;
            m_userPendingList = GetChangelistListFromServer(true, m_userPendingListUser, 0, nullptr);
        }
        list = m_userPendingList;
    } else if (entry == QString::fromUtf8(kFilterMyCommitted)) {
        m_showingPending = false;
        m_currentPage = page;
        if (!m_myCommittedList) m_myCommittedList = GetChangelistListFromServer(false, me, page, nullptr);
        list = m_myCommittedList;
    } else if (entry == QString::fromUtf8(kFilterCommittedByUser)) {
        m_showingPending = false;
        m_currentPage = page;
        DropList(m_otherCommittedList);
        m_otherCommittedList = GetChangelistListFromServer(false, m_chosenUser, page, nullptr);
        list = m_otherCommittedList;
    } else if (entry == QString::fromUtf8(kFilterAllCommitted)) {
        m_showingPending = false;
        m_currentPage = page;
        if (!m_allCommittedList) m_allCommittedList = GetChangelistListFromServer(false, CZQString(), page, nullptr);
        list = m_allCommittedList;
    } else if (entry == QString::fromUtf8(kFilterSearch)) {
        return RunSearch(page, list);
    } else if (entry == QString::fromUtf8(kFilterSearchResults)) {
        m_currentPage = page;
        const bool own = m_searchFromFilter == (m_committedOnly ? 0 : 2);
        DropList(m_otherCommittedList);
        m_otherCommittedList = GetChangelistListFromServer(m_showingPending, own ? me : CZQString(), page,
                                                           m_searchRules);
        list = m_otherCommittedList;
    }
    return true;
}

bool CMOXChangelistsPane::RunSearch(int page, const CMOXChangelistList*& list) {
    const bool own = m_searchFromFilter == (m_committedOnly ? 0 : 2);
    CMOXRuleList* rules = MOXOpeners::Ask<CMOXChangelistSearchOpener>(m_doc, this, m_mainline, own, m_searchRules);
    if (!rules) {
        m_comboFilterChangelistsBy->setCurrentIndex(m_searchFromFilter);
        if (CurrentFilterText() == QString::fromUtf8(kFilterCommittedByUser))
            slotUpdateDialogDisplay();
        else
            slotFilterChanged(m_searchFromFilter);
        return false;
    }
    m_searchLimitShown = false;
    int results = FilterPosition(kFilterSearchResults);
    if (results < 0) {
        m_comboFilterChangelistsBy->addItem(QString::fromUtf8(kFilterSearchResults));
        results = m_comboFilterChangelistsBy->count() - 1;
    }
    m_comboFilterChangelistsBy->setCurrentIndex(results);
    delete m_searchRules;
    m_searchRules = rules;
    DropList(m_otherCommittedList);
    CVRChangeCursor cursor(Qt::WaitCursor);
    CZQString me;
    if (own && m_doc && m_doc->Comms()) me = m_doc->Comms()->GetUserName();
    m_currentPage = page;
    m_otherCommittedList = GetChangelistListFromServer(m_showingPending, me, page, m_searchRules);
    list = m_otherCommittedList;
    return true;
}

void CMOXChangelistsPane::slotFilterChanged(int position) {
    const QString entry = CurrentFilterText();
    auto removeEntry = [this](const char* text) {
        const int at = FilterPosition(text);
        if (at >= 0) m_comboFilterChangelistsBy->removeItem(at);
    };
    if (entry == QString::fromUtf8(kFilterMyPending) || entry == QString::fromUtf8(kFilterPendingForUser)) {
        removeEntry(kFilterSearch);
        removeEntry(kFilterSearchResults);
    } else if (entry == QString::fromUtf8(kFilterMyCommitted) || entry == QString::fromUtf8(kFilterAllCommitted) ||
               entry == QString::fromUtf8(kFilterCommittedByUser)) {
        if (FilterPosition(kFilterSearch) < 0) m_comboFilterChangelistsBy->addItem(QString::fromUtf8(kFilterSearch));
        removeEntry(kFilterSearchResults);
    }

    if (!m_allMainlines) {
        const bool pendingUsers = entry == QString::fromUtf8(kFilterPendingForUser);
        if (pendingUsers || entry == QString::fromUtf8(kFilterCommittedByUser)) {
            if (!RunUserMenu(pendingUsers)) {
                m_comboFilterChangelistsBy->setCurrentIndex(m_lastFilterIndex);
                return;
            }
        }
    }

    DropList(m_myCommittedList);
    DropList(m_allCommittedList);
    if (m_comboShowingPage->count() > 0) m_comboShowingPage->setCurrentIndex(0);
    m_lastFilterIndex = position;
    slotUpdateDialogDisplay();
}

bool CMOXChangelistsPane::RunUserMenu(bool pendingUsers) {
    CAdvDynamicArray*& users = pendingUsers ? m_pendingUsers : m_committedUsers;
    if (!users && m_doc && m_doc->Comms()) {
        if (m_doc->Comms()->GetUsersWithChangelists(m_mainline, m_branchFilter, m_pendingUsers, m_committedUsers) !=
            0) {
            Drop(m_pendingUsers);
            Drop(m_committedUsers);
        }
    }
    CMOXChangelistsUserListMenu menu(this, m_doc, users);
    QPoint at = m_comboFilterChangelistsBy->mapToGlobal(QPoint(0, 0));
    at.rx() += m_comboFilterChangelistsBy->height() / 3;
    menu.exec(at);
    m_chosenUser = menu.GetChosenUser();
    return !m_chosenUser.IsEmpty();
}

void CMOXChangelistsPane::slotPageChanged() {
    if (m_showingPending || m_comboShowingPage->currentIndex() == m_currentPage) return;
    const QString entry = CurrentFilterText();
    if (entry == QString::fromUtf8(kFilterMyCommitted))
        DropList(m_myCommittedList);
    else if (entry == QString::fromUtf8(kFilterAllCommitted))
        DropList(m_allCommittedList);
    slotUpdateDialogDisplay();
}

void CMOXChangelistsPane::slotSortingHasChanged() {
    if (m_pageCount <= 1) return;
    m_currentPage = -1;
    slotPageChanged();
}
