/*
 * Turns the two ends of an annotation range, each given as a version number, a date, a state or
 * nothing, into two version numbers, and cuts a file's history down to the version-making events
 * between them. The ends are polymorphic objects owned by the parameters object and travel through
 * a request buffer; copying uses the same route, so a field left out of the read and write pair is
 * lost in copies as well. FilterMOXEventListByParameters drives the work: it resolves each end
 * through ParameterDataToVersionNumber against the full event list, checks the pair, and only then
 * deletes events. Version numbers and failure statuses share one int32_t return, so a result has
 * to be tested against the statuses before it is used as a version.
 */
#include "records/CMOXAnnotationParameters.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "foundation/wire/CZQReqBuffer.h"
#include "records/CMOXEvent.h"
#include "records/CMOXVersionInfo.h"

namespace {

// Prefixes for texts that go with kInternalError; the texts that go with kRefused are set without
// a prefix.
const char* const kResolve = "CMOXAnnotationParameters::ParameterDataToVersionNumber - ";
const char* const kFilter = "CMOXAnnotationParameters::FilterMOXEventListByParameters - ";

void SetError(CZQString& errorText, const char* prefix, const char* text) {
    errorText = prefix ? prefix : "";
    errorText += text;
}

// The event must not be null: callers test the fetched pointer first.
int32_t VersionOf(const CMOXEvent* event) { return event->GetVersion().AtoI(); }

// A version number as a working value: one past the signed range would read
// as a status, so it stays the highest number (a version that never exists).
int32_t AsWorkingVersion(uint32_t version) {
    // For example 4294967295 would turn into -1 in a plain cast; here it becomes 2147483647, which
    // the filter then refuses as being above the highest version in the history.
    return static_cast<int32_t>(std::min<uint32_t>(version, std::numeric_limits<int32_t>::max()));
}

int64_t Seconds(const CVRDateTime& t) { return t.GetSecondsSince1970GMT(); }

// Writes one end: presence byte, i16 kind and the data's members.
void WriteEnd(const CMOXAnnotationParameterData* data, CZQReqBuffer& buffer) {
    // An absent end takes just this one byte. For a present one the kind is stored twice, first as
    // the short that lets ReadEnd pick the class and again as an int at the start of the members.
    buffer += static_cast<unsigned char>(data ? 1 : 0);
    if (!data) return;
    buffer += static_cast<short>(data->GetKind());
    data->WriteMembersToReqBuffer(buffer);
}

// Reads one end into slot; false when it cannot be read whole.
bool ReadEnd(CZQReqBuffer& buffer, CMOXAnnotationParameterData*& slot) {
    unsigned char present = 0;
    if (!buffer.GetDetail(&present)) return false;
    // An absent end is a successful read that leaves slot untouched, so the caller has to set it
    // to null beforehand.
    if (!present) return true;
    short kind = 0;
    if (!buffer.GetDetail(&kind)) return false;
    std::unique_ptr<CMOXAnnotationParameterData> data(CMOXAnnotationParameters::ConstructParamOfType(kind));
    // No layout is known for other kinds: the rest cannot be read reliably.
    if (!data || !data->ReadMembersFromReqBuffer(buffer)) return false;
    // Ownership passes to the caller only after the members were read in full; on the failing
    // returns the unique_ptr deletes the partly read object.
    slot = data.release();
    return true;
}

}  // namespace

CMOXAnnotationParameterData::~CMOXAnnotationParameterData() = default;

// The kind read here replaces the one set by the constructor. Derived classes call this first
// because their writers put the kind ahead of their own fields.
bool CMOXAnnotationParameterData::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    int kind = 0;
    if (!buffer.GetDetail(&kind)) return false;
    m_kind = kind;
    return true;
}

bool CMOXAnnotationParameterData::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_kind);
    return true;
}

bool CMOXAnnotationParameterData_HistoricVersion::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int v = 0;
    // The number goes through a local, so a failed read leaves m_version as it was.
    if (!CMOXAnnotationParameterData::ReadMembersFromReqBuffer(buffer) || !buffer.GetDetail(&v)) return false;
    m_version = v;
    return true;
}

bool CMOXAnnotationParameterData_HistoricVersion::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXAnnotationParameterData::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_version);
    return true;
}

CMOXAnnotationParameterData_Timestamp::CMOXAnnotationParameterData_Timestamp(const CVRDateTime* when)
    : CMOXAnnotationParameterData(kTimestamp) {
    // Unset is a meaningful state here: a null or unset argument leaves it so, and
    // ParameterDataToVersionNumber reports it as a missing date.
    m_timestamp.UnsetDateTime();
    if (when && when->IsDateTimeSet()) m_timestamp = *when;
}

