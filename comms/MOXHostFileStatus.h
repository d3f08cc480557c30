// The status query of host programs (the integration library): for each
// asked file its position in the host's list, its branch, its server path
// and, when the host has one, the text it recorded; the server answers per
// position whether the query failed and the file's status bits.
#pragma once

#include <cstdint>
#include <vector>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"

class CMOXComms;

struct CMOXHostFileStatusAsk {
    uint32_t position = 0;  // in the host's list, from 0
    CZQString branch;
    CZQString serverPath;
    bool hasRecordedText = false;
    CZQString recordedText;
};

struct CMOXHostFileStatus {
    uint32_t position = 0;  // as asked
    bool failed = false;    // the server could not answer for the file
    uint32_t flags = 0;     // the server's status bits
};

// One query for every ask, in order. answers holds the server's answers in
// its order (empty when the reply was of another class).
CMOXResult MOXQueryHostFileStatus(CMOXComms& comms, const std::vector<CMOXHostFileStatusAsk>& asks,
                                  std::vector<CMOXHostFileStatus>& answers);
