// The transfer engine's local step after a check-in: the version the server
// sent back (or the working file itself) becomes the working file, with the
// reply's time and the read-only state the check-in asks for.
#include <string>

#include "comms/CMOXTransferEngine.h"
#include "comms/MOXPathUtils.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "protocol/CMOXRequestAddFile.h"

using MOXPathUtils::Exists;
using MOXPathUtils::Std;
using MOXPathUtils::Z;

namespace {

CZQString FolderOf(const CZQString& path) {
    const std::string text = Std(path);
    const size_t slash = text.rfind('/');
    return Z(slash == std::string::npos ? "." : slash ? text.substr(0, slash) : "/");
}

}  // namespace

uint8_t CMOXTransferEngine::PlaceCheckedInFile(const CMOXRequestCheckinFile& request,
                                               CMOXRequestCheckinFileResp* reply, uint8_t status,
                                               CZQString& errorText) {
    errorText = CZQString();
    if (status != 0 && status != kStatusCheckedInWithMessage) return status;
    const CZQString localPath = request.GetLocalFilename();
    const CMOXChangelistCheckInEvent& event = request.m_event;
    // A link's mode and time are its target's: they are never touched.
    const bool link = zq_issymlink(localPath);
    if (!event.m_doNotGet) {
        const bool returned = reply && reply->m_fileReturned;
        const CZQString source = returned ? reply->GetLocalFilename() : localPath;
        CVRDateTime time;
        if (returned) time = reply->m_modified;
        if (!link && Exists(localPath)) CZQFile::SetFileReadWrite(localPath);
        if (!(source == localPath)) {
            int error = 0;
            if (source.IsEmpty()) {
                errorText = Z("The server's reply holds no file for " + Std(localPath));
                return kStatusNotPlaced;
            }
            // The returned version comes in writable, as the working file now is.
            const int mode = link ? -1 : CZQFile::PlacedFileMode(localPath) | 0200;
            if (!PlaceFile(source, localPath, link, FolderOf(localPath), errorText, error, mode))
                return kStatusNotPlaced;
            // The working file is the reply's file now; a link was made
            // from it, and it stays with the reply.
            if (!link) reply->ClearLocalFilename();
            if (status == 0 && !link) {
                zq_stat_setmodifiedtime(localPath, time);
                CZQFile::SetFileReadWrite(localPath);
            }
        } else if (status == 0 && !link) {
            CZQFile::SetFileReadWrite(localPath);
        }
    }
    if (status == 0 && !event.m_keepCheckedOut && !link && Exists(localPath)) CZQFile::SetFileReadOnly(localPath);
    return status;
}
