// The client document's viewing and editing of files: the view/edit row of
// a file chooses the internal viewer or editor, a selected application, the
// application the desktop associates with the file, or nothing. Server
// versions and shelved files are viewed through temporary copies, read-only
// while shown; editing a server file checks it out into its local path
// first.
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QImageReader>
#include <QMessageBox>
#include <exception>
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/MOXFileVersionToTemp.h"
#include "comms/MOXTemporaryFileOwner.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/VRQtLaunchUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/views/CMOXViewGraphicDlg.h"
#include "gui/framework/views/QFreeImageHandler.h"
#include "gui/framework/document/CMOXDocumentParts.h"
#include "protocol/CZQRequestFileTransfer.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXShelf.h"
#include "records/CMOXViewEditSettings.h"
#include "records/MOX_Constants.h"
#include "foundation/text/ZQShownName.h"

namespace {

// The viewer and editor texts come in pairs. Functions that take a view flag pick one of the pair
// by it, and the shelf view, which has no edit mode, uses the viewer half.
const char* const kNoViewerText = "Error: You must select a viewer for this file type.\nGo to User Options to select a viewer.";
const char* const kNoEditorText =
    "Error: An editor has not been selected for this file type.\nGo to User Options to select an editor.";
const char* const kTooLargeText = "File too large. Unable to view or edit with internal editor.";
const char* const kBadEncodingText = "Invalid file encoding. Unable to view or edit with internal editor.";
const char* const kBadFormatText = "Unable to view or edit file of this format with internal editor.";
const char* const kDisplayFailedText = "There was an error attempting to display the selected file.";
const char* const kSelectedViewerFailedText = "An error occurred while attempting to launch the associated viewer.";
const char* const kSelectedEditorFailedText = "An error occurred while attempting to launch the associated editor.";
const char* const kAssociatedViewerFailedText =
    "An error occurred while attempting to launch the associated viewer.\nThere may not be any viewer associated "
    "with the selected file.";
const char* const kAssociatedEditorFailedText =
    "An error occurred while attempting to launch the associated editor.\nThere may not be any editor associated "
    "with the selected file.";
const char* const kCheckoutComment = "MOX GUI File Edit";

void Refuse(const char* text, QWidget* parent) { VRMessageBox(CZQString(text), parent, QMessageBox::Warning); }

// A list item opened as text: the text types and symbolic links.
bool IsTextItem(const CMOXFileListObj& item) {
    // A link counts as text because the internal view can show it as text: its target path when it
    // is edited, the loaded file when it is viewed.
    return MOXIsTextFileType(item.m_fileType) || item.m_fileType == kMOXFileTypeSymlink;
}

// The file shown: a temporary copy (owned here until it is released or
// kept) or a local file. Unless the path is a local file opened as it is,
// it is made writable again when the copy is released or the call ends.
class ShownFile {
public:
    // With local false the object takes on the duty to make the path writable again. That covers
    // fetched copies and also a checked-out file at its local path, which has no copy to own.
    ShownFile(CMOXClientDoc& doc, bool local) : m_doc(doc), m_local(local) {}
    // The destructor covers the early returns and exceptions of the callers: a copy not yet
    // released or kept is given up here and its path made writable.
    ~ShownFile() { Release(); }
    ShownFile(const ShownFile&) = delete;
    ShownFile& operator=(const ShownFile&) = delete;

