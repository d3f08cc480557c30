/*
 * Moves audit events and bookmarks between memory and request buffers, and keeps each kind in a
 * 1-based list that owns its objects. A record writes its base part first and then its fields in a
 * fixed order, which its reader repeats exactly, since no field names or tags go with the values.
 * The lists put a count in front and, when reading, drop their old contents, bound the count by
 * the buffer and build one object per entry. Clone makes an empty record and fills it through
 * CopyFrom. Bookmarks also carry the checks for adding and editing, which change the record they
 * check.
 */
#include "records/CMOXAuditLogEvent.h"

#include <initializer_list>
#include <memory>

#include "records/MOXRecordCopy.h"
#include "records/MOXWireLists.h"
#include "foundation/wire/CZQReqBuffer.h"

// ---------------------------------------------------------------------------
// CMOXAuditLogEvent

CMOXAuditLogEvent::CMOXAuditLogEvent() = default;
CMOXAuditLogEvent::~CMOXAuditLogEvent() = default;

// Any change to the order or width of a field here must be made in ReadFromReqBuffer too, because
// values are matched by position alone.
bool CMOXAuditLogEvent::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_reference1);
    buffer += static_cast<unsigned int>(m_reference2);
    buffer += static_cast<unsigned int>(m_reference3);
    buffer += static_cast<short>(m_action);
    buffer += m_signedTimestamp;
    buffer += static_cast<unsigned int>(m_reference4);
    buffer += m_signedUserName;
    buffer += m_signedFullName;
    buffer += m_signedReason;
    buffer += m_signedComputer;
    buffer += static_cast<unsigned int>(m_clientType);
    buffer += m_extraText;
    return true;
}

// Each GetDetail stands to the left of "&& ok", so it still runs after an earlier failure, and one
// failed field makes the whole result false. The members are overwritten either way, so a caller
// must not rely on the event after false.
bool CMOXAuditLogEvent::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    unsigned int u = 0;
    short s = 0;
    ok = buffer.GetDetail(&u) && ok;
    m_reference1 = u;
    ok = buffer.GetDetail(&u) && ok;
    m_reference2 = u;
    ok = buffer.GetDetail(&u) && ok;
    m_reference3 = u;
    ok = buffer.GetDetail(&s) && ok;
    m_action = s;
    ok = buffer.GetDetail(m_signedTimestamp) && ok;
    ok = buffer.GetDetail(&u) && ok;
    m_reference4 = u;
    ok = buffer.GetDetail(m_signedUserName) && ok;
    ok = buffer.GetDetail(m_signedFullName) && ok;
    ok = buffer.GetDetail(m_signedReason) && ok;
    ok = buffer.GetDetail(m_signedComputer) && ok;
    ok = buffer.GetDetail(&u) && ok;
    m_clientType = u;
    ok = buffer.GetDetail(m_extraText) && ok;
    return ok;
}

// The unique_ptr frees the new event if CopyFrom throws; release then hands it to the caller, who
// must delete it.
CMOXAuditLogEvent* CMOXAuditLogEvent::Clone() const {
    auto copy = std::make_unique<CMOXAuditLogEvent>();
    copy->CopyFrom(*this);
    return copy.release();
}

void CMOXAuditLogEvent::CopyFrom(const CMOXAuditLogEvent& other) {
    if (&other == this) return;
    MOXRecordCopy::CopyWhole(other, *this);
}

void CMOXAuditLogEvent::GetClientTypeText(CZQString& out) const {
    static const char* const kTexts[] = {"",           "GUI Client",    "CLI Client", "ZAZO Client",
                                         "WebDAV Client", "Office Client", "API Client", "CMIS Client"};
    // The bound must equal the number of entries in kTexts. The value is unsigned, so one test
    // covers the range: 3 gives "ZAZO Client", while 8 would index past the end and gives
    // "<unknown>".
    out = m_clientType < 8 ? kTexts[m_clientType] : "<unknown>";
}

// ---------------------------------------------------------------------------
// CMOXAuditLogEventList

CMOXAuditLogEventList::CMOXAuditLogEventList() { m_growSize = 100; }
CMOXAuditLogEventList::~CMOXAuditLogEventList() { EmptyListAndDeleteContents(); }

// Null is not refused here: it would take up a slot as an empty entry, which the searches skip and
// the writer replaces.
bool CMOXAuditLogEventList::AddAuditLogEvent(CMOXAuditLogEvent* event) {
    void* p = event;
    return InsertItemsAt(1, index_Last, &p) != index_Bad;
}

CMOXAuditLogEvent* CMOXAuditLogEventList::FetchAuditLogEventAt(uint32_t index) const {
    void* p = nullptr;
    if (index == 0 || !FetchItemAt(index, &p)) return nullptr;
    return static_cast<CMOXAuditLogEvent*>(p);
}

// Scans from the front, so with duplicate ids the first event wins. The list keeps ownership of
// the result.
CMOXAuditLogEvent* CMOXAuditLogEventList::FetchAuditLogEventByEventID(uint32_t id) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXAuditLogEvent* e = FetchAuditLogEventAt(i);
        if (e != nullptr && e->GetDBRecordID() == id) return e;
    }
    return nullptr;
}