bool CMOXAnnotationParameterData_Timestamp::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    return CMOXAnnotationParameterData::ReadMembersFromReqBuffer(buffer) && buffer.GetDetail(m_timestamp);
}

bool CMOXAnnotationParameterData_Timestamp::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXAnnotationParameterData::WriteMembersToReqBuffer(buffer);
    buffer += m_timestamp;
    return true;
}

bool CMOXAnnotationParameterData_Label::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    return CMOXAnnotationParameterData::ReadMembersFromReqBuffer(buffer) && buffer.GetDetail(m_label);
}

bool CMOXAnnotationParameterData_Label::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXAnnotationParameterData::WriteMembersToReqBuffer(buffer);
    buffer += m_label;
    return true;
}

bool CMOXAnnotationParameterData_State::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int v = 0;
    if (!CMOXAnnotationParameterData::ReadMembersFromReqBuffer(buffer) || !buffer.GetDetail(&v)) return false;
    m_stateId = v;
    return true;
}

bool CMOXAnnotationParameterData_State::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXAnnotationParameterData::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_stateId);
    return true;
}

// ---------------------------------------------------------------------------

CMOXAnnotationParameters::CMOXAnnotationParameters(uint8_t mode, CMOXAnnotationParameterData* annotated,
                                                   CMOXAnnotationParameterData* starting)
    : m_mode(mode), m_annotated(annotated), m_starting(starting) {}

CMOXAnnotationParameters::~CMOXAnnotationParameters() { Release(); }

// Clears the pointers because the object lives on when ReadMembersFromReqBuffer calls this; after
// a failed read the destructor then deletes only null.
void CMOXAnnotationParameters::Release() {
    delete m_annotated;
    delete m_starting;
    m_annotated = nullptr;
    m_starting = nullptr;
}

// Makes an object with placeholder values for ReadEnd to fill in; the caller owns it. A kind
// without a case gives null, which makes the read fail, so a new kind that has to travel in the
// buffer needs a case here.
CMOXAnnotationParameterData* CMOXAnnotationParameters::ConstructParamOfType(int32_t kind) {
    switch (kind) {
        case CMOXAnnotationParameterData::kHistoricVersion:
            return new CMOXAnnotationParameterData_HistoricVersion(0);
        case CMOXAnnotationParameterData::kTimestamp:
            return new CMOXAnnotationParameterData_Timestamp(nullptr);
        case CMOXAnnotationParameterData::kLabel:
            return new CMOXAnnotationParameterData_Label(CZQString());
        case CMOXAnnotationParameterData::kState:
            return new CMOXAnnotationParameterData_State();
        default:
            return nullptr;
    }
}

bool CMOXAnnotationParameters::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_mode);
    WriteEnd(m_annotated, buffer);
    WriteEnd(m_starting, buffer);
    return true;
}

bool CMOXAnnotationParameters::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    // The old ends go before anything is read, so a failed read leaves the object with no ends
    // rather than the previous ones.
    Release();
    unsigned char mode = 0;
    if (!buffer.GetDetail(&mode)) return false;
    m_mode = mode;
    // Both ends are kept in locals until the second has been read, so the members are set together
    // or not at all. That is why the first must be deleted by hand when the second fails.
    CMOXAnnotationParameterData* annotated = nullptr;
    CMOXAnnotationParameterData* starting = nullptr;
    if (!ReadEnd(buffer, annotated)) return false;
    if (!ReadEnd(buffer, starting)) {
        delete annotated;
        return false;
    }
    m_annotated = annotated;
    m_starting = starting;
    return true;
}

CMOXAnnotationParameters* CMOXAnnotationParameters::Clone() const {
    // The mode 1 given here is only a start value; CopyFrom replaces it with the source's mode.
    auto* copy = new CMOXAnnotationParameters(1, nullptr, nullptr);
    copy->CopyFrom(*this);
    return copy;
}

void CMOXAnnotationParameters::CopyFrom(const CMOXAnnotationParameters& other) {
    if (&other == this) return;
    // Writing and reading back gives this object its own ends of the right derived class without a
    // clone method on each of them. The cursor is reset so that reading starts at the mode byte.
    CZQReqBuffer buffer;
    other.WriteMembersToReqBuffer(buffer);
    buffer.ResetCursor();
    ReadMembersFromReqBuffer(buffer);
}

CZQString CMOXAnnotationParameters::GetLabelForWhateverData(const CMOXAnnotationParameterData* data) {
    // The cast gives null both for a null pointer and for any other kind, so those yield an empty
    // string.
    if (auto* label = dynamic_cast<const CMOXAnnotationParameterData_Label*>(data)) return label->m_label;
    return CZQString();
}

bool CMOXAnnotationParameters::IsEventAVersionIncEvent(const CMOXEvent* event) {
    return event != nullptr && event->EventTypeCausesNewVersion();
}

