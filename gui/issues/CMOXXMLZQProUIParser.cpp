/*
 * Turns one XML document that bundles several Qt forms into live widgets under the parent widget.
 * Parsing splits the document into parallel lists in which index i always describes the same form,
 * then the build step loads each form and hands it to the widget its parent name refers to. Since
 * a loaded form can itself be the receiver of others, building recurses. Two index lists steer
 * this: one holds forms already assigned to a build pass, the other forms whose load was
 * attempted. A last pass adjusts the buttons and trees below the parent widget.
 */
#include "gui/issues/CMOXXMLZQProUIParser.h"

#include <QBoxLayout>
#include <QBuffer>
#include <QDomDocument>
#include <QIcon>
#include <QLayout>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTextStream>
#include <QTreeWidget>

#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/views/CVRQFormBuilder.h"

namespace {

// Null means the attribute is absent, an empty icon that it was there but gave no image. The
// caller owns the result.
QIcon* IconFromAttribute(const QDomElement& file, const QString& name) {
    if (!file.hasAttribute(name)) return nullptr;
    const QImage image = MOXDecodeBoundedBase64Image(file.attribute(name));
    return image.isNull() ? new QIcon() : new QIcon(QPixmap::fromImage(image));
}

}  // namespace

CMOXXMLZQProUIParser::CMOXXMLZQProUIParser(QWidget* parent, QBuffer* buffer) : CMOXXMLDataParser(parent, buffer) {}

CMOXXMLZQProUIParser::~CMOXXMLZQProUIParser() { Clear(); }

// The lists must be emptied together, because a stale index in the built or loaded list would make
// the next parse skip a new form. Widgets already placed are not touched here.
void CMOXXMLZQProUIParser::Clear() {
    qDeleteAll(m_formBuffers);
    qDeleteAll(m_tabIcons);
    qDeleteAll(m_hasDataIcons);
    m_formBuffers.clear();
    m_tabIcons.clear();
    m_hasDataIcons.clear();
    m_parentControlNames.clear();
    m_windowTitles.clear();
    m_positions.clear();
    m_toolTips.clear();
    m_builtFiles.clear();
    m_loadedFiles.clear();
}

bool CMOXXMLZQProUIParser::ParseVUDurUserInterface() {
    if (!m_parentWidget || !m_buffer) return false;
    QDomDocument document;
    // Checked before Clear(), so malformed XML leaves the previous entries intact. A well-formed
    // document with another root tag clears them, adds no forms and still returns true.
    if (!document.setContent(m_buffer->data())) return false;
    Clear();
    const QDomElement root = document.documentElement();
    if (root.tagName() == QLatin1String("vr-ui-interface")) {
        for (QDomElement file = root.firstChildElement(QStringLiteral("vr-ui-file")); !file.isNull();
             file = file.nextSiblingElement(QStringLiteral("vr-ui-file"))) {
            const QString parentName = file.attribute(QStringLiteral("parent-control-name"));
            bool number = false;
            int position = file.attribute(QStringLiteral("position")).toInt(&number);
            if (!number) position = 0;
            const QString title = file.attribute(QStringLiteral("window-title"));
            const QString tooltip = file.attribute(QStringLiteral("tooltip"));
            for (QDomElement form = file.firstChildElement(QStringLiteral("ui")); !form.isNull();
                 form = form.nextSiblingElement(QStringLiteral("ui"))) {
                QString text;
                QTextStream stream(&text);
                form.save(stream, -1);
                auto* buffer = new QBuffer();
                // The data has to be set while the buffer is closed, as QBuffer ignores setData()
                // once it is open.
                buffer->setData(text.toUtf8());
                buffer->open(QIODevice::ReadOnly);
                m_formBuffers.append(buffer);
                m_parentControlNames.append(parentName);
                m_windowTitles.append(title);
                m_positions.append(position);
                m_toolTips.append(tooltip);
                // Each entry its own icons, so that freeing them stays simple.
                m_tabIcons.append(IconFromAttribute(file, QStringLiteral("icon")));
                m_hasDataIcons.append(IconFromAttribute(file, QStringLiteral("icon_data")));
            }
        }
    }
    BuildVUDurUserInterface();
    PolishVUDurUserInterfaceRecursively(m_parentWidget);
    return true;
}

