/*
 * Shows a report file as text or HTML in one of two forms, a modal dialog or a main-window child,
 * and lets the user save or print it. Both forms hold a shared report object that owns the rules
 * for size questions, reading, saving, printing and disposal of the file. Neither constructor
 * reads the file: the first Polish event does, through LoadOnPolish, which asks about large HTML,
 * reads the text and hands it to the form's own show callback. Save As and Print work from the
 * file, apart from HTML printed by the window's web view. Destroying the form destroys the report
 * object, which may then remove the file.
 */
#include "gui/panes/reports/CMOXPreview.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextCodec>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextStream>
#include <QVBoxLayout>
#include <string>

#include "foundation/containers/CZQStringList.h"
#include "foundation/files/CZQFile.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtPrintUtils.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXBrowsePathMgr.h"
#include "gui/framework/views/CVRQtWebView.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "records/MOX_Constants.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("PreviewView", text); }

const char kQuestionTitle[] = "Report Preview";
const char kLargeText[] = "The HTML report is large and may be slow to display. What would you like to do? ";
const char kVeryLargeText[] =
    "The HTML report is very large and will be slow to display. What would you like to do? ";
const char kTooLargeDialogText[] =
    "The HTML report is too large to view with the internal viewer. You can save the report and open it in a "
    "browser.\nWhat would you like to do?";
const char kTooLargeWindowText[] =
    "The HTML report is too large to view with the internal viewer.\nYou can save the report and open it in a "
    "browser.\nWhat would you like to do?";

// Does nothing while the shared report pixmap is null. The second pixmap is optional and only
// gives the icon another size to choose from.
void SetReportsIcon(QWidget* widget) {
    if (!g_ppixmapReports) return;
    QIcon icon(*g_ppixmapReports);
    if (g_ppixmapReports32) icon.addPixmap(*g_ppixmapReports32);
    widget->setWindowIcon(icon);
}

// The button belongs to the parent widget; a null icon leaves it with text alone.
QPushButton* Button(QWidget* parent, const char* text, QPixmap* icon) {
    auto* button = new QPushButton(Tr(text), parent);
    if (icon) button->setIcon(*icon);
    button->setMinimumSize(80, 25);
    SetQtMacSizeFix(button);
    return button;
}

}  // namespace

// ---------------------------------------------------------------- the shared part

CMOXPreviewReport::CMOXPreviewReport(CZQFile* file, bool html, bool wordWrap, bool ownsFile, bool removeOnClose,
                                     uint16_t fileType, CMOXBrowsePathMgr* browsePaths)
    : m_file(file),
      m_html(html),
      m_wordWrap(html || wordWrap),
      m_ownsFile(ownsFile),
      m_removeOnClose(removeOnClose),
      m_fileType(fileType),
      m_browsePaths(browsePaths),
      m_textFont(QStringLiteral("Courier"), 10) {
    // The hint makes Qt pick another fixed-width font where Courier is absent, so columns in plain
    // reports still line up.
    m_textFont.setStyleHint(QFont::TypeWriter);
}

// Removal from disk and deletion of the object are separate choices: a file the caller still owns
// can be removed here while its object lives on. The file is closed before it is removed, and the
// object is deleted last because both calls need it.
CMOXPreviewReport::~CMOXPreviewReport() {
    if (!m_file) return;
    if (m_removeOnClose) {
        m_file->Close();
        m_file->Remove();
    }
    if (m_ownsFile) delete m_file;
}

