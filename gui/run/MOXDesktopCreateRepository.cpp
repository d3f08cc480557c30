/*
 * Creates a repository through the document's connection and then, as a second step, sets its
 * working directory through the client cache manager. The order matters: the folder text is
 * checked before the create request goes out, and the folder is set only once the server has
 * accepted the repository, so a folder failure does not undo the creation. Refusals become message
 * boxes unless the caller asks for silence. A folder conflict is put to the user and, when the
 * user takes the folder anyway, the same request is sent again with a conflict code.
 */
#include "gui/run/MOXDesktopCreateRepository.h"

#include <QDir>
#include <QMessageBox>

#include <cstdio>
#include <cstring>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/MOXCmdStatus.h"

const char* const kMOXCreateRepoRelativeFolderText =
    "Error setting working directory: The working directory must be a full path, such as /home/me/src.";
const char* const kMOXWorkingFolderFilesText =
    "An error occurred when trying to create the necessary Tavrin MOX files for the new\n"
    "working directory.  Make sure that you have permission to access the specified directory,\n"
    "and that the drive is not full.  This may affect your ability to use this repository.";

namespace {

// Conflict codes for SetWorkingDirectory. The first try passes 0; one of these goes out only after
// the user has pressed the matching button in SetFolder.
constexpr uint32_t kConflictRemove = 1;
constexpr uint32_t kConflictIgnore = 2;

const char kAddFailedPrefix[] = "An error occurred while trying to add the repository. ";
const char kWorkingDirFailedPrefix[] = "The repository was created, but its working directory was not set: ";
const char kNoFullPathText[] =
    "Error setting working directory: Could not get the full directory path from the relative directory entered.";
const char kNoPermissionText[] = "You do not have the required permissions to %s.";
const char kInvalidNameText[] =
    "Invalid repository name. A repository name cannot be empty or contain the following characters: / \\ * ? :";
const char kExistsText[] =
    "Unable to add the repository%s\"%s\"\nbecause a repository with the same name and parent already exists.";
const char kConflictQuestion[] = "\nAre you sure you want to assign the working directory to this repository?";

// Fills one or two %s places. The buffer also counts the characters of each %s, so the result
// fits: a format of 10 characters with one %s and a name of 5 needs 14 bytes with the terminator
// and gets 16. With a single %s the second text is ignored; a third %s would read an argument that
// is not there.
CZQString Filled(const char* format, const CZQString& first, const CZQString& second = CZQString()) {
    std::vector<char> text(std::strlen(format) + first.GetLength() + second.GetLength() + 1);
    std::snprintf(text.data(), text.size(), format, first.GetSafeStringPtr(), second.GetSafeStringPtr());
    return CZQString(text.data());
}

// The working directory as it is sent: native separators, blanks trimmed.
QString TrimmedFolder(const CZQString& typed) { return QDir::toNativeSeparators(ToQString(typed)).trimmed(); }

// A typed folder that would be resolved against whatever folder the client
// was started from.
bool IsRelativeFolder(const QString& folder) { return !folder.isEmpty() && !QDir::isAbsolutePath(folder); }

void WarnBox(QWidget* parent, const CZQString& text, QMessageBox::Icon icon = QMessageBox::Warning) {
    VRMessageBox(text, parent, icon, g_ppixmapCreateRepo);
}

// The question about a repository that exists already; 59, or 76 for Cancel.
uint8_t AskExisting(QWidget* parent, const CZQString& fullPath, bool* ignoreExisting) {
    // A path longer than 50 stays on the line of the sentence after a space; one of 50 or less
    // starts a line of its own.
    const CZQString separator(fullPath.GetLength() > 50 ? " " : "\n");
    const CZQString text = Filled(kExistsText, separator, fullPath);
    // Without a flag there is nowhere to keep an Ignore All, so the box only informs and the
    // answer does not matter.
    if (!ignoreExisting) {
        CVRMessageBox box(text, parent, g_ppixmapCreateRepo, CVRMessageBox::MBOK);
        box.exec();
        return kCmdStatusRepositoryAlreadyExists;
    }
    CVRMessageBox box(text, parent, g_ppixmapCreateRepo, CVRMessageBox::MBIgnore, CVRMessageBox::MBIgnoreAll,
                      CVRMessageBox::MBCancel);
    // Ignore and Ignore All both return the "already exists" status; they differ only in the flag,
    // which keeps the next call with it from asking. Cancel alone returns another status, so a
    // caller working through several repositories can tell it from a refusal.
    switch (box.exec()) {
        case CVRMessageBox::MBIgnoreAll:
            *ignoreExisting = true;
            return kCmdStatusRepositoryAlreadyExists;
        case CVRMessageBox::MBCancel:
            return kCmdStatusCancelled;
        default:
            return kCmdStatusRepositoryAlreadyExists;
    }
}

// The working directory of a repository that exists now; its status.
uint8_t SetFolder(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch, const CZQString& fullPath,
                  const QString& folder, bool allowChild, bool createLocalDir, bool checkLocalDir, bool silent) {
    CZQString local;
    if (!GetFullPathFromAnyPathInput(CZQStringFromQString(folder), local)) {
        if (!silent) WarnBox(parent, CZQString(kNoFullPathText), QMessageBox::NoIcon);
        return kCmdStatusOK;
    }
    CMOXClientCacheManager* cache = doc->ClientCache();
    if (!cache) return kCmdStatusClientFailure;
    // Both tries go through this one call, so the second differs from the first in nothing but the
    // conflict code.
    auto send = [&](uint32_t conflict) {
        return cache->SetWorkingDirectory(parent, branch, fullPath, local, false, allowChild, checkLocalDir, conflict,
                                          createLocalDir);
    };
    const uint8_t status = send(0);
    // Declined, or a folder that could not be made: told by the layer below.
    if (status == kCmdStatusCancelled) return kCmdStatusOK;
    // Only a validation error counts as a conflict the user can settle. Any other status, success
    // included, goes straight back to the caller.
    if (status != kCmdStatusDataValidationError) return status;
    if (silent) return kCmdStatusOK;
    CZQString question(doc->Comms()->ResultOf(status).text);
    question += kConflictQuestion;
    const int answer = VRAskBox(question, parent, QMessageBox::Warning, "&Remove Conflict",
                                "&Ignore Conflict", "&Skip", CZQString("Set Working Directory"), 0, 2);
    // Buttons count from 0: Remove is 0, Ignore is 1, Skip is 2. Any answer but the first two
    // sends nothing more and returns OK, so the caller shows no failure for a folder the user
    // chose to leave out.
    if (answer != 0 && answer != 1) return kCmdStatusOK;
    // The second call's status as it stands: the user chose to take the
    // folder, so one not set after all is told.
    return send(answer == 0 ? kConflictRemove : kConflictIgnore);
}

}  // namespace

