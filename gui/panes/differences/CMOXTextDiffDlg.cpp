/*
 * Shows two text files side by side with their differences, and merges two versions of a text file
 * into an editable result saved over the target. The registered openers build each dialog on the
 * stack and run it only if its constructor could load the files. The constructors build the form
 * before loading, because filling the views fires signals into handlers that use the labels and
 * buttons. The comparison window steps through changes from the right view's cursor. The merge
 * window keeps its open conflicts only as marker lines in the result text, so its count, buttons
 * and choices are read from that text each time.
 */
#include "gui/panes/differences/CMOXTextDiffDlg.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTimer>
#include <QSplitter>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QVBoxLayout>

#include "foundation/files/CZQFile.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/panes/differences/CMOXClientDifferencesUtils.h"
#include "records/CMOXContentDifference.h"
#include "records/CMOXDifferencesUtils.h"
#include "records/MOXThreeWayMerge.h"

namespace {

// Both dialogs look their strings up in the one context "TextDiff", so a translation must be filed
// there, under the exact literal with its "&", and not under a dialog's class name.
QString Tr(const char* text) { return QCoreApplication::translate("TextDiff", text); }

constexpr Qt::WindowFlags kFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
    auto* button = new QPushButton(Tr(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    // A push button in a dialog is auto-default unless told otherwise, and would take over the
    // Enter key when focused. Off here, so Enter stays with the one button its form makes the
    // default: Close or Save.
    button->setAutoDefault(false);
    return button;
}

QLabel* Title(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Paths and titles come from outside, so characters such as "<" in them must appear as they
    // are and not be read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setToolTip(text);
    // An explicit minimum replaces the label's own, which is the full width of its text. Without
    // it a long path would keep the splitter from narrowing its column.
    label->setMinimumWidth(80);
    return label;
}

// A side's heading: its title, else its path, on one line.
QString Heading(const CZQString& title, const CZQString& path) {
    return ToShownQText(title.IsEmpty() ? path : title, false);
}

// The layout takes the label and the view over as children of the column, whatever parent they
// were created with. The view alone has a stretch, so all spare height goes to the text.
QWidget* Column(QWidget* parent, QLabel* label, QWidget* view) {
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(label);
    layout->addWidget(view, 1);
    return column;
}

// Keeps the second scroll bar where the first one is.
void Follow(QScrollBar* from, QScrollBar* to) {
    // Used in pairs, one call for each direction; the comparison ends the echo once both bars hold
    // the same value. The target bar is the connection's context object, so the lambda cannot run
    // after that bar is destroyed.
    QObject::connect(from, &QScrollBar::valueChanged, to, [to](int value) {
        if (to->value() != value) to->setValue(value);
    });
}

// A copy of the file to compare, so that a conversion for the comparison
// never touches the user's own; false when it cannot be read or written.
bool CopyAside(const CZQString& path, QTemporaryFile& copy) {
    QFile file(ToQString(path));
    if (!file.open(QIODevice::ReadOnly) || !copy.open()) return false;
    const QByteArray bytes = file.readAll();
    // The flush matters because the copy is read again by its name while this object still has it
    // open; bytes left in the buffer would be missing there. An empty file passes, as 0 bytes
    // written equal a size of 0.
    return copy.write(bytes) == bytes.size() && copy.flush();
}

// An unreadable file and an empty one both give an empty array; only ok tells them apart, so
// callers must test it before using the bytes.
QByteArray ReadAll(const CZQString& path, bool& ok) {
    QFile file(ToQString(path));
    ok = file.open(QIODevice::ReadOnly);
    return ok ? file.readAll() : QByteArray();
}

// The length is passed along, so a zero byte inside the file does not cut the text short.
std::string Std(const QByteArray& bytes) { return std::string(bytes.constData(), size_t(bytes.size())); }

// The changes from one file to another, as the diff program finds them.
bool Changes(CMOXClientDoc* doc, const CZQString& from, const CZQString& to, std::vector<MOXLineChange>& changes,
             CZQString& error) {
    CMOXContentDifference difference;
    CZQString folder;
    CZQFile::GetTempDirectoryPath(folder);
    // The program set in the document's settings wins; without a document, or with that setting
    // empty, the default program is used. CMOXTextDiffDlg::Load chooses in the same way, so a
    // change here belongs there too.
    const CZQString program = doc && !doc->GetSettings().diffProgram.IsEmpty()
                                  ? doc->GetSettings().diffProgram
                                  : CZQString(CMOXGenerateEdScript::kDefaultDiffProgram);
    if (!difference.BuildFromFiles(from, to, folder, structEdScriptGenOptions(), &error, program)) return false;
    changes = MOXLineChangesOf(difference.m_blocks);
    return true;
}

QFont FixedFont() { return QFontDatabase::systemFont(QFontDatabase::FixedFont); }

}  // namespace

// Gives the document the two functions through which it opens these windows. They capture nothing
// and get the document on each call, so they hold no reference that could go stale.
void MOXRegisterTextDifferenceWindows(CMOXClientDoc& doc) {
    doc.SetTextDiffOpener([](CMOXClientDoc& owner, QWidget* parent, const CZQString& file1, const CZQString& file2,
                             const CZQString& title1, const CZQString& title2) {
        CMOXTextDiffDlg dialog(&owner, file1, file2, title1, title2, parent);
        // A failed load has already shown its message, so the dialog is dropped without being
        // shown.
        if (dialog.IsLoaded()) dialog.exec();
    });
    doc.SetTextMergeOpener([](CMOXClientDoc& owner, QWidget* parent, const CMOXClientDoc::TextMerge& merge) {
        // Asked to merge on its own first, it still opens, as Guiffy's merge
        // does after its automatic one: a merge with nothing left to settle
        // shows what it took, for the user to save.
        CMOXTextMergeDlg dialog(&owner, merge, parent);
        if (!dialog.IsLoaded()) return false;
        // Accepted is reached only through CMOXTextMergeDlg::accept, after the result has been
        // written. True therefore means that the target file holds the merge; cancelling and a
        // failed load both give false.
        return dialog.exec() == QDialog::Accepted;
    });
}

// ---- CMOXTextDiffDlg ----

CMOXTextDiffDlg::CMOXTextDiffDlg(CMOXClientDoc* doc, const CZQString& file1, const CZQString& file2,
                                 const CZQString& title1, const CZQString& title2, QWidget* parent)
    : CMOXDialog(doc, parent, kFlags) {
    setObjectName(QStringLiteral("TextDiffDlg"));
    setModal(true);
    setSizeGripEnabled(true);
    if (g_ppixmapDifferences) setWindowIcon(QIcon(*g_ppixmapDifferences));
    // The caption takes the second title, else the first, else the second path, and keeps what
    // follows the last slash up to the first comma: "src/a.cpp, version 3" gives "a.cpp". Only the
    // caption is cut; the headings above the panes stay whole.
    QString name = QFileInfo(Heading(title2.IsEmpty() ? title1 : title2, file2)).fileName();
    if (name.contains(QLatin1Char(','))) name = name.left(name.indexOf(QLatin1Char(',')));
    setWindowTitle(Tr("Differences") + (name.isEmpty() ? QString() : QStringLiteral(" - ") + name));
    BuildForm();
    m_labelLeft->setText(Heading(title1, file1));
    m_labelLeft->setToolTip(ToShownQText(file1, false));
    m_labelRight->setText(Heading(title2, file2));
    m_labelRight->setToolTip(ToShownQText(file2, false));
    m_loaded = Load(file1, file2);
    m_requestedWidth = 1100;
    m_requestedHeight = 700;
    m_horizontalResizeMode = m_verticalResizeMode = kResizeRequested;
}

CMOXTextDiffDlg::~CMOXTextDiffDlg() = default;

void CMOXTextDiffDlg::BuildForm() {
    auto* layout = new QVBoxLayout(this);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("m_splitterText"));
    splitter->setChildrenCollapsible(false);
    m_editLeft = new CMOXDifferencesTextView(splitter);
    m_editLeft->setObjectName(QStringLiteral("m_editLeft"));
    m_editRight = new CMOXDifferencesTextView(splitter);
    m_editRight->setObjectName(QStringLiteral("m_editRight"));
    m_labelLeft = Title(this, "m_labelLeft", QString());
    m_labelRight = Title(this, "m_labelRight", QString());
    for (CMOXDifferencesTextView* view : {m_editLeft, m_editRight}) {
        view->setReadOnly(true);
        view->setLineWrapMode(QPlainTextEdit::NoWrap);
        view->setFont(FixedFont());
        view->setAccessibleName(view == m_editLeft ? Tr("first file text") : Tr("second file text"));
    }
    splitter->addWidget(Column(splitter, m_labelLeft, m_editLeft));
    splitter->addWidget(Column(splitter, m_labelRight, m_editRight));
    layout->addWidget(splitter, 1);
    auto* row = new QHBoxLayout();
    m_labelSummary = new QLabel(this);
    m_labelSummary->setObjectName(QStringLiteral("m_labelSummary"));
    row->addWidget(m_labelSummary);
    row->addStretch(1);
    m_buttonPrevious = Button(this, "m_buttonPrevious", "&Previous Difference");
    m_buttonNext = Button(this, "m_buttonNext", "&Next Difference");
    m_buttonClose = Button(this, "m_buttonClose", "Close");
    m_buttonClose->setDefault(true);
    row->addWidget(m_buttonPrevious);
    row->addWidget(m_buttonNext);
    row->addWidget(m_buttonClose);
    layout->addLayout(row);
    // Each direction has its own connection, so scrolling either pane, by mouse, by keyboard or
    // through ShowLine, moves the other.
    Follow(m_editLeft->verticalScrollBar(), m_editRight->verticalScrollBar());
    Follow(m_editRight->verticalScrollBar(), m_editLeft->verticalScrollBar());
    Follow(m_editLeft->horizontalScrollBar(), m_editRight->horizontalScrollBar());
    Follow(m_editRight->horizontalScrollBar(), m_editLeft->horizontalScrollBar());
    connect(m_buttonPrevious, &QPushButton::clicked, this, &CMOXTextDiffDlg::slotPreviousDifference);
    connect(m_buttonNext, &QPushButton::clicked, this, &CMOXTextDiffDlg::slotNextDifference);
    connect(m_buttonClose, &QPushButton::clicked, this, &QDialog::reject);
    // The searches for the next and previous change start at the right view's cursor, so each move
    // of it can change which of the two buttons has somewhere to go.
    connect(m_editRight, &QPlainTextEdit::cursorPositionChanged, this, &CMOXTextDiffDlg::UpdateButtons);
    // The tab order goes from the right text to Next before Previous, unlike their order on
    // screen. The calls form a chain, each starting from the widget the one before ended with.
    setTabOrder(m_editRight, m_buttonNext);
    setTabOrder(m_buttonNext, m_buttonPrevious);
    setTabOrder(m_buttonPrevious, m_buttonClose);
    setTabOrder(m_buttonClose, m_editLeft);
}