// Returns a version number, 0 for a date before the history starts, or one of the statuses
// kNoData, kRefused and kInternalError. The versions list is used only for states and may be null
// for the other kinds.
int32_t CMOXAnnotationParameters::ParameterDataToVersionNumber(const CMOXEventList* events,
                                                               const CMOXVersionInfoList* versions,
                                                               const CMOXAnnotationParameterData* data,
                                                               CZQString& errorText) {
    if (!events) {
        SetError(errorText, kResolve, "An error occurred accessing the history event list.");
        return kInternalError;
    }
    if (events->GetCount() == 0) {
        SetError(errorText, kResolve, "The event list is empty");
        return kInternalError;
    }
    // Not a failure: the filter later replaces this status with the highest version for the
    // annotated end and with 0 for the since end.
    if (!data) return kNoData;
    switch (data->GetKind()) {
        case CMOXAnnotationParameterData::kLatest: {
            // Starting at 0 means that a history with no positive version number ends in the error
            // below instead of returning 0.
            int32_t highest = 0;
            for (uint32_t i = 1; i <= events->GetCount(); ++i) {
                const CMOXEvent* e = events->FetchMOXEventAt(i);
                if (!e) {
                    SetError(errorText, kResolve, "Failed to retrieve file event.");
                    return kInternalError;
                }
                if (VersionOf(e) > highest) highest = VersionOf(e);
            }
            if (highest <= 0) {
                SetError(errorText, kResolve, "Failed to determine latest version");
                return kInternalError;
            }
            return highest;
        }
        case CMOXAnnotationParameterData::kHistoricVersion: {
            auto* v = dynamic_cast<const CMOXAnnotationParameterData_HistoricVersion*>(data);
            return v ? AsWorkingVersion(v->m_version) : kInternalError;
        }
        case CMOXAnnotationParameterData::kTimestamp: {
            auto* t = dynamic_cast<const CMOXAnnotationParameterData_Timestamp*>(data);
            if (!t || !t->m_timestamp.IsDateTimeSet()) {
                SetError(errorText, kResolve, "No date/time was specified in the request.");
                return kInternalError;
            }
            // Looks for the version current at the wanted time: an exact match ends the search,
            // otherwise the latest earlier version-making event wins. With events at 100, 200 and
            // 300 seconds, 250 picks the one at 200.
            const int64_t wanted = Seconds(t->m_timestamp);
            // The first event is the starting candidate whatever its type, and the search relies
            // on it being the oldest: an earlier event never replaces a candidate that is later
            // than the wanted time.
            const CMOXEvent* candidate = events->FetchMOXEventAt(1);
            for (uint32_t i = 1; i <= events->GetCount(); ++i) {
                const CMOXEvent* e = events->FetchMOXEventAt(i);
                if (!e) {
                    SetError(errorText, kResolve, "Failed to retrieve file event.");
                    return kInternalError;
                }
                if (!IsEventAVersionIncEvent(e)) continue;
                const int64_t when = Seconds(e->GetTimestamp());
                if (when == wanted) {
                    candidate = e;
                    break;
                }
                if (when < wanted && (!candidate || when > Seconds(candidate->GetTimestamp()))) candidate = e;
            }
            if (!candidate) {
                SetError(errorText, kResolve, "Failed to retrieve file event.");
                return kInternalError;
            }
            // A candidate still later than the wanted time means that the file had no version yet.
            // With a first event at 100 seconds, asking for 50 gives 0.
            return wanted < Seconds(candidate->GetTimestamp()) ? 0 : VersionOf(candidate);
        }
        case CMOXAnnotationParameterData::kLabel:
            errorText = "The label was not found on this file.";
            return kRefused;
        case CMOXAnnotationParameterData::kState: {
            auto* s = dynamic_cast<const CMOXAnnotationParameterData_State*>(data);
            CZQString local;
            // A missing version list is refused in the same way as a state that no version is in.
            if (!s || !versions || !versions->GetLatestLocalVersionForStateID(s->m_stateId, local)) {
                errorText = "No versions are in the selected state.";
                return kRefused;
            }
            return local.AtoI();
        }
        default:
            SetError(errorText, kResolve,
                     "An unsupported criterion type was used in specifying the starting version.");
            return kInternalError;
    }
}