CMOXAuditLogEvent* CMOXAuditLogEventList::StealAuditLogEventByEventID(uint32_t id) {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXAuditLogEvent* e = FetchAuditLogEventAt(i);
        if (e != nullptr && e->GetDBRecordID() == id) {
            // Takes out the slot but leaves the event alive. Returning at once matters, because
            // the count and later positions have changed by now.
            RemoveItemsAt(1, i);
            return e;
        }
    }
    return nullptr;
}

// The events are deleted before the slots go, since the slots hold the only pointers to them.
// Deleting an empty slot's null does nothing.
void CMOXAuditLogEventList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete FetchAuditLogEventAt(i);
    if (m_itemCount > 0) RemoveItemsAt(m_itemCount, 1);
}

bool CMOXAuditLogEventList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXAuditLogEvent* e = FetchAuditLogEventAt(i);
        if (e == nullptr)
            CMOXAuditLogEvent().WriteToReqBuffer(buffer);
        else
            e->WriteToReqBuffer(buffer);
    }
    return true;
}

bool CMOXAuditLogEventList::WriteToReqBuffer(const CMOXAuditLogEventList* list, CZQReqBuffer& buffer) {
    return MOXWire::WriteListOrAbsent(list, buffer);
}

// The old events are gone even when this returns false, and events read before a failure stay in
// the list.
bool CMOXAuditLogEventList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    int count = 0;
    if (!buffer.GetDetail(&count) || count < 0) return false;
    // Writing a default event into a measuring buffer yields the size of an event with empty
    // texts. BoundCount gets that size, so the count received does not by itself decide how much
    // space is reserved.
    CComputeDetailSizeReqBuffer measure;
    CMOXAuditLogEvent().WriteToReqBuffer(measure);
    uint32_t n = MOXWire::BoundCount(buffer, static_cast<uint32_t>(count), measure.GetDetailLength());
    EnsureSpaceForAdditionalItems(n);
    for (uint32_t i = 0; i < n; ++i) {
        auto e = std::make_unique<CMOXAuditLogEvent>();
        // On failure the unique_ptr deletes the partly read event, which never enters the list.
        if (!e->ReadFromReqBuffer(buffer)) return false;
        AddAuditLogEvent(e.release());
    }
    // If the count was cut down, the events that were read are kept but the result is false.
    return n == static_cast<uint32_t>(count);
}

// ---------------------------------------------------------------------------
// CMOXBookmark

CMOXBookmark::CMOXBookmark() = default;

// Stores the values as given; trimming and length checks happen only in ValidateMembersForAddEdit.
CMOXBookmark::CMOXBookmark(uint32_t userID, const CZQString& name, const CZQString& description,
                           const CZQString& branch, const CZQString& path, uint32_t kind, uint32_t displayOrder)
    : m_userID(userID),
      m_name(name),
      m_description(description),
      m_branch(branch),
      m_path(path),
      m_kind(kind),
      m_displayOrder(displayOrder) {}

CMOXBookmark::~CMOXBookmark() = default;

bool CMOXBookmark::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_userID);
    buffer += m_name;
    buffer += m_description;
    buffer += m_branch;
    buffer += m_path;
    buffer += static_cast<unsigned int>(m_kind);
    buffer += static_cast<unsigned int>(m_displayOrder);
    return true;
}

// Follows the order of WriteMembersToReqBuffer and, like the event reader, goes on through all
// fields after a failure while remembering it in ok.
bool CMOXBookmark::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    unsigned int u = 0;
    ok = buffer.GetDetail(&u) && ok;
    m_userID = u;
    ok = buffer.GetDetail(m_name) && ok;
    ok = buffer.GetDetail(m_description) && ok;
    ok = buffer.GetDetail(m_branch) && ok;
    ok = buffer.GetDetail(m_path) && ok;
    ok = buffer.GetDetail(&u) && ok;
    m_kind = u;
    ok = buffer.GetDetail(&u) && ok;
    m_displayOrder = u;
    return ok;
}

CMOXBookmark* CMOXBookmark::Clone() const {
    auto copy = std::make_unique<CMOXBookmark>();
    copy->CopyFrom(*this);
    return copy.release();
}

void CMOXBookmark::CopyFrom(const CMOXBookmark& other) {
    if (&other == this) return;
    MOXRecordCopy::CopyMembers(other, *this);
}

