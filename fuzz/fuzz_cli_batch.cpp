// A batch command file with arbitrary content: "tmox batch FILE" reads it and
// parses every line into its command, running nothing. A parse never crashes
// or waits for input.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "cli/CMOXCLIBatch.h"
#include "cli/CMOXCLICommandFactory.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "FuzzTempFolder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Settings come from an empty home of our own; nothing is read from a terminal.
    const std::string home = fuzztmp::Folder("fuzz_cli_batch");
    ::setenv("HOME", home.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    const std::string path = fuzztmp::Folder("fuzz_cli_batch") + "/batch.txt";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::unique_ptr<CMOXCLICommand> command(CreateCommand(CZQString("batch")));
    auto* batch = dynamic_cast<CMOXCLIBatch*>(command.get());
    if (batch == nullptr) __builtin_trap();
    CZQStringList args;
    args.AddStringToList("tmox");
    args.AddStringToList("batch");
    args.AddStringToList(CZQString(path.c_str()));
    batch->Parse(args);
    return 0;
}
