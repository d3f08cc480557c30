// The range of an annotation: the version to annotate (upper end) and the
// version since which changes are shown (lower end), each a polymorphic
// parameter value (historic version, timestamp, label or workflow state) or
// nothing. Carried by the get-annotation request; it also resolves a range
// into version numbers over a file's history events.
#pragma once

#include <cstdint>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;
class CMOXEvent;
class CMOXEventList;
class CMOXVersionInfoList;

class CMOXAnnotationParameterData {
public:
    enum AnnotationParameterType : int32_t {
        kLatest = 0,
        kHistoricVersion = 1,
        kTimestamp = 2,
        kLabel = 3,
        kState = 4,
    };

    CMOXAnnotationParameterData() = default;
    explicit CMOXAnnotationParameterData(int32_t kind) : m_kind(kind) {}
    virtual ~CMOXAnnotationParameterData();
    // i32 kind, then the value of the kind.
    virtual bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    virtual bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;

    int32_t GetKind() const { return m_kind; }

protected:
    int32_t m_kind = kLatest;
};

class CMOXAnnotationParameterData_HistoricVersion : public CMOXAnnotationParameterData {
public:
    explicit CMOXAnnotationParameterData_HistoricVersion(uint32_t version = 0)
        : CMOXAnnotationParameterData(kHistoricVersion), m_version(version) {}
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    uint32_t m_version;
};

class CMOXAnnotationParameterData_Timestamp : public CMOXAnnotationParameterData {
public:
    // The time is copied only when given and set.
    explicit CMOXAnnotationParameterData_Timestamp(const CVRDateTime* when = nullptr);
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    CVRDateTime m_timestamp;
};

class CMOXAnnotationParameterData_Label : public CMOXAnnotationParameterData {
public:
    explicit CMOXAnnotationParameterData_Label(const CZQString& label = CZQString())
        : CMOXAnnotationParameterData(kLabel), m_label(label) {}
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    CZQString m_label;
};

class CMOXAnnotationParameterData_State : public CMOXAnnotationParameterData {
public:
    static constexpr uint32_t kNoState = 0xFFFFFFFFu;
    explicit CMOXAnnotationParameterData_State(const uint32_t& stateId = kNoState)
        : CMOXAnnotationParameterData(kState), m_stateId(stateId) {}
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    uint32_t m_stateId;
};

class CMOXAnnotationParameters {
public:
    // Results of the resolution and filtering operations.
    static constexpr int32_t kRefused = -1;
    static constexpr int32_t kInternalError = -2;
    static constexpr int32_t kNoData = -3;

    // Takes ownership of both data objects (either may be null).
    CMOXAnnotationParameters(uint8_t mode = 1, CMOXAnnotationParameterData* annotated = nullptr,
                             CMOXAnnotationParameterData* starting = nullptr);
    CMOXAnnotationParameters(const CMOXAnnotationParameters&) = delete;
    CMOXAnnotationParameters& operator=(const CMOXAnnotationParameters&) = delete;
    virtual ~CMOXAnnotationParameters();

    // u8 mode; per end a presence byte and, when present, the i16 kind and the
    // data's own members. A kind outside 1..4 refuses the whole record.
    virtual bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    virtual bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    virtual CMOXAnnotationParameters* Clone() const;
    void CopyFrom(const CMOXAnnotationParameters& other);

    // A new value of kind 1..4 with its default; null for any other kind.
    static CMOXAnnotationParameterData* ConstructParamOfType(int32_t kind);

    CZQString GetLabelForAnnotatedData() const { return GetLabelForWhateverData(m_annotated); }
    CZQString GetLabelForStartingData() const { return GetLabelForWhateverData(m_starting); }
    static CZQString GetLabelForWhateverData(const CMOXAnnotationParameterData* data);

    static bool IsEventAVersionIncEvent(const CMOXEvent* event);
    // A version number, or kRefused / kInternalError (errorText set) /
    // kNoData.
    static int32_t ParameterDataToVersionNumber(const CMOXEventList* events, const CMOXVersionInfoList* versions,
                                                const CMOXAnnotationParameterData* data, CZQString& errorText);
    // Resolves both ends (a non-zero in-out value is taken as resolved),
    // checks the range and removes the events outside it and those that made
    // no version. 0 on success, else kRefused or kInternalError.
    int32_t FilterMOXEventListByParameters(CMOXEventList* events, const CMOXVersionInfoList* versions,
                                           uint32_t& since, uint32_t& annotated, CZQString& errorText) const;

    uint8_t GetMode() const { return m_mode; }
    const CMOXAnnotationParameterData* GetAnnotatedData() const { return m_annotated; }
    const CMOXAnnotationParameterData* GetStartingData() const { return m_starting; }

private:
    void Release();

    uint8_t m_mode;
    CMOXAnnotationParameterData* m_annotated;
    CMOXAnnotationParameterData* m_starting;
};