// Compares temporary copies and fills both views from them. The copies are deleted when this
// method returns, so nothing may read them by name later. Messages use the parent window, because
// the dialog itself is not shown yet.
bool CMOXTextDiffDlg::Load(const CZQString& file1, const CZQString& file2) {
    QTemporaryFile first, second;
    if (!CopyAside(file1, first) || !CopyAside(file2, second)) {
        VRMessageBox(CZQString("Unable to read the files to compare."), parentWidget(), QMessageBox::Warning,
                     g_ppixmapDifferences);
        return false;
    }
    const CZQString one = CZQStringFromQString(first.fileName()), two = CZQStringFromQString(second.fileName());
    // Until it is added to m_list the scope belongs to this method, which is why the failure
    // branch deletes it.
    auto* scope = new CMOXContentDifference(CMOXContentDifference::kScope, 0, 0);
    CZQString folder, error;
    CZQFile::GetTempDirectoryPath(folder);
    CMOXClientDoc* doc = GetClientDoc();
    const CZQString program = doc && !doc->GetSettings().diffProgram.IsEmpty()
                                  ? doc->GetSettings().diffProgram
                                  : CZQString(CMOXGenerateEdScript::kDefaultDiffProgram);
    // The conversions must come first, since the diff program then reads the converted copies. A
    // negative result means failure; it leaves the error text empty, and the general sentence is
    // shown instead.
    if (CMOXDifferencesUtils::ConvertUTF16FileToUTF8(one) < 0 || CMOXDifferencesUtils::ConvertUTF16FileToUTF8(two) < 0 ||
        !scope->BuildFromFiles(one, two, folder, structEdScriptGenOptions(), &error, program)) {
        delete scope;
        CZQString text("Unable to compare the files: ");
        text += error.IsEmpty() ? CZQString("the comparison did not run.") : error;
        VRMessageBox(text, parentWidget(), QMessageBox::Warning, g_ppixmapDifferences);
        return false;
    }
    // The list is in place before the views are filled, because filling them can move the right
    // view's cursor, and UpdateButtons then searches m_list.
    m_list = std::make_unique<CMOXContentDifferenceList>();
    m_list->AddContentDifference(scope);
    if (!CMOXClientDifferencesUtils::PopulateContentDifferencesToSplitDiffTextEdits(parentWidget(), one, two,
                                                                                    m_list.get(), m_editLeft,
                                                                                    m_editRight))
        return false;
    const int count = DifferenceCount();
    m_labelSummary->setText(count == 0 ? Tr("The files hold the same text.")
                                       : count == 1 ? Tr("1 difference") : Tr("%1 differences").arg(count));
    m_editRight->setFocus();
    m_editRight->moveCursor(QTextCursor::Start);
    unsigned line = 0;
    if (CMOXClientDifferencesUtils::FindNextChange(m_editRight, false, m_list.get(), line, true, false) && line > 1) {
        ShowLine(line);
        // Again once the window is shown and laid out: only then do the
        // panes' scroll bars have their ranges.
        QTimer::singleShot(0, this, [this, line] { ShowLine(line); });
    }
    UpdateButtons();
    return true;
}

