// The host-side version-control status of a list of files: one status query
// (1590) for all of them, its answers turned into the source-code-control
// status words (one signed 64-bit word per file). Nothing is kept between
// calls: every question goes to the server.
#pragma once

#include <cstdint>

#include "comms/CMOXResult.h"

class CConnectionContext;
class CZQStringList;

// Status words of the host interface.
enum : int64_t {
    kZazoStatusControlled = 0x1,
    kZazoStatusCheckedOut = 0x2,
    kZazoStatusOutOther = 0x4,
    kZazoStatusOutExclusive = 0x8,
    kZazoStatusOutMultiple = 0x10,
    kZazoStatusOutOfDate = 0x20,
    kZazoStatusDeleted = 0x40,
    kZazoStatusModified = 0x800,
    kZazoStatusOutByUser = 0x1000,
    kZazoStatusServerFlag80 = 0x4000,
};

// Flags of one answer of the status query.
enum : uint32_t {
    kZazoServerCheckedOut = 0x01,
    kZazoServerByRequester = 0x02,
    kZazoServerByMany = 0x04,
    kZazoServerExclusive = 0x08,
    kZazoServerRemoved = 0x10,
    kZazoServerOutOfDate = 0x40,
    kZazoServerFlag80 = 0x80,
};

// The word of a file from the word the caller set (0, or 0x800 for a file
// changed locally) and one answer of the server.
int64_t ZazoStatusWordFromServer(int64_t callerWord, bool failed, uint32_t serverFlags);

class CZazoStatusCache {
public:
    // The flag is not consulted: every question goes to the server.
    uint8_t QueryFileStatus(CConnectionContext* context, const CZQStringList& branches, const CZQStringList& paths,
                            const CZQStringList& texts, long count, int64_t* status, bool useCache,
                            CMOXResult* result = nullptr);
    // branches: one name for all files or one per file; paths: one server
    // path (repository path and file name) per file; texts may be shorter.
    // 11 without a request when the lengths do not fit; else the query's
    // status. The words of files without a branch, and all words when the
    // query fails, stay as the caller set them. result, when given,
    // receives the status with the query's own text of a failure.
    uint8_t QueryFileStatusFromBackEnd(CConnectionContext* context, const CZQStringList& branches,
                                       const CZQStringList& paths, const CZQStringList& texts, long count,
                                       int64_t* status, CMOXResult* result = nullptr);
};
