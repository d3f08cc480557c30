// The lines of a report line list held in reply order: each owned, an empty
// position allowed (null), 1-based access. Written as a u32 count of the
// lines present and each present line; read as a count bounded by the bytes
// that remain (minBytes the smallest line) and that many lines appended.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqCountBounds.h"
#include "records/CReportLineList.h"

template <class Line>
class TReportLineVector {
public:
    uint32_t GetCount() const { return static_cast<uint32_t>(m_lines.size()); }
    // 1-based; null out of range or for an empty position.
    const Line* GetLineAt(uint32_t position) const {
        return position >= 1 && position <= GetCount() ? m_lines[position - 1].get() : nullptr;
    }
    // Takes the line (null: an empty position).
    void AddLine(Line* line) { m_lines.emplace_back(line); }
    // Deletes the lines from the last to the first.
    void DeleteLines() {
        while (!m_lines.empty()) m_lines.pop_back();
    }
    void WriteLines(CZQReqBuffer& buffer) const {
        uint32_t present = 0;
        for (const auto& line : m_lines) present += line ? 1 : 0;
        buffer += static_cast<unsigned int>(present);
        buffer.SetBlockSize(CReportLineList::kWriteBlock);
        for (const auto& line : m_lines)
            if (line) line->WriteToReqBuffer(buffer);
    }
    bool ReadLines(CZQReqBuffer& buffer, uint32_t minBytes) {
        unsigned int count = 0;
        if (!buffer.GetDetail(&count) || !ZQCountFits(count, minBytes, buffer)) return false;
        m_lines.reserve(m_lines.size() + count);
        for (uint32_t i = 0; i < count; ++i) {
            auto line = std::make_unique<Line>();
            if (!line->ReadFromReqBuffer(buffer)) return false;
            m_lines.push_back(std::move(line));
        }
        return true;
    }
    // Orders the lines by less, keeping the order of equal lines.
    template <class Less>
    void SortLines(Less less) {
        std::stable_sort(m_lines.begin(), m_lines.end(),
                         [&](const auto& a, const auto& b) { return less(a.get(), b.get()); });
    }

private:
    std::vector<std::unique_ptr<Line>> m_lines;
};
