// CCommandAndControl_shellint: the operations a file browser's shell
// extension starts on a selection of local files and folders. It finds the
// selection's branch, repository and mainline from the working-directory
// metadata, shows the operation's option dialog as the shell host (host kind
// 9), makes sure every selected path still lies inside the working directory
// recorded for its repository, runs the operation once for folders and once
// more for files, and reduces file statuses to the shell's action bits and
// icon-overlay values. One adapter exists per process (the TSI_ entry
// points); contexts are passed as untyped pointers, and every operation
// answers 71 without one.
#pragma once

#include <cstdint>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "integration/operations/CCommandAndControl_zazo.h"

class QString;

class CCommandAndControl_shellint : public CCommandAndControl_zazo {
public:
    // The shell's action bits.
    enum Action : int64_t {
        kActionAdd = 0x01,
        kActionCheckin = 0x02,
        kActionCheckout = 0x04,
        kActionGet = 0x08,
        kActionUndoCheckout = 0x10,
        kActionHistory = 0x20,
    };
    // The option-set host bits the adapter sets.
    static constexpr int64_t kFolderMode = 0x1;
    static constexpr int64_t kRecursive = 0x2;

    // Takes an owning use of the hosted Qt application; the destructor gives it back.
    CCommandAndControl_shellint();
    ~CCommandAndControl_shellint() override;

    // Creates the context when *context holds none, proves that a connection
    // and login are possible without a prompt, and releases the connection.
    uint8_t Connect(void** context, const char* hostName);
    uint8_t Disconnect(void* context);
    // Destroys the context (disconnected first); 0.
    uint8_t UnInit(void* context);
    bool IsConnected(void* context);

    // folder: the selection is taken as folders; mac: the dialogs get a
    // hidden stay-on-top parent. The parent window is not used.
    uint8_t Get(void* context, const CZQStringList& paths, bool folder, bool mac, void* parent);
    uint8_t Checkout(void* context, const CZQStringList& paths, bool folder, bool mac, void* parent);
    uint8_t Uncheckout(void* context, const CZQStringList& paths, bool folder, bool mac, void* parent);
    uint8_t Checkin(void* context, const CZQStringList& paths, bool folder, bool mac, void* parent);
    uint8_t Add(void* context, const CZQStringList& paths, bool mac, void* parent);
    using CCommandAndControl_zazo::History;
    // The history of the first path only.
    uint8_t History(void* context, const CZQStringList& paths, bool mac, void* parent);

    // The union of the actions that apply to the paths (0 when the status
    // query failed); one server request for the whole selection.
    uint8_t AvailableActions(void* context, const CZQStringList& paths, int64_t* actions);
    // One overlay value per path into values (count of paths); untouched
    // when the status query fails.
    uint8_t QueryOverlayStatus(void* context, const CZQStringList& paths, int64_t* values);
    // The working directory recorded on the server for the repository, with
    // a trailing "/"; false when none.
    bool GetWorkingDir(void* context, const CZQString& branch, const CZQString& repository, CZQString& workingDir);

    // A status word's overlay value: -1 unknown, 4 changed and out of date,
    // 2 changed, 3 out of date, 1 current, 0 not under version control.
    static int64_t OverlayValue(int64_t status);
    // The actions one status word allows; checkoutBits are 0x04, or 0x06
    // when check-in without check-out is allowed.
    static int64_t ActionsForStatus(int64_t status, int64_t checkoutBits);
    // Whether path lies at or below the working directory (both in NFC with
    // doubled backslashes made single), by whole path components, with
    // ignoreCase the file system's case rule.
    static bool IsInsideWorkingDirectory(const QString& workingDir, const QString& path, bool ignoreCase);
    // Whether the file system holding path treats names differing only in
    // letter case as one name (found by looking the path up with its case
    // changed).
    static bool FileSystemIgnoresCase(const QString& path);
    // The message for a path outside its working directory, at most 1023 bytes.
    static CZQString ChangedWorkingDirectoryText(const CZQString& workingDir, const CZQString& path);

private:
    enum class Kind { kGet, kCheckout, kUncheckout, kCheckin };
    uint8_t FolderOrFileOperation(Kind kind, void* context, const CZQStringList& paths, bool folder, bool mac);
    // 0 when every path lies inside the working directory of its repository;
    // else the message shown and 46.
    uint8_t CheckWorkingDirectories(CConnectionContext* context, QWidget* parent, const CZQStringList& paths,
                                    const CZQString& firstPath, const CZQString& branch,
                                    const CZQString& repository);
};

// The process's one shell adapter, made by the first TSI_Connect; while it
// exists no other family of hosts is served.
extern CCommandAndControl_shellint* g_pcommandcontrolshellint;