// Counts the blocks of changes, not the lines in them: five changed lines in a row that form one
// block are one difference. Gives 0 while nothing is loaded.
int CMOXTextDiffDlg::DifferenceCount() const {
    const CMOXContentDifference* scope = m_list ? m_list->GetScopeDifference() : nullptr;
    return scope ? int(scope->m_blocks.GetCount()) : 0;
}

void CMOXTextDiffDlg::ShowLine(unsigned line) {
    const quint32 shown = m_editRight->MapFromContentLine(line > 0 ? line - 1 : 0);
    // Both panes go to the line (their lines are side by side, the shorter
    // side padded, so the same block is the same line); the scroll bars
    // follow each other.
    for (CMOXDifferencesTextView* edit : {m_editLeft, m_editRight}) {
        const QTextBlock block = edit->document()->findBlockByNumber(int(shown));
        if (!block.isValid()) continue;
        QTextCursor cursor(edit->document());
        cursor.setPosition(block.position());
        // With centring on, ensureCursorVisible brings the line to the middle of the pane, so the
        // text around the change is seen too.
        edit->setCenterOnScroll(true);
        edit->setTextCursor(cursor);
        edit->ensureCursorVisible();
    }
}

void CMOXTextDiffDlg::slotPreviousDifference() {
    unsigned line = 0;
    if (CMOXClientDifferencesUtils::FindPreviousChange(m_editRight, false, m_list.get(), line, false, false))
        ShowLine(line);
    UpdateButtons();
}

