// CMOXBrindelIntegrationManager: the rest of the client's way into the
// tracker's own windows. Each operation runs on a library session of the
// document's session manager; while the tracker's window is open the
// caller's window chain is disabled and ignores the mouse. Without a
// session (no usable library, a failed connect, another operation active)
// view, add and edit say why in a message box with the operation's prefix;
// viewing an issue then opens the document's own item view instead. What
// the tracker reports of a library call it reports in its own windows.
// Every document holds one; GUI thread only.
#pragma once

#include <QEventLoop>
#include <QObject>

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "gui/framework/document/CMOXBrindelLibrarySessionManager.h"

class CAdvDynamicArray;
class CMOXClientDoc;
class CMOXZQDatabaseConfiguration;
class QWidget;

class CMOXBrindelIntegrationManager : public QObject {
    Q_OBJECT

public:
    // The no-load flag goes to the library interface.
    CMOXBrindelIntegrationManager(CMOXClientDoc* doc, bool noLoad);
    ~CMOXBrindelIntegrationManager() override;

    void ViewBrindelItem(QWidget* widget, const uint32_t& itemType, const uint32_t& recordID,
                         const CMOXZQDatabaseConfiguration& config);
    // On success the new item's id goes into ids (when given) unless there.
    void AddBrindelItem(QWidget* widget, const uint32_t& itemType, const CMOXZQDatabaseConfiguration& config,
                        CAdvDynamicArray* ids);
    // True when the library returned 0.
    bool EditBrindelItem(QWidget* widget, const uint32_t& itemType, const uint32_t& recordID,
                         const CMOXZQDatabaseConfiguration& config);
    // Takes over the list's entry array. The outputs receive the first item
    // left locked (none: recordID 0xFFFFFFFF, itemType unchanged); without a
    // session they stay as they were and the result is kZQResultNoSession.
    uint32_t UnLockBrindelItems(QWidget* widget, _mixedItemIDList_v1* items, uint32_t& itemType,
                                uint32_t& recordID, const CMOXZQDatabaseConfiguration& config);
    // The user's add, edit and view rights on the item; without a session
    // only issues may be viewed.
    void GetBrindelItemSecurity(const uint32_t& itemType, const uint32_t& recordID, bool& add, bool& edit,
                                bool& view, const CMOXZQDatabaseConfiguration& config);

    // The prefix and the code's text in a box without icon; nothing for
    // codes 0 and 8.
    static void DisplayErrorForCode(QWidget* widget, const CZQString& prefix, uint32_t errorCode);
    // The code's text (empty for 0 and 8).
    static CZQString ErrorTextForCode(uint32_t errorCode);
    // The widget and each of its ancestors disabled and transparent for the
    // mouse (on), or enabled and taking the mouse again.
    static void QtCocoaModalityHelper(QWidget* widget, bool on);

    CMOXBrindelLibrarySessionManager& GetSessionManager() { return m_sessionManager; }

public slots:
    void slotViewBrindelItem();
    void slotAddBrindelItem();
    void slotEditBrindelItem();
    void slotUnLockBrindelItems();
    void slotGetBrindelItemSecurity();

private:
    // Steps of an active operation: the parent window stored, the window
    // chain made inert, the slot's library call, the chain restored.
    void RunOverWindow(CMOXBrindelLibrarySession& session, QWidget* widget,
                       void (CMOXBrindelIntegrationManager::*call)());

    CMOXClientDoc* m_doc;
    QEventLoop m_eventLoop;
    CMOXBrindelLibrarySessionManager m_sessionManager;
};
