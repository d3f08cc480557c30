// The lines of a security group report (line list type 5): the column titles,
// then per line a security command (id 0: a user of a group), its access
// values (one signed value per column: 1 granted, 2 granted by inheritance,
// -1 denied, -2 denied by inheritance), its section text (a user line: the
// user name), a second text (a category override; a user line: the full name)
// and its group. On the wire the titles (u32 count, strings), a u32 line
// count and the lines, each: command id, the access array (item size, count,
// items; 1-byte items as raw signed bytes), the three strings. The list keeps
// the order it was read in.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/CZQString.h"
#include "records/CReportLineList.h"

class CSecurityReportCommandAccessLine {
public:
    CSecurityReportCommandAccessLine() = default;
    virtual ~CSecurityReportCommandAccessLine();

    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Replaces the access values with the item size and count that arrive;
    // false for a line cut short.
    virtual bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    bool IsUserLine() const { return m_commandId == 0; }
    uint32_t GetAccessCount() const { return m_access.GetCount(); }
    // Access value k (1-based) as a signed integer of the array's item size;
    // 0 out of range.
    int32_t GetAccessAt(uint32_t k) const;
    // Replaces an existing value k (1-based) with the low byte of value;
    // 0 or past the end changes nothing.
    void SetAccessAt(uint32_t k, int32_t value);
    // Appends a value (a 1-byte item).
    void AddAccess(int8_t value);

    uint32_t m_commandId = 0;
    CAdvDynamicArray m_access{1};
    CZQString m_sectionText;
    CZQString m_secondText;
    CZQString m_groupName;
};

class CSecurityReportCommandAccessLineList : public CReportLineList {
public:
    CSecurityReportCommandAccessLineList();
    ~CSecurityReportCommandAccessLineList() override;

    // A new list read from the buffer; null when it did not read whole.
    static CSecurityReportCommandAccessLineList* CreateSecurityGroupReportLineListFromBuffer(CZQReqBuffer& buffer);

    void EmptyListAndDeleteContents() override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    // Appends the titles and the lines read; false for a count beyond the
    // bytes that remain or a line cut short.
    bool ReadLineItemsFromReqBuffer(CZQReqBuffer& buffer) override;

    uint32_t GetCount() const { return static_cast<uint32_t>(m_lines.size()); }
    // 1-based; null out of range or for an empty position.
    const CSecurityReportCommandAccessLine* GetCommandAccessLineAt(uint32_t position) const;
    // Takes the line (null: an empty position).
    void AddLine(CSecurityReportCommandAccessLine* line) { m_lines.emplace_back(line); }

    CZQStringList m_columnTitles;

private:
    std::vector<std::unique_ptr<CSecurityReportCommandAccessLine>> m_lines;
};