void CMOXTextDiffDlg::slotNextDifference() {
    unsigned line = 0;
    if (CMOXClientDifferencesUtils::FindNextChange(m_editRight, false, m_list.get(), line, false, false))
        ShowLine(line);
    UpdateButtons();
}

// Runs the same searches as the two slots, with the same arguments, and uses only whether they
// succeed. Keep the arguments equal, or a button could be enabled where a click does nothing.
void CMOXTextDiffDlg::UpdateButtons() {
    unsigned line = 0;
    m_buttonNext->setEnabled(
        CMOXClientDifferencesUtils::FindNextChange(m_editRight, false, m_list.get(), line, false, false));
    m_buttonPrevious->setEnabled(
        CMOXClientDifferencesUtils::FindPreviousChange(m_editRight, false, m_list.get(), line, false, false));
}

// ---- CMOXTextMergeDlg ----

CMOXTextMergeDlg::CMOXTextMergeDlg(CMOXClientDoc* doc, const CMOXClientDoc::TextMerge& merge, QWidget* parent)
    : CMOXDialog(doc, parent, kFlags), m_target(merge.target) {
    setObjectName(QStringLiteral("TextMergeDlg"));
    setModal(true);
    setSizeGripEnabled(true);
    if (g_ppixmapMerge) setWindowIcon(QIcon(*g_ppixmapMerge));
    setWindowTitle(Tr("Merge") + QStringLiteral(" - ") + QFileInfo(ToShownQText(merge.target, false)).fileName());
    BuildForm(merge);
    m_loaded = Load(merge);
    m_requestedWidth = 1100;
    m_requestedHeight = 700;
    m_horizontalResizeMode = m_verticalResizeMode = kResizeRequested;
}

