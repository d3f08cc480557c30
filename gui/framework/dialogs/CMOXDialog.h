// The base of the client's dialogs: it knows its client document and dialog
// type, sizes and places itself at the first show (the remembered layout, or
// a size from per-axis rules, never narrower than the form it was built at
// unless it asks for a width of its own, fitted to the screen and centred
// on its reference window), saves its layout whenever it is hidden, and
// routes the Delete, F1 and F5 keys of itself, its combo boxes and item
// views.
#pragma once

#include <QDialog>
#include <initializer_list>
#include <vector>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/MOXDialogTypes.h"

class CMOXClientDoc;
class CMOXFileList;
class CMOXDialogConfiguration;
struct CMOXLayoutPart;
class CZQStringList;
class QLineEdit;

class CMOXDialog : public QDialog {
    Q_OBJECT

public:
    // Per axis: the size at the first show when nothing was restored.
    enum ResizeMode {
        kResizeRequested = 0,    // the requested value (below 50: the mean of the hints)
        kResizeMinimumHint = 1,  // the minimum size hint
        kResizeMeanHint = 2,     // the mean of the size hint and the minimum size hint
        kResizeSizeHint = 3,     // the size hint
    };

    CMOXDialog(CMOXClientDoc* doc, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    CMOXDialog(CMOXClientDoc* doc, MOXDialogType type, QWidget* parent = nullptr,
               Qt::WindowFlags flags = Qt::WindowFlags());
    ~CMOXDialog() override;

    CMOXClientDoc* GetClientDoc() const { return m_doc; }
    MOXDialogType GetDialogType() const { return m_dialogType; }
    // Type 0 is always accepted, and any type from 0; otherwise only the
    // pairs of kindred dialogs change, every other request is ignored.
    void SetDialogType(MOXDialogType type);
    CMOXDialogConfiguration* GetConfiguration() const { return m_configuration; }
    // The parts of the saved layout, in the order of its text
    // (CMOXDialogConfiguration_Parts); by default the size alone.
    virtual void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts);

    bool IsFixedWidth() const { return m_fixedWidth; }
    bool IsFixedHeight() const { return m_fixedHeight; }

    // The first-show sizing; true when the size had to be reduced to fit the
    // screen. Does nothing once the dialog has been sized.
    bool ResizeBeforeShow(ResizeMode across, ResizeMode down, int width, int height);
    // The placement of the integration library, which has no main window:
    // the parent only chooses the screen, and every dialog is centred in
    // that screen's available area. One switch for the process, off until
    // the library sets it.
    static void SetCentredInScreen(bool on);
    static bool IsCentredInScreen();

    // Help for the dialog through the document; false without one.
    bool DisplayHelpForDialog();

    // Keep a shown dialog inside its screen's available area.
    void resize(int width, int height);
    void setFixedHeight(int height);
    void AdjustGeometryBeforeResize(int* width, int* height);

    void AdjustSizeForWidgetsRecursively(QWidget* root);
    void AdjustSizeForWidget(QWidget* widget);
    void InstallEventFilterForWidgetsRecursively(QWidget* root);
    void InstallEventFilterForWidget(QWidget* widget);

    // Save As in one of the allowed export formats (MOXOutputFormat flags),
    // with overwrite confirmation; true when a path was chosen.
    bool OnSaveAs(CZQString& outputPath, int allowedFormats, int* chosenFormat = nullptr);
    // A folder chosen into the line edit.
    bool OnBrowse(QLineEdit& edit);
    // The strings joined by ", ", the cursor at the start.
    // The items' paths joined by ", " (a repository item only when it is the
    // only item), whole, with the cursor at the start.
    void PopulateFileListToEditor(const CMOXFileList* list, QLineEdit* edit);
    // The first show (when no layout was restored) at least least pixels
    // wide, and wide enough that each shown field's text shows whole (each
    // to maxText pixels of text); the screen still bounds it.
    void RequestWidthShowingFields(std::initializer_list<const QLineEdit*> fields, int least, int maxText);
    void PopulateStringListToEditor(const CZQStringList& strings, QLineEdit* edit);
    bool DoesStringFitInEditor(QString& text, QLineEdit* edit, bool appendSeparator);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Updates the layouts that hold a disclosure control and its parents up
    // to the dialog, delivering the events that follows.
    void UpdateLayoutRecursivelyForControl(QWidget* control);

public slots:
    // Replaces the issue tracker's term codes in the texts of the dialog and
    // every widget below it, then runs the dialog; 0 at once when the
    // do-not-show flag is set.
    int exec() override;

    // A disclosure control of the dialog opening or closing: the dialog
    // grows or shrinks by the control's height difference (with the
    // disclosure-resize flag; a fixed height stays fixed at the new value).
    void slotProgressiveDisclosureAboutToExpand();
    void slotProgressiveDisclosureAboutToCollapse() {}
    void slotProgressiveDisclosureExpanded() {}
    void slotProgressiveDisclosureCollapsed();

protected:
    virtual CZQString GetF1HelpAlias();
    virtual CZQString GetF1HelpTabName();
    // True consumes the key.
    virtual bool HandleDeleteKeyPressed();
    virtual bool HandleF5Refresh();

    // Set by subclasses in their constructors.
    bool m_fixedWidth = false;
    bool m_fixedHeight = false;
    bool m_disclosureResize = true;
    int m_requestedWidth = -1;
    int m_requestedHeight = -1;
    ResizeMode m_horizontalResizeMode = kResizeMeanHint;
    ResizeMode m_verticalResizeMode = kResizeMeanHint;
    bool m_doNotShow = false;

private:
    void ResizeForDisclosure(int sign);

    CMOXDialogConfiguration* m_configuration = nullptr;
    CMOXClientDoc* m_doc;
    MOXDialogType m_dialogType;
    bool m_firstShow = true;
};