    // A temporary copy, read-only while it is shown.
    void TakeCopy(CZQRequestFileTransferResponse* copy) {
        // Takes ownership of the response, which must not be null because its file name is read at
        // once. The object must have been built with local false, or Release would leave the path
        // read-only.
        m_copy.reset(copy);
        m_path = copy->GetLocalFilename();
        zq_chmod_readonly(m_path);
    }
    void SetPath(const CZQString& path) { m_path = path; }
    const CZQString& Path() const { return m_path; }
    void Release() {
        // An empty path means that nothing was fetched or set before the call ended, so there is
        // no mode to restore.
        if (!m_local && !m_path.IsEmpty()) zq_chmod_readwrite(m_path);
        m_copy.reset();
        // From here on the object counts as local, so a second Release, such as the one in the
        // destructor, changes no file mode. The path text stays, and callers still use it in
        // messages and window data.
        m_local = true;
    }
    // An outside application reads the copy: the document keeps it until
    // the last such application has ended (a local file needs nothing).
    void Keep() {
        // Ownership moves to the document here, so the destructor finds no copy to give up. For a
        // checked-out file m_copy is empty and nothing is handed over.
        if (m_copy) m_doc.KeepExternalToolTransfers(m_copy.release(), nullptr);
        // Keeps the destructor from changing the file mode while the application has the file
        // open. A copy kept this way therefore stays read-only.
        m_local = true;
    }
    // Kept as Keep keeps it, made writable again first.
    void KeepWritable() {
        // Must come before Keep, which sets m_local; in the other order this test would fail and
        // the copy would stay read-only.
        if (!m_local && !m_path.IsEmpty()) zq_chmod_readwrite(m_path);
        Keep();
    }

private:
    CMOXClientDoc& m_doc;
    // True when there is no mode left to restore: for a local file opened as it is, and for any
    // file after Release or Keep.
    bool m_local;
    // Empty for local and checked-out files, and again once the copy has been released or handed
    // to the document.
    std::unique_ptr<CZQRequestFileTransferResponse> m_copy;
    // Not cleared by Release or Keep, so references obtained from Path stay valid for the life of
    // this object.
    CZQString m_path;
};

// Reads a local file for the internal text view; false with the reason in
// message (empty when the file cannot be read at all).
bool LoadInternalText(const CZQString& path, QString& text, bool& converted, CZQFile::fileBOM& bom,
                      CZQString& message) {
    // Cleared first because an empty message has a meaning of its own: ShowUnreadable then gives
    // the general text with the path.
    message = CZQString();
    struct stat st;
    // stat follows symbolic links, so the size tested below is that of the target, and a link
    // whose target is gone fails here.
    if (::stat(path.GetSafeStringPtr(), &st) != 0 || ::access(path.GetSafeStringPtr(), R_OK) != 0) return false;
    // The limit itself is still accepted; a file one byte larger is refused before any of it is
    // loaded into memory.
    if (int64_t(st.st_size) > CMOXClientDoc::kMaxInternalTextFileSize) {
        message = kTooLargeText;
        return false;
    }
    CZQString content;
    int kind = CZQFile::fbNone;
    converted = false;
    if (!content.LoadFromFile(path, &converted, &kind)) {
        // The load reports the byte order mark through kind even on failure. With a mark found,
        // the file claims to be text and its encoding is blamed; with none, its format is.
        message = kind != CZQFile::fbNone ? kBadEncodingText : kBadFormatText;
        return false;
    }
    bom = static_cast<CZQFile::fileBOM>(kind);
    text = ToQString(content);
    return true;
}

// Shows the specific reason from LoadInternalText if there is one, else the general text naming
// the path.
void ShowUnreadable(const CZQString& path, const CZQString& message, QWidget* parent) {
    if (!message.IsEmpty()) {
        VRMessageBox(message, parent, QMessageBox::Warning);
        return;
    }
    CZQString text("Unable to retrieve the following file: \n\t");
    text += path;
    text += " \nMake sure the file exists, and that it is readable.";
    VRMessageBox(text, parent, QMessageBox::Warning);
}

// The text of an image that could not be loaded.
CZQString ImageLoadErrorText(CMOXViewGraphicPane::ImageLoadError error) {
    CZQString text;
    // The image library's own message is used only for the unknown error, where it can say more
    // than the fixed text. Other errors have a display text of their own.
    if (error == CMOXViewGraphicPane::IMAGELOADERROR_UNKNOWN && !FIQT_GetLastMessage().IsEmpty()) {
        text = FIQT_GetLastMessage();
        // Cleared once taken, so that a later failure does not show the message of this one.
        FIQT_ClearLastMessage();
    } else {
        CMOXViewGraphicPane::GetDisplayStringForError(error, text);
    }
    if (text.IsEmpty()) text = "Error loading image: Unknown error.";
    return text;
}

// The graphic viewer over the file, modal; the copy is released once the
// image is loaded. False after a message.
bool ShowImage(CMOXClientDoc& doc, QWidget* parent, ShownFile& shown, const CZQString& caption) {
    CMOXViewGraphicDlg dialog(&doc, parent);
    dialog.setWindowTitle(ToShownQText(caption, false));
    const CMOXViewGraphicPane::ImageLoadError error = dialog.LoadImageFile(shown.Path());
    // Released before the modal loop and before any message, so the copy is not held for as long
    // as the user keeps the window open. The dialog works from what it has loaded.
    shown.Release();
    if (error != CMOXViewGraphicPane::IMAGELOADERROR_NOERROR) {
        VRMessageBox(ImageLoadErrorText(error), parent, QMessageBox::Warning);
        return false;
    }
    dialog.exec();
    return true;
}

// The selected application (a command template) started on the file.
bool StartSelectedApplication(CMOXClientDoc& doc, const CZQString& application, const CZQString& path) {
    // Only the command and the first file are filled in; the remaining arguments stay empty
    // because a single file is opened.
    return doc.LaunchExternalApp(application, path, CZQString(), CZQString(), CZQString(), CZQString(), CZQString(),
                                 CZQString());
}

// May return null when the settings have no row for the file, so callers test the result before
// reading it.
const CMOXViewEditSettings* RowFor(const CMOXClientDoc& doc, const CZQString& path, bool view, bool text,
                                   bool graphic) {
    return doc.GetUserOptions().GetViewEditSettings().GetViewEditForFile(path, view, text, graphic);
}

// How a file is opened: the given command template, else the user's setting
// for such a file.
int32_t OpeningChoice(const CMOXClientDoc& doc, const CZQString& path, bool view, bool text, bool graphic,
                      const CZQString& application) {
    // A given command wins over the settings without looking them up, so it works even for a file
    // type that has no row.
    if (!application.IsEmpty()) return CMOXViewEditSettings::kSelected;
    const CMOXViewEditSettings* row = RowFor(doc, path, view, text, graphic);
    // A missing row counts as no default, which LaunchEditFile treats as nothing to open and not
    // as an error.
    return row ? row->m_choice : int32_t(CMOXViewEditSettings::kNoDefault);
}

// The check-out folder recorded for a local path: its folder without
// trailing separators.
CZQString CheckoutFolderOf(const CZQString& localPath) {
    CZQString folder;
    GetDirectoryFromFullFilePathname(localPath, folder, 0);
    // Stops at one character so that the root folder survives: "/work/src//" becomes "/work/src",
    // while "/" stays "/".
    while (folder.GetLength() > 1 && (folder.EndsWith(CZQString("/")) || folder.EndsWith(CZQString("\\"))))
        folder = folder.Left(static_cast<int>(folder.GetLength()) - 1);
    return folder;
}

}  // namespace

