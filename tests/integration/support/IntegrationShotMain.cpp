// tmox-integration-shot: a stand-in host without a Qt application of its own
// that shows one of the integration library's windows the way a host call
// reaches it, for scripts/screenshot (TMOX_SCREENSHOT_HOST).
//
//   tmox-integration-shot --dialog login [--host NAME] [--project NAME] [--local-path PATH]
//       the host login dialog of a connection context's login step
//   tmox-integration-shot --dialog workdir [--locked]
//       the repository browser's set working directory dialog
//   tmox-integration-shot --dialog message
//       the adapters' message box
//   tmox-integration-shot --dialog changelists [--project-data MAINLINE] [--local-path PATH]
//       the changelists window a host opens through the operations object
//   tmox-integration-shot --dialog browser [--project NAME] [--local-path PATH] [--no-create]
//       the repository browser of the local path check's "Fix", logged in
//   tmox-integration-shot --dialog createrepo [--project NAME] [--local-path PATH] [--locked]
//       the repository browser's create repository dialog under Demo/src
#include <QMessageBox>
#include <cstdio>
#include <cstring>
#include <string>

#include "gui/framework/dialogs/MOXIconSet.h"
#include "integration/core/CConnectionContext.h"
#include "integration/core/QtInitCapsule.h"
#include "integration/core/ZazoHostKinds.h"
#include "integration/core/ZazoMessageBox.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "integration/dialogs/CMOXRepositoryBrowser.h"
#include "integration/dialogs/CZazoCreateRepositoryDlg.h"
#include "integration/dialogs/CZazoSetWorkingDirectoryDlg.h"
#include "integration/operations/CCommandAndControl_zazo.h"

// The operations object as a host family's adapter derives it.
class ShotAdapter : public CCommandAndControl_zazo {};

int main(int argc, char** argv) {
    std::string dialog = "login", host = "KDev", project = "Web", localPath, message, projectData = "Demo";
    bool locked = false, allowCreate = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 < argc) out = argv[++i];
        };
        if (arg == "--dialog") value(dialog);
        else if (arg == "--host") value(host);
        else if (arg == "--project") value(project);
        else if (arg == "--local-path") value(localPath);
        else if (arg == "--project-data") value(projectData);
        else if (arg == "--locked") locked = true;
        else if (arg == "--no-create") allowCreate = false;
    }
    QtInitCapsule capsule;
    capsule.init(true);
    int result = 0;
    {
        CConnectionContext context(CZQString(host.c_str()), false);
        context.SetProjectName(project.c_str());
        context.SetLocalProjPath(localPath.c_str());
        std::printf("tmox-integration-shot: showing %s\n", dialog.c_str());
        std::fflush(stdout);
        if (dialog == "login") {
            const CZQString name(host.c_str());
            result = context.ConnectionPrompt(nullptr, 9, true, nullptr, &context.GetUserOptions(),
                                              static_cast<CZQRequest::RequestConnectClients>(ZazoClientKindForHost(name)),
                                              &name);
        } else if (dialog == "workdir") {
            CZazoSetWorkingDirectoryDlg box(&context, CZQString("Demo"), CZQString("Demo/src"),
                                            CZQString("/home/demo/src"), !locked, nullptr);
            result = box.exec();
        } else if (dialog == "browser" || dialog == "createrepo") {
            // Both run on the logged-in connection, as the check's do.
            if (context.Connect(nullptr, false, false) != 0) {
                std::fprintf(stderr, "tmox-integration-shot: could not connect\n");
                result = 2;
            } else if (dialog == "browser") {
                context.ClientCache()->Part<CMOXBranchRepoFileModelManager>().SetForceSynchronousFetch(true);
                CMOXRepositoryBrowser browser(nullptr, &context, allowCreate, CZQString(project.c_str()),
                                              CZQString(localPath.c_str()), 1);
                result = browser.exec();
            } else {
                CZazoCreateRepositoryDlg box(&context, CZQString("Demo"), CZQString("Demo/src"),
                                             CZQString("/home/demo/src"), !locked, nullptr);
                box.SetDefaultRepositoryName(CZQString(project.c_str()));
                box.SetDefaultRepositoryWorkingPath(CZQString(localPath.empty() ? "/home/demo/web" : localPath.c_str()));
                result = box.exec();
            }
            if (result != 2) context.Disconnect(true);
        } else if (dialog == "message") {
            result = ZazoMessageBox(nullptr, CZQString("The file has been checked in."), g_ppixmapConnect,
                                    QMessageBox::NoIcon, QMessageBox::Ok, 0, 0);
        } else if (dialog == "changelists") {
            context.SetExtProjectData(projectData.c_str());
            ShotAdapter adapter;
            bool changed = false;
            result = adapter.ShowChangelists(&context, nullptr, CZQString(localPath.c_str()), &changed, true);
        } else {
            std::fprintf(stderr, "unknown dialog %s\n", dialog.c_str());
            result = 2;
        }
    }
    capsule.uninit();
    return result == 2 ? 2 : 0;
}
