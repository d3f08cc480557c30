/*
 * Wraps tracker operations in a short-lived session object built on the shared session manager. A
 * public operation opens the session, handles the inactive case itself, stores its arguments in
 * the session and then runs a slot that takes no arguments. The slot calls the session manager,
 * and results come back through the session's fields or through pointers stored there. The fields
 * therefore have to be filled before the slot runs and read before the session goes out of scope.
 * Operations that open over a window go through one helper that disables the caller's windows
 * around the call.
 */
#include "gui/framework/document/CMOXBrindelIntegrationManager.h"

#include <QMessageBox>
#include <QWidget>

#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXZQDatabaseConfiguration.h"

CMOXBrindelIntegrationManager::CMOXBrindelIntegrationManager(CMOXClientDoc* doc, bool noLoad)
    : m_doc(doc), m_sessionManager(noLoad) {}

CMOXBrindelIntegrationManager::~CMOXBrindelIntegrationManager() = default;

CZQString CMOXBrindelIntegrationManager::ErrorTextForCode(uint32_t errorCode) {
    switch (errorCode) {
        case kZQResultOK:
        case kZQResultNoResult: return CZQString();
        case kZQResultNoServer:
            return CZQString("Cannot communicate with the server specified in the Pelcor ALM connection.");
        case kZQResultInvalidParameter: return CZQString("Invalid parameter.");
        case kZQResultNoPermission: return CZQString("You do not have the appropriate Pelcor ALM security permissions.");
        case kZQResultException: return CZQString("An unknown exception occurred.");
        case kZQResultVersionMismatch:
            return CZQString("The Pelcor ALM integration library version is not compatible with the Pelcor ALM Server.");
        case kZQResultNotSupported:
            return CZQString("This action is not supported by the Pelcor ALM integration library version.");
        // Codes without a case of their own, kZQResultNoSession among them, end up here.
        default: return CZQString("Unknown error.");
    }
}

void CMOXBrindelIntegrationManager::DisplayErrorForCode(QWidget* widget, const CZQString& prefix,
                                                        uint32_t errorCode) {
    // Repeats the test for the two silent codes, because their empty text would otherwise give a
    // box showing only the prefix.
    if (errorCode == kZQResultOK || errorCode == kZQResultNoResult) return;
    CZQString text(prefix);
    text += ErrorTextForCode(errorCode);
    VRMessageBox(text, widget, QMessageBox::NoIcon);
}

void CMOXBrindelIntegrationManager::QtCocoaModalityHelper(QWidget* widget, bool on) {
    // Starts at the widget itself and climbs to the top-level window; a null widget makes the loop
    // do nothing.
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        w->setEnabled(!on);
        w->setAttribute(Qt::WA_TransparentForMouseEvents, on);
    }
}

// The call is made directly, so this returns only after the slot has returned. The helper must get
// the same widget both times, as the chain is walked afresh to enable it again.
void CMOXBrindelIntegrationManager::RunOverWindow(CMOXBrindelLibrarySession& session, QWidget* widget,
                                                  void (CMOXBrindelIntegrationManager::*call)()) {
    session.SetParentWidget(widget);
    QtCocoaModalityHelper(widget, true);
    (this->*call)();
    QtCocoaModalityHelper(widget, false);
}

void CMOXBrindelIntegrationManager::ViewBrindelItem(QWidget* widget, const uint32_t& itemType,
                                                    const uint32_t& recordID,
                                                    const CMOXZQDatabaseConfiguration& config) {
    // A local object, so the session spans the whole operation, including the time the tracker's
    // window is open, and ends at whichever return is taken.
    CMOXBrindelLibrarySession session(m_sessionManager, m_doc, config);
    if (!session.IsActive()) {
        // The document's own view handles defects only. Other item types, or a manager without a
        // document, get the message box with the reason the session holds.
        if (m_doc != nullptr && itemType == kZQItemDefect)
            m_doc->LaunchMOXViewZQDefectDlg(widget, recordID, &config);
        else
            DisplayErrorForCode(widget, CZQString("Cannot view the Pelcor ALM item: "), session.m_errorCode);
        return;
    }
    session.m_itemType = itemType;
    session.m_recordID = recordID;
    RunOverWindow(session, widget, &CMOXBrindelIntegrationManager::slotViewBrindelItem);
}