CMOXTextMergeDlg::~CMOXTextMergeDlg() = default;

void CMOXTextMergeDlg::BuildForm(const CMOXClientDoc::TextMerge& merge) {
    auto* layout = new QVBoxLayout(this);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("m_splitterMerge"));
    splitter->setChildrenCollapsible(false);
    m_editServer = new QPlainTextEdit(splitter);
    m_editServer->setObjectName(QStringLiteral("m_editServer"));
    m_editServer->setReadOnly(true);
    m_editServer->setAccessibleName(Tr("merged from text"));
    m_editResult = new QPlainTextEdit(splitter);
    m_editResult->setObjectName(QStringLiteral("m_editResult"));
    m_editResult->setAccessibleName(Tr("merge result editable text"));
    for (QPlainTextEdit* edit : {m_editServer, m_editResult}) {
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        edit->setFont(FixedFont());
    }
    m_labelServer = Title(this, "m_labelServer", Tr("Merge from: ") + Heading(merge.serverTitle, merge.server));
    m_labelResult = Title(this, "m_labelResult", Tr("Result, saved to: ") + ToShownQText(merge.target, false));
    splitter->addWidget(Column(splitter, m_labelServer, m_editServer));
    splitter->addWidget(Column(splitter, m_labelResult, m_editResult));
    layout->addWidget(splitter, 1);
    auto* row = new QHBoxLayout();
    m_labelConflicts = new QLabel(this);
    m_labelConflicts->setObjectName(QStringLiteral("m_labelConflicts"));
    row->addWidget(m_labelConflicts);
    row->addStretch(1);
    m_buttonNextConflict = Button(this, "m_buttonNextConflict", "&Next Conflict");
    m_buttonUseLocal = Button(this, "m_buttonUseLocal", "Use &Local");
    m_buttonUseServer = Button(this, "m_buttonUseServer", "Use Ser&ver");
    m_buttonSave = Button(this, "m_buttonSave", "&Save");
    // Enter saves only while the focus is outside the result text; inside it, Enter types a new
    // line.
    m_buttonSave->setDefault(true);
    m_buttonCancel = Button(this, "m_buttonCancel", "Cancel");
    for (QPushButton* button : {m_buttonNextConflict, m_buttonUseLocal, m_buttonUseServer, m_buttonSave, m_buttonCancel})
        row->addWidget(button);
    layout->addLayout(row);
    connect(m_buttonNextConflict, &QPushButton::clicked, this, &CMOXTextMergeDlg::slotNextConflict);
    connect(m_buttonUseLocal, &QPushButton::clicked, this, &CMOXTextMergeDlg::slotUseLocal);
    connect(m_buttonUseServer, &QPushButton::clicked, this, &CMOXTextMergeDlg::slotUseServer);
    // Connected to this class's accept, so the button goes through the question about open
    // conflicts and the save before the dialog closes.
    connect(m_buttonSave, &QPushButton::clicked, this, &CMOXTextMergeDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Both signals are needed: an edit can change the number of conflicts, and a mere cursor move
    // can change whether there is one to settle. They are connected last because the handler uses
    // the label and the buttons made above.
    connect(m_editResult, &QPlainTextEdit::textChanged, this, &CMOXTextMergeDlg::slotUpdateConflicts);
    connect(m_editResult, &QPlainTextEdit::cursorPositionChanged, this, &CMOXTextMergeDlg::slotUpdateConflicts);
    setTabOrder(m_editResult, m_buttonNextConflict);
    setTabOrder(m_buttonNextConflict, m_buttonUseLocal);
    setTabOrder(m_buttonUseLocal, m_buttonUseServer);
    setTabOrder(m_buttonUseServer, m_buttonSave);
    setTabOrder(m_buttonSave, m_buttonCancel);
    setTabOrder(m_buttonCancel, m_editServer);
}

