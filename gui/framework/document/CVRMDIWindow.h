// The base of the client's document windows: a widget that knows its client
// document and its dialog type. Docked, it lives in an MDI sub-window of the
// main window, which then carries its size and position.
#pragma once

#include <QWidget>

#include "gui/framework/dialogs/MOXDialogTypes.h"

class CMOXClientDoc;

class CVRMDIWindow : public QWidget {
    Q_OBJECT

public:
    CVRMDIWindow(CMOXClientDoc* doc, MOXDialogType type, QWidget* parent = nullptr);
    ~CVRMDIWindow() override;

    CMOXClientDoc* GetClientDoc() const { return m_doc; }
    MOXDialogType GetDialogType() const { return m_dialogType; }
    // The widget that carries the window's geometry: its MDI sub-window when
    // docked in one, else the window itself.
    QWidget* GetGeometryWidget();

private:
    CMOXClientDoc* m_doc;
    MOXDialogType m_dialogType;
};
