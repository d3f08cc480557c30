// What the web editor's tests share: a devserver with the site's repository
// Main/src (a.html, b.html, the folder sub) and Main/empty, the site "Site"
// whose settings name a working directory of Main/src, the stand-in editor
// run as a child process, and a site connected in the test's own process.
#pragma once

#include <QDialog>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QSysInfo>
#include <QtTest>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "integration/core/ZazoTrace.h"
#include "integration/dialogs/CZazoCheckoutFilesDlg.h"
#include "integration/dialogs/CZazoGetFilesDlg.h"
#include "integration/support/ZazoOperationsSupport.h"
#include "integration/webeditor/CCommandAndControl_mdw.h"
#include "records/CMOXFileListObj.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"

namespace webeditortest {

struct Output : std::map<std::string, std::string> {
    // The value, or "<missing>" when the editor printed none.
    std::string at(const std::string& key) const {
        const auto found = find(key);
        return found == end() ? std::string("<missing>") : found->second;
    }
};

// The option dialog of that class answered with OK.
template <class Dialog>
tmoxqtest::Step ClickOK() {
    return tmoxqtest::On<Dialog>([](Dialog& dialog) { dialog.m_buttonOK->click(); });
}

// The entry points' lines of a trace file (begin and result), without
// their date and time.
inline QStringList TraceLines(const std::string& text) {
    QStringList lines;
    for (const QString& line : QString::fromStdString(text).split('\n', Qt::SkipEmptyParts)) {
        const int cut = line.indexOf(" -  ");
        const QString bare = cut >= 0 ? line.mid(cut + 4) : line;
        if (bare.startsWith("Call to ") || bare.startsWith("Successfully processed call to ") ||
            bare.startsWith("Unable to process call to "))
            lines << bare;
    }
    return lines;
}

// count 1024-byte path slots holding the paths.
inline std::vector<char> SlotArray(const std::vector<std::string>& paths) {
    std::vector<char> bytes(paths.size() * kMdwPathSlotBytes + 1, 0);
    for (size_t i = 0; i < paths.size(); ++i)
        std::memcpy(&bytes[i * kMdwPathSlotBytes], paths[i].data(), paths[i].size());
    return bytes;
}

class Site {
public:
    tmoxtest::DevServer m_server;
    std::unique_ptr<tmoxtest::TempDir> m_dir;
    std::string m_work;

    // Starts the devserver with Main/src and Main/empty (and the extra
    // lines and switches), saves ann's login and makes the site's folder a working
    // directory of Main/src (also on the server when asked).
    bool StartSite(const std::vector<std::string>& extra = {}, bool serverKnowsFolder = false,
                   const std::vector<std::string>& switches = {}) {
        m_dir = std::make_unique<tmoxtest::TempDir>();
        m_work = m_dir->path() + "/site";
        std::vector<std::string> args{"--user", "ann:pw", "--user", "bob:pw", "--line", "mainline Main MID-1",
                                      "--line", "repo Main/src", "--line", "file Main/src/a.html text 1 1000 a",
                                      "--line", "file Main/src/b.html text 1 1000 b", "--line", "repo Main/src/sub",
                                      "--line", "repo Main/empty"};
        for (const std::string& line : extra) {
            args.push_back("--line");
            args.push_back(line);
        }
        if (serverKnowsFolder) {
            args.push_back("--line");
            args.push_back("workdiron " + QSysInfo::machineHostName().toStdString() + " ann Main Main/src " + m_work);
        }
        args.insert(args.end(), switches.begin(), switches.end());
        if (!m_server.Start(args)) {
            qWarning("%s", m_server.error().c_str());
            return false;
        }
        zazotest::SaveLogin(m_server, "ann", "pw");
        if (QTest::currentTestFailed()) return false;
        m_dir->write("site/.keep", "");
        m_dir->write("site/new.html", "new\n");
        m_dir->write("site/a.html", "a\n");
        if (!zazotest::MakeWorkingDirectory(QString::fromStdString(m_work), "Main", "Main/src", "MID-1")) return false;
        return WriteZazoDWRegistrySettings("Site", m_work.c_str());
    }