// Decode and Encode must follow the same m_utf8, or text would be saved in another encoding than
// it was read in. In the Latin-1 case byte 0xE9 becomes U+00E9 and goes back to 0xE9.
QString CMOXTextMergeDlg::Decode(const QByteArray& bytes) const {
    return m_utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

QByteArray CMOXTextMergeDlg::Encode(const QString& text) const { return m_utf8 ? text.toUtf8() : text.toLatin1(); }

bool CMOXTextMergeDlg::Load(const CMOXClientDoc::TextMerge& merge) {
    const bool threeWay = !merge.ancestor.IsEmpty();
    // The ancestor counts as read from the start, so that a merge without one passes the check
    // below.
    bool readServer = false, readTarget = false, readAncestor = true;
    const QByteArray server = ReadAll(merge.server, readServer);
    const QByteArray local = ReadAll(merge.target, readTarget);
    const QByteArray ancestor = threeWay ? ReadAll(merge.ancestor, readAncestor) : QByteArray();
    const auto fail = [this](const char* text) {
        VRMessageBox(CZQString(text), parentWidget(), QMessageBox::Warning, g_ppixmapMerge);
        return false;
    };
    if (!readServer || !readTarget || !readAncestor) return fail("Unable to read the files to merge.");
    // Bytes that are not UTF-8 are shown and saved one character a byte, so
    // that the file keeps its encoding.
    m_utf8 = true;
    // The test is a round trip: a lone byte 0xE9 decodes to U+FFFD, which encodes as three other
    // bytes, so the comparison fails. One such file switches all of them to Latin-1, since the
    // result mixes their lines. An absent ancestor is empty and passes.
    for (const QByteArray* bytes : {&server, &local, &ancestor})
        if (QString::fromUtf8(*bytes).toUtf8() != *bytes) m_utf8 = false;
    const std::vector<std::string> mine = MOXSplitLines(Std(local)), theirs = MOXSplitLines(Std(server));
    const std::string localLabel = "Local file";
    const std::string serverLabel =
        merge.serverTitle.IsEmpty() ? std::string("Server version") : std::string(merge.serverTitle.GetSafeStringPtr());
    // The sides hold pointers to the line vectors, so mine and theirs must live until the merge
    // has run.
    MOXMergeSide first{&mine, {}, localLabel};
    MOXMergeSide second{&theirs, {}, serverLabel};
    CZQString error;
    MOXMergeResult result;
    // With an ancestor, the changes of both sides are measured from it. Without one, the local
    // file serves as the starting point: only the server side gets changes, and the local side's
    // list stays empty.
    if (threeWay) {
        const std::vector<std::string> base = MOXSplitLines(Std(ancestor));
        if (!Changes(GetClientDoc(), merge.ancestor, merge.target, first.changes, error) ||
            !Changes(GetClientDoc(), merge.ancestor, merge.server, second.changes, error))
            return fail("Unable to merge the files: the comparison did not run.");
        result = MOXMergeThreeWay(base, first, second);
    } else {
        if (!Changes(GetClientDoc(), merge.target, merge.server, second.changes, error))
            return fail("Unable to merge the files: the comparison did not run.");
        result = MOXMergeTwoWay(first, second);
    }
    // The changes were found by reading the files from disk again, while the lines come from the
    // bytes read above. A result that is not ok is refused here, before anything is shown.
    if (!result.ok) return fail("Unable to merge the files: the comparison does not fit them.");
    m_editServer->setPlainText(Decode(server));
    m_editResult->setPlainText(Decode(QByteArray(result.text.data(), int(result.text.size()))));
    m_editResult->moveCursor(QTextCursor::Start);
    m_editResult->setFocus();
    if (result.conflicts > 0) slotNextConflict();
    // Called outright, so that the label and buttons are right even if filling the text sent no
    // signal.
    slotUpdateConflicts();
    return true;
}

// Counts the lines that begin with the start marker in the text as it now stands. A conflict
// settled by hand counts as open until its start line is gone.
int CMOXTextMergeDlg::ConflictsLeft() const {
    int count = 0;
    const QString start = QString::fromLatin1(kMOXConflictStart);
    for (QTextBlock block = m_editResult->document()->begin(); block.isValid(); block = block.next())
        if (block.text().startsWith(start)) ++count;
    return count;
}

// Gives the conflict as a half-open range of block numbers, markers included. With conflicts on
// blocks 10 to 14 and 20 to 24, a cursor on 12 gives 10 and 15, one on 16 gives 20 and 25, and one
// on 30 gives false. On false the two arguments are left unset.
bool CMOXTextMergeDlg::ConflictAtCursor(int& firstLine, int& endLine) const {
    const QString start = QString::fromLatin1(kMOXConflictStart), end = QString::fromLatin1(kMOXConflictEnd);
    const QTextDocument* document = m_editResult->document();
    const int here = m_editResult->textCursor().blockNumber();
    // The last start marker at or before the cursor whose end lies at or
    // after it, else the first start marker after the cursor.
    int open = -1;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const int number = block.blockNumber();
        if (block.text().startsWith(start)) {
            if (number > here && open >= 0) break;
            open = number;
            if (number > here) break;
        } else if (block.text().startsWith(end) && open >= 0 && number >= here) {
            firstLine = open;
            endLine = number + 1;
            return true;
        } else if (block.text().startsWith(end) && number < here) {
            // This conflict closed above the cursor, so its start is forgotten; otherwise it would
            // be taken for the one the cursor is in.
            open = -1;
        }
    }
    if (open < 0) return false;
    for (QTextBlock block = document->findBlockByNumber(open); block.isValid(); block = block.next())
        if (block.text().startsWith(end)) {
            firstLine = open;
            endLine = block.blockNumber() + 1;
            return true;
        }
    return false;
}

