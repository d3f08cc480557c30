// Annotation records: for every line of one version of a text file, the
// version that added or last changed it. The result lines and their list
// (which can also apply an ed script to itself), the history events the lines
// refer to, and the builder that computes the lines from the newest version's
// text and a chain of ed scripts, each turning a version into the one before.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/containers/LArray.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;
class CZQFile;
class CZQStringList;
class CMOXEvent;

class CMOXAnnotationLine {
public:
    enum AnnotationChangeType : int32_t {
        kChangeNone = 0,
        kChangeAdd = 1,
        kChangeModify = 2,
    };

    CMOXAnnotationLine();
    CMOXAnnotationLine(const CZQString& content, uint32_t version, int32_t changeType);
    CMOXAnnotationLine(const CMOXAnnotationLine&) = delete;
    CMOXAnnotationLine& operator=(const CMOXAnnotationLine&) = delete;
    virtual ~CMOXAnnotationLine();

    // String content, u32 version, i32 change type.
    virtual bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    virtual bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    CMOXAnnotationLine* Clone() const;
    void CopyFrom(const CMOXAnnotationLine& other);

    CZQString m_content;
    uint32_t m_version = 0;
    int32_t m_changeType = kChangeNone;
    // UTF-16 text shown by the annotate view, not serialised or copied; the
    // desktop client fills it from the content and empties the content.
    std::u16string m_displayText;
};

// Owning list of result lines, 1-based, growing 200 at a time.
class CMOXAnnotationLineList : public CVRGrowList {
public:
    CMOXAnnotationLineList();
    CMOXAnnotationLineList(const CMOXAnnotationLineList&) = delete;
    // Empties this list and reads a copy of other's lines.
    CMOXAnnotationLineList& operator=(const CMOXAnnotationLineList& other);
    ~CMOXAnnotationLineList() override;

    bool AddAnnotationLineToList(CMOXAnnotationLine* line);
    CMOXAnnotationLine* FetchAnnotationLineAt(uint32_t index);
    const CMOXAnnotationLine* FetchAnnotationLineAt(uint32_t index) const;
    // Past the end appends.
    bool InsertAnnotationLineIntoList(CMOXAnnotationLine* line, uint32_t index);
    bool RemoveAnnotationLineFromList(uint32_t index);
    bool ChangeAnnotationLineContent(const CZQString& text, uint32_t index);
    void EmptyListAndDeleteContents();
    // Applies an ed script file to the lines; false with the error text set.
    bool ApplyEdScript(const CZQString& scriptPath, CZQString& errorText);

    // i32 count, lines.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    static bool WriteToReqBuffer(const CMOXAnnotationLineList* list, CZQReqBuffer& buffer);
    // Count -1 reads nothing and gives false; lines read are appended.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
};

// The history event of one version referred to by the lines.
class CMOXAnnotationEventData {
public:
    CMOXAnnotationEventData();
    CMOXAnnotationEventData(CMOXEvent* event, bool ownsEvent);
    CMOXAnnotationEventData(const CMOXAnnotationEventData&) = delete;
    CMOXAnnotationEventData& operator=(const CMOXAnnotationEventData&) = delete;
    virtual ~CMOXAnnotationEventData();

    // u8 presence; when 1, int16 event type and the event's members. An
    // event type without a class reads as no event and reads nothing more.
    virtual bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    virtual bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    CMOXAnnotationEventData* Clone() const;
    void CopyFrom(const CMOXAnnotationEventData& other);

    // Does not delete a previous event.
    void SetMOXEvent(CMOXEvent* event, bool ownsEvent);
    CMOXEvent* GetMOXEvent() const { return m_event; }
    bool GetOwnsEvent() const { return m_ownsEvent; }

private:
    void Release();

    bool m_ownsEvent = false;
    CMOXEvent* m_event = nullptr;
};

class CMOXAnnotationEventDataList : public LList {
public:
    CMOXAnnotationEventDataList();
    CMOXAnnotationEventDataList(const CMOXAnnotationEventDataList&) = delete;
    CMOXAnnotationEventDataList& operator=(const CMOXAnnotationEventDataList& other);
    ~CMOXAnnotationEventDataList() override;

