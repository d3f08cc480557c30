// A -z server settings file with arbitrary content: read as the command line
// reads it. A read never crashes; a refused file always says why, and an
// accepted one names a port a server can have.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "cli/CMOXCLIParseUtils.h"
#include "foundation/text/CZQString.h"
#include "FuzzTempFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    const std::string path = fuzztmp::Folder("fuzz_cli_server_settings") + "/server.xml";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    CZQString address, key, error;
    uint32_t port = 0;
    const bool ok = CMOXCLIParseUtils::ParseConnectionInfoFromPath(CZQString(path.c_str()), address, port, key, error);
    if (ok && (port == 0 || port > 65535)) __builtin_trap();
    if (!ok && error.IsEmpty()) __builtin_trap();
    return 0;
}
