// The shell extension's adapter: see CCommandAndControl_shellint.h.
#include "integration/shell/CCommandAndControl_shellint.h"

#include <sys/stat.h>

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "integration/core/CConnectionContext.h"
#include "integration/core/QtInitCapsule.h"
#include "integration/core/ZazoHostKinds.h"
#include "integration/core/ZazoMessageBox.h"
#include "integration/dialogs/CZazoAddFilesDlg.h"
#include "integration/dialogs/CZazoCheckInDlg.h"
#include "integration/dialogs/CZazoCheckoutFilesDlg.h"
#include "integration/dialogs/CZazoGetFilesDlg.h"
#include "integration/dialogs/CZazoUndoCheckoutDlg.h"
#include "integration/options/CZazoActionOptions.h"
#include "integration/options/CZazoAddOptions.h"
#include "integration/options/CZazoCheckinOptions.h"
#include "integration/options/CZazoCheckoutOptions.h"
#include "integration/options/CZazoGetOptions.h"
#include "integration/options/CZazoUndoCheckoutOptions.h"
#include "comms/CMOXComms.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"

namespace {

// The adapter's hold on the hosted Qt application. Never destroyed: the
// adapter lives until the process ends, and an application deleted from the
// exit handlers, after Qt's own statics are gone, crashes the host as it
// quits.
QtInitCapsule& g_shellCapsule = *new QtInitCapsule;

constexpr uint8_t kNoContext = 71;
constexpr uint8_t kCancelled = 76;
constexpr uint8_t kNoWorkingDirectory = 46;
constexpr int kMessageLimit = 1024;

const char* const kNoWorkingDirectoryText =
    "Unable to determine the working directory for the selected file(s). Please use the Tavrin MOX GUI client to "
    "correct this issue.";

// One more use of the application while an operation shows dialogs.
struct CapsuleUse {
    CapsuleUse() { g_shellCapsule.init(false, false); }
    ~CapsuleUse() { g_shellCapsule.uninit(false); }
};

CConnectionContext* ContextOf(void* context) { return static_cast<CConnectionContext*>(context); }

QString Q(const CZQString& text) {
    return QString::fromUtf8(text.GetSafeStringPtr(), static_cast<int>(text.GetLength()));
}
CZQString Z(const QString& text) { return CZQString::fromUTF8(text.toUtf8().constData()); }

// The dialogs' parent with the Mac flag: never shown, always on top.
std::unique_ptr<QWidget> HiddenParent(bool mac) {
    if (!mac) return nullptr;
    auto parent = std::make_unique<QWidget>(nullptr, Qt::WindowStaysOnTopHint);
    parent->setFixedSize(0, 0);
    // At the screen's centre: the boxes centred on it would otherwise open
    // mostly above and left of the screen's corner.
    if (QScreen* screen = QGuiApplication::primaryScreen()) parent->move(screen->availableGeometry().center());
    return parent;
}

void ShowMessage(QWidget* parent, const CZQString& text) {
    ZazoMessageBox(parent, text, g_ppixmapSourceView, QMessageBox::NoIcon, QMessageBox::Ok, 0, 0);
}

// The user's dialog defaults, read again from the settings file.
const CMOXDialogDefaults& FreshDefaults(CConnectionContext* context) {
    context->LoadUserOptions();
    return context->GetUserOptions().GetDialogDefaults();
}

// UTF-8 text, brought to NFC, with doubled backslashes made single.
QString Comparable(const CZQString& text) {
    QString s = Q(text).normalized(QString::NormalizationForm_C);
    s.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return s;
}

// The root of a repository path (the mainline).
CZQString RootOf(const CZQString& repository) {
    const QString r = Q(repository);
    const int slash = r.indexOf(QLatin1Char('/'));
    return slash < 0 ? repository : Z(r.left(slash));
}

// At most limit - 1 bytes of UTF-8, cut before a character that does not fit.
std::string CutAtCharacter(std::string text, size_t limit) {
    if (text.size() < limit) return text;
    size_t end = limit - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

}  // namespace

CCommandAndControl_shellint::CCommandAndControl_shellint() { g_shellCapsule.init(true); }

CCommandAndControl_shellint::~CCommandAndControl_shellint() { g_shellCapsule.uninit(true); }

uint8_t CCommandAndControl_shellint::Connect(void** context, const char* hostName) {
    if (!context) return kNoContext;
    if (!*context) InitializeContext(context, CZQString::fromLocal8Bit(hostName ? hostName : ""), false);
    CConnectionContext* connection = ContextOf(*context);
    if (!connection) return kNoContext;
    // The connect proves the login; its use is given back at once.
    const uint8_t status = connection->ConnectScope(nullptr, false, false).Status();
    connection->GetDocument().SetDiffOnTop(true);
    return status;
}

uint8_t CCommandAndControl_shellint::Disconnect(void* context) {
    CConnectionContext* connection = ContextOf(context);
    return connection ? connection->Disconnect(false) : kNoContext;
}

uint8_t CCommandAndControl_shellint::UnInit(void* context) {
    CConnectionContext* connection = ContextOf(context);
    if (!connection) return kNoContext;
    Uninitialize(connection);
    return 0;
}

bool CCommandAndControl_shellint::IsConnected(void* context) {
    CConnectionContext* connection = ContextOf(context);
    if (!connection) return false;
    connection->ClearLastErrorMessages();
    return true;
}

uint8_t CCommandAndControl_shellint::Get(void* context, const CZQStringList& paths, bool folder, bool mac, void*) {
    return FolderOrFileOperation(Kind::kGet, context, paths, folder, mac);
}

uint8_t CCommandAndControl_shellint::Checkout(void* context, const CZQStringList& paths, bool folder, bool mac,
                                              void*) {
    return FolderOrFileOperation(Kind::kCheckout, context, paths, folder, mac);
}

uint8_t CCommandAndControl_shellint::Uncheckout(void* context, const CZQStringList& paths, bool folder, bool mac,
                                                void*) {
    return FolderOrFileOperation(Kind::kUncheckout, context, paths, folder, mac);
}

uint8_t CCommandAndControl_shellint::Checkin(void* context, const CZQStringList& paths, bool folder, bool mac,
                                             void*) {
    return FolderOrFileOperation(Kind::kCheckin, context, paths, folder, mac);
}

uint8_t CCommandAndControl_shellint::FolderOrFileOperation(Kind kind, void* contextPointer,
                                                           const CZQStringList& paths, bool folder, bool mac) {
    CConnectionContext* context = ContextOf(contextPointer);
    if (!context) return kNoContext;
    CapsuleUse use;
    CZQString first;
    paths.GetStringCopyAt(first, 1);
    if (folder) first = Z(Q(first) + QLatin1Char('/'));
    CZQString branch, repository, mainline, mainlineBranch;
    if (!DetermineBranchRepository(context, first, branch, repository, nullptr, false)) branch = repository = CZQString();
    if (!DetermineMainlineBranch(context, first, mainline, mainlineBranch)) mainline = CZQString();

    const CMOXDialogDefaults& defaults = FreshDefaults(context);
    std::unique_ptr<CZazoActionOptions> options;
    switch (kind) {
        case Kind::kGet: options = std::make_unique<CZazoGetOptions>(defaults); break;
        case Kind::kCheckout: options = std::make_unique<CZazoCheckoutOptions>(defaults); break;
        case Kind::kUncheckout: options = std::make_unique<CZazoUndoCheckoutOptions>(defaults); break;
        case Kind::kCheckin: options = std::make_unique<CZazoCheckinOptions>(defaults); break;
    }
    if (folder) options->SetHostOptionBits(options->GetHostOptionBits() | kFolderMode);
    int result = 1;
    std::unique_ptr<QWidget> parent = HiddenParent(mac);
    const int32_t host = kConnectedAppFileBrowserShell;
    bool recursive = false;
    switch (kind) {
        case Kind::kGet: {
            CZazoGetFilesDlg::PromptForOptions(parent.get(), context, host, mainline, branch, paths, result,
                                               options.get(), folder);
            auto* get = dynamic_cast<CMOXGetEventOptions*>(options->GetEventOptions());
            recursive = options->IsValid() && get && get->m_recursive;
            break;
        }
        case Kind::kCheckout: {
            CZazoCheckoutFilesDlg::PromptForOptions(parent.get(), context, host, branch, paths, result,
                                                    options.get(), folder, mainline);
            auto* checkout = dynamic_cast<CMOXCheckOutEventOptions*>(options->GetEventOptions());
            recursive = options->IsValid() && checkout && checkout->m_recursive;
            break;
        }
        case Kind::kUncheckout: {
            CZazoUndoCheckoutDlg::PromptForOptions(parent.get(), context, host, branch, paths, result,
                                                   options.get(), folder);
            auto* undo = dynamic_cast<CMOXUndoCheckOutEventOptions*>(options->GetEventOptions());
            recursive = options->IsValid() && undo && undo->m_firstFlag;
            break;
        }
        case Kind::kCheckin:
            context->GetDocument().SetDiffOnTop(true);
            CZazoCheckInDlg::PromptForOptions(parent.get(), *context, host, mainline, branch, paths, result,
                                              options.get(), folder, nullptr);
            recursive = static_cast<CZazoCheckinOptions*>(options.get())->GetRecursive();
            break;
    }
    if (recursive) options->SetHostOptionBits(options->GetHostOptionBits() | kRecursive);
    if (result == 0) return kCancelled;
    if (result != 1) return 0;

    const uint8_t checked = CheckWorkingDirectories(context, parent.get(), paths, first, branch, repository);
    if (checked != 0) return checked;

    auto run = [&]() -> uint8_t {
        switch (kind) {
            case Kind::kGet:
                return GetFiles(context, parent.get(), static_cast<CZazoGetOptions&>(*options), paths, CZQString());
            case Kind::kCheckout:
                return CheckoutFiles(context, parent.get(), static_cast<CZazoCheckoutOptions&>(*options), paths,
                                     false, nullptr, nullptr, nullptr);
            case Kind::kUncheckout:
                return UncheckoutFiles(context, parent.get(), static_cast<CZazoUndoCheckoutOptions&>(*options),
                                       paths, nullptr);
            case Kind::kCheckin:
                return CheckinFiles(context, parent.get(), static_cast<CZazoCheckinOptions&>(*options), mainline,
                                    paths, nullptr, nullptr, nullptr);
        }
        return 0;
    };
    uint8_t status = run();
    const uint32_t secondPassFrom = kind == Kind::kUncheckout ? 1 : 2;
    if (status == 0 && paths.GetCount() >= secondPassFrom && (options->GetHostOptionBits() & kFolderMode)) {
        options->SetHostOptionBits(options->GetHostOptionBits() & ~kFolderMode);
        status = run();
    }
    return status;
}

uint8_t CCommandAndControl_shellint::CheckWorkingDirectories(CConnectionContext* context, QWidget* parent,
                                                             const CZQStringList& paths, const CZQString& firstPath,
                                                             const CZQString& branch, const CZQString& repository) {
    // Every path is checked, not only the first, against the working
    // directory of its own repository (looked up once per repository), by
    // the case rule of the file system that holds it.
    std::map<std::pair<std::string, std::string>, std::pair<bool, CZQString>> found;
    const uint32_t count = paths.GetCount() ? paths.GetCount() : 1;
    for (uint32_t i = 1; i <= count; ++i) {
        CZQString path = firstPath, pathBranch = branch, pathRepository = repository;
        // A later path in no working directory at all is held against the
        // first path's.
        if (i > 1) {
            paths.GetStringCopyAt(path, i);
            CZQString ownBranch, ownRepository;
            if (DetermineBranchRepository(context, path, ownBranch, ownRepository, nullptr, false)) {
                pathBranch = ownBranch;
                pathRepository = ownRepository;
            }
        }
        const auto key = std::make_pair(std::string(pathBranch.GetSafeStringPtr()),
                                        std::string(pathRepository.GetSafeStringPtr()));
        auto at = found.find(key);
        if (at == found.end()) {
            CZQString workingDir;
            const bool known = !pathBranch.IsEmpty() && GetWorkingDir(context, pathBranch, pathRepository, workingDir);
            at = found.emplace(key, std::make_pair(known, workingDir)).first;
        }
        if (!at->second.first) {
            ShowMessage(parent, CZQString(kNoWorkingDirectoryText));
            return kNoWorkingDirectory;
        }
        const QString workingDir = Comparable(at->second.second);
        if (!IsInsideWorkingDirectory(workingDir, Comparable(path), FileSystemIgnoresCase(workingDir))) {
            ShowMessage(parent, ChangedWorkingDirectoryText(at->second.second, path));
            return kNoWorkingDirectory;
        }
    }
    return 0;
}

uint8_t CCommandAndControl_shellint::Add(void* contextPointer, const CZQStringList& paths, bool mac, void*) {
    CConnectionContext* context = ContextOf(contextPointer);
    if (!context) return kNoContext;
    CapsuleUse use;
    CZazoAddOptions options(FreshDefaults(context));
    int result = 1;
    CZQString mainline;
    CZQString first;
    if (paths.GetStringCopyAt(first, 1)) {
        const QString path = Q(first);
        const CZQString folder = Z(path.left(path.lastIndexOf(QLatin1Char('/'))));
        CZQString branch, repository;
        if (DetermineBranchRepository(context, folder, branch, repository, nullptr, false)) {
            std::unique_ptr<QWidget> parent = HiddenParent(mac);
            mainline = RootOf(repository);
            CZazoAddFilesDlg::PromptForOptions(parent.get(), context, kConnectedAppFileBrowserShell, mainline, branch,
                                               repository, paths, result, &options);
        }
    }
    if (result == 0) return kCancelled;
    if (result != 1) return 0;
    return AddFiles(context, nullptr, options, mainline, paths, nullptr, nullptr);
}

uint8_t CCommandAndControl_shellint::History(void* contextPointer, const CZQStringList& paths, bool mac, void*) {
    CConnectionContext* context = ContextOf(contextPointer);
    if (!context) return kNoContext;
    CapsuleUse use;
    CZazoHistoryOptions options(FreshDefaults(context));
    std::unique_ptr<QWidget> parent = HiddenParent(mac);
    context->GetDocument().SetDiffOnTop(true);
    CZQString first;
    if (!paths.GetStringCopyAt(first, 1)) return 0;
    bool changed = false;
    return CCommandAndControl_zazo::History(context, parent.get(), first, options, &changed, false);
}

uint8_t CCommandAndControl_shellint::AvailableActions(void* contextPointer, const CZQStringList& paths,
                                                      int64_t* actions) {
    CConnectionContext* context = ContextOf(contextPointer);
    if (!context) return kNoContext;
    const uint32_t count = paths.GetCount();
    std::unique_ptr<int64_t[]> words(new int64_t[count ? count : 1]());
    CZQString mainline, branch;
    int64_t checkoutBits = kActionCheckout;
    if (DetermineMainlineBranch(context, paths, mainline, branch)) {
        std::shared_ptr<CMOXMainlineOptions> mainlineOptions =
            context->ClientCache()->GetMainlineOptions(mainline, true, nullptr);
        if (mainlineOptions && mainlineOptions->GetAllowCheckinWithoutCheckout())
            checkoutBits = kActionCheckout | kActionCheckin;
    }
    const uint8_t status = QueryFileStatus(context, nullptr, paths, words.get(), false);
    int64_t bits = 0;
    if (status == 0)
        for (uint32_t i = 0; i < count; ++i) bits |= ActionsForStatus(words[i], checkoutBits);
    if (actions) *actions = bits;
    return status;
}

uint8_t CCommandAndControl_shellint::QueryOverlayStatus(void* contextPointer, const CZQStringList& paths,
                                                        int64_t* values) {
    CConnectionContext* context = ContextOf(contextPointer);
    if (!context) return kNoContext;
    const uint32_t count = paths.GetCount();
    std::unique_ptr<int64_t[]> words(new int64_t[count ? count : 1]());
    const uint8_t status = QueryFileStatus(context, nullptr, paths, words.get(), false);
    if (status == 0 && values)
        for (uint32_t i = 0; i < count; ++i) values[i] = OverlayValue(words[i]);
    return status;
}

bool CCommandAndControl_shellint::GetWorkingDir(void* contextPointer, const CZQString& branch,
                                                const CZQString& repository, CZQString& workingDir) {
    CConnectionContext* context = ContextOf(contextPointer);
    if (!context) return false;
    try {
        std::unique_ptr<CMOXFileListObj> item(GetFileObject(context, branch, repository, repository, true, nullptr));
        if (item) {
            const CZQString text = MOXRepositoryWorkingDir(*item);
            if (!text.IsEmpty()) {
                workingDir = item->IsRepository() ? Z(Q(text) + QLatin1Char('/')) : text;
                return true;
            }
        }
        CMOXFileList* raw = nullptr;
        const uint8_t status = context->Comms()->GetRepository(repository, branch, raw);
        std::unique_ptr<CMOXFileList> list(raw);
        if (status != 0 || !list) return false;
        QString wanted = Q(repository);
        if (wanted.endsWith(QLatin1Char('/')) || wanted.endsWith(QLatin1Char('\\'))) wanted.chop(1);
        for (uint32_t i = 1; i <= list->GetCount(); ++i) {
            const CMOXFileListObj* entry = list->FetchMOXFileListObjAt(i);
            if (!entry || !entry->IsRepository()) continue;
            QString full = Q(entry->m_repositoryPath);
            if (!entry->m_name.IsEmpty()) full += QLatin1Char('/') + Q(entry->m_name);
            if (Q(entry->m_repositoryPath).compare(wanted, Qt::CaseInsensitive) != 0 &&
                full.compare(wanted, Qt::CaseInsensitive) != 0)
                continue;
            const CZQString text = MOXRepositoryWorkingDir(*entry);
            if (text.IsEmpty()) continue;
            workingDir = Z(Q(text) + QLatin1Char('/'));
            return true;
        }
        return false;
    } catch (...) {
        return false;
    }
}

int64_t CCommandAndControl_shellint::OverlayValue(int64_t status) {
    if (status == -1) return -1;
    const bool changed = (status & 0x800) != 0, outOfDate = (status & 0x20) != 0;
    if (changed && outOfDate) return 4;
    if (changed) return 2;
    if (outOfDate) return 3;
    if (status & 0x1) return 1;
    return 0;
}

int64_t CCommandAndControl_shellint::ActionsForStatus(int64_t status, int64_t checkoutBits) {
    int64_t bits = 0;
    if (status == 0) bits |= kActionAdd;
    if (status & 0x1) bits |= kActionGet | kActionHistory;
    if (status & 0x2) bits |= kActionCheckin | kActionUndoCheckout;
    if ((status & (0x1 | 0x2 | 0x8 | 0x40)) == 0x1) bits |= checkoutBits;
    return bits;
}

bool CCommandAndControl_shellint::IsInsideWorkingDirectory(const QString& workingDir, const QString& path,
                                                           bool ignoreCase) {
    QString root = workingDir;
    while (root.endsWith(QLatin1Char('/'))) root.chop(1);
    const Qt::CaseSensitivity rule = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (path.compare(root, rule) == 0) return true;
    return path.startsWith(root + QLatin1Char('/'), rule);
}

bool CCommandAndControl_shellint::FileSystemIgnoresCase(const QString& path) {
    QString own = path;
    while (own.size() > 1 && own.endsWith(QLatin1Char('/'))) own.chop(1);
    QString other = own;
    for (int i = other.size() - 1; i >= 0; --i) {
        const QChar c = other[i];
        if (c.isLower() || c.isUpper()) {
            other[i] = c.isLower() ? c.toUpper() : c.toLower();
            break;
        }
    }
    if (other == own) return false;
    struct stat first {}, second {};
    if (::stat(own.toUtf8().constData(), &first) != 0) return false;
    if (::stat(other.toUtf8().constData(), &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

CZQString CCommandAndControl_shellint::ChangedWorkingDirectoryText(const CZQString& workingDir,
                                                                   const CZQString& path) {
    QString shown = Q(path);
    const int slash = shown.lastIndexOf(QLatin1Char('/'));
    if (slash > 0 && slash < shown.size() - 1) shown = shown.left(slash + 1);
    const QString text = QStringLiteral(
                             "The working directory file path for the selected file(s) and/or folder(s) has "
                             "changed.\n\nTavrin working directory path:\n\"%1\"\nSelected path:\n\"%2\"\n\n"
                             "Please use the Tavrin MOX GUI client to correct this issue.")
                             .arg(Q(workingDir), shown);
    return CZQString::fromUTF8(CutAtCharacter(text.toUtf8().toStdString(), kMessageLimit).c_str());
}
