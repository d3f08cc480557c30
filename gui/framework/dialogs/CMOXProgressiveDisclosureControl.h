// CMOXProgressiveDisclosureControl: the widget library's disclosure section
// with the icon set's arrows (whatever pixmaps a form passes) and bound to
// its CMOXDialog, which grows and shrinks as the section opens and closes.
// A control is wired to its dialog once only.
#pragma once

#include "gui/framework/widgets/CVRQProgressiveDisclosureControl.h"

class CMOXDialog;

class CMOXProgressiveDisclosureControl : public CVRQProgressiveDisclosureControl {
    Q_OBJECT

public:
    // The pixmap arguments are not used.
    CMOXProgressiveDisclosureControl(QWidget* parent = nullptr, const char* name = nullptr,
                                     const QString& label = QString(), const QPixmap& expanded = QPixmap(),
                                     const QPixmap& collapsed = QPixmap());

    // A non-empty label replaces the control's; a dialog is connected once.
    void Init(const QString& label, CMOXDialog* dialog);
    void ConnectSignalsToCMOXDialog(CMOXDialog* dialog);

private:
    bool m_signalsConnected = false;
};
