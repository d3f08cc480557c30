// The host-facing pieces of the library's user interface: the message box
// the host adapters show ("Tavrin MOX", centred over its parent window), and
// ZazoCocoaProxyWidget, the invisible parent of the library's dialogs in the
// Java hosts, which hides the host application's own menus from the menu bar
// while it exists. This machine has no native application menu, so the
// host's top-level menu items are those of ZazoHostMenuRegistry: a host
// stand-in lists them there and reads back which are shown.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QWidget>
#include <vector>

#include "foundation/text/CZQString.h"

class QPixmap;

// Runs the box modally; the code of the button that ended it.
int ZazoMessageBox(QWidget* parent, const CZQString& text, const QPixmap* windowIcon, QMessageBox::Icon icon,
                   int button0, int button1, int button2);

// The host application's top-level menu items.
class ZazoHostMenuRegistry {
public:
    struct Item {
        QString title;
        bool visible = true;
    };
    static std::vector<Item>& Items();
    // Replaces the items by these titles, all shown.
    static void SetItems(const QStringList& titles);
    // The titles of the shown items, in order.
    static QStringList VisibleTitles();
};

class ZazoCocoaProxyWidget : public QWidget {
    Q_OBJECT

public:
    // Shows only the item titled "NewApplication"; hides every other one.
    explicit ZazoCocoaProxyWidget(QWidget* parent = nullptr);
    // Shows the host's items again once no other proxy widget is alive, so
    // that a dialog parented on a second proxy keeps the menus hidden.
    ~ZazoCocoaProxyWidget() override;

    static int LiveCount();
};
