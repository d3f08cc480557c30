// CMOXXMLZQProUIParser: the issue tracker's form package, a set of Qt
// Designer forms that together make the tracker's own item window, built
// into the parser's parent widget and made fit for read-only viewing.
//
// The package: a "vr-ui-interface" root whose "vr-ui-file" children each
// carry forms ("ui" children) and the attributes "parent-control-name" (the
// object name of the widget that receives the form; none: the parent
// widget), "position" (the index in a receiving tab widget or box layout),
// "window-title" (the tab label), "tooltip", "icon" and "icon_data" (Base64
// images: the tab icon and the icon of a tab that holds data). Each form is
// one entry of the parallel lists below, in package order.
//
// Building: the forms without a receiver go into the parent widget, and with
// each built form the forms whose receiver is its top widget; then, in file
// order, each group of remaining forms with one receiver goes into the
// widget of that name when it exists by then (else the group is dropped).
// Every form is built at most once, so a form naming itself as receiver, or
// a chain that loops, builds nothing twice. The form builder loads no
// Designer plug-ins: the package is server data. Icons are decoded only
// within the bounds of MOXDecodeBoundedImage.
//
// Polishing: push buttons are disabled (the view performs no actions) and
// trees lose their root decoration; neither is descended into.
#pragma once

#include <QList>
#include <QString>

#include "gui/issues/CMOXXMLDataParser.h"

class QIcon;

class CMOXXMLZQProUIParser : public CMOXXMLDataParser {
    Q_OBJECT

public:
    CMOXXMLZQProUIParser(QWidget* parent, QBuffer* buffer);
    ~CMOXXMLZQProUIParser() override;

    // False without a parent widget or buffer, or for XML that is not well
    // formed; true otherwise, also for an empty package.
    bool ParseVUDurUserInterface();
    void BuildVUDurUserInterface();
    // The listed files into the widget (null: the parent widget), then the
    // files that go into the widgets just built.
    void BuildVUDurUserInterfaceRecursively(const QList<int>& files, QWidget* receiver);
    // From the widget, or the parent widget when null.
    void PolishVUDurUserInterfaceRecursively(QWidget* widget);

    const QList<QIcon*>& GetHasDataIconList() const { return m_hasDataIcons; }

    // Read access for the views and tests; past the end: the empty value.
    int GetFileCount() const { return m_formBuffers.size(); }
    QString GetParentControlName(int file) const { return m_parentControlNames.value(file); }
    QString GetWindowTitle(int file) const { return m_windowTitles.value(file); }
    int GetPosition(int file) const { return m_positions.value(file); }
    QString GetToolTip(int file) const { return m_toolTips.value(file); }
    QIcon* GetTabIcon(int file) const { return m_tabIcons.value(file); }
    QIcon* GetHasDataIcon(int file) const { return m_hasDataIcons.value(file); }
    bool IsFileBuilt(int file) const { return m_builtFiles.contains(file); }

private:
    void Clear();
    QWidget* LoadForm(int file, QWidget* receiver);
    void PlaceForm(int file, QWidget* form, QWidget* receiver);

    QList<QBuffer*> m_formBuffers;
    QList<QString> m_parentControlNames;
    QList<QString> m_windowTitles;
    QList<int> m_positions;
    QList<QIcon*> m_tabIcons;
    QList<QIcon*> m_hasDataIcons;
    QList<QString> m_toolTips;
    QList<int> m_builtFiles;
    QList<int> m_loadedFiles;  // forms already read from their buffers
};