// The user id and the trimmed texts stay changed even when the result is false. Kind and display
// order are not checked.
bool CMOXBookmark::ValidateMembersForAddEdit(uint32_t userID, CZQString& errorText) {
    m_userID = userID;
    // Trimming comes before the checks, so a name made only of spaces ends up empty and is refused
    // as blank.
    for (CZQString* text : {&m_name, &m_description, &m_path}) {
        text->TrimLeft();
        text->TrimRight();
    }
    // A branch shorter than 2 is left as it is, so a single space stays a single space.
    if (m_branch.GetLength() >= 2) {
        m_branch.TrimLeft();
        m_branch.TrimRight();
    }
    // Text left by an earlier call must be cleared, because an empty error text is what signals
    // success at the end.
    errorText = CZQString();
    if (m_name.GetLength() == 0)
        errorText = "Bookmark name cannnot be blank.";
    else if (m_name.GetCharLength() > 32)
        errorText = "Bookmark name must be less than 32 characters.";
    else if (m_description.GetCharLength() > 512)
        errorText = "Bookmark description must be less than 512 characters.";
    else if (m_branch.GetCharLength() >= 256)
        errorText = "Bookmark branch name must be less than 255 characters.";
    else if (m_path.GetCharLength() > 2048)
        errorText = "Bookmark path must be less than 2048 characters.";
    return errorText.IsEmpty();
}

// ---------------------------------------------------------------------------
// CMOXBookmarkList

CMOXBookmarkList::CMOXBookmarkList() = default;
CMOXBookmarkList::~CMOXBookmarkList() { EmptyListAndDeleteContents(); }

CItemWithDBRecordId* CMOXBookmarkList::CreateNewItem() { return new CMOXBookmark(); }

void CMOXBookmarkList::AdjustAllocation(uint32_t extraItems, uint32_t unused) {
    CItemWithDBRecordIdList::AdjustAllocation(extraItems, unused);
}

bool CMOXBookmarkList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    // Counting needs its own pass because the count goes out before the bookmarks: three slots
    // with one empty must give count 2.
    uint32_t present = 0;
    for (uint32_t i = 1; i <= m_itemCount; ++i)
        if (At(i) != nullptr) ++present;
    buffer += static_cast<unsigned int>(present);
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXBookmark* b = FetchMOXBookmarkAt(i);
        if (b != nullptr) b->WriteMembersToReqBuffer(buffer);
    }
    return true;
}

bool CMOXBookmarkList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    // An empty list is a valid result, so it succeeds without any sizing work.
    if (count == 0) return true;
    uint32_t n = MOXWire::BoundCount(buffer, count, MOXRecordCopy::MinMembersSize<CMOXBookmark>());
    EnsureSpaceForAdditionalItems(n);
    for (uint32_t i = 0; i < n; ++i) {
        auto b = std::make_unique<CMOXBookmark>();
        if (!b->ReadMembersFromReqBuffer(buffer)) return false;
        if (!AddMOXBookmark(b.release())) return false;
    }
    return n == count;
}

// Refusing null keeps this method from creating empty slots. After success the list deletes the
// bookmark.
bool CMOXBookmarkList::AddMOXBookmark(CMOXBookmark* bookmark) {
    if (bookmark == nullptr) return false;
    void* p = bookmark;
    return InsertItemsAt(1, index_Last, &p) != index_Bad;
}

const CMOXBookmark* CMOXBookmarkList::FetchMOXBookmarkAt(uint32_t index) const {
    return static_cast<const CMOXBookmark*>(At(index));
}

CMOXBookmark* CMOXBookmarkList::FetchNonConstMOXBookmarkAt(uint32_t index) {
    return static_cast<CMOXBookmark*>(At(index));
}

// User, name, branch and path must all match; description, kind, display order and record id are
// ignored. A bookmark already held in this list therefore matches itself.
bool CMOXBookmarkList::IsDuplicateBookmark(const CMOXBookmark& bookmark) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXBookmark* b = FetchMOXBookmarkAt(i);
        if (b != nullptr && b->m_userID == bookmark.m_userID && b->m_name.Compare(bookmark.m_name, true) == 0 &&
            b->m_branch.Compare(bookmark.m_branch, true) == 0 && b->m_path.Compare(bookmark.m_path, true) == 0)
            return true;
    }
    return false;
}

void CMOXBookmarkList::RemoveAndDeleteMOXBookmarkAtIndex(uint32_t index) {
    CMOXBookmark* b = FetchNonConstMOXBookmarkAt(index);
    // Nothing is removed for a position outside 1 to m_itemCount.
    if (index == 0 || index > m_itemCount) return;
    // The slot goes before the object, so the list never holds a pointer to a deleted bookmark.
    RemoveItemsAt(1, index);
    delete b;
}

void CMOXBookmarkList::GetBookmarkListForUser(uint32_t userID, CMOXBookmarkList& out) const {
    // Emptying out would destroy the source if both were the same list, so in that case the list
    // stays whole and unfiltered.
    if (&out == this) return;
    out.EmptyListAndDeleteContents();
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXBookmark* b = FetchMOXBookmarkAt(i);
        // Clones are added because both lists delete their contents; sharing one bookmark would
        // delete it twice.
        if (b != nullptr && b->m_userID == userID) out.AddMOXBookmark(b->Clone());
    }
}

// Orders 2, 5 and 3 give 5. The result 0 can mean that the user has no bookmarks or that all of
// theirs have order 0.
uint32_t CMOXBookmarkList::GetMaxDisplayOrderForUser(uint32_t userID) const {
    uint32_t most = 0;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXBookmark* b = FetchMOXBookmarkAt(i);
        if (b != nullptr && b->m_userID == userID && b->m_displayOrder > most) most = b->m_displayOrder;
    }
    return most;
}