    // Runs the stand-in editor; its name=value lines. A script starts the
    // dialog driver with it.
    Output Host(const QStringList& args, const std::string& script = std::string()) {
        QProcess host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        env.insert("TMOX_BOOT_VOLUME_NAME", "Macintosh HD");
        const std::string scriptPath = m_dir->write("driver.script", script);
        env.insert("TMOX_DIALOG_SCRIPT", QString::fromStdString(scriptPath));
        env.insert("TMOX_DIALOG_MESSAGES", QString::fromStdString(m_dir->file("messages.txt")));
        host.setProcessEnvironment(env);
        host.setWorkingDirectory(QString::fromStdString(m_dir->path()));
        QStringList all{TMOX_SCCI_LIBRARY, script.empty() ? QString("-") : QString(TMOX_DIALOG_DRIVER)};
        all += args;
        host.start(TMOX_WEBEDITOR_HOST, all);
        host.waitForFinished(120000);
        Output out;
        const QString stdoutText = QString::fromUtf8(host.readAllStandardOutput());
        for (const QString& line : stdoutText.split('\n', Qt::SkipEmptyParts)) {
            const int eq = line.indexOf('=');
            if (eq > 0) out[line.left(eq).toStdString()] = line.mid(eq + 1).toStdString();
        }
        if (host.exitCode() != 0) qWarning("host: %s", host.readAllStandardError().constData());
        return out;
    }

    std::string Messages() const { return tmoxtest::TempDir::read(m_dir->file("messages.txt")); }

    // Whether the server lists the name (a file or a repository) in the
    // repository.
    static bool ServerHas(const char* repository, const char* name) {
        return zazotest::ServerListsName(repository, name);
    }

    // The site's folder in the editor's colon form on the boot volume.
    std::string Hfs(const std::string& name) const {
        std::string path = "Macintosh HD" + m_work + "/" + name;
        for (size_t i = std::string("Macintosh HD").size(); i < path.size(); ++i)
            if (path[i] == '/') path[i] = ':';
        return path;
    }

    std::string Local(const std::string& name) const { return m_work + "/" + name; }

    // A site connected in this process through the adapter itself.
    static CConnectionContext* ConnectHere(CCommandAndControl_mdw& adapter, const char* siteName = "Site") {
        uint8_t status = 71;
        char name[64], version[64], description[64];
        adapter.SCS_GetAgentInfo(name, version, description, "Dreamweaver 4.0 [en]", status);
        void* site = nullptr;
        if (!adapter.SCS_Connect(&site, siteName, status)) return nullptr;
        return static_cast<CConnectionContext*>(site);
    }

    // The server's version of a file of Main/src and who has it checked out
    // ("<none>" when the server does not know it).
    static QString ServerState(CCommandAndControl_mdw& adapter, CConnectionContext* site, const char* name) {
        if (site->Connect(nullptr, false, false) != 0) return "<no connection>";
        std::unique_ptr<CMOXFileListObj> object(adapter.GetFileObject(
            site, CZQString("Main"), CZQString("Main/src"), CZQString(name), false, nullptr));
        site->Disconnect(false);
        if (!object) return "<none>";
        return QString("%1 %2")
            .arg(object->m_version.GetSafeStringPtr(), object->m_checkedOutBy.GetSafeStringPtr())
            .trimmed();
    }

    // Gets the files of Main/src into the site's folder, the get dialog
    // accepted.
    bool GetHere(CCommandAndControl_mdw& adapter, CConnectionContext* site, const std::vector<std::string>& names) {
        std::vector<std::string> locals, remotes;
        for (const std::string& name : names) {
            locals.push_back(Local(name));
            remotes.push_back("Main/src/" + name);
        }
        const std::vector<char> local = SlotArray(locals), remote = SlotArray(remotes);
        uint8_t status = 71;
        bool ok = false;
        tmoxqtest::Driver driver({ClickOK<CZazoGetFilesDlg>()});
        driver.Run([&] {
            adapter.SCS_BeforeGet(site, status);
            ok = adapter.SCS_Get(site, remote.data(), local.data(), static_cast<int>(names.size()), status);
            adapter.SCS_AfterGet(site, status);
        });
        return driver.Done() && ok;
    }

    // Checks the file of the site's folder out, the dialog accepted.
    bool CheckOutHere(CCommandAndControl_mdw& adapter, CConnectionContext* site, const char* name) {
        const std::vector<char> local = SlotArray({Local(name)});
        const std::vector<char> remote = SlotArray({std::string("Main/src/") + name});
        uint8_t status = 71, results[1] = {0};
        bool ok = false;
        tmoxqtest::Driver driver({ClickOK<CZazoCheckoutFilesDlg>()});
        driver.Run([&] { ok = adapter.SCS_Checkout(site, remote.data(), local.data(), results, 1, status); });
        adapter.SCS_canGet(site, nullptr, nullptr, 0, status);  // the next check-out asks again
        return driver.Done() && ok && results[0] == 1;
    }

    // Gets name (absent from the site's folder) and checks it out, both
    // dialogs accepted.
    bool CheckOutFresh(CCommandAndControl_mdw& adapter, CConnectionContext* site, const char* name) {
        return GetHere(adapter, site, {name}) && CheckOutHere(adapter, site, name);
    }
};

}  // namespace webeditortest