void CMOXTextMergeDlg::slotNextConflict() {
    const QString start = QString::fromLatin1(kMOXConflictStart);
    const QTextDocument* document = m_editResult->document();
    const int here = m_editResult->textCursor().blockNumber();
    QTextBlock found;
    // Looks from the line below the cursor to the end, then from the top down to the cursor's own
    // line. Including that line lets a sole conflict whose start the cursor is on be found again.
    for (QTextBlock block = document->findBlockByNumber(here + 1); block.isValid() && !found.isValid();
         block = block.next())
        if (block.text().startsWith(start)) found = block;
    for (QTextBlock block = document->begin(); block.isValid() && !found.isValid() && block.blockNumber() <= here;
         block = block.next())
        if (block.text().startsWith(start)) found = block;
    if (!found.isValid()) return;
    QTextCursor cursor(found);
    m_editResult->setCenterOnScroll(true);
    m_editResult->setTextCursor(cursor);
    m_editResult->ensureCursorVisible();
    m_editResult->setFocus();
}

void CMOXTextMergeDlg::slotUseLocal() { UseSide(true); }

void CMOXTextMergeDlg::slotUseServer() { UseSide(false); }

// Replaces the whole conflict, markers included, by the lines of one side. For start 10, local 11,
// middle 12, server 13 and end 14, first is 10 and end is 15, so the loop visits 11 to 13: the
// local choice keeps block 11, the server choice block 13.
void CMOXTextMergeDlg::UseSide(bool local) {
    int first = 0, end = 0;
    if (!ConflictAtCursor(first, end)) return;
    const QString middle = QString::fromLatin1(kMOXConflictMiddle);
    QTextDocument* document = m_editResult->document();
    QStringList kept;
    bool inLocal = true;
    for (int number = first + 1; number < end - 1; ++number) {
        const QString text = document->findBlockByNumber(number).text();
        // Only the first middle marker divides the sides; a later line with the same text belongs
        // to the server side and is kept with it.
        if (inLocal && text == middle) {
            inLocal = false;
            continue;
        }
        if (inLocal == local) kept << text;
    }
    QTextCursor cursor(document->findBlockByNumber(first));
    const QTextBlock last = document->findBlockByNumber(end - 1);
    const bool atEnd = !last.next().isValid();
    // The selection normally runs to the start of the block after the conflict and so takes in the
    // last line break, which the replacement puts back unless no line is kept. At the end of the
    // document there is no such block; length() counts the block separator, so 1 is taken off to
    // stay inside the text.
    cursor.setPosition(atEnd ? last.position() + last.length() - 1 : last.next().position(), QTextCursor::KeepAnchor);
    QString replacement = kept.join(QLatin1Char('\n'));
    if (!kept.isEmpty() && !atEnd) replacement += QLatin1Char('\n');
    cursor.insertText(replacement);
    // insertText works on a separate cursor. Handing it to the view puts the visible cursor behind
    // the inserted lines, which is where the search for the next conflict starts.
    m_editResult->setTextCursor(cursor);
    slotNextConflict();
    slotUpdateConflicts();
}