// Goes through the same trimming as the creation, so a dialog asking here beforehand gets the same
// verdict: " src " is relative, an empty text is not.
bool MOXIsRelativeWorkingFolder(const CZQString& typed) { return IsRelativeFolder(TrimmedFolder(typed)); }

uint8_t MOXDesktopCreateRepository(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch, const CZQString& name,
                                   const CZQString& fullPath, const CZQString& parentPath, const CZQString& comments,
                                   const CZQString& workingDir, bool inherit, bool allowChild, bool createLocalDir,
                                   bool checkLocalDir, bool* ignoreExisting, bool silent, bool* created) {
    // Cleared before the first return, so every early exit leaves the caller with false.
    if (created) *created = false;
    if (!doc || !doc->Comms()) return kCmdStatusClientFailure;
    CMOXComms& comms = *doc->Comms();
    const QString folder = TrimmedFolder(workingDir);
    // An inherited folder is never sent, so its text is not checked either.
    if (!inherit && IsRelativeFolder(folder)) {
        if (!silent) WarnBox(parent, CZQString(kMOXCreateRepoRelativeFolderText));
        return kCmdStatusInvalidParameter;
    }
    const CMOXResult made = comms.CreateRepository(branch, parentPath, name, comments);
    const uint8_t status = made.status;
    const CZQString& replyText = made.text;
    if (status != kCmdStatusOK) {
        // An existing repository the caller accepts (Ignore All) is no error.
        if (silent || (status == kCmdStatusRepositoryAlreadyExists && ignoreExisting && *ignoreExisting))
            return status;
        // The server's own text wins over the client's wording; the cases below, the question
        // about an existing repository among them, are reached only by a refusal without text.
        if (!replyText.IsEmpty()) {
            WarnBox(parent, replyText);
            return status;
        }
        switch (status) {
            case kCmdStatusNoSecurityAccess:
                WarnBox(parent, Filled(kNoPermissionText, CZQString("create repository")));
                return status;
            case kCmdStatusInvalidName:
                WarnBox(parent, CZQString(kInvalidNameText));
                return status;
            case kCmdStatusRepositoryAlreadyExists:
                return AskExisting(parent, fullPath, ignoreExisting);
            default:
                MOXShowStatusFailure(parent, CZQString(kAddFailedPrefix), CMOXResult::Of(status),
                                     g_ppixmapCreateRepo);
                return status;
        }
    }
    // Set before the folder is tried: from here on the repository exists whatever status is
    // returned, and a caller must look at this flag, not at the status, to know it.
    if (created) *created = true;
    // An empty folder means that none was wanted, which is a full success.
    if (inherit || folder.isEmpty()) return kCmdStatusOK;
    const uint8_t set =
        SetFolder(parent, doc, branch, fullPath, folder, allowChild, createLocalDir, checkLocalDir, silent);
    if (silent) return set;
    // The server holds the mapping; only the folder's own files are missing.
    if (set == kCmdStatusCannotEditHiddenFile) {
        VRMessageBox(CZQString(kMOXWorkingFolderFilesText), parent, QMessageBox::Warning);
    } else if (set != kCmdStatusOK) {
        // The prefix says that the repository was created, so that the user does not take the
        // folder's failure for a failed creation and try again.
        MOXShowFailure(parent, CZQString(kWorkingDirFailedPrefix), comms.ResultOf(set), g_ppixmapCreateRepo);
    }
    return set;
}
