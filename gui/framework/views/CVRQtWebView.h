// CVRQtWebView: the HTML view of the desktop client (Qt WebKit). Every link
// a click would follow is delegated: a restricted view drops it, any other
// view hands its text to the client document, which opens it. The page
// itself never navigates. The pages it shows come from the server (news and
// what's new), so no view runs scripts, Java or plug-ins, lets a script open
// windows or reach the clipboard, or lets local content reach remote or
// local files; a restricted view also keeps links out of the focus chain.
//
// The context menu offers only the copy actions the context-action bits
// allow (1 selection, 2 image, 4 link); Ctrl+C and Ctrl+Insert copy when
// HandleCtrlC is on. Once a page has loaded, Tab and Backtab pass the view by.
//
// CVRQtWebPage: the default page, which never interrupts a long script.
// LoadNothingExternal keeps a page given as text (a report) from fetching
// anything: its requests go to CVRQtOfflineNetworkManager. A view showing a
// page it does not trust with local addresses (the server's news) opens web
// links only.
#pragma once

#include <QNetworkAccessManager>
#include <QUrl>
#include <QWebPage>
#include <QWebView>

class CMOXClientDoc;

class CVRQtWebPage : public QWebPage {
    Q_OBJECT

public:
    explicit CVRQtWebPage(QObject* parent = nullptr) : QWebPage(parent) {}

public slots:
    bool shouldInterruptJavaScript() override { return false; }
};

// CVRQtOfflineNetworkManager: answers every request but inline data with an
// error, so a page given as text loads nothing from the network or the disk.
class CVRQtOfflineNetworkManager : public QNetworkAccessManager {
    Q_OBJECT

public:
    explicit CVRQtOfflineNetworkManager(QObject* parent = nullptr) : QNetworkAccessManager(parent) {}

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override;
};

class CVRQtWebView : public QWebView {
    Q_OBJECT

public:
    enum ContextAction { kCopySelection = 1, kCopyImage = 2, kCopyLink = 4 };

    CVRQtWebView(QWidget* parent, bool restricted, bool noFocus, bool keepDefaultPage);
    ~CVRQtWebView() override;

    void CopySelectionToClipboard();
    void HideContextMenu();
    void HandleCtrlC(bool on);
    void PerformGarbageCollection();
    void SetContextActions(int actions) { m_contextActions = actions; }
    // The page loads nothing beyond its own text (inline data excepted).
    void LoadNothingExternal();
    // Only http and https links are handed on; others are dropped.
    void OpenWebLinksOnly() { m_webLinksOnly = true; }
    bool IsRestricted() const { return m_restricted; }
    bool IsPageLoaded() const { return m_pageLoaded; }

    // Receives the links to open; assigned by the creator before a page shows.
    CMOXClientDoc* DocWindow = nullptr;

public slots:
    void slotOpenLink(const QUrl& url);
    void slotLoadStarted();
    void slotLoadFinished(bool ok);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool m_restricted;
    int m_contextActions = kCopySelection | kCopyImage | kCopyLink;
    bool m_handleCtrlC = false;
    bool m_pageLoaded = false;
    bool m_webLinksOnly = false;
};
