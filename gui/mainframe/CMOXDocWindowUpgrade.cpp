// The client upgrade: the installer package downloaded from the server,
// unpacked into a private folder of the client's own (entries outside it
// refused), its detached signature checked against the maker's public key,
// the programs its permission list names made executable inside the bundle
// only, and the installer bundle started. A package that is unsigned,
// signed with another key or holds a link never starts; every failure after
// the download removes the unpacked folder, and only that folder. The
// failure box says "The installer could not be started." and names only a
// problem met with the permission list.
#include "comms/CMOXComms.h"
#include "comms/CMOXInstallerPackage.h"
#include "foundation/files/CVRZip.h"
#include "foundation/files/CZQRegistry.h"
#include "foundation/files/ZQFileSystem.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/VRQtLaunchUtils.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "records/MOXCmdStatus.h"

namespace {

const char kSigningKeySetting[] = "ClientInstallerSigningKey";
const char kSigningKeyFile[] = "tmox-installer-signing.pem";
const char kInstallerDirSetting[] = "ClientInstallerDir";

void StoreInstallerDir(const CZQString& folder) {
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    settings.SetProperty(kInstallerDirSetting, folder.GetSafeStringPtr(), 0);
}

}  // namespace

CZQString CMOXDocWindow::InstallerSigningKeyPath() {
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    CZQString path;
    if (settings.GetProperty(kSigningKeySetting, path, 0) && !path.IsEmpty()) return path;
    CMOXApplication::GetApplicationDirectory(path);
    if (!path.IsEmpty() && !path.EndsWith(CZQString("/"))) path.Append("/");
    path.Append(kSigningKeyFile);
    return path;
}

CMOXResult CMOXDocWindow::GetClientUpdate() {
    CZQString package;
    CMOXResult downloaded;
    {
        CMOXProgressDlg progress(this, CZQString("Downloading Upgrade Installer"), true);
        progress.SetSingleFileMode(true);
        progress.setFixedSize(400, 100);
        downloaded = Comms()->ResultOf(Comms()->GetACUInstaller(package, &progress));
    }
    if (!downloaded.Ok()) {
        m_clientUpgradeStarted = false;
        return downloaded;
    }
    CZQString folder;
    bool unpacked;
    CZQString extraction;
    {
        CVRZip zip;
        unpacked = zip.UnzipFile(package, folder);
        extraction = zip.GetExtractionFolder();
    }
    zq_remove(package);
    if (!unpacked) {
        VRMessageBox(CZQString("Unable to unzip install package."), this, QMessageBox::NoIcon);
        // Whatever was unpacked before the refusal goes too.
        if (!extraction.IsEmpty()) zq_rmdir_recursive(extraction, true);
        StoreInstallerDir(CZQString());
        m_clientUpgradeStarted = false;
        return CMOXResult::Of(kCmdStatusClientFailure);
    }
    StoreInstallerDir(folder);
    const std::string root(folder.GetSafeStringPtr());
    const std::string bundle = root + MOXInstallerPackage::kBundleName;
    // The permission list first; its problem is the one the box names. A
    // bundle that fails the signature check is never started, and the box
    // says only that.
    std::string problem, unchecked;
    MOXInstallerPackage::SetListedModes(bundle, problem);
    const bool started = MOXInstallerPackage::VerifySignature(bundle, root + MOXInstallerPackage::kSignatureName,
                                                              InstallerSigningKeyPath().GetSafeStringPtr(),
                                                              unchecked) &&
                         launchAppBundleWithNSTask(bundle.c_str());
    if (started) {
        m_clientUpgradeStarted = true;
        return CMOXResult();
    }
    CZQString text("The installer could not be started.");
    if (!problem.empty()) {
        text.Append(" ");
        text.Append(problem.c_str());
    }
    VRMessageBox(text, this, QMessageBox::NoIcon);
    zq_rmdir_recursive(folder, true);
    StoreInstallerDir(CZQString());
    m_clientUpgradeStarted = false;
    return CMOXResult::Of(kCmdStatusClientFailure);
}

void CMOXDocWindow::ClientUpgradeCleanup() {
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    CZQString folder;
    if (!settings.GetProperty(kInstallerDirSetting, folder, 0) || folder.IsEmpty()) return;
    // Only a folder the upgrade unpacked into is removed, whatever the
    // setting names.
    if (MOXInstallerPackage::IsUnpackFolder(folder.GetSafeStringPtr())) zq_rmdir_recursive(folder, true);
    settings.SetProperty(kInstallerDirSetting, "", 0);
}