void CMOXTextMergeDlg::slotUpdateConflicts() {
    const int count = ConflictsLeft();
    m_labelConflicts->setText(count == 0 ? Tr("No conflicts left.")
                                         : count == 1 ? Tr("1 conflict left") : Tr("%1 conflicts left").arg(count));
    int first = 0, end = 0;
    const bool atConflict = ConflictAtCursor(first, end);
    // Next Conflict depends on the count alone, as its search wraps round. The two Use buttons
    // need a conflict at or below the cursor, so below the last one they are off while Next
    // Conflict stays on.
    m_buttonNextConflict->setEnabled(count > 0);
    m_buttonUseLocal->setEnabled(atConflict);
    m_buttonUseServer->setEnabled(atConflict);
}

bool CMOXTextMergeDlg::SaveResult() {
    const QString path = ToQString(m_target);
    // Read before saving, because QSaveFile writes a temporary file and puts it in the target's
    // place on commit; the permissions are set again on the new file afterwards.
    const QFileDevice::Permissions permissions = QFileInfo(path).permissions();
    QSaveFile file(path);
    const QByteArray bytes = Encode(m_editResult->toPlainText());
    // A failed open, a short write and a failed commit are handled alike: the target keeps its old
    // content and the dialog stays open with the user's edits.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        CZQString text("Unable to save the merged file:\n");
        text += ZQShownText(m_target, false);
        text += "\n";
        text += CZQStringFromQString(file.errorString());
        VRMessageBox(text, isVisible() ? this : parentWidget(), QMessageBox::Warning, g_ppixmapMerge);
        return false;
    }
    QFile::setPermissions(path, permissions);
    return true;
}

// The dialog closes only after a successful save. Open conflicts do not forbid saving, but the
// user must agree first; any answer other than 0, the "&Save" button, returns to the editing with
// nothing written.
void CMOXTextMergeDlg::accept() {
    const int left = ConflictsLeft();
    if (left > 0) {
        const CZQString text = CZQStringFromQString(
            (left == 1 ? Tr("The merged file still holds 1 conflict.") : Tr("The merged file still holds %1 conflicts.").arg(left)) +
            Tr("\nSave it anyway?"));
        if (VRAskBox(text, this, QMessageBox::Question, "&Save", "Cancel", nullptr, CZQString(kMOXProductName), 1, 1) != 0)
            return;
    }
    if (SaveResult()) CMOXDialog::accept();
}
