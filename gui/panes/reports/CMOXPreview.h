// The report preview: a generated report file (plain text or HTML) shown
// with Save As, Print and Close, as a modal dialog (CMOXPreviewDlg) or as a
// document window of the main window (CMOXPreviewView). Both load the file
// at the polish request before their first show; an HTML report over
// 1,000,000 bytes is shown only after the user chooses Continue, one over
// 4,000,000 bytes never. Plain text shows at any size.
//
// The report's HTML is built from server data, so the window's web view runs
// no scripts or plug-ins and loads nothing beyond the page's own text.
// Save As copies the report to the chosen file through a temporary file
// beside it; choosing the report file itself, under any spelling (a link, a
// linked folder, "./"), copies nothing and keeps the file when the preview
// closes. The preview removes the report file when it is destroyed if asked
// to, and deletes the file object if it owns it.
#pragma once

#include <QDialog>
#include <QFont>
#include <QString>
#include <cstdint>
#include <functional>

#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/document/CVRMDIWindow.h"

class CMOXBrowsePathMgr;
class MOXMainWindowHost;
class CVRQtWebView;
class CZQFile;
class QHBoxLayout;
class QPushButton;
class QStackedWidget;
class QTextEdit;
class QVBoxLayout;

// The state both forms share and the work they do alike.
class CMOXPreviewReport {
public:
    enum LoadDecision { kLoad, kLoadNothing, kLoadNothingAndClose };
    static constexpr int64_t kLargeHTML = 1000000;
    static constexpr int64_t kVeryLargeHTML = 2000000;
    static constexpr int64_t kTooLargeHTML = 4000000;

    CMOXPreviewReport(CZQFile* file, bool html, bool wordWrap, bool ownsFile, bool removeOnClose, uint16_t fileType,
                      CMOXBrowsePathMgr* browsePaths);
    ~CMOXPreviewReport();
    CMOXPreviewReport(const CMOXPreviewReport&) = delete;
    CMOXPreviewReport& operator=(const CMOXPreviewReport&) = delete;

    // The size questions for an HTML report over 1,000,000 bytes, asked with
    // parent; saveAs runs the form's Save As. The too-large text differs
    // between the forms (windowText: three lines).
    LoadDecision AskBeforeLoading(QWidget* parent, bool windowText, const std::function<void()>& saveAs) const;
    // The load at the form's polish request: the questions, then the text
    // handed to show. False when a question ended the loading; closeSlot
    // then closes the form once it runs, when the question asks it.
    bool LoadOnPolish(QWidget* form, bool windowText, const std::function<void()>& saveAs, const char* closeSlot,
                      const std::function<void(const QString&)>& show) const;
    // The whole report decoded as its file type says; false when it cannot
    // be opened.
    bool ReadText(QString& text) const;
    // Save As with parent's dialogs.
    void SaveAs(QWidget* parent);
    // The report laid out as HTML or plain text, through the print dialog.
    void PrintFromFile(QWidget* parent) const;
    // Both paths name one file (device and inode), whatever their spelling.
    static bool IsSameFile(const QString& a, const QString& b);
    // "Preview " and the report file's path without a title.
    QString WindowTitle(const char* title) const;

    CZQFile* GetFile() const { return m_file; }
    bool IsHTML() const { return m_html; }
    bool IsWordWrap() const { return m_wordWrap; }
    bool RemovesFileOnClose() const { return m_removeOnClose; }
    const QFont& GetTextFont() const { return m_textFont; }

private:
    CZQFile* m_file;
    bool m_html;
    bool m_wordWrap;
    bool m_ownsFile;
    bool m_removeOnClose;
    uint16_t m_fileType;
    CMOXBrowsePathMgr* m_browsePaths;
    QFont m_textFont;
};

class CMOXPreviewDlg : public QDialog {
    Q_OBJECT

public:
    CMOXPreviewDlg(QWidget* parent, const char* title, CZQFile* file, bool html, bool wordWrap, bool ownsFile,
                   bool removeOnClose, uint16_t fileType, CMOXBrowsePathMgr* browsePaths);

    void doCopyToClipboard();
    const CMOXPreviewReport& GetReport() const { return m_report; }
    QTextEdit* GetTextView() const { return m_textView; }

public slots:
    virtual void slotPrint();
    virtual void slotSaveAs();

protected:
    bool event(QEvent* event) override;

private:
    CMOXPreviewReport m_report;
    bool m_loaded = false;
    QVBoxLayout* m_layout;
    QTextEdit* m_textView;
    QHBoxLayout* m_buttonLayout;
    QPushButton* m_buttonSaveAs;
    QPushButton* m_buttonPrint;
    QPushButton* m_buttonClose;
};

// The form "PreviewView", built in code in the manner of a generated form.
class Ui_PreviewView {
public:
    void setupUi(QMainWindow* PreviewView);
    void retranslateUi(QMainWindow* PreviewView);

    QWidget* m_widgetCentral = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QStackedWidget* m_stackOutput = nullptr;
    QWidget* m_pageTextView = nullptr;
    QTextEdit* m_editTextOutput = nullptr;
    QWidget* m_pageWebView = nullptr;
    CVRQtWebView* m_webviewHTMLOutput = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* m_buttonSaveAs = nullptr;
    QPushButton* m_buttonPrint = nullptr;
    QPushButton* m_buttonOK = nullptr;
};

namespace Ui {
class PreviewView : public Ui_PreviewView {};
}  // namespace Ui

class CMOXPreviewView : public CVRMDIWindow, public Ui::PreviewView {
    Q_OBJECT

public:
    CMOXPreviewView(QWidget* parent, MOXMainWindowHost* mainWindow, const char* title, CZQFile* file, bool html,
                    bool wordWrap, bool ownsFile, bool removeOnClose, uint16_t fileType);
    // The size and the place, as the saved layout holds them.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    void doCopyToClipboard();
    const CMOXPreviewReport& GetReport() const { return m_report; }

public slots:
    virtual void slotPrint();
    virtual void slotSaveAs();

protected:
    bool event(QEvent* event) override;

private:
    CMOXPreviewReport m_report;
    bool m_loaded = false;
};
