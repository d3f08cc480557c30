// The mainlines' own options records: the set-branch-properties request
// changes them and the branch-properties reply carries them, with the
// server's options attached.
#pragma once

#include <memory>
#include <string>

class CMOXMainlineOptions;
class CMOXMainlineOptionsList;

// The mainline's record (a new one named after it when none was stored),
// owning a copy of the server's options.
std::unique_ptr<CMOXMainlineOptions> DevMainlineOptionsFor(const std::string& mainline);
// Keeps a copy of the record without its global options.
void DevStoreMainlineOptions(const std::string& mainline, const CMOXMainlineOptions& options);
// The stored records, each named after its mainline and owning a copy of the
// server's options (the mainline options list of the get-options reply).
CMOXMainlineOptionsList* DevStoredMainlineOptions();
