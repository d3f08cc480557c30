// Round trips through a request buffer, shared by the record tests.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/wire/CZQReqBuffer.h"

namespace tmoxtest {

// The details of a request buffer: its bytes after the header.
inline std::string Details(const CZQReqBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.GetData()) + CZQReqBuffer::kHeaderSize, b.GetDetailLength());
}

// One kind of record: write puts it in a buffer; reread reads what write wrote
// and writes it again into out.
struct RoundTripRow {
    const char* kind;
    std::function<void(CZQReqBuffer&)> write;
    std::function<void(CZQReqBuffer& in, CZQReqBuffer& out)> reread;
};

// For each row: the read consumes all that was written, and writing what was
// read gives the same details.
template <std::size_t N>
void ExpectRoundTrips(const RoundTripRow (&rows)[N]) {
    for (const RoundTripRow& r : rows) {
        SCOPED_TRACE(r.kind);
        CZQReqBuffer first, second;
        r.write(first);
        first.ResetCursor();
        r.reread(first, second);
        EXPECT_EQ(first.GetRemaining(), 0u);
        EXPECT_EQ(Details(first), Details(second));
    }
}

// A count-prefixed list read from a hostile peer: a negative count and counts
// far beyond the bytes that follow (plus any given) each fail the read and
// leave the list empty. follow writes what comes after the count.
// read reads the list from the buffer (for lists whose reader has another
// name); items gives the list's count afterwards.
inline void ExpectHostileCountsRefusedBy(const std::function<bool(CZQReqBuffer&)>& read,
                                         const std::function<uint32_t()>& items,
                                         const std::function<void(CZQReqBuffer&)>& follow,
                                         std::initializer_list<int> more = {}) {
    std::vector<int> counts = {-1, 0x7FFFFFFF};
    counts.insert(counts.end(), more.begin(), more.end());
    for (int count : counts) {
        CZQReqBuffer hostile;
        hostile += count;
        if (follow) follow(hostile);
        hostile.ResetCursor();
        EXPECT_FALSE(read(hostile)) << count;
        EXPECT_EQ(items(), 0u) << count;
    }
}

template <class List>
void ExpectHostileCountsRefused(List& list, const std::function<void(CZQReqBuffer&)>& follow,
                                std::initializer_list<int> more = {}) {
    ExpectHostileCountsRefusedBy([&list](CZQReqBuffer& b) { return list.ReadFromReqBuffer(b); },
                                 [&list]() { return static_cast<uint32_t>(list.GetCount()); }, follow, more);
}

// A count guard at its limit. The list's bytes are before, a u32 count, then
// after (items in their wire form and whatever follows the list). The largest
// count that items of minBytes each could fill passes the guard: the read goes
// on past the count. One more is refused by the guard itself: the read fails
// with nothing taken after the count. Returns the read of the largest count.
inline bool ExpectCountGuardAtItsLimit(const std::function<bool(CZQReqBuffer&)>& read, uint32_t minBytes,
                                       const std::string& after, const std::string& before = "") {
    const uint32_t limit = static_cast<uint32_t>(after.size()) / minBytes;
    bool atLimit = false;
    for (uint32_t count : {limit, limit + 1}) {
        CZQReqBuffer b;
        const std::string bytes = before + std::string(reinterpret_cast<const char*>(&count), 4) + after;
        b.AddDetail(bytes.data(), static_cast<unsigned>(bytes.size()));
        b.ResetCursor();
        const bool ok = read(b);
        if (count == limit) {
            atLimit = ok;
            if (limit > 0) {
                EXPECT_LT(b.GetRemaining(), after.size()) << "the largest count " << limit << " was refused";
            }
        } else {
            EXPECT_FALSE(ok) << "count " << count << " past " << after.size() << " bytes";
            EXPECT_EQ(after.size(), b.GetRemaining()) << "count " << count << " read past the guard";
        }
    }
    return atLimit;
}

}  // namespace tmoxtest

namespace tmoxtest {

// One record whose read reports a cut: reread reads in and writes what it
// read into out, returning the read's result.
struct CutRow {
    const char* kind;
    std::function<void(CZQReqBuffer&)> write;
    std::function<bool(CZQReqBuffer& in, CZQReqBuffer& out)> reread;
};

// For each row: the whole form reads true, is consumed and writes back the
// same details; every shorter prefix of it reads false.
template <std::size_t N>
void ExpectRoundTripsAndCutsFail(const CutRow (&rows)[N]) {
    for (const CutRow& r : rows) {
        SCOPED_TRACE(r.kind);
        CZQReqBuffer first, second;
        r.write(first);
        const std::string whole = Details(first);
        first.ResetCursor();
        EXPECT_TRUE(r.reread(first, second));
        EXPECT_EQ(first.GetRemaining(), 0u);
        EXPECT_EQ(whole, Details(second));
        for (std::size_t cut = 0; cut < whole.size(); ++cut) {
            CZQReqBuffer in, out;
            if (cut > 0) in.AddDetail(whole.data(), static_cast<unsigned>(cut));
            in.ResetCursor();
            EXPECT_FALSE(r.reread(in, out)) << "cut at " << cut << " of " << whole.size();
        }
    }
}

// A cut row for one record or list type: fill makes a filled value; the
// reread reads into a fresh one and writes it again. MembersCut uses the
// members form, WholeCut the list form.
template <class T>
CutRow MembersCut(const char* kind, std::function<void(T&)> fill) {
    return CutRow{kind,
                  [fill](CZQReqBuffer& b) {
                      T value;
                      fill(value);
                      value.WriteMembersToReqBuffer(b);
                  },
                  [](CZQReqBuffer& in, CZQReqBuffer& out) {
                      T value;
                      const bool ok = value.ReadMembersFromReqBuffer(in);
                      value.WriteMembersToReqBuffer(out);
                      return ok;
                  }};
}

template <class T>
CutRow WholeCut(const char* kind, std::function<void(T&)> fill) {
    return CutRow{kind,
                  [fill](CZQReqBuffer& b) {
                      T value;
                      fill(value);
                      value.WriteToReqBuffer(b);
                  },
                  [](CZQReqBuffer& in, CZQReqBuffer& out) {
                      T value;
                      const bool ok = value.ReadFromReqBuffer(in);
                      value.WriteToReqBuffer(out);
                      return ok;
                  }};
}

}  // namespace tmoxtest