    bool AddAnnotationEventDataToList(CMOXAnnotationEventData* data);
    CMOXAnnotationEventData* FetchAnnotationEventDataAt(uint32_t index) const;
    void EmptyListAndDeleteContents();
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    static bool WriteToReqBuffer(const CMOXAnnotationEventDataList* list, CZQReqBuffer& buffer);
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
};

// A line of the builder's working copy: the result line it still stands for
// (1-based, 0 = none) and its text.
class CMOXAnnotationBuilderLine {
public:
    CMOXAnnotationBuilderLine() = default;
    CMOXAnnotationBuilderLine(uint32_t link, const CZQString& content) : m_link(link), m_content(content) {}
    virtual ~CMOXAnnotationBuilderLine();

    uint32_t m_link = 0;
    CZQString m_content;
};

class CMOXAnnotationBuilderLineList : public CVRGrowList {
public:
    enum BuildResult : uint8_t {
        kApplied = 1,
        kComplete = 2,
        kError = 4,
        kNotInitialised = 5,
        kWrongVersion = 6,
    };

    explicit CMOXAnnotationBuilderLineList(bool ownsResult = true);
    CMOXAnnotationBuilderLineList(const CMOXAnnotationBuilderLineList&) = delete;
    CMOXAnnotationBuilderLineList& operator=(const CMOXAnnotationBuilderLineList&) = delete;
    ~CMOXAnnotationBuilderLineList() override;

    // Loads the newest version's text.
    bool InitAnnotation(CZQFile& file, int32_t version, CZQString& errorText);
    // Applies the ed script that turns the current version into the one before.
    uint8_t BuildAnnotationFromEdScript(CZQFile& script, int32_t version, CZQString& errorText);
    // Attributes every line still unattributed to version 1.
    bool FillInVersionOneChanges(CZQString& errorText);
    CZQString GetProgressPercentString(uint32_t lowestVersion, uint32_t startingVersion);
    int32_t ForceAVersionSkip() { return --m_currentVersion; }
    void SetAnnotationIsDone(bool done) { m_done = done; }
    bool GetIsAnnotationDone() const { return m_done; }
    bool GetHas100PercentProgressReturned() const { return m_fullProgressReturned; }
    void ResetThisObject();
    bool PreAllocateNumOfAnnotationLines(uint32_t n);

    bool AddAnnotationLineToEndOfList(CMOXAnnotationBuilderLine* line);
    bool InsertAnnotationLineIntoList(CMOXAnnotationBuilderLine* line, uint32_t index);
    bool RemoveAnnotationLineFromList(uint32_t index);
    bool ChangeAnnotationLineContent(const CZQString& text, uint32_t index);
    CMOXAnnotationBuilderLine* FetchAnnotationLineAt(uint32_t index) const;
    void EmptyListAndDeleteContents();

    // The result being built; the builder keeps it unless it does not own it.
    CMOXAnnotationLineList* GetResultList() const { return m_result; }
    bool GetOwnsResult() const { return m_ownsResult; }
    void SetOwnsResult(bool owns) { m_ownsResult = owns; }
    bool IsInitialised() const { return m_initialised; }
    int32_t GetCurrentVersion() const { return m_currentVersion; }
    uint32_t GetUnattributedCount() const { return m_unattributed; }

private:
    bool ReadCommandLine(CZQFile& script, int32_t version, CZQString& errorText, bool& finished);
    bool ReadChangeLines(CZQFile& script, CZQStringList& lines, CZQString& errorText);
    bool HandleAdd(uint32_t start, const CZQStringList& lines, CZQString& errorText);
    bool HandleChange(uint32_t start, uint32_t end, const CZQStringList& lines, int32_t version,
                      CZQString& errorText);
    bool HandleDelete(uint32_t start, uint32_t end, int32_t version, CZQString& errorText);
    bool HandleS(uint32_t start, CZQString& errorText);
    // Gives the linked result line of working line w the version and change type.
    bool Attribute(CMOXAnnotationBuilderLine& w, int32_t version, int32_t changeType);
    void DeleteResult();

    bool m_ownsResult;
    bool m_initialOwnsResult;
    CMOXAnnotationLineList* m_result = nullptr;
    bool m_initialised = false;
    bool m_done = false;
    int32_t m_currentVersion = -1;
    uint32_t m_unattributed = 0;
    bool m_fullProgressReturned = false;
};
