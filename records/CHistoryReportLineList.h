// The lines of a history report (line list type 1): one per branch,
// repository or file with history in the report, each with its events. On
// the wire a u32 line count, then per line its i32 item type, name, path,
// event list and i16 file type.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/CZQString.h"
#include "records/CMOXEvent.h"
#include "records/CReportLineList.h"

class CMOXBranch;
class CRepositoryObj;
class CRepositoryFile;

class CHistoryReportLine {
public:
    enum eItemType : int32_t { kBranch = 1, kRepository = 2, kFile = 3 };

    CHistoryReportLine() = default;
    explicit CHistoryReportLine(int32_t itemType) : m_itemType(itemType) {}
    // The branch's name, no path.
    explicit CHistoryReportLine(const CMOXBranch& branch);
    // The repository's name and its path from the mainline (no leading "/").
    explicit CHistoryReportLine(const CRepositoryObj& repository);
    // The file's name, its path and name (no leading "/") and its file type.
    explicit CHistoryReportLine(const CRepositoryFile& file);
    CHistoryReportLine(int32_t itemType, const CZQString& name, const CZQString& path, int16_t fileType);

    // Appends the other list's events in their order and takes them over.
    void StealEventsFromList(CMOXEventList& other);
    // Takes over, in their order, the other list's events that destroy no
    // branch, file or repository (types 22 to 24); those and empty
    // positions stay there.
    void StealNonDestroyedEventsFromList(CMOXEventList& other);
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadLineItemsFromReqBuffer(CZQReqBuffer& buffer);

    int32_t m_itemType = 0;
    CZQString m_name;
    // Empty for a branch; the repository's path; the file's path and name.
    CZQString m_path;
    CMOXEventList m_events;
    int16_t m_fileType = 0;
};

class CHistoryReportLineList : public CReportLineList {
public:
    CHistoryReportLineList();
    ~CHistoryReportLineList() override;

    void EmptyListAndDeleteContents() override { m_lines.clear(); }
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    // Appends the lines read; false for a count beyond the bytes that remain
    // or a line cut short.
    bool ReadLineItemsFromReqBuffer(CZQReqBuffer& buffer) override;

    uint32_t GetCount() const { return static_cast<uint32_t>(m_lines.size()); }
    // 1-based; null out of range.
    const CHistoryReportLine* GetHistoryReportLineAt(uint32_t position) const;
    CHistoryReportLine* AddReportLine(int32_t itemType, const CZQString& name = CZQString(),
                                      const CZQString& path = CZQString(), int16_t fileType = 0);
    // A line made from the record (as its constructor), appended.
    CHistoryReportLine* AddBranchTypeLine(const CMOXBranch& branch);
    CHistoryReportLine* AddRepoTypeLine(const CRepositoryObj& repository);
    CHistoryReportLine* AddFileTypeLine(const CRepositoryFile& file);
    // The same from given values (a repository line's file type is 0).
    CHistoryReportLine* AddRepoTypeLine(const CZQString& name, const CZQString& path);
    CHistoryReportLine* AddFileTypeLine(const CZQString& name, const CZQString& path, int16_t fileType);
    uint32_t GetItemTypeCount(int32_t itemType) const;

private:
    CHistoryReportLine* Append(std::unique_ptr<CHistoryReportLine> line);
    std::vector<std::unique_ptr<CHistoryReportLine>> m_lines;
};
