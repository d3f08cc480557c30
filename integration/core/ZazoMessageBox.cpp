/*
 * Builds and runs a modal message box, and keeps the visible flags of the host's menu items in
 * step with the live proxy widgets. The box needs no state beyond its arguments. The menu side
 * shares one item list and one counter: constructing a proxy rewrites the flags of the whole list,
 * and destroying the last one turns them all on.
 */
#include "integration/core/ZazoMessageBox.h"

#include <QIcon>
#include <QPixmap>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "integration/core/ZazoHostKinds.h"

int ZazoMessageBox(QWidget* parent, const CZQString& text, const QPixmap* windowIcon, QMessageBox::Icon icon,
                   int button0, int button1, int button2) {
    // A code of 0 is Qt's NoButton and adds no bit, so a caller with a single button passes 0 for
    // the other two.
    const auto buttons =
        QMessageBox::StandardButtons(QMessageBox::StandardButton(button0) | QMessageBox::StandardButton(button1) |
                                     QMessageBox::StandardButton(button2));
    QMessageBox box(icon, QStringLiteral("Tavrin MOX"), QString(), buttons, parent,
                    Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint);
    if (windowIcon && !windowIcon->isNull()) box.setWindowIcon(QIcon(*windowIcon));
    // The last guard of a text that may name files and folders from outside:
    // it shows as it is, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(ToShownQText(text, true));
    // This follows the text, because the size is worked out from it.
    box.adjustSize();
    CenterQtDialog(&box, 0, 0);
    box.adjustSize();
    return box.exec();
}

namespace {
int gLiveProxies = 0;
}

std::vector<ZazoHostMenuRegistry::Item>& ZazoHostMenuRegistry::Items() {
    static std::vector<Item> items;
    return items;
}

void ZazoHostMenuRegistry::SetItems(const QStringList& titles) {
    Items().clear();
    for (const QString& title : titles) Items().push_back(Item{title, true});
}

QStringList ZazoHostMenuRegistry::VisibleTitles() {
    QStringList out;
    for (const Item& item : Items())
        if (item.visible) out << item.title;
    return out;
}

ZazoCocoaProxyWidget::ZazoCocoaProxyWidget(QWidget* parent) : QWidget(parent) {
    ++gLiveProxies;
    for (auto& item : ZazoHostMenuRegistry::Items()) item.visible = item.title == QLatin1String("NewApplication");
}

ZazoCocoaProxyWidget::~ZazoCocoaProxyWidget() {
    // With two proxies alive, the first destruction lowers the count to 1 and returns; the second
    // reaches 0 and restores the items.
    if (--gLiveProxies > 0) return;
    gLiveProxies = 0;
    for (auto& item : ZazoHostMenuRegistry::Items()) item.visible = true;
}

int ZazoCocoaProxyWidget::LiveCount() { return gLiveProxies; }
