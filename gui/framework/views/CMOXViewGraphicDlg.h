// CMOXViewGraphicDlg: the modal graphic file viewer: zoom buttons, a zoom
// percentage box, printing and copying around one CMOXViewGraphicPane.
// LoadImageFile sizes the dialog to the image within the screen and fits the
// image when the dialog had to be cut; for images over 2047 pixels the zoom
// box is limited so that a typed zoom stays within 32767 pixels (the buttons
// still reach 1600). Escape and Return do not close it; Return released on
// a focused button runs that button. The callers show the load errors.
#pragma once

#include <QImage>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/views/CMOXViewGraphicPane.h"

class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QVBoxLayout;

class CMOXViewGraphicDlg : public CMOXDialog {
    Q_OBJECT

public:
    static constexpr int kLargeImageSide = 2047;
    static constexpr int kTypedZoomSpan = 3276700;

    CMOXViewGraphicDlg(CMOXClientDoc* document, QWidget* parent);
    ~CMOXViewGraphicDlg() override;

    CMOXViewGraphicPane::ImageLoadError LoadImageFile(const CZQString& path);

    CMOXViewGraphicPane* GetPane() const { return m_pane; }
    QLineEdit* GetZoomEdit() const { return m_zoomEdit; }
    QLabel* GetStatusLabel() const { return m_statusLabel; }
    QPushButton* GetCloseButton() const { return m_closeButton; }
    QPushButton* GetZoomActualButton() const { return m_zoomActualButton; }
    QPushButton* GetZoomOutButton() const { return m_zoomOutButton; }
    QPushButton* GetZoomInButton() const { return m_zoomInButton; }
    const CVRLineEditPercentRangeValidator& GetValidator() const { return m_validator; }
    int GetTypedZoomCeiling() const { return m_typedZoomCeiling; }

    // The rectangle the image is drawn into on a page: the image scaled by
    // the smaller of the two page-to-image ratios, at most 1.
    static QRect PrintRectangle(const QSize& image, const QRect& page);

public slots:
    void slotChangeZoom();
    void slotZoomChanged(int percentage);
    void slotPrint();
    void slotCopyImageToClipboard();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    CZQString GetF1HelpAlias() override;

private:
    void InitializeCtrls();

    CMOXViewGraphicPane* m_pane = nullptr;
    QLineEdit* m_zoomEdit = nullptr;
    QVBoxLayout* m_mainLayout = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_printButton = nullptr;
    QPushButton* m_zoomActualButton = nullptr;
    QPushButton* m_zoomOutButton = nullptr;
    QPushButton* m_zoomInButton = nullptr;
    QLabel* m_statusLabel = nullptr;
    CVRLineEditPercentRangeValidator m_validator;
    int m_typedZoomCeiling = CMOXViewGraphicPane::kMaxZoom;
    QPrinter* m_printer = nullptr;
};
