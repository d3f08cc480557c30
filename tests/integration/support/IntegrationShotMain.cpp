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
#include <QMessageBox>
#include <cstdio>
#include <cstring>
#include <string>

#include "gui/framework/dialogs/MOXIconSet.h"
#include "integration/core/CConnectionContext.h"
#include "integration/core/QtInitCapsule.h"
#include "integration/core/ZazoHostKinds.h"
#include "integration/core/ZazoMessageBox.h"
#include "integration/dialogs/CZazoSetWorkingDirectoryDlg.h"
#include "integration/operations/CCommandAndControl_zazo.h"

// The operations object as a host family's adapter derives it.
class ShotAdapter : public CCommandAndControl_zazo {};

int main(int argc, char** argv) {
    std::string dialog = "login", host = "KDev", project = "Web", localPath, message, projectData = "Demo";
    bool locked = false;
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