// Decides by content, not by name. A byte order mark settles it first, because UTF-16 text holds
// zero bytes and would fail the test below.
bool CMOXClientDoc::IsFileATextFile(const CZQString& path) {
    if (CZQFile::GetFileBOM(path) != CZQFile::fbNone) return true;
    QFile file(ToQString(path));
    // A file that cannot be opened counts as text, so it takes the text path, where loading it in
    // the internal view reports that it is unreadable.
    if (!file.open(QIODevice::ReadOnly)) return true;
    // A zero byte within the first 3000 bytes marks the file as binary. An empty file has none and
    // counts as text.
    return !file.read(3000).contains('\0');
}

// Passes the loaded text on to the registered text opener. For a file without a server item, file
// and checkedOut are null and branch is empty.
void CMOXClientDoc::DisplayInternalTextView(QWidget* parent, const QString& text, bool view, const CZQString& branch,
                                            const CMOXFileListObj* file, const CZQString& path,
                                            bool convertedFromLocal, CZQFile::fileBOM bom, bool* checkedOut,
                                            const CZQString& title) {
    MOXOpeners::Ask<CMOXInternalTextOpener>(*this, parent, text, view, branch, file, path, convertedFromLocal, bom,
                                            checkedOut, title);
}

// Opens a local file by the user's setting for text files, without a server or a change of file
// mode. Returns false after a message, and true when something was opened or the setting asks for
// nothing.
bool CMOXClientDoc::OpenLocalTextFile(const CZQString& path, const CZQString& title, bool view, QWidget* parent) {
    const CMOXViewEditSettings* row = RowFor(*this, path, view, true, false);
    // A missing row is refused here, unlike in LaunchEditFile, where it means no default and ends
    // quietly.
    if (!row || (row->m_choice == CMOXViewEditSettings::kSelected && row->m_selected.IsEmpty())) {
        Refuse(view ? kNoViewerText : kNoEditorText, parent);
        return false;
    }
    switch (row->m_choice) {
    case CMOXViewEditSettings::kInternal:
        try {
            QString text;
            bool converted = false;
            CZQFile::fileBOM bom = CZQFile::fbNone;
            CZQString message;
            if (!LoadInternalText(path, text, converted, bom, message)) {
                ShowUnreadable(path, message, parent);
                return false;
            }
            DisplayInternalTextView(parent, text, view, CZQString(), nullptr, path, converted, bom, nullptr, title);
            return true;
        } catch (const std::exception&) {
            Refuse(kDisplayFailedText, parent);
            return false;
        }
    case CMOXViewEditSettings::kSelected:
        if (StartSelectedApplication(*this, row->m_selected, path))
            return true;
        Refuse(view ? kSelectedViewerFailedText : kSelectedEditorFailedText, parent);
        return false;
    case CMOXViewEditSettings::kAssociated:
        if (VRLaunchAssociatedApplication(path, nullptr)) return true;
        Refuse(view ? kAssociatedViewerFailedText : kAssociatedEditorFailedText, parent);
        return false;
    // The remaining choices, such as no default, open nothing and count as success.
    default:
        return true;
    }
}

