// CMOXReportsDlg's Create Plug-in: the selected report published as a menu
// item of the repository context menu, in a plug-in file of the client's
// default plug-in folder. The file is written beside its name and renamed
// into place once whole, so that a failed write leaves nothing half done.
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "comms/CMOXComms.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "gui/reports/CMOXReportsDlg.h"
#include "records/CMOXReport.h"

namespace {

// The report's name as a menu item name inside a double-quoted attribute: a
// literal ampersand (not a mnemonic), then escaped for XML.
QString MenuItemName(const QString& name) {
    QString text = name;
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QString escaped;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u >= 0x01 && u <= 0x1F && u != '\t' && u != '\n' && u != '\r') continue;
        if (c == QLatin1Char('&'))
            escaped += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            escaped += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            escaped += QStringLiteral("&gt;");
        else
            escaped += c;
    }
    escaped.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    escaped.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
    return escaped;
}

}  // namespace

QByteArray CMOXReportsDlg::MakePluginFileText(const CZQString& reportName, uint32_t recordId, const CZQString& server,
                                              int64_t port, const char* author) {
    const QString id = QString::number(recordId);
    const QStringList lines = {
        QStringLiteral("<Tavrin-Plugin version=\"1.1\" author=\"%1\"> ").arg(QString::fromUtf8(author)),
        QStringLiteral("  <menu-item name=\"%1\" >").arg(MenuItemName(ToQString(reportName))),
        QStringLiteral("    <location type=\"contextrepository\" /> "),
        QStringLiteral("    <visibility>"),
        QStringLiteral("       <server-name value=\"%1:%2\" />").arg(ToQString(server)).arg(port),
        QStringLiteral("    </visibility>"),
        QStringLiteral("    <enabling>"),
        QStringLiteral("      <branch-selection required=\"true\" /> "),
        QStringLiteral("      <repository-selection required=\"true\" /> "),
        QStringLiteral("      <file-selection required=\"false\" /> "),
        QStringLiteral("    </enabling> "),
        QStringLiteral("    <action path=\"runreport\" id=\"%1\" > ").arg(id),
        QStringLiteral("    </action> "),
        QStringLiteral("  </menu-item >"),
        QStringLiteral("</Tavrin-Plugin>"),
    };
    QByteArray text;
    for (const QString& line : lines) text += line.toUtf8() + '\n';
    return text;
}

void CMOXReportsDlg::slotMakePlugin() {
    CMOXComms* comms = m_main ? m_main->Comms() : nullptr;
    CMOXReport* report = comms && m_reportList ? GetCurrentSelectedReport() : nullptr;
    if (!report) return;
    const QString folder = ToQString(m_main->GetDefaultPluginPath());
    const QString name = QStringLiteral("RunReport_%1.xml").arg(report->GetDBRecordID());
    const QString path = folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
    const QFileInfo place(folder);
    if (!place.isDir() || !place.isReadable()) {
        VRMessageBox(CZQStringFromQString(QStringLiteral("Default plug-in directory does not exist: ") + folder), this,
                     QMessageBox::Critical);
        return;
    }
    const QFileInfo existing(path);
    const bool existed = existing.isFile() && existing.isReadable();
    if (existed &&
        VRAskBox(CZQString("A plug-in file already exists for this report. Do you want to overwite it?"), this,
                 QMessageBox::Warning, "Overwrite", "Cancel", nullptr, CZQString(kMOXProductName), 0, 1) != 0)
        return;
    const QByteArray text =
        MakePluginFileText(report->m_strName, report->GetDBRecordID(), comms->GetServerAddress(),
                           comms->GetServerPort(), MOXMainWindowHost::kSupportMailAddress + std::strlen("mailto:"));
    CZQString tempPath, finalPath;
    const int fd = CZQFile::OpenReplacement(CZQStringFromQString(path), tempPath, finalPath, -1, false);
    bool written = fd >= 0;
    int error = fd >= 0 ? 0 : errno;
    if (written) {
        written = zq_writeall(fd, text.constData(), static_cast<size_t>(text.size()));
        if (!written) error = errno;
        if (written) {
            written = CZQFile::CommitReplacement(fd, tempPath, finalPath);
            if (!written) error = errno;
        } else {
            CZQFile::AbandonReplacement(fd, tempPath);
        }
    }
    if (!written) {
        VRMessageBox(CZQStringFromQString(QStringLiteral("Error creating plug-in file: ") +
                                          QString::fromLocal8Bit(std::strerror(error ? error : EIO)) +
                                          QStringLiteral("\n[") + path + QStringLiteral("]")),
                     this, QMessageBox::Critical);
        return;
    }
    // A file already loaded (a replaced one) takes effect after a restart.
    m_main->LoadNewPlugin(CZQStringFromQString(path));
    QString message = existed ? QStringLiteral("The plug-in definition file was replaced. \nRestart Tavrin MOX for "
                                               "the changes to take effect.\n")
                              : QStringLiteral("The plug-in definition file was added to the default client plug-in "
                                               "directory. \nThe new custom menu item named \"") +
                                    ToShownQString(report->m_strName) +
                                    QStringLiteral("\" can be added to the repository shortcut menu in the User "
                                                   "Options dialog.\n");
    message += QStringLiteral("To customize the menu item name and icon, edit the plug-in configuration file: \n") + path;
    VRMessageBox(CZQStringFromQString(message), this, QMessageBox::Information);
}