void CMOXXMLZQProUIParser::BuildVUDurUserInterface() {
    QList<int> topLevel;
    // Forms without a parent name go first, so that later lookups by name can find the widgets
    // they bring in.
    for (int i = 0; i < m_formBuffers.size(); ++i)
        if (m_parentControlNames.at(i).isEmpty() && !m_builtFiles.contains(i)) topLevel.append(i);
    m_builtFiles.append(topLevel);
    if (!topLevel.isEmpty()) BuildVUDurUserInterfaceRecursively(topLevel, m_parentWidget);

    for (int i = 0; i < m_formBuffers.size(); ++i) {
        if (m_builtFiles.contains(i)) continue;
        const QString name = m_parentControlNames.at(i);
        QList<int> group;
        // Forms sharing a receiver are built together in document order. With parents "A", "B",
        // "A" at 0, 1, 2, the groups are 0 and 2, then 1.
        for (int j = i; j < m_formBuffers.size(); ++j)
            if (!m_builtFiles.contains(j) && m_parentControlNames.at(j) == name) group.append(j);
        // Marked even if no receiver is found, so this loop tries each group once. Such a form can
        // still be picked up when a form bearing that name is loaded later.
        m_builtFiles.append(group);
        QWidget* receiver = m_parentWidget->objectName() == name ? m_parentWidget
                                                                 : m_parentWidget->findChild<QWidget*>(name);
        if (receiver) BuildVUDurUserInterfaceRecursively(group, receiver);
    }
}

QWidget* CMOXXMLZQProUIParser::LoadForm(int file, QWidget* receiver) {
    if (file < 0 || file >= m_formBuffers.size() || m_loadedFiles.contains(file)) return nullptr;
    // Recorded before loading, so a failed form is not retried and a form naming itself as parent
    // cannot recurse forever.
    m_loadedFiles.append(file);
    CVRQFormBuilder builder;
    return builder.load(m_formBuffers.at(file), receiver);
}

void CMOXXMLZQProUIParser::PlaceForm(int file, QWidget* form, QWidget* receiver) {
    const int position = m_positions.value(file);
    const QString tooltip = m_toolTips.value(file);
    if (auto* tabs = qobject_cast<QTabWidget*>(receiver)) {
        QIcon* icon = m_tabIcons.value(file);
        tabs->insertTab(position, form, icon ? *icon : QIcon(), m_windowTitles.value(file));
        // A position past the end (or before the start) appended the tab.
        if (!tooltip.isEmpty())
            tabs->setTabToolTip(position >= 0 && position < tabs->count() ? position : tabs->count() - 1, tooltip);
        return;
    }
    if (QLayout* layout = receiver->layout()) {
        if (auto* box = qobject_cast<QBoxLayout*>(layout))
            box->insertWidget(position >= 0 && position <= box->count() ? position : -1, form, 0, Qt::Alignment());
        else
            layout->addWidget(form);
        if (!tooltip.isEmpty()) form->setToolTip(tooltip);
    }
}

void CMOXXMLZQProUIParser::BuildVUDurUserInterfaceRecursively(const QList<int>& files, QWidget* receiver) {
    for (const int file : files) {
        QWidget* target = receiver ? receiver : m_parentWidget;
        if (!target) return;
        QWidget* form = LoadForm(file, target);
        if (!form) continue;
        for (QTabWidget* tabs : form->findChildren<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (tabs->count() > 0) tabs->removeTab(0);
        PlaceForm(file, form, target);
        // A form without a name receives nothing (an empty receiver name
        // means the parent widget).
        const QString name = form->objectName();
        if (name.isEmpty()) continue;
        QList<int> inner;
        // Tests the loaded list, not the built one, so forms assigned earlier but left without a
        // receiver are included.
        for (int i = 0; i < m_formBuffers.size(); ++i)
            if (m_parentControlNames.at(i) == name && !m_loadedFiles.contains(i)) inner.append(i);
        for (const int i : inner)
            if (!m_builtFiles.contains(i)) m_builtFiles.append(i);
        if (!inner.isEmpty()) BuildVUDurUserInterfaceRecursively(inner, form);
    }
}

void CMOXXMLZQProUIParser::PolishVUDurUserInterfaceRecursively(QWidget* widget) {
    QWidget* start = widget ? widget : m_parentWidget;
    if (!start) return;
    // Covers widgets that were under the parent before the parse too. Buttons and trees are not
    // descended into.
    for (QObject* child : start->children()) {
        if (auto* button = qobject_cast<QPushButton*>(child)) {
            SetQtMacSizeFix(button);
            button->setEnabled(false);
        } else if (auto* tree = qobject_cast<QTreeWidget*>(child)) {
            tree->setRootIsDecorated(false);
        } else if (auto* inner = qobject_cast<QWidget*>(child)) {
            if (!inner->children().isEmpty()) PolishVUDurUserInterfaceRecursively(inner);
        }
    }
}