void CMOXBrindelIntegrationManager::AddBrindelItem(QWidget* widget, const uint32_t& itemType,
                                                   const CMOXZQDatabaseConfiguration& config, CAdvDynamicArray* ids) {
    CMOXBrindelLibrarySession session(m_sessionManager, m_doc, config);
    if (!session.IsActive()) {
        DisplayErrorForCode(widget, CZQString("Cannot add a Pelcor ALM item: "), session.m_errorCode);
        return;
    }
    session.m_itemType = itemType;
    // Only the pointer is stored: the library interface appends to the caller's array during the
    // call, so nothing has to be copied back.
    session.m_addedIDs = ids;
    RunOverWindow(session, widget, &CMOXBrindelIntegrationManager::slotAddBrindelItem);
}

bool CMOXBrindelIntegrationManager::EditBrindelItem(QWidget* widget, const uint32_t& itemType,
                                                    const uint32_t& recordID,
                                                    const CMOXZQDatabaseConfiguration& config) {
    CMOXBrindelLibrarySession session(m_sessionManager, m_doc, config);
    if (!session.IsActive()) {
        DisplayErrorForCode(widget, CZQString("Cannot edit the Pelcor ALM item: "), session.m_errorCode);
        return false;
    }
    session.m_itemType = itemType;
    session.m_recordID = recordID;
    RunOverWindow(session, widget, &CMOXBrindelIntegrationManager::slotEditBrindelItem);
    // The same field that explained an inactive session now holds the outcome of the call. Any
    // nonzero code counts as a failed edit, even one that DisplayErrorForCode passes over in
    // silence.
    return session.m_errorCode == kZQResultOK;
}

uint32_t CMOXBrindelIntegrationManager::UnLockBrindelItems(QWidget* widget, _mixedItemIDList_v1* items,
                                                           uint32_t& itemType, uint32_t& recordID,
                                                           const CMOXZQDatabaseConfiguration& config) {
    CMOXBrindelLibrarySession session(m_sessionManager, m_doc, config);
    if (!session.IsActive()) {
        // The caller has given up the entries, and without a session the library interface, which
        // would release them, is not reached. Leaving this out would leak the array.
        CMOXBrindelLibraryInterface::FreeItemListEntries(items);
        return kZQResultNoSession;
    }
    session.m_itemType = itemType;
    session.m_recordID = recordID;
    session.m_items = items;
    RunOverWindow(session, widget, &CMOXBrindelIntegrationManager::slotUnLockBrindelItems);
    // Both values were seeded from the caller's variables above, so an item type that the call
    // leaves alone comes back as it went in.
    itemType = session.m_itemType;
    recordID = session.m_recordID;
    return session.m_errorCode;
}

void CMOXBrindelIntegrationManager::GetBrindelItemSecurity(const uint32_t& itemType, const uint32_t& recordID,
                                                           bool& add, bool& edit, bool& view,
                                                           const CMOXZQDatabaseConfiguration& config) {
    CMOXBrindelLibrarySession session(m_sessionManager, m_doc, config);
    if (!session.IsActive()) {
        // All three outputs are set on this path too, so callers may pass uninitialised flags.
        add = edit = false;
        view = itemType == kZQItemDefect;
        return;
    }
    session.m_itemType = itemType;
    session.m_recordID = recordID;
    // The session holds the addresses of the caller's flags, so the answer is written straight
    // into them.
    session.m_canAdd = &add;
    session.m_canEdit = &edit;
    session.m_canView = &view;
    // Asking for rights needs no parent window, so the window chain stays enabled and the slot is
    // called without RunOverWindow.
    slotGetBrindelItemSecurity();
}

void CMOXBrindelIntegrationManager::slotViewBrindelItem() {
    m_sessionManager.ViewBrindelItem();
    m_eventLoop.quit();
}

void CMOXBrindelIntegrationManager::slotAddBrindelItem() {
    m_sessionManager.AddBrindelItem();
    m_eventLoop.quit();
}

void CMOXBrindelIntegrationManager::slotEditBrindelItem() {
    m_sessionManager.EditBrindelItem();
    m_eventLoop.quit();
}

void CMOXBrindelIntegrationManager::slotUnLockBrindelItems() {
    m_sessionManager.UnLockBrindelItems();
    m_eventLoop.quit();
}

void CMOXBrindelIntegrationManager::slotGetBrindelItemSecurity() {
    m_sessionManager.GetBrindelItemSecurity();
    m_eventLoop.quit();
}
