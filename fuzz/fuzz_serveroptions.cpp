// Reads the server options records from arbitrary detail bytes: the first
// byte picks the reader, the rest is the buffer's detail. What was read is
// written again and read back, and the lookups run on the result.
#include <cstddef>
#include <cstdint>

#include "records/CMOXMainlineOptions.h"
#include "records/CMOXOptions.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Reads the buffer into first, writes first to a new buffer and reads that into second. The caller
// owns both objects, so it can query second afterwards. Nothing is compared here: the run tests
// that the writer's output can be read, not that the two are equal.
template <class T, class Read, class Write>
void ReadWriteRead(CZQReqBuffer& buffer, T& first, T& second, Read read, Write write) {
    read(first, buffer);
    CZQReqBuffer again;
    write(first, again);
    // Reading must begin at the first detail, just past the header, wherever the writes left the
    // cursor.
    again.SetCursor(CZQReqBuffer::kHeaderSize);
    read(second, again);
}

// Results are discarded, since the point is that lookups finish on options built from arbitrary
// bytes. Options, mainline options and list entries all go through here, so a lookup added here
// runs for all three.
void Ask(const CMOXOptions& o) {
    CZQString out;
    o.GetEncodingForFileType(6, out);
    o.ShouldFileBeExcludedOnAdd("a.obj");
    o.ShouldDirectoryBeExcludedOnAdd("build");
    o.GetFileTypeForFile("dir/x.c");
    o.GetFileExtensionsForFileType(2, out);
    o.GetDisplayNameValueByRecordID(26002, out);
    CZQString text("Attach to %DFLS_L% and %TCUP_L%");
    CMOXFieldDisplayNameList::ReplaceRenamableFieldCodesInCZQString(text, &o.GetDisplayNameList());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 20) return 0;
    CZQReqBuffer buffer;
    buffer.AddDetail(data + 1, static_cast<unsigned int>(size - 1));
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    // The remainder picks the reader: a first byte of 6 gives 2, the mainline options list, and 7
    // gives 3, the text branch.
    switch (data[0] % 4) {
        case 0: {
            CMOXOptions a(true), b;
            ReadWriteRead(
                buffer, a, b, [](CMOXOptions& o, CZQReqBuffer& x) { o.ReadMembersFromReqBuffer(x); },
                [](CMOXOptions& o, CZQReqBuffer& x) { o.WriteMembersToReqBuffer(x); });
            // Asks the second object, so the lookups run on data that has been through the writer
            // as well as the reader.
            Ask(b);
            break;
        }
        case 1: {
            CMOXMainlineOptions a, b;
            ReadWriteRead(
                buffer, a, b, [](CMOXMainlineOptions& o, CZQReqBuffer& x) { o.ReadMembersFromReqBuffer(x); },
                [](CMOXMainlineOptions& o, CZQReqBuffer& x) { o.WriteMembersToReqBuffer(x); });
            Ask(b);
            break;
        }
        case 2: {
            CMOXMainlineOptionsList a, b;
            ReadWriteRead(
                buffer, a, b, [](CMOXMainlineOptionsList& l, CZQReqBuffer& x) { l.ReadFromReqBuffer(x); },
                [](CMOXMainlineOptionsList& l, CZQReqBuffer& x) { l.WriteToReqBuffer(x); });
            CMOXOptions global;
            b.SetServerOptionsPtrs(&global);
            // The global options are attached before an entry is fetched and queried. The list may
            // hold no entry, hence the null test.
            if (const CMOXMainlineOptions* m = b.FetchOptionsAt(1)) Ask(*m);
            break;
        }
        default: {
            // The texts themselves: validators, splitting and the setters.
            CZQString text;
            // This branch takes the raw bytes after the selector and leaves the request buffer
            // unused.
            text.SetFromUTF8WithLength(data + 1, static_cast<unsigned int>(size - 1));
            CZQString error;
            // The verdicts are ignored on purpose, so the setters below also receive text that the
            // validators reject.
            CMOXOptions::IsFileExtensionsStringValid(text, &error, " :;,");
            CMOXOptions::IsFileExtensionsStringValid(text, &error, ",");
            CMOXOptions::IsFileNameExclusionsStringValid(text, &error, ";");
            CZQStringList list;
            ConvertFileExtensionStringToFileExtensionList(text, list);
            CMOXFileExclusionManager m;
            m.SetExcludedFileExtensions(text);
            m.SetExcludedFileAndDirNames(text);
            m.ShouldFileBeExcludedOnAdd(text);
            CFileExtensionToFileTypeList map;
            map.SetFileExtensionsForFileType(2, text);
            // The raw text and the already split list go through separate overloads, under
            // different types in the same map.
            map.SetFileExtensionsForFileType(3, list);
            map.GetFileTypeForFile(text);
            break;
        }
    }
    return 0;
}
