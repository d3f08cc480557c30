#include "integration/options/CZazoActionOptions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include "foundation/text/ZQFieldEscape.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXDialogDefaults.h"

const char* const CZazoActionOptions::g_cpszSeperator = ";";

namespace {

constexpr char kSeparator = ';';

// The leading decimal number of a field as strtoll reads it; false when it
// lies outside the 64-bit range.
bool LeadingNumber(const CZQString& field, long long& value) {
    errno = 0;
    value = std::strtoll(field.GetSafeStringPtr(), nullptr, 10);
    return errno != ERANGE;
}

std::unique_ptr<CMOXEventOptions> MakeRecord(int32_t kind) {
    switch (kind) {
        case kEventOptionsAdd: return std::make_unique<CMOXAddEventOptions>();
        case kEventOptionsRemove: return std::make_unique<CMOXRemoveEventOptions>();
        case kEventOptionsRename: return std::make_unique<CMOXRenameEventOptions>();
        case kEventOptionsGet: return std::make_unique<CMOXGetEventOptions>();
        case kEventOptionsCheckIn: return std::make_unique<CMOXCheckInEventOptions>();
        case kEventOptionsCheckOut: return std::make_unique<CMOXCheckOutEventOptions>();
        case kEventOptionsUndoCheckOut: return std::make_unique<CMOXUndoCheckOutEventOptions>();
        case kEventOptionsCreateRepository: return std::make_unique<CMOXCreateRepositoryEventOptions>();
        case kEventOptionsHistory: return std::make_unique<CMOXHistoryEventOptions>();
        case kEventOptionsDifferences: return std::make_unique<CMOXDifferencesEventOptions>();
        case kEventOptionsProperties: return std::make_unique<CMOXPropertiesEventOptions>();
        default: return nullptr;
    }
}

// Copies a record with its own class's assignment; false when the two are
// not of that class.
template <class Record>
bool AssignAs(CMOXEventOptions& to, const CMOXEventOptions& from) {
    auto* target = dynamic_cast<Record*>(&to);
    auto* source = dynamic_cast<const Record*>(&from);
    if (target == nullptr || source == nullptr) return false;
    *target = *source;
    return true;
}

void AssignRecord(CMOXEventOptions& to, const CMOXEventOptions& from) {
    if (AssignAs<CMOXAddEventOptions>(to, from) || AssignAs<CMOXRemoveEventOptions>(to, from) ||
        AssignAs<CMOXRenameEventOptions>(to, from) || AssignAs<CMOXGetEventOptions>(to, from) ||
        AssignAs<CMOXCheckInEventOptions>(to, from) || AssignAs<CMOXCheckOutEventOptions>(to, from) ||
        AssignAs<CMOXUndoCheckOutEventOptions>(to, from) || AssignAs<CMOXCopyFileEventOptions>(to, from) ||
        AssignAs<CMOXMoveEventOptions>(to, from))
        return;
    // Kinds 8 to 11 hold the base fields only; records of different classes
    // share those.
    to.CMOXEventOptions::operator=(from);
}

}  // namespace

CZazoActionOptions::CZazoActionOptions(int32_t kind) { Initialize(kind); }

CZazoActionOptions::CZazoActionOptions(int32_t kind, const CZQString&) { Initialize(kind); }

CZazoActionOptions::CZazoActionOptions(int32_t kind, const CMOXDialogDefaults&) { Initialize(kind); }

CZazoActionOptions::~CZazoActionOptions() = default;

CZazoRunRecord::CZazoRunRecord(CZazoActionOptions& options, int32_t kind) : m_options(options) {
    if (options.IsValid()) return;
    m_own = std::move(options.m_eventOptions);
    options.m_eventOptions = MakeRecord(kind);
    m_lent = true;
}

CZazoRunRecord::~CZazoRunRecord() {
    if (m_lent) m_options.m_eventOptions = std::move(m_own);
}

void CZazoActionOptions::Initialize(int32_t kind) {
    m_eventOptions.reset();
    m_eventOptions = MakeRecord(kind);
}

