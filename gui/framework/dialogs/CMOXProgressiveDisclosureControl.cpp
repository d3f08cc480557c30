/*
 * Gives the disclosure section the shared arrow pixmaps and connects four of its signals to the
 * dialog's matching slots. Init sets the label and goes through ConnectSignalsToCMOXDialog, which
 * can also be called directly; one flag covers both ways.
 */
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"

#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/MOXIconSet.h"

namespace {

// The icon pointers may be null; the control then gets an empty pixmap.
QPixmap IconOrEmpty(const QPixmap* pixmap) { return pixmap ? *pixmap : QPixmap(); }

}  // namespace

CMOXProgressiveDisclosureControl::CMOXProgressiveDisclosureControl(QWidget* parent, const char* name,
                                                                   const QString& label, const QPixmap&,
                                                                   const QPixmap&)
    : CVRQProgressiveDisclosureControl(parent, name, label, IconOrEmpty(g_ppixmapProgDiscExpanded),
                                       IconOrEmpty(g_ppixmapProgDiscCollapsed), false) {}

void CMOXProgressiveDisclosureControl::Init(const QString& label, CMOXDialog* dialog) {
    if (!label.isEmpty()) SetLabelText(label);
    if (dialog && !m_signalsConnected) ConnectSignalsToCMOXDialog(dialog);
}

void CMOXProgressiveDisclosureControl::ConnectSignalsToCMOXDialog(CMOXDialog* dialog) {
    if (!dialog || m_signalsConnected) return;
    // Qt calls a slot once per connection, so wiring twice would run each one twice. The flag also
    // means that a second, different dialog is ignored.
    m_signalsConnected = true;
    connect(this, &CVRQProgressiveDisclosureControl::aboutToExpand, dialog,
            &CMOXDialog::slotProgressiveDisclosureAboutToExpand);
    connect(this, &CVRQProgressiveDisclosureControl::aboutToCollapse, dialog,
            &CMOXDialog::slotProgressiveDisclosureAboutToCollapse);
    connect(this, &CVRQProgressiveDisclosureControl::expanded, dialog,
            &CMOXDialog::slotProgressiveDisclosureExpanded);
    connect(this, &CVRQProgressiveDisclosureControl::collapsed, dialog,
            &CMOXDialog::slotProgressiveDisclosureCollapsed);
}