// Looks the file up on the server and hands its entry to the overload below. An unknown path, a
// failed request or a folder gives false without a message.
bool CMOXClientDoc::LaunchEditFile(const CZQString& branch, const CZQString& repositoryPath,
                                   const CZQString& fileName, const CZQString& version, const CZQString& localPath,
                                   bool view, bool local, QWidget* parent, bool* checkedOut, bool* fetched,
                                   const CZQString* title, const CZQString& application) {
    CMOXComms* comms = Comms();
    if (!comms) return false;
    CMOXFileList* raw = nullptr;
    const uint8_t status = comms->GetFile(repositoryPath, branch, fileName, raw, nullptr, CZQString(), false,
                                          nullptr, 0);
    // The list must live until the overload returns, since entry was fetched from it. The overload
    // works on its own clone.
    std::unique_ptr<CMOXFileList> list(raw);
    const CMOXFileListObj* entry = status == kCmdStatusOK && list ? list->FetchMOXFileListObjAt(2) : nullptr;
    if (!entry || entry->IsRepository()) return false;
    return LaunchEditFile(branch, entry, version, localPath, view, local, parent, checkedOut, fetched, title,
                          application);
}

// Tells in advance whether LaunchEditFile would hand this local file to an outside application. It
// classifies the path as that method does for a file without a server item, so the two tests must
// change together.
bool CMOXClientDoc::OpensLocalFileOutside(const CZQString& localPath, bool view, const CZQString& application) const {
    const bool isText = localPath.IsEmpty() || IsFileATextFile(localPath);
    const int32_t choice =
        OpeningChoice(*this, localPath, view, isText, IsFileAGraphicFile(localPath, false), application);
    return choice == CMOXViewEditSettings::kSelected || choice == CMOXViewEditSettings::kAssociated;
}