// On entry a nonzero since or annotated takes precedence over the stored end, and 0 asks for that
// end to be resolved. Once both are resolved the final numbers are written back, even with most
// refusals, while a failure to resolve leaves them unchanged. Returns 0 on success; the list is
// changed only after all checks on the numbers have passed.
int32_t CMOXAnnotationParameters::FilterMOXEventListByParameters(CMOXEventList* events,
                                                                 const CMOXVersionInfoList* versions,
                                                                 uint32_t& since, uint32_t& annotated,
                                                                 CZQString& errorText) const {
    if (!events || events->GetCount() == 0) {
        SetError(errorText, kFilter, "The history event list is empty.");
        return kInternalError;
    }
    int32_t status = 0;
    int32_t s = AsWorkingVersion(since);
    if (s == 0) {
        // Must run before any event is removed, since the latest version and dates are searched
        // for in the whole list.
        s = ParameterDataToVersionNumber(events, versions, m_starting, errorText);
        if (s == kRefused || s == kInternalError) return s;
    }
    int32_t a = AsWorkingVersion(annotated);
    if (a == 0) {
        a = ParameterDataToVersionNumber(events, versions, m_annotated, errorText);
        if (a == kRefused || a == kInternalError) return a;
    }
    // An end without data has no number to compare yet, so it is kept out of the order check. A
    // reversed pair such as 5 and 2 becomes 2 and 5 in a nonzero mode and is refused in mode 0.
    if (s > a && s != kNoData && a != kNoData) {
        if (m_mode != 0) {
            std::swap(s, a);
        } else {
            errorText =
                "The annotation cannot be performed because the show changes since version is greater than "
                "the "
                "version to annotate.";
            // Does not return yet: the rest still finds the highest version, so that the numbers
            // can be written back and a version that does not exist can be reported instead.
            status = kRefused;
        }
    }
    // Taken over all events, including those that did not create a version. The first flag lets
    // the first event set both values, as a lowest starting at 0 would never rise.
    int32_t highest = 0, lowest = 0;
    bool first = true;
    for (uint32_t i = 1; i <= events->GetCount(); ++i) {
        const CMOXEvent* e = events->FetchMOXEventAt(i);
        if (!e) {
            SetError(errorText, kFilter, "An error occurred when attempting to retrieve history events");
            status = kInternalError;
            break;
        }
        const int32_t v = VersionOf(e);
        if (first || v > highest) highest = v;
        if (first || v < lowest) lowest = v;
        first = false;
    }
    if (status != kInternalError && (lowest < 1 || highest <= 0)) {
        SetError(errorText, kFilter, "An unknown error occurred processing file history events");
        status = kInternalError;
    }
    // Open ends are filled in after the scan because the default for the annotated end is the
    // highest version found there.
    if (a == kNoData) a = highest;
    if (s == kNoData) s = 0;
    if (highest == 1 && status == 0) {
        errorText = "The annotation cannot be performed because the file has only one version.";
        status = kRefused;
    }
    // Since 0 with version 1 counts as an empty range because nothing comes before version 1,
    // while 0 with 2 goes ahead. Two dates before the history both give 0 and are refused here
    // too.
    if (status == 0 && (s == a || (a == 1 && s == 0))) {
        errorText =
            "The annotation cannot be performed because the version to annotate is the same as the show "
            "changes "
            "since version. Please select a range.";
        status = kRefused;
    }
    // Comes ahead of the status collected so far, so this text replaces an earlier one.
    if (s > highest || a > highest) {
        errorText = "The annotation cannot be performed because the selected version does not exist.";
        since = static_cast<uint32_t>(s);
        annotated = static_cast<uint32_t>(a);
        return kRefused;
    }
    since = static_cast<uint32_t>(s);
    annotated = static_cast<uint32_t>(a);
    if (status != 0) return status;
    // The first pass keeps versions s to a with both ends included, the second drops events that
    // made no version. With s 2 and a 4, events of versions 1, 2, 2, 3, 4, 5, the second 2 not
    // version-making, shrink to 2, 2, 3, 4 and then to 2, 3, 4.
    for (int pass = 0; pass < 2; ++pass) {
        for (uint32_t i = 1; i <= events->GetCount();) {
            CMOXEvent* e = events->FetchMOXEventAt(i);
            if (!e) {
                SetError(errorText, kFilter,
                         "An error occurred while scanning through the file history events.");
                return kInternalError;
            }
            const int32_t v = VersionOf(e);
            const bool drop = pass == 0 ? (v < s || v > a) : !IsEventAVersionIncEvent(e);
            if (drop) {
                // Removal moves the next event into position i, so i advances only when an event
                // is kept. The event is deleted here, so pointers the caller took from the list
                // earlier may no longer be valid.
                events->RemoveItemsAt(1, i);
                delete e;
            } else {
                ++i;
            }
        }
    }
    // A usable range needs a version to start from and at least one later version. By now the list
    // has already been cut down, so a caller getting this error no longer has the full history in
    // it.
    if (events->GetCount() < 2) {
        SetError(errorText, kFilter,
                 "Less than 2 events in the filtered event list. At least 2 are expected.");
        return kInternalError;
    }
    return 0;
}
