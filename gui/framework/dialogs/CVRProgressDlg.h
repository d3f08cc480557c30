// The progress dialogs of long server operations. CVRProgressDlg is a
// QProgressDialog that shows itself at once and stays until its owner is
// done with it (reaching the maximum neither resets nor hides it), shortens
// long labels in the
// middle, turns the transport's file-transfer messages into label texts and
// bar positions, and can withdraw or offer its Cancel button while it runs.
// CMOXProgressDlg is the client's flavour: label "Working...", a Cancel
// button captioned "Stop" and the main icon.
//
// The dialog is the communications layer's progress target: the layer
// writes the target's transfer and cancel fields (m_transferDirection,
// m_showByteCounts and m_byteCountChoiceMade for the file-progress mode,
// m_cancelSocket and m_cancelId), feeds the transport's messages to
// SetFileTransferProgress and polls WasCancelled, processing events so
// that Stop can be clicked during a synchronous request. Cancel is offered
// while m_cancellable is set; while it is not, the dialog cannot be closed
// before its value reaches the maximum. GUI thread only.
#pragma once

#include <QProgressDialog>

#include "comms/MOXServerProgress.h"
#include "foundation/text/CZQString.h"

class QLabel;
class QPixmap;
class QPushButton;

// "Working..."
extern const char* const g_cpszWorking;
// "Stop"
extern const char* const g_cpszProgressDlg_StopButtonText;

class CVRProgressDlg : public QProgressDialog, public CMOXProgressTarget {
public:
    // A null cancel caption means "Cancel"; an empty label "Working...".
    CVRProgressDlg(QWidget* parent, const CZQString& title, const CZQString& label, bool cancel,
                   const char* cancelCaption, const QPixmap* windowIcon, bool bar);

    // Shows, activates and lets the dialog paint.
    void show();
    // Shortens a label wider than the label widget in the middle.
    virtual void setLabelText(const QString& text);
    void setCancelEnabled(bool enable);
    // Takes the Cancel button away for the rest of the run (the dialog then
    // closes only once done); setCancelEnabled(true) offers a new one.
    void RemoveCancelButton();
    // The single-file mode, chosen once per dialog: on, the bar follows the
    // bytes of the one transfer; off, it counts files. Later calls keep the
    // first choice (the communications layer's as well).
    void SetSingleFileMode(bool followBytes);
    // A transport message: bar and label changes (file-progress mode) or a
    // label by transfer direction.
    void setFileTransferProgress(const CZQString& message);

    bool m_elideLabel = true;

    // The progress target.
    void SetLabelText(const CZQString& text) override;
    void SetFileTransferProgress(const CZQString& text) override { setFileTransferProgress(text); }
    int Minimum() const override { return minimum(); }
    int Maximum() const override { return maximum(); }
    int Value() const override { return value(); }
    void SetRange(int low, int high) override { setRange(low, high); }
    void SetValue(int v) override { setValue(v); }
    bool WasCancelled() const override { return wasCanceled(); }
    bool IsVisible() const override { return isVisible(); }
    void Show() override { show(); }
    void ProcessEvents() override;
    void KeepAlive() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape is Stop while Stop is offered; otherwise it closes no more
    // than the close button does.
    void reject() override;

    QLabel* m_label = nullptr;
    QPushButton* m_cancelButton = nullptr;

private:
    bool MayClose() const { return m_cancellable || value() >= maximum(); }
    void FileProgress(const QString& message, long done, long total);
};

class CMOXProgressDlg : public CVRProgressDlg {
public:
    // A null icon means the main icon. With hiddenBar only the label shows.
    CMOXProgressDlg(QWidget* parent, const CZQString& title, bool cancel, const QPixmap* windowIcon = nullptr,
                    bool hiddenBar = false);

    void UpdateProgressDisplay(int value, const CZQString& text);
};