// Compares the paths first, then device and inode, so two spellings of one file match, such as a
// symbolic link and its target. A path that cannot be read by stat counts as different, which is
// the normal case for a new Save As target.
bool CMOXPreviewReport::IsSameFile(const QString& a, const QString& b) {
    if (a == b) return true;
    struct stat sa, sb;
    return ::stat(a.toLocal8Bit().constData(), &sa) == 0 && ::stat(b.toLocal8Bit().constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A given title is taken as Latin-1 and used unchanged; a null one yields "Preview " and the
// file's name, or just "Preview " without a file.
QString CMOXPreviewReport::WindowTitle(const char* title) const {
    if (title) return QString::fromLatin1(title);
    return QStringLiteral("Preview ") + (m_file ? ToQString(m_file->GetFileName()) : QString());
}

// Decides by size whether the report is loaded, and runs saveAs itself when the user picks that.
// windowText selects more than the wording: it also decides whether a form with a too large report
// closes afterwards.
CMOXPreviewReport::LoadDecision CMOXPreviewReport::AskBeforeLoading(QWidget* parent, bool windowText,
                                                                   const std::function<void()>& saveAs) const {
    if (!m_file) return kLoadNothing;
    const int64_t size = m_file->GetLength64();
    // Plain text is loaded at any size without a question. The limits are exclusive, so HTML of
    // exactly kLargeHTML bytes also loads at once.
    if (!m_html || size <= kLargeHTML) return kLoad;
    // HTML of exactly kTooLargeHTML bytes still gets the Continue button; one byte more and it
    // does not.
    const bool tooLarge = size > kTooLargeHTML;
    const char* text = tooLarge ? (windowText ? kTooLargeWindowText : kTooLargeDialogText)
                                : (size > kVeryLargeHTML ? kVeryLargeText : kLargeText);
    // Named from right to left: Cancel, Save As..., Continue.
    const int defaultIndex = tooLarge || size > kVeryLargeHTML ? 2 : 3;
    // Counting from Cancel as 1, default 2 is Save As... and 3 is Continue. So a merely large
    // report defaults to Continue, while a very large or too large one defaults to Save As....
    // MBReplace and MBIgnore are borrowed as button ids and relabelled below.
    CVRMessageBox box(CZQString(text), parent, g_ppixmapReports, CVRMessageBox::MBCancel, CVRMessageBox::MBReplace,
                      tooLarge ? CVRMessageBox::MBNone : CVRMessageBox::MBIgnore, CVRMessageBox::MBNone,
                      CVRMessageBox::MBNone, CVRMessageBox::MBNone, CVRMessageBox::MBNone, defaultIndex,
                      CZQString(kQuestionTitle));
    box.SetButtonText(CVRMessageBox::MBReplace, CZQString("Save As..."));
    if (!tooLarge) box.SetButtonText(CVRMessageBox::MBIgnore, CZQString("Continue"));
    const int answer = box.exec();
    if (answer == CVRMessageBox::MBIgnore) return kLoad;
    // Runs to its end before the decision is returned, so the form is still open while the file is
    // being copied.
    if (answer == CVRMessageBox::MBReplace) saveAs();
    // Reached for Cancel and Save As... alike. A too large report leaves the dialog open but
    // empty, with its Save As and Print buttons usable; the window closes, and so does either form
    // when the user declines a report that could have been shown.
    return tooLarge && !windowText ? kLoadNothing : kLoadNothingAndClose;
}

// Common body of both forms' first Polish event. closeSlot is looked up by name at run time, so it
// must name a slot of the form that takes no arguments. The result tells the form whether to pass
// the event on to its base class.
bool CMOXPreviewReport::LoadOnPolish(QWidget* form, bool windowText, const std::function<void()>& saveAs,
                                     const char* closeSlot, const std::function<void(const QString&)>& show) const {
    const LoadDecision decision = AskBeforeLoading(form, windowText, saveAs);
    // Closed once the form runs: ending a dialog inside its first show would
    // leave its modal loop waiting.
    if (decision == kLoadNothingAndClose) QMetaObject::invokeMethod(form, closeSlot, Qt::QueuedConnection);
    if (decision != kLoad) return false;
    QString text;
    // A failed read leaves the view empty, yet the result is still true and the form opens as
    // usual.
    if (ReadText(text)) show(text);
    return true;
}

// Reads the whole file through a second handle opened by name, so the read position of m_file is
// not disturbed. Returns false, leaving text unchanged, when there is no file or it cannot be
// opened.
bool CMOXPreviewReport::ReadText(QString& text) const {
    if (!m_file) return false;
    QFile file(ToQString(m_file->GetFileName()));
    if (!file.open(QIODevice::ReadOnly)) return false;
    QTextStream stream(&file);
    // The three UTF-8 types differ only in line ends and share a codec. Types not listed here keep
    // the stream's default codec.
    if (m_fileType == kMOXFileTypeUTF8Text || m_fileType == kMOXFileTypeUTF8TextCRLF ||
        m_fileType == kMOXFileTypeUTF8TextLF)
        stream.setCodec("UTF-8");
    else if (m_fileType == kMOXFileTypeUTF16Text)
        stream.setCodec("UTF-16");
    text = stream.readAll();
    return true;
}

// Copies the file itself rather than the displayed text, so it also works when nothing was loaded.
void CMOXPreviewReport::SaveAs(QWidget* parent) {
    if (!m_file) return;
    const QString caption = Tr("Save As");
    const QString suggested = m_html ? QStringLiteral("Untitled.html") : QStringLiteral("Untitled");
    const QString filter = m_html ? Tr("HTML Files (*.htm *.html);;All Files (*)") : Tr("Files (*)");
    QString selected;
    // With a path manager the chooser runs under its report entry; without one, as when the window
    // has no main window, Qt's own chooser is used.
    const QString target =
        m_browsePaths ? m_browsePaths->getSaveFileName(CMOXBrowsePathMgr::kReportSaveAs, parent, caption, suggested,
                                                       filter, &selected, QFileDialog::Options(), QString())
                      : QFileDialog::getSaveFileName(parent, caption, suggested, filter, &selected);
    // An empty name means the user cancelled.
    if (target.isEmpty()) return;
    // Choosing the report's own file needs no copy. Clearing the flag is what saves it: otherwise
    // the destructor would remove the file the user just asked to keep.
    if (IsSameFile(target, ToQString(m_file->GetFileName()))) {
        m_removeOnClose = false;
        return;
    }
    CZQFile copy(CZQStringFromQString(target));
    // A true result means the copy succeeded; the rest only builds the error message, with the
    // reason when the copy has one.
    if (copy.CreateFromFile(*m_file, nullptr)) return;
    QString message;
    if (!copy.GetErrorText().IsEmpty())
        message = QStringLiteral("An error occurred while attempting to save \"%1\".\nError message: \"%2.\"")
                      .arg(target, ToQString(copy.GetErrorText()));
    else
        message = QStringLiteral("An unknown error occurred while trying to save \"%1\".").arg(target);
    VRMessageBox(CZQStringFromQString(message), parent, QMessageBox::Warning, nullptr, CZQString(kMOXProductName));
}

// Reads the file again into a document of its own, so printing depends neither on what the view
// shows nor on whether it was loaded. An unreadable file prints nothing.
void CMOXPreviewReport::PrintFromFile(QWidget* parent) const {
    QString text;
    if (!ReadText(text)) return;
    QTextDocument document;
    if (m_html)
        document.setHtml(text);
    else
        document.setPlainText(text);
    VRQt_PrintTextDocument(parent, &document, true);
}

// ---------------------------------------------------------------- the dialog

CMOXPreviewDlg::CMOXPreviewDlg(QWidget* parent, const char* title, CZQFile* file, bool html, bool wordWrap,
                               bool ownsFile, bool removeOnClose, uint16_t fileType, CMOXBrowsePathMgr* browsePaths)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint),
      m_report(file, html, wordWrap, ownsFile, removeOnClose, fileType, browsePaths) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(6, 6, 6, 6);
    m_layout->setSpacing(6);
    m_textView = new QTextEdit(this);
    m_textView->setReadOnly(true);
    m_layout->addWidget(m_textView);
    m_buttonLayout = new QHBoxLayout();
    m_buttonLayout->setContentsMargins(0, 0, 0, 0);
    m_buttonLayout->setSpacing(6);
    m_buttonSaveAs = Button(this, "&Save As...", g_ppixmapSave);
    m_buttonPrint = Button(this, "&Print...", g_ppixmapPrint);
    m_buttonClose = Button(this, "Close", nullptr);
    m_buttonLayout->addWidget(m_buttonSaveAs);
    m_buttonLayout->addWidget(m_buttonPrint);
    m_buttonLayout->addStretch();
    m_buttonLayout->addWidget(m_buttonClose);
    m_layout->addLayout(m_buttonLayout);
    // The four calls form a ring, so Tab from Close returns to the text.
    setTabOrder(m_textView, m_buttonSaveAs);
    setTabOrder(m_buttonSaveAs, m_buttonPrint);
    setTabOrder(m_buttonPrint, m_buttonClose);
    setTabOrder(m_buttonClose, m_textView);
    // HTML keeps the editor's default wrapping and font, and styles itself through its markup.
    if (!html) {
        m_textView->setLineWrapMode(m_report.IsWordWrap() ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
        m_textView->setFont(m_report.GetTextFont());
    }
    setModal(true);
    setSizeGripEnabled(true);
    setMinimumSize(500, 375);
    SetReportsIcon(this);
    setWindowTitle(m_report.WindowTitle(title));
    connect(m_buttonPrint, &QPushButton::clicked, this, &CMOXPreviewDlg::slotPrint);
    connect(m_buttonSaveAs, &QPushButton::clicked, this, &CMOXPreviewDlg::slotSaveAs);
    connect(m_buttonClose, &QPushButton::clicked, this, &QDialog::close);
    m_buttonClose->setFocus();
}

// Loads the report on the first Polish event, just before the dialog is first shown, so that a
// question box has a finished form as its parent.
bool CMOXPreviewDlg::event(QEvent* event) {
    if (event->type() != QEvent::Polish || m_loaded) return QDialog::event(event);
    // Set before loading because the question box runs its own event loop; a Polish event arriving
    // meanwhile must not start a second load.
    m_loaded = true;
    // "accept" ends the dialog's modal loop. The false argument picks the dialog's wording and
    // keeps it open, though empty, for a too large report.
    const bool load = m_report.LoadOnPolish(
        this, false, [this] { slotSaveAs(); }, "accept",
        [this](const QString& text) { m_report.IsHTML() ? m_textView->setHtml(text) : m_textView->setPlainText(text); });
    // When nothing was loaded the event is reported as handled and the base class does not see it.
    return load ? QDialog::event(event) : true;
}

void CMOXPreviewDlg::slotSaveAs() { m_report.SaveAs(this); }

void CMOXPreviewDlg::slotPrint() { m_report.PrintFromFile(this); }

void CMOXPreviewDlg::doCopyToClipboard() { m_textView->copy(); }

// ---------------------------------------------------------------- the window's form

void Ui_PreviewView::setupUi(QMainWindow* PreviewView) {
    if (PreviewView->objectName().isEmpty()) PreviewView->setObjectName(QStringLiteral("PreviewView"));
    PreviewView->resize(800, 600);
    PreviewView->setMinimumSize(600, 400);
    m_widgetCentral = new QWidget(PreviewView);
    m_widgetCentral->setObjectName(QStringLiteral("m_widgetCentral"));
    verticalLayout = new QVBoxLayout(m_widgetCentral);
    m_stackOutput = new QStackedWidget(m_widgetCentral);
    m_stackOutput->setObjectName(QStringLiteral("m_stackOutput"));
    // Created without a parent; adding the page to the stack below hands over ownership.
    m_pageTextView = new QWidget();
    m_pageTextView->setObjectName(QStringLiteral("m_pageTextView"));
    auto* textLayout = new QVBoxLayout(m_pageTextView);
    textLayout->setContentsMargins(0, 0, 0, 0);
    m_editTextOutput = new QTextEdit(m_pageTextView);
    m_editTextOutput->setObjectName(QStringLiteral("m_editTextOutput"));
    // Lets Tab leave the text and follow the tab order set below instead of being typed into it.
    m_editTextOutput->setTabChangesFocus(true);
    textLayout->addWidget(m_editTextOutput);
    m_stackOutput->addWidget(m_pageTextView);
    m_pageWebView = new QWidget();
    m_pageWebView->setObjectName(QStringLiteral("m_pageWebView"));
    auto* webLayout = new QVBoxLayout(m_pageWebView);
    webLayout->setContentsMargins(0, 0, 0, 0);
    m_webviewHTMLOutput = new CVRQtWebView(m_pageWebView, true, false, false);
    m_webviewHTMLOutput->setObjectName(QStringLiteral("m_webviewHTMLOutput"));
    // Report HTML comes from server data: nothing beyond the page loads.
    m_webviewHTMLOutput->LoadNothingExternal();
    // Gives the view a valid URL before any report arrives; slotPrint tests that validity to
    // choose how to print.
    m_webviewHTMLOutput->setUrl(QUrl(QStringLiteral("about:blank")));
    webLayout->addWidget(m_webviewHTMLOutput);
    m_stackOutput->addWidget(m_pageWebView);
    verticalLayout->addWidget(m_stackOutput);
    horizontalLayout = new QHBoxLayout();
    m_buttonSaveAs = new QPushButton(m_widgetCentral);
    m_buttonSaveAs->setObjectName(QStringLiteral("m_buttonSaveAs"));
    m_buttonPrint = new QPushButton(m_widgetCentral);
    m_buttonPrint->setObjectName(QStringLiteral("m_buttonPrint"));
    m_buttonOK = new QPushButton(m_widgetCentral);
    m_buttonOK->setObjectName(QStringLiteral("m_buttonOK"));
    horizontalLayout->addWidget(m_buttonSaveAs);
    horizontalLayout->addWidget(m_buttonPrint);
    horizontalLayout->addStretch();
    horizontalLayout->addWidget(m_buttonOK);
    verticalLayout->addLayout(horizontalLayout);
    PreviewView->setCentralWidget(m_widgetCentral);
    // setTabOrder needs both widgets in the same window, so these calls come after the pages and
    // the central widget are in place.
    QWidget::setTabOrder(m_editTextOutput, m_webviewHTMLOutput);
    QWidget::setTabOrder(m_webviewHTMLOutput, m_buttonSaveAs);
    QWidget::setTabOrder(m_buttonSaveAs, m_buttonPrint);
    QWidget::setTabOrder(m_buttonPrint, m_buttonOK);
    m_stackOutput->setCurrentWidget(m_pageTextView);
    // Comes last because it sets texts on widgets that must already exist.
    retranslateUi(PreviewView);
}

// Sets texts only and can run again after a language change, but it also resets the window title,
// so a caller with its own title must set it afterwards.
void Ui_PreviewView::retranslateUi(QMainWindow* PreviewView) {
    PreviewView->setWindowTitle(Tr("Preview View"));
    PreviewView->setAccessibleName(Tr("Preview view dialog"));
    PreviewView->setAccessibleDescription(Tr("Use this dialog to preview "));
    m_editTextOutput->setAccessibleName(Tr("preview text"));
    m_editTextOutput->setAccessibleDescription(Tr("display preview text"));
    m_webviewHTMLOutput->setAccessibleName(Tr("output web view"));
    m_webviewHTMLOutput->setAccessibleDescription(Tr("output"));
    m_buttonSaveAs->setText(Tr("&Save As..."));
    m_buttonSaveAs->setAccessibleName(Tr("save as push button"));
    m_buttonSaveAs->setAccessibleDescription(Tr("save as"));
    m_buttonPrint->setText(Tr("&Print..."));
    m_buttonPrint->setAccessibleName(Tr("print push button"));
    m_buttonPrint->setAccessibleDescription(Tr("print"));
    m_buttonOK->setText(Tr("Close"));
    m_buttonOK->setAccessibleName(Tr("Close push button"));
    m_buttonOK->setAccessibleDescription(Tr("Save changes to preview "));
}

// ---------------------------------------------------------------- the window

CMOXPreviewView::CMOXPreviewView(QWidget* parent, MOXMainWindowHost* mainWindow, const char* title, CZQFile* file,
                                 bool html, bool wordWrap, bool ownsFile, bool removeOnClose, uint16_t fileType)
    : CVRMDIWindow(parent, mainWindow, kMOXDialogType_PreviewView),
      m_report(file, html, wordWrap, ownsFile, removeOnClose, fileType,
               mainWindow ? &mainWindow->GetBrowsePathMgr() : nullptr) {
    // Must come first, since everything below uses the widgets it creates. The report's title is
    // then set over the generic one from the form.
    setupUi(this);
    SetReportsIcon(this);
    setWindowTitle(m_report.WindowTitle(title));
    // The page is fixed here for the window's lifetime and matches the view the load callback
    // fills later.
    if (html) {
        m_stackOutput->setCurrentWidget(m_pageWebView);
    } else {
        m_stackOutput->setCurrentWidget(m_pageTextView);
        m_editTextOutput->setReadOnly(true);
        m_editTextOutput->setLineWrapMode(m_report.IsWordWrap() ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
        m_editTextOutput->setFont(m_report.GetTextFont());
    }
    if (g_ppixmapSave) m_buttonSaveAs->setIcon(*g_ppixmapSave);
    if (g_ppixmapPrint) m_buttonPrint->setIcon(*g_ppixmapPrint);
    for (QPushButton* button : {m_buttonSaveAs, m_buttonPrint, m_buttonOK}) SetQtMacSizeFix(button);
    connect(m_buttonPrint, &QPushButton::clicked, this, &CMOXPreviewView::slotPrint);
    connect(m_buttonSaveAs, &QPushButton::clicked, this, &CMOXPreviewView::slotSaveAs);
    connect(m_buttonOK, &QPushButton::clicked, this, &QWidget::close);
    SetFirstFocus(m_buttonOK);
}

// Works as the dialog's handler does, except that it fills one of two views and that declining the
// report, at any size, closes the window.
bool CMOXPreviewView::event(QEvent* event) {
    if (event->type() != QEvent::Polish || m_loaded) return CVRMDIWindow::event(event);
    // Set first, so a Polish event delivered while the question box is open cannot load the report
    // again.
    m_loaded = true;
    const bool load = m_report.LoadOnPolish(
        this, true,
        [this] {
            // A too large report closes the window after the question whatever the answer, so the
            // empty window is hidden before the file chooser opens. Below that limit it stays
            // visible until the queued close.
            if (m_report.GetFile() && m_report.GetFile()->GetLength64() > CMOXPreviewReport::kTooLargeHTML) hide();
            slotSaveAs();
        },
        "close",
        [this](const QString& text) {
            if (m_report.IsHTML())
                m_webviewHTMLOutput->setHtml(text, QUrl());
            else
                m_editTextOutput->setPlainText(text);
        });
    return load ? CVRMDIWindow::event(event) : true;
}

void CMOXPreviewView::slotSaveAs() { m_report.SaveAs(this); }

// HTML is printed by the web view as it renders it; plain text, or HTML in a view without a valid
// URL, is printed from the file through a text document.
void CMOXPreviewView::slotPrint() {
    if (!m_report.IsHTML() || !m_webviewHTMLOutput->url().isValid()) {
        if (m_report.GetFile()) m_report.PrintFromFile(this);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrintRange(QPrinter::AllPages);
    // From 0 to 0 is Qt's way of saying no page range, which agrees with AllPages above; the user
    // can still narrow it in the print dialog.
    printer.setFromTo(0, 0);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) m_webviewHTMLOutput->print(&printer);
}

void CMOXPreviewView::doCopyToClipboard() { m_editTextOutput->copy(); }

// ---------------------------------------------------------------- the window's layout

void CMOXPreviewView::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // Replaces whatever the list held, so size and position are the only parts declared for this
    // window.
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Position()};
}
