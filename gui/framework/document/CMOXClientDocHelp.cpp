// The client document's services that leave the program's windows: the
// online help, web and mail addresses in the desktop's handler, printing a
// text, and the About box.
#include <QMessageBox>
#include <QTextDocument>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXAboutBox.h"
#include "gui/framework/dialogs/VRQtLaunchUtils.h"
#include "gui/framework/dialogs/VRQtPrintUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/MOXClientVersion.h"

namespace {

const char kHelpHost[] = "help.tavrinmox.com";
const char kLaunchFailedText[] =
    "Unable to launch the browser. Please make sure your browser is configured and working properly.";

// Schemes compared without regard to case, as URL schemes are.
bool HasKnownScheme(const QString& address) {
    static const char* const kPrefixes[] = {"http://", "https://", "ftp://",   "ftp.",    "file://",    "mailto:",
                                            "telnet://", "news:",  "nntp://",  "tmox://", "zerodedu://"};
    if (address.startsWith(QLatin1Char('\\'))) return true;
    for (const char* prefix : kPrefixes)
        if (address.startsWith(QLatin1String(prefix), Qt::CaseInsensitive)) return true;
    return false;
}

// A critical box with the launcher's reason, or the standard text without one.
void ShowLaunchFailure(QWidget* parent, const char* title, const CZQString& reason) {
    QMessageBox::critical(parent, QString::fromUtf8(title),
                          reason.IsEmpty() ? QString::fromUtf8(kLaunchFailedText) : ToQString(reason));
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool Print(QWidget* parent, QTextDocument& document) { return VRQt_PrintTextDocument(parent, &document, true); }

}  // namespace

bool CMOXClientDoc::CheckHelpSettings(CZQString& browserPath, CZQString& helpAddress, QWidget*) {
    browserPath = "";
    helpAddress = kHelpHost;
    helpAddress.Append("/help.php?product=tavrin&version=");
    Append(helpAddress, MOXClientVersionNumber());
    helpAddress.Append("&type=moxclient");
    return true;
}

bool CMOXClientDoc::OnF1HelpByFilename(const CZQString& text, QWidget* parent) {
    CZQString browser, address;
    CheckHelpSettings(browser, address, parent);
    if (!address.EndsWith(CZQString("/"))) address.Append("/");
    address.Append(text);
    CZQString target("http://");
    target.Append(address);
    CZQString error;
    if (ExecuteApplication(target, &error)) return true;
    ShowLaunchFailure(parent, "Browse Help File", error);
    return false;
}

bool CMOXClientDoc::OnF1HelpByAlias(const CZQString& alias, QWidget* parent) {
    if (alias.IsEmpty()) return OnF1HelpByFilename(CZQString(), parent);
    CZQString text("&topic=");
    for (uint32_t i = 0; i < alias.GetLength(); ++i)
        if (IsAsciiLetter(alias[i])) text.Append(alias[i]);
    return OnF1HelpByFilename(text, parent);
}

bool CMOXClientDoc::OnF1HelpByAlias(const CZQString& alias, const CZQString& tabName, QWidget* parent) {
    CZQString topic = alias;
    topic.Append(tabName);
    return OnF1HelpByAlias(topic, parent);
}

bool CMOXClientDoc::OnF1HelpShowIndex(QWidget* parent) { return OnF1HelpByFilename(CZQString(), parent); }

bool CMOXClientDoc::OnF1HelpShowContents(QWidget* parent) { return OnF1HelpByFilename(CZQString(), parent); }

bool CMOXClientDoc::OnF1HelpShowSearch(QWidget* parent) { return OnF1HelpByFilename(CZQString(), parent); }

bool CMOXClientDoc::CheckBrowserSettings(const CZQString&, bool) { return true; }

void CMOXClientDoc::GetDefaultBrowser(CZQString& path) { path = "/Applications/Internet Explorer.app"; }

void CMOXClientDoc::GetDefaultHelpDirectory(CZQString& path) { path = "/Applications/Tavrin MOX/help"; }

bool CMOXClientDoc::OpenBrowserToAddress(const CZQString& address, QWidget* requester) {
    QString text = ToQString(address);
    if (!HasKnownScheme(text)) text.prepend(QStringLiteral("http://"));
    CZQString error;
    if (ExecuteApplication(CZQStringFromQString(text), &error)) return true;
    ShowLaunchFailure(requester, "Unable to Launch Browser", error);
    return false;
}

bool CMOXClientDoc::OpenEmailClientToAddress(const CZQString& address, QWidget* requester) {
    return OpenBrowserToAddress(address, requester);
}

bool CMOXClientDoc::ExecuteApplication(const CZQString& target, CZQString* error) {
    return VRLaunchAssociatedApplication(target, error);
}

bool CMOXClientDoc::ExecuteApplication(const CZQString& program, const CZQString& document, CZQString* error) {
    return VRLaunchApplicationWithDocuments(program, document, error);
}

bool CMOXClientDoc::PrintStringAsPlainText(QWidget* parent, const CZQString& text) {
    if (!parent || text.IsEmpty()) return false;
    QTextDocument document;
    QFont font(QStringLiteral("Courier"), 10);
    font.setStyleHint(QFont::TypeWriter);
    document.setDefaultFont(font);
    document.setPlainText(ToQString(text));
    return Print(parent, document);
}

bool CMOXClientDoc::PrintStringAsHTML(QWidget* parent, const CZQString& html) {
    if (!parent || html.IsEmpty()) return false;
    QTextDocument document;
    document.setHtml(ToQString(html));
    return Print(parent, document);
}

void CMOXClientDoc::ShowMOXAboutBox(QWidget* parent) {
    if (!CMOXAboutBox::HasSplashPicture()) return;
    CZQString server;
    CMOXComms* comms = Comms();
    const bool known = comms && comms->GetServerAboutText(server) == 0;
    const QString serverText = ToQString(server);
    CMOXAboutBox box(parent, MOXClientVersionText(), known ? &serverText : nullptr);
    box.exec();
}
