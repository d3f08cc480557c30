#include "gui/framework/document/CVRMDIWindow.h"

#include <QMdiSubWindow>

CVRMDIWindow::CVRMDIWindow(CMOXClientDoc* doc, MOXDialogType type, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_dialogType(type) {}

CVRMDIWindow::~CVRMDIWindow() = default;

QWidget* CVRMDIWindow::GetGeometryWidget() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
    return this;
}
