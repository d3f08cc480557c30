/*
 * Shows HTML while keeping links, copying and keyboard focus in the program's hands. The
 * constructor settles the page, then its link policy and settings, and routes an unrestricted
 * view's link clicks through slotOpenLink to DocWindow. The load slots keep m_pageLoaded, which
 * focusInEvent reads to decide whether focus moves on. Copying by key, menu or call ends in the
 * page's own actions. LoadNothingExternal acts on the page present when it is called, so a page
 * set later would need it again.
 */
#include "gui/framework/views/CVRQtWebView.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QWebFrame>
#include <QWebHitTestResult>
#include <QWebSettings>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientDoc.h"

namespace {

// What server HTML may never do, in every view.
void SwitchActiveContentOff(QWebSettings* settings) {
    for (QWebSettings::WebAttribute attribute :
         {QWebSettings::JavaEnabled, QWebSettings::JavascriptEnabled, QWebSettings::PluginsEnabled,
          QWebSettings::JavascriptCanOpenWindows, QWebSettings::JavascriptCanAccessClipboard,
          QWebSettings::DeveloperExtrasEnabled, QWebSettings::LocalContentCanAccessRemoteUrls,
          QWebSettings::LocalContentCanAccessFileUrls})
        settings->setAttribute(attribute, false);
}

}  // namespace

// A refused request still yields a real reply, so the page sees an ordinary failed load. The copy
// keeps the request's headers but not its address, and the body is dropped.
QNetworkReply* CVRQtOfflineNetworkManager::createRequest(Operation op, const QNetworkRequest& request,
                                                        QIODevice* data) {
    if (request.url().scheme() == QLatin1String("data")) return QNetworkAccessManager::createRequest(op, request, data);
    // An address no scheme handler takes: the reply fails at once.
    QNetworkRequest refused(request);
    refused.setUrl(QUrl(QStringLiteral("refused:")));
    return QNetworkAccessManager::createRequest(op, refused, nullptr);
}

void CVRQtWebView::LoadNothingExternal() { page()->setNetworkAccessManager(new CVRQtOfflineNetworkManager(page())); }

CVRQtWebView::CVRQtWebView(QWidget* parent, bool restricted, bool noFocus, bool keepDefaultPage)
    : QWebView(parent), m_restricted(restricted) {
    if (noFocus) setFocusPolicy(Qt::NoFocus);
    // The link policy and the settings below belong to the page, so a replacement has to be in
    // place before they are set; otherwise they would go to the discarded page.
    if (!keepDefaultPage) setPage(new CVRQtWebPage(this));
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
    setAcceptDrops(false);
    SwitchActiveContentOff(settings());
    if (restricted)
        settings()->setAttribute(QWebSettings::LinksIncludedInFocusChain, false);
    else
        connect(this, &QWebView::linkClicked, this, &CVRQtWebView::slotOpenLink);
    connect(this, &QWebView::loadStarted, this, &CVRQtWebView::slotLoadStarted);
    connect(this, &QWebView::loadFinished, this, &CVRQtWebView::slotLoadFinished);
}

CVRQtWebView::~CVRQtWebView() {
    // The page's last signals (a load ended by the view's going) come while
    // the base's destructor runs: they no longer reach this part of it.
    disconnect(this, nullptr, this, nullptr);
    PerformGarbageCollection();
}

void CVRQtWebView::slotOpenLink(const QUrl& url) {
    if (m_webLinksOnly && url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) return;
    if (DocWindow) DocWindow->OpenBrowserToAddress(CZQStringFromQString(url.toString()), this);
}

void CVRQtWebView::slotLoadStarted() { m_pageLoaded = false; }

// The result is ignored: a failed load also counts as loaded, and Tab then passes the view by as
// well.
void CVRQtWebView::slotLoadFinished(bool) { m_pageLoaded = true; }

void CVRQtWebView::CopySelectionToClipboard() { page()->triggerAction(QWebPage::Copy); }

void CVRQtWebView::HideContextMenu() { setContextMenuPolicy(Qt::PreventContextMenu); }

void CVRQtWebView::HandleCtrlC(bool on) {
    m_handleCtrlC = on;
    // Replaces the policy the constructor left: switching the keys off takes focus away even from
    // a view built without noFocus.
    setFocusPolicy(on ? Qt::ClickFocus : Qt::NoFocus);
}

void CVRQtWebView::PerformGarbageCollection() {
    // These caches are shared by the whole process, so destroying one view empties them for the
    // others too.
    if (settings()) QWebSettings::clearMemoryCaches();
}

void CVRQtWebView::keyPressEvent(QKeyEvent* event) {
    // The modifiers must be exactly Ctrl; Ctrl+Shift+C goes on to the base class.
    if (event && m_handleCtrlC && event->modifiers() == Qt::ControlModifier &&
        (event->key() == Qt::Key_C || event->key() == Qt::Key_Insert)) {
        page()->triggerAction(QWebPage::Copy);
        event->accept();
        return;
    }
    QWebView::keyPressEvent(event);
}

void CVRQtWebView::focusInEvent(QFocusEvent* event) {
    QWebView::focusInEvent(event);
    if (!event || !m_pageLoaded) return;
    // The widget chain, not the web view's own, which walks the page's links.
    if (event->reason() == Qt::TabFocusReason)
        QWidget::focusNextPrevChild(true);
    else if (event->reason() == Qt::BacktabFocusReason)
        QWidget::focusNextPrevChild(false);
}

void CVRQtWebView::contextMenuEvent(QContextMenuEvent* event) {
    if (!event || !page() || !page()->mainFrame()) return;
    const QWebHitTestResult hit = page()->mainFrame()->hitTestContent(event->pos());
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if ((m_contextActions & kCopyImage) && !hit.pixmap().isNull())
        menu->addAction(pageAction(QWebPage::CopyImageToClipboard));
    if ((m_contextActions & kCopyLink) && !hit.linkUrl().isEmpty())
        menu->addAction(pageAction(QWebPage::CopyLinkToClipboard));
    if ((m_contextActions & kCopySelection) && !page()->selectedText().isEmpty())
        menu->addAction(pageAction(QWebPage::Copy));
    if (menu->actions().isEmpty()) {
        // WA_DeleteOnClose frees a menu when it closes; one never shown has to be deleted here.
        delete menu;
        return;
    }
    menu->popup(event->globalPos());
}
