// Shelves one file of Main for a test: the bytes, as version 1 (or the
// version given; empty for a new file) of Main/NAME, onto a new shelf named
// "S" of the document's logged-on user.
#pragma once

#include <memory>
#include <string>

#include "gui/framework/document/CMOXClientDoc.h"
#include "support/ShelvedFile.h"
#include "support/TestSupport.h"

namespace tmoxqtest {

// The shelf as the server lists it (with its file), or null when a step
// failed; scratch holds the local copy that is shelved.
inline std::unique_ptr<CMOXShelf> ShelveOneFile(CMOXClientDoc& doc, const tmoxtest::TempDir& scratch,
                                                const std::string& name, const std::string& bytes,
                                                const std::string& version = "1") {
    const std::string source = scratch.write(name, bytes);
    return tmoxtest::ShelveOneFile(*doc.Comms(), "Main", "S", "Main", name.c_str(), source, version);
}

}  // namespace tmoxqtest
