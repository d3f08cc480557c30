// The user's bookmarks: CMOXBookmarkInformation is one named "tmox://" link
// (a branch, repository or file of the source view, a code review or one of
// its files, a shelf) with its kind, number and menu action;
// CMOXBookmarkInformationList holds them in order (positions from 1). The
// main window's list mirrors the server's bookmark records; older clients
// kept bookmarks in a local settings file ("vrmoxbookmarks.conf"), whose
// entries of the connected server are moved to the server once.
//
// Record ids: 0 a local bookmark read from the file and not yet on the
// server; 0xFFFFFFFF new, or local and already copied to the server; any
// other value the id of the server's record. Only those at 0 go back to the
// file, and only the others to the server.
#pragma once

#include <QKeySequence>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/CZQString.h"

class CMOXAction;
class CMOXBookmark;
class CMOXBookmarkList;
class CZQRegistryInd;
class QMenu;
class QObject;
class QPixmap;

class CMOXBookmarkInformation {
public:
    enum eBookmarkType : int32_t {
        kTypeNone = 0,
        kTypeMainline = 1,
        kTypeBranch = 2,
        kTypeWorkspace = 3,
        kTypeSnapshot = 4,
        kTypeRepository = 5,
        kTypeFile = 6,
        kTypeCodeReview = 7,
        kTypeCodeReviewFile = 8,
        kTypeCodeReviewDetail = 9,
        kTypeCodeReviewFileDetail = 10,
        kTypeShelf = 11,
    };
    static constexpr uint32_t kLocalRecordID = 0;
    static constexpr uint32_t kNewRecordID = 0xFFFFFFFFu;

    explicit CMOXBookmarkInformation(uint32_t number);
    CMOXBookmarkInformation(const CZQString& name, const CZQString& description, const CZQString& address,
                            eBookmarkType type);
    // The address is built from empty connection fields (no user, host or
    // port): it opens in the current connection.
    explicit CMOXBookmarkInformation(const CMOXBookmark& record);
    virtual ~CMOXBookmarkInformation();
    CMOXBookmarkInformation(const CMOXBookmarkInformation&) = delete;
    CMOXBookmarkInformation& operator=(const CMOXBookmarkInformation&) = delete;

    // The server record of this bookmark; the caller owns it.
    CMOXBookmark* CreateMOXBookmark() const;

    // Numbers 1 to 9: Ctrl (Command on macOS) with the digit, the text as
    // the platform writes the key ("Ctrl+1"; the Command sign and the digit
    // on macOS); otherwise empty.
    void GetShortcutString(CZQString& text) const;
    void GetShortcutKey(QKeySequence& key) const;
    QPixmap* GetPixmapIcon() const;
    QPixmap* GetPixmapToolbar() const;

    // The menu action (owned), triggering receiver's
    // slotactionHandleBookmarks().
    void BuildAction(QObject* receiver);
    void ClearAction();

    // One entry of the local file, by the bookmark's number.
    bool WriteToRegistry(CZQRegistryInd* store) const;
    bool RetrieveFromRegistry(CZQRegistryInd* store);
    static bool DeleteFromRegistry(CZQRegistryInd* store, uint32_t number);

    CZQString m_name;
    CZQString m_description;
    CZQString m_address;
    uint32_t m_number = 0;
    eBookmarkType m_type = kTypeNone;
    CMOXAction* m_action = nullptr;
    uint32_t m_recordID = kNewRecordID;
};

class CMOXBookmarkInformationList {
public:
    CMOXBookmarkInformationList();
    virtual ~CMOXBookmarkInformationList();
    CMOXBookmarkInformationList(const CMOXBookmarkInformationList&) = delete;
    CMOXBookmarkInformationList& operator=(const CMOXBookmarkInformationList&) = delete;

    uint32_t GetCount() const { return static_cast<uint32_t>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }

    // Takes the bookmark (numbered count + 1) unless it is null or unnamed.
    bool Add(CMOXBookmarkInformation* bookmark);
    bool Add(const CZQString& name, const CZQString& description, const CZQString& address,
             CMOXBookmarkInformation::eBookmarkType type);
    // Inserted by the record's display order, kept as its number.
    bool Add(const CMOXBookmark& record);

    CMOXBookmarkInformation* GetBookmarkInformation(uint32_t position) const;
    CMOXBookmarkInformation* GetBookmarkInformation(const CMOXAction* action) const;
    bool Delete(uint32_t position);
    void Delete(CMOXBookmarkInformation* bookmark);
    void ReorderList();
    void MoveUp(uint32_t position);
    void MoveDown(uint32_t position);
    bool Swap(uint32_t first, uint32_t second);
    void MoveItem(uint32_t from, uint32_t to);
    void MoveToTop(uint32_t position) { MoveItem(position, 1); }
    void MoveToBottom(uint32_t position) { MoveItem(position, 0x7FFFFFFF); }

    void ClearActions();
    void BuildActions(QObject* receiver);
    void RebuildBookmarkActions(QObject* receiver);
    // Keeps the menu's first two entries (Add and Manage Bookmarks), then a
    // separator and the bookmarks' actions.
    void BuildBookmarksMenu(QMenu* menu) const;

    // The server's records replace the bookmarks from the server; local
    // ones stay.
    void InitFromBookmarkList(const CMOXBookmarkList& records);
    // The records of every bookmark not local; the list is emptied first.
    void BuildBookmarkList(CMOXBookmarkList& records) const;
    // The local bookmarks of that server (address and port text, exact)
    // appended to records; whether there were any.
    bool HasOldBookmarksForThisConnectionToBeUpgraded(const CZQString& address, const CZQString& port,
                                                      CMOXBookmarkList& records) const;
    void MarkOldBookmarksAsUpgraded(const CZQString& address, const CZQString& port);

    // The local file ("vrmoxbookmarks.conf" of the user's settings folder);
    // a test may name another file.
    bool RetrieveFromRegistry(const char* path = nullptr);
    bool WriteToRegistry(const char* path = nullptr) const;
    void Empty();

private:
    void Renumber();
    bool Matches(const CMOXBookmarkInformation& bookmark, const CZQString& address, const CZQString& port) const;

    std::vector<std::unique_ptr<CMOXBookmarkInformation>> m_items;
};