// Works in two stages. First a file to open is obtained: the local one as it is, a fetched copy
// for viewing, or a checked-out local file for editing. Then the choice for that path decides what
// opens it.
bool CMOXClientDoc::LaunchEditFile(const CZQString& branch, const CMOXFileListObj* file, const CZQString& version,
                                   const CZQString& localPath, bool view, bool local, QWidget* parent,
                                   bool* checkedOut, bool* fetched, const CZQString* title,
                                   const CZQString& application) {
    if (!parent) return false;
    // A clone, because the check-out fields are filled in further down and the caller's object is
    // const. It stays null for a local file without a server item.
    std::unique_ptr<CMOXFileListObj> item(file ? file->Clone() : nullptr);
    if (fetched) *fetched = false;
    CMOXComms* comms = Comms();
    if (!comms) return false;
    CZQString repositoryFilePath;
    if (item) GetFullFilePathnameFromDirectoryAndFilename(item->m_repositoryPath, item->m_name, repositoryFilePath);
    // The server's file type decides when there is an item. Otherwise the content is examined, and
    // an empty path counts as text.
    const bool isText = item ? IsTextItem(*item) : (localPath.IsEmpty() || IsFileATextFile(localPath));
    const bool isLinkItem = item && item->m_fileType == kMOXFileTypeSymlink;

    // Declared before the three branches so that each later return, failed ones included, passes
    // through its destructor.
    ShownFile shown(*this, local);
    CZQString displayName;
    CZQString versionText;
    if (local) {
        shown.SetPath(localPath);
        displayName = localPath;
    } else if (view) {
        displayName = repositoryFilePath;
        MOXFetchedVersion copy;
        CMOXResult result;
        {
            CVRChangeCursor wait(Qt::WaitCursor);
            result = MOXFetchFileVersion(*comms, branch, repositoryFilePath, GetEOLFormat(), version, copy);
        }
        // On failure shown still has an empty path, so its destructor touches no file.
        if (!result.Ok()) {
            MOXShowFailure(parent, CZQString("Error getting file: "), result);
            return false;
        }
        // The version actually fetched, which names the copy in the caption even if the caller
        // gave no version.
        versionText = copy.version;
        shown.TakeCopy(MOXTemporaryFileOwner(copy.path).release());
    } else {
        // The version to edit: the given one, else the server's current one,
        // or the one this user has checked out (then nothing is checked out).
        CZQString editVersion = version;
        // Found out only through the listing below, so it stays false when the caller names a
        // version.
        bool mine = false;
        if (editVersion.IsEmpty() && item) {
            CMOXFileList* raw = nullptr;
            const uint8_t listed = comms->GetFile(item->m_repositoryPath, branch, item->m_name, raw, nullptr,
                                                  CZQString(), false, nullptr, 0);
            std::unique_ptr<CMOXFileList> list(raw);
            const CMOXFileListObj* entry = listed == kCmdStatusOK && list ? list->FetchMOXFileListObjAt(2) : nullptr;
            if (entry && entry->IsFile() && entry->m_name.Compare(item->m_name, false) == 0) {
                mine = IsFileCheckedOutByMe(entry);
                // If the server is at 1.7 while this user has 1.5 checked out, 1.5 is edited and
                // no new check-out is made. Without a check-out of their own, 1.7 is used and then
                // checked out.
                editVersion = mine ? entry->m_checkedOutVersion : entry->m_version;
            }
        }
        CZQString errorText;
        uint8_t status = kCmdStatusOK;
        bool checkOutMade = false;
        // checkedOut is read as well as written: a caller that passes true has already made the
        // check-out, so the step is skipped.
        if (!(checkedOut && *checkedOut) && !mine) {
            CMOXProgressDlg progress(parent, CZQString("Check Out"), true);
            progress.hide();
            CMOXEditFileStep step;
            step.repositoryFilePath = repositoryFilePath;
            step.branch = branch;
            step.version = editVersion;
            step.comment = kCheckoutComment;
            step.localDirectory = CheckoutFolderOf(localPath);
            CZQString checkedOutVersion;
            const CMOXResult outcome =
                MOXOpeners::Ask<CMOXCheckOutForEditOpener>(*this, parent, &progress, step, checkedOutVersion);
            status = outcome.status;
            errorText = outcome.text;
            // Cancelling is no error, so there is no message. checkedOut is left as it was and
            // fetched stays false.
            if (status == kCmdStatusCancelled) return false;
            // An existing check-out serves as well as a new one. Mapping it to success before the
            // next line makes checkOutMade true for it too.
            if (status == kCmdStatusAlreadyCheckedOut) status = kCmdStatusOK;
            checkOutMade = status == kCmdStatusOK;
            // The version the server reports replaces the requested one, so the fetch and the item
            // fields below agree with the check-out.
            if (!checkedOutVersion.IsEmpty()) editVersion = checkedOutVersion;
        }
        if (status == kCmdStatusOK) {
            struct stat st;
            // lstat looks at the link itself. access would follow it, so a link with a missing
            // target would seem absent and be fetched again.
            const bool isLink = ::lstat(localPath.GetSafeStringPtr(), &st) == 0 && S_ISLNK(st.st_mode);
            // A readable local file is kept and not fetched over, so changes already in it
            // survive. The get step runs only if nothing usable is there.
            if (isLink || ::access(localPath.GetSafeStringPtr(), R_OK) == 0) {
                // A link is left out because the mode concerns its target, which is not the file
                // being edited.
                if (!isLink && zq_is_chmod_readonly(localPath)) zq_chmod_readwrite(localPath);
            } else {
                CMOXEditFileStep step;
                step.repositoryFilePath = repositoryFilePath;
                step.branch = branch;
                step.version = editVersion;
                step.localPath = localPath;
                const CMOXResult got = MOXOpeners::Ask<CMOXGetForEditOpener>(*this, parent, step);
                status = got.status;
                errorText = got.text;
            }
        }
        if (status != kCmdStatusOK) {
            CMOXResult result = comms->ResultOf(status);
            // The text of the failed step, if it gave one, replaces the general text for the
            // status.
            if (!errorText.IsEmpty()) result.text = errorText;
            MOXShowFailure(parent, CZQString("Error checking out file: "), result);
            return false;
        }
        if (fetched) *fetched = true;
        // Must be read before the next line sets the flag, or an earlier check-out could not be
        // told from this one.
        const bool wasCheckedOut = checkedOut && *checkedOut;
        if (checkedOut) *checkedOut = true;
        if (item && (checkOutMade || mine || wasCheckedOut)) {
            // Brings the clone up to date with the check-out, so that the text view receives an
            // item marked as checked out by this user without another listing.
            item->m_flags |= CMOXFileListObj::kFlagCheckedOut;
            item->m_checkedOutBy = comms->GetUserName();
            item->m_checkedOutVersion = editVersion;
            item->m_checkoutLocation = CheckoutFolderOf(localPath);
            item->m_checkoutComputer = comms->GetClientDescription();
        }
        // shown was built with local false, so this file is also made writable when it is
        // released, which happens before the internal editor opens.
        shown.SetPath(localPath);
        displayName = localPath;
    }

    // A reference into shown, used below even after Release and Keep; both leave the path in
    // place.
    const CZQString& path = shown.Path();
    const bool isGraphic = IsFileAGraphicFile(path, false);
    // Set only when a server version is viewed: "/src/a.txt" fetched at 1.3 is captioned
    // "/src/a.txt (version 1.3)".
    if (!versionText.IsEmpty()) {
        displayName += " (version ";
        displayName += versionText;
        displayName += ")";
    }
    const CMOXViewEditSettings* row = RowFor(*this, path, view, isText, isGraphic);
    const int32_t choice = OpeningChoice(*this, path, view, isText, isGraphic, application);
    const CZQString launcher = !application.IsEmpty() ? application : row ? row->m_selected : CZQString();
    // A given command is never empty here, so this refuses only a row that asks for a selected
    // application but names none.
    if (choice == CMOXViewEditSettings::kSelected && launcher.IsEmpty()) {
        Refuse(view ? kNoViewerText : kNoEditorText, parent);
        return false;
    }

    // A link item opens in the internal view whatever application was chosen, since an outside one
    // would follow the link to its target.
    if (choice == CMOXViewEditSettings::kInternal || isLinkItem) {
        try {
            // A link named like a picture, such as logo.png, is still handled as text.
            if (isGraphic && !isLinkItem) {
                CZQString caption("View File: ");
                caption += ZQShownName(displayName);
                return ShowImage(*this, parent, shown, title ? *title : caption);
            }
            // A file that is neither picture nor text has no internal view; nothing opens and that
            // counts as success.
            if (!isText) return true;
            QString text;
            bool converted = false;
            CZQFile::fileBOM bom = CZQFile::fbNone;
            CZQString message;
            bool loaded;
            // Editing a link means editing its target path, so the link is read and not the file
            // behind it. Viewing loads the fetched copy like other text.
            if (!view && isLinkItem) {
                char target[4096];
                const ssize_t length = ::readlink(path.GetSafeStringPtr(), target, sizeof target);
                // readlink adds no terminating zero, so its length is passed on. If it fails, Qt
                // is asked for the target; if that is empty too, the link is reported as
                // unreadable.
                text = length >= 0 ? QString::fromUtf8(target, int(length)) : QFile::symLinkTarget(ToQString(path));
                loaded = !text.isEmpty();
            } else {
                loaded = LoadInternalText(path, text, converted, bom, message);
            }
            // The text is in memory by now, so the copy is given up and a checked-out file becomes
            // writable before the view opens. The path serves below as a name.
            shown.Release();
            if (!loaded) {
                ShowUnreadable(path, message, parent);
                return false;
            }
            DisplayInternalTextView(parent, text, view, branch, item.get(), path, converted, bom, checkedOut,
                                    title ? *title : CZQString());
            return true;
        } catch (const std::exception&) {
            Refuse(kDisplayFailedText, parent);
            return false;
        }
    }
    if (choice == CMOXViewEditSettings::kSelected) {
        if (StartSelectedApplication(*this, launcher, path)) {
            // The application goes on reading after this call returns, so the copy must outlive
            // shown. If the start failed, the destructor gives it up instead.
            shown.Keep();
            return true;
        }
        Refuse(view ? kSelectedViewerFailedText : kSelectedEditorFailedText, parent);
        return false;
    }
    if (choice == CMOXViewEditSettings::kAssociated) {
        if (VRLaunchAssociatedApplication(path, nullptr))
            shown.Keep();
        else
            Refuse(view ? kAssociatedViewerFailedText : kAssociatedEditorFailedText, parent);
        return true;
    }
    // Reached with no default or an unlisted choice: nothing opens, yet a file checked out above
    // stays checked out.
    return true;
}