CZazoActionOptions& CZazoActionOptions::operator=(const CZazoActionOptions& other) {
    if (&other == this) return *this;
    Initialize(other.GetKind());
    if (m_eventOptions && other.m_eventOptions) AssignRecord(*m_eventOptions, *other.m_eventOptions);
    m_changelistID = other.m_changelistID;
    m_showPendingChangelists = other.m_showPendingChangelists;
    m_useChangelist = other.m_useChangelist;
    m_hostOptionBits = other.m_hostOptionBits;
    m_cancelAllowed = other.m_cancelAllowed;
    return *this;
}

bool CZazoActionOptions::ToString(CZQString& text) const {
    text = "";
    WriteInt(text, GetKind());
    WriteUInt(text, m_changelistID);
    WriteBool(text, m_showPendingChangelists);
    text += static_cast<long>(m_hostOptionBits);
    text += g_cpszSeperator;
    return true;
}

bool CZazoActionOptions::FromString(const CZQString&) { return true; }

void CZazoActionOptions::InitFromDefaults(const CMOXDialogDefaults&) { m_hostOptionBits = 0; }

std::unique_ptr<CZQString> CZazoActionOptions::FetchValue(const CZQString& text, uint32_t& position) const {
    unsigned int end = 0;
    if (position > text.GetLength() || !ZQFindFieldEnd(text, position, kSeparator, &end)) return nullptr;
    CZQString raw;
    text.GetSubStrInto(raw, position, end - position, false);
    position = end + 1;
    return std::make_unique<CZQString>(ZQUnescapeFieldText(raw, g_cpszSeperator));
}

bool CZazoActionOptions::FromString(const CZQString& text, uint32_t& position) {
    position = 0;
    int32_t kind = 0;
    const bool haveKind = ReadInt(text, position, kind);
    if (haveKind) Initialize(kind);
    if (!haveKind || !m_eventOptions || m_eventOptions->GetType() == 0) return false;
    if (!ReadUInt(text, position, m_changelistID)) return false;
    if (!ReadBool(text, position, m_showPendingChangelists)) return false;
    std::unique_ptr<CZQString> bits = FetchValue(text, position);
    if (!bits) return false;
    m_hostOptionBits = bits->AtoL();
    return true;
}

void CZazoActionOptions::WriteBool(CZQString& text, bool value) {
    text += value ? "1" : "0";
    text += g_cpszSeperator;
}

void CZazoActionOptions::WriteInt(CZQString& text, int32_t value) {
    text += static_cast<int>(value);
    text += g_cpszSeperator;
}

void CZazoActionOptions::WriteUInt(CZQString& text, uint32_t value) {
    text += static_cast<unsigned int>(value);
    text += g_cpszSeperator;
}

void CZazoActionOptions::WriteText(CZQString& text, const CZQString& value) {
    text += ZQEscapeFieldText(value, g_cpszSeperator);
    text += g_cpszSeperator;
}

bool CZazoActionOptions::ReadBool(const CZQString& text, uint32_t& position, bool& value) const {
    std::unique_ptr<CZQString> field = FetchValue(text, position);
    if (!field) return false;
    long long number = 0;
    LeadingNumber(*field, number);
    value = number != 0;
    return true;
}

bool CZazoActionOptions::ReadInt(const CZQString& text, uint32_t& position, int32_t& value,
                                 int32_t outOfRange) const {
    std::unique_ptr<CZQString> field = FetchValue(text, position);
    if (!field) return false;
    long long number = 0;
    const bool fits = LeadingNumber(*field, number) && number >= INT32_MIN && number <= INT32_MAX;
    value = fits ? static_cast<int32_t>(number) : outOfRange;
    return true;
}

bool CZazoActionOptions::ReadUInt(const CZQString& text, uint32_t& position, uint32_t& value,
                                  uint32_t outOfRange) const {
    std::unique_ptr<CZQString> field = FetchValue(text, position);
    if (!field) return false;
    long long number = 0;
    const bool fits = LeadingNumber(*field, number) && number >= INT32_MIN && number <= static_cast<long long>(UINT32_MAX);
    value = fits ? static_cast<uint32_t>(number) : outOfRange;
    return true;
}

bool CZazoActionOptions::ReadText(const CZQString& text, uint32_t& position, CZQString& value) const {
    std::unique_ptr<CZQString> field = FetchValue(text, position);
    if (!field) return false;
    value = *field;
    return true;
}
