// CMOXDifferencesPaneImage: one image, or two versions of an image side by
// side, one above the other, or as a computed difference image (plain or
// high contrast), with one zoom for all its views. The two versions scroll
// together; images larger than the pane are shrunk to fit when it is first
// shown; each version is captioned with the host's name for it and its size
// in pixels. Hosts: the image comparison dialog and the code review file
// pane. The view mode the user picks is kept in the document's
// "DefaultViewModeDifferencesImage" and applied to the next pair.
//
// A file that does not load leaves its view showing the loader's message;
// the difference images then are not computed.
#pragma once

#include <QImage>
#include <QWidget>

#include "foundation/text/CZQString.h"

class CMOXClientDoc;
class CMOXViewGraphicPane;
class CVRQSplitter;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QVBoxLayout;

class Ui_DifferencesPaneImage {
public:
    void setupUi(QWidget* DifferencesPaneImage);
    void retranslateUi(QWidget* DifferencesPaneImage);

    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayoutTools = nullptr;
    QPushButton* m_buttonClose = nullptr;
    QPushButton* m_buttonShowSideBySideImage = nullptr;
    QPushButton* m_buttonShowTopOverBottomImage = nullptr;
    QPushButton* m_buttonShowCombinedImage = nullptr;
    QPushButton* m_buttonShowHCCombinedImage = nullptr;
    QPushButton* m_buttonZoomActual = nullptr;
    QPushButton* m_buttonZoomOut = nullptr;
    QPushButton* m_buttonZoomIn = nullptr;
    QSpinBox* m_spinboxZoom = nullptr;
    QStackedWidget* m_stackViewModeImage = nullptr;
    QWidget* m_pageImageSplit = nullptr;
    QVBoxLayout* verticalLayoutSplit = nullptr;
    CVRQSplitter* m_splitterImage = nullptr;
    QWidget* m_widgetImageOld = nullptr;
    QWidget* m_widgetImageNew = nullptr;
    QVBoxLayout* verticalLayoutOld = nullptr;
    QVBoxLayout* verticalLayoutNew = nullptr;
    QLabel* m_labelImageOld = nullptr;
    QLabel* m_labelImageNew = nullptr;
    CMOXViewGraphicPane* m_paneImageOld = nullptr;
    CMOXViewGraphicPane* m_paneImageNew = nullptr;
    QLabel* m_labelImageOldStatus = nullptr;
    QLabel* m_labelImageNewStatus = nullptr;
    QWidget* m_pageImageCombined = nullptr;
    QVBoxLayout* verticalLayoutCombined = nullptr;
    CMOXViewGraphicPane* m_paneImageCombined = nullptr;
    QLabel* m_labelImageCombinedStatus = nullptr;
};

namespace Ui {
class DifferencesPaneImage : public Ui_DifferencesPaneImage {};
}  // namespace Ui

class CMOXDifferencesPaneImage : public QWidget, public Ui::DifferencesPaneImage {
    Q_OBJECT

public:
    enum ViewMode { kSideBySide = 0, kTopOverBottom = 1, kCombined = 2, kHighContrastCombined = 3 };
    // A zoomed side stays within 32767 pixels: the zoom's ceiling for an
    // image past kZoomLimitFrom pixels is this span divided by its side.
    static constexpr int kZoomSpan = 3276700;
    static constexpr int kZoomLimitFrom = 2047;

    explicit CMOXDifferencesPaneImage(QWidget* parent = nullptr);
    ~CMOXDifferencesPaneImage() override;

    // One image, in the combined view, without the mode buttons.
    void SetImageToPane(const CZQString& path);
    // Two versions; the names are the captions. The document (may be null)
    // gives the remembered view mode and keeps the user's choice.
    void SetDifferencesToPane(CMOXClientDoc* doc, const CZQString& oldPath, const CZQString& oldName,
                              const CZQString& newPath, const CZQString& newName);
    void SetViewMode(ViewMode mode);
    void ShrinkImageToFit();

    // The difference image of two images: the larger width and height,
    // opaque white outside their overlap; inside, each colour channel the
    // absolute difference (equal pixels black) or, high contrast, 0 when
    // equal, 128 when they differ by less than 128, else 255. Alpha is not
    // compared. Null when either image is.
    static QImage MakeDifferenceImage(const QImage& oldImage, const QImage& newImage, bool highContrast);

    // The text of a size label, "WxHxD" (width, height, bit depth).
    static QString SizeText(const QImage& image);

    const QImage& GetCombinedImage() const { return m_combinedImage; }
    const QImage& GetHighContrastImage() const { return m_highContrastImage; }

signals:
    void signalClose();

public slots:
    void slotShowSideBySideClicked();
    void slotShowTopOverBottomClicked();
    void slotShowCombinedClicked();
    void slotShowHCCombinedClicked();
    void slotZoomValueEdited();
    void slotZoomChanged(int percentage);
    void slotScrolledVerticalOld(int value);
    void slotScrolledHorizontalOld(int value);
    void slotScrolledVerticalNew(int value);
    void slotScrolledHorizontalNew(int value);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyZoomLimit(const QImage& image);
    void ShowSplit(Qt::Orientation orientation);
    void CheckOnly(QPushButton* button);
    void StoreMode(int mode);
    void FillCaptions(double extraWidth);
    bool LoadInto(CMOXViewGraphicPane* view, const CZQString& path);

    CMOXClientDoc* m_doc = nullptr;
    CZQString m_oldName;
    CZQString m_newName;
    QImage m_combinedImage;
    QImage m_highContrastImage;
    // Set while one version's scroll bar moves the other's.
    bool m_scrolling = false;
};