// Views a file of a shelf through a temporary copy, with the same choices as LaunchEditFile but no
// edit mode and no given command. Failures are told to the user by message, as there is no return
// value.
void CMOXClientDoc::LaunchViewShelfFile(QWidget* parent, uint32_t shelfId, const CMOXShelfFile* file) {
    CMOXComms* comms = Comms();
    if (!file || !comms) return;
    MOXFetchedVersion copy;
    const CMOXResult result = MOXFetchShelvedFile(*comms, CZQString(), shelfId, GetEOLFormat(), *file, copy);
    if (!result.Ok()) {
        MOXShowFailure(parent, CZQString("Error viewing shelf file: "), result);
        return;
    }
    ShownFile shown(*this, false);
    shown.TakeCopy(MOXTemporaryFileOwner(copy.path).release());
    const CZQString& path = shown.Path();
    const bool isText = MOXIsTextFileType(file->m_fileType);
    // Both must agree: the name comes from the shelf entry, and the image format is read from the
    // copy itself. Text saved as photo.png is therefore not sent to the graphic viewer.
    const bool isGraphic =
        IsFileAGraphicFile(file->m_fileName, true) && !QImageReader::imageFormat(ToQString(path)).isEmpty();
    const CMOXViewEditSettings* row = RowFor(*this, path, true, isText, isGraphic);
    // Returning here drops the copy through the destructor of shown, as do the failed launches
    // below.
    if (!row || (row->m_choice == CMOXViewEditSettings::kSelected && row->m_selected.IsEmpty())) {
        Refuse(kNoViewerText, parent);
        return;
    }
    CZQString caption("View File: ");
    caption += ZQShownName(file->GetFullFilePath());
    // A shelved copy is writable again once shown, also one that an outside
    // application goes on reading.
    switch (row->m_choice) {
    case CMOXViewEditSettings::kAssociated:
        if (VRLaunchAssociatedApplication(path, nullptr))
            shown.KeepWritable();
        else
            Refuse(kAssociatedViewerFailedText, parent);
        return;
    case CMOXViewEditSettings::kSelected:
        if (StartSelectedApplication(*this, row->m_selected, path))
            shown.KeepWritable();
        else
            Refuse(kSelectedViewerFailedText, parent);
        return;
    case CMOXViewEditSettings::kInternal:
        try {
            if (isGraphic) {
                ShowImage(*this, parent, shown, caption);
                return;
            }
            // Neither picture nor text: nothing is shown, and the copy is released on return.
            if (!isText) return;
            QString text;
            bool converted = false;
            CZQFile::fileBOM bom = CZQFile::fbNone;
            CZQString message;
            const bool loaded = LoadInternalText(path, text, converted, bom, message);
            shown.Release();
            if (!loaded) {
                ShowUnreadable(path, message, parent);
                return;
            }
            // Opened for viewing without branch, item or check-out flag, so the view has no server
            // file to tie the text to.
            DisplayInternalTextView(parent, text, true, CZQString(), nullptr, path, converted, bom, nullptr, caption);
        } catch (const std::exception&) {
            Refuse(kDisplayFailedText, parent);
        }
        return;
    default:
        return;
    }
}
