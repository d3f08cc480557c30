#include "gui/panes/text/CMOXInternalTextPane.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <functional>

#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQNativeMacFile.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/views/CMOXSyntaxHighlighterFactory.h"
#include "gui/framework/views/CVRQFileTextEdit.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/framework/dialogs/MOXPaneOperationDialogs.h"
#include "gui/panes/text/CMOXSetTabWidthDlg.h"
#include "records/CMOXFileListObj.h"
#include "records/MOX_Constants.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("InternalTextPane", text); }

const char kSaveFailedText[] =
    "Unable to save the file. Make sure that the file is writable, and that you have permission to access it.";
const char kNotFoundText[] = "The selected text was not found.";
const char kLocal8BitLossText[] =
    "The file's character encoding cannot hold all of the text: characters it lacks would be saved as \"@\" "
    "and the text would end at a NUL character.\nDo you want to save the file anyway?";
const char kUtf16LossText[] =
    "Some of the file's bytes are not UTF-16 text: they are shown as the replacement character, and saving "
    "would write that character in their place.\nDo you want to save the file anyway?";

QPushButton* Button(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

void Describe(QWidget* widget, const char* name, const char* description) {
    widget->setAccessibleName(Tr(name));
    widget->setAccessibleDescription(Tr(description));
}

// The editor's raw text (a selection's, a document's) with the separators
// between its lines as line feeds; every other character as it is.
QString WithLineFeeds(QString raw) {
    raw.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
    return raw;
}

// Each character of standIns in text as the one at its place in originals,
// in one pass: an original may itself be a stand-in (for a pasted character
// equal to one) and is not taken for it again.
QString Restored(QString text, const QString& standIns, const QString& originals) {
    if (standIns.isEmpty()) return text;
    for (QChar& c : text) {
        const int at = standIns.indexOf(c);
        if (at >= 0 && at < originals.size()) c = originals.at(at);
    }
    return text;
}

// Every lone line feed or carriage return as CR LF (a CR LF stays one).
QString ToCRLF(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out += QLatin1String("\r\n");
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray Utf16Bytes(const QString& text, bool bigEndian) {
    QByteArray out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        const ushort unit = c.unicode();
        const char hi = static_cast<char>(unit >> 8), lo = static_cast<char>(unit & 0xFF);
        out.append(bigEndian ? hi : lo);
        out.append(bigEndian ? lo : hi);
    }
    return out;
}

// The core's local 8-bit conversion: the bytes up to the first NUL, a
// character the encoding lacks as "@".
QByteArray Local8BitBytes(const QString& text) {
    const CZQString utf8 = CZQStringFromQString(text);
    return QByteArray(utf8.GetLocal8BitPtr());
}

// The file's next UTF-16 code unit in the given byte order; -1 at its end.
int NextUtf16Unit(QFile& file, bool bigEndian) {
    char b[2];
    if (file.read(b, 2) != 2) return -1;
    const int first = static_cast<unsigned char>(b[0]), second = static_cast<unsigned char>(b[1]);
    return bigEndian ? (first << 8 | second) : (second << 8 | first);
}

// The first line end of a UTF-16 file, read as whole code units after the
// mark (a character such as U+300A holds a 0x0A byte but is no line feed):
// the first line feed among the units that begin in the first 255-byte chunk
// holding a line end, else that chunk's first carriage return, taken with
// the unit right after it wherever that lies.
int DetectUtf16EOLStyle(QFile& file, bool bigEndian) {
    if (!file.seek(2)) return CMOXInternalTextPane::kEOLUndetermined;
    qint64 chunk = 0, afterCR = -1;
    int previous = -1;
    for (;;) {
        const qint64 at = file.pos();
        const int unit = NextUtf16Unit(file, bigEndian);
        if ((unit < 0 || at / 255 != chunk) && afterCR >= 0) {
            const bool lineFeedNext = file.seek(afterCR) && NextUtf16Unit(file, bigEndian) == '\n';
            return lineFeedNext ? kEOLWindows : kEOLMac;
        }
        if (unit < 0) return CMOXInternalTextPane::kEOLUndetermined;
        chunk = at / 255;
        if (unit == '\n') return previous == '\r' ? kEOLWindows : kEOLUnix;
        if (unit == '\r' && afterCR < 0) afterCR = file.pos();
        previous = unit;
    }
}

// The pane's editor. The pane sets what a copy or a drag gives out in place
// of the selection's text and what a paste or a drop takes in.
class CPaneTextEdit : public CVRQFileTextEdit {
public:
    using CVRQFileTextEdit::CVRQFileTextEdit;

    std::function<QString(const QString&)> leaving;
    std::function<QString(const QString&)> arriving;

protected:
    QMimeData* createMimeDataFromSelection() const override {
        if (!leaving) return CVRQFileTextEdit::createMimeDataFromSelection();
        auto* data = new QMimeData;
        data->setText(leaving(textCursor().selectedText()));
        return data;
    }

    void insertFromMimeData(const QMimeData* source) override {
        if (!arriving || !source || !source->hasText()) return CVRQFileTextEdit::insertFromMimeData(source);
        QMimeData taken;
        taken.setText(arriving(source->text()));
        CVRQFileTextEdit::insertFromMimeData(&taken);
    }
};

}  // namespace

// ---------------------------------------------------------------- the form

void Ui_InternalTextPane::setupUi(QWidget* InternalTextPane) {
    if (InternalTextPane->objectName().isEmpty())
        InternalTextPane->setObjectName(QStringLiteral("InternalTextPane"));
    InternalTextPane->resize(800, 500);
    InternalTextPane->setMinimumHeight(500);
    verticalLayout = new QVBoxLayout(InternalTextPane);
    verticalLayout->setSpacing(2);
    verticalLayout->setContentsMargins(3, 3, 3, 3);

    horizontalLayoutButtons = new QHBoxLayout();
    m_buttonSave = Button(InternalTextPane, "m_buttonSave");
    m_buttonClose = Button(InternalTextPane, "m_buttonClose");
    m_buttonSaveCheckInClose = Button(InternalTextPane, "m_buttonSaveCheckInClose");
    m_buttonPrint = Button(InternalTextPane, "m_buttonPrint");
    m_buttonSelectFont = Button(InternalTextPane, "m_buttonSelectFont");
    m_editFind = new CVRQSearchLineEdit(InternalTextPane, QString());
    m_editFind->setObjectName(QStringLiteral("m_editFind"));
    m_buttonFind = Button(InternalTextPane, "m_buttonFind");
    horizontalLayoutButtons->addWidget(m_buttonSave);
    horizontalLayoutButtons->addWidget(m_buttonClose);
    horizontalLayoutButtons->addWidget(m_buttonSaveCheckInClose);
    horizontalLayoutButtons->addWidget(m_buttonPrint);
    horizontalLayoutButtons->addStretch();
    horizontalLayoutButtons->addWidget(m_buttonSelectFont);
    horizontalLayoutButtons->addStretch();
    horizontalLayoutButtons->addWidget(m_editFind);
    horizontalLayoutButtons->addWidget(m_buttonFind);
    verticalLayout->addLayout(horizontalLayoutButtons);

    m_texteditViewer = new CPaneTextEdit(InternalTextPane);
    m_texteditViewer->setObjectName(QStringLiteral("m_texteditViewer"));
    verticalLayout->addWidget(m_texteditViewer);

    horizontalLayoutStatus = new QHBoxLayout();
    m_labelCursorPos = new QLabel(InternalTextPane);
    m_labelCursorPos->setObjectName(QStringLiteral("m_labelCursorPos"));
    m_labelCursorPos->setFrameShape(QFrame::Panel);
    m_labelCursorPos->setFrameShadow(QFrame::Sunken);
    horizontalLayoutStatus->addStretch();
    horizontalLayoutStatus->addWidget(m_labelCursorPos);
    horizontalLayoutStatus->addStretch();
    verticalLayout->addLayout(horizontalLayoutStatus);

    QWidget* const order[] = {m_texteditViewer, m_buttonSave,       m_buttonClose, m_buttonSaveCheckInClose,
                              m_buttonPrint,    m_buttonSelectFont, m_editFind,    m_buttonFind};
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    retranslateUi(InternalTextPane);
}

void Ui_InternalTextPane::retranslateUi(QWidget* InternalTextPane) {
    InternalTextPane->setWindowTitle(Tr("Internal Text Pane"));
    m_buttonSave->setText(Tr("&Save"));
    m_buttonClose->setText(Tr("&Close"));
    m_buttonSaveCheckInClose->setText(Tr("Save, Chec&k In, and Close"));
    m_buttonPrint->setText(Tr("&Print..."));
    m_buttonSelectFont->setText(Tr("Select F&ont..."));
    m_buttonFind->setText(Tr("&Find"));
    m_labelCursorPos->setText(Tr(" Line 1, Col 1 "));
    Describe(m_buttonSave, "save push button", "save");
    Describe(m_buttonClose, "close push button", "close");
    Describe(m_buttonSaveCheckInClose, "save check in and close push button", "save check in and close");
    Describe(m_buttonPrint, "print push button", "print");
    Describe(m_buttonSelectFont, "select font push button", "select font");
    Describe(m_editFind, "find line editor", "enter find text");
    Describe(m_buttonFind, "find push button", "find");
    Describe(m_texteditViewer, "file contents text editor", "file contents text");
}

// ---------------------------------------------------------------- the pane

CMOXInternalTextPane::CMOXInternalTextPane(QWidget* parent, CMOXClientDoc* doc, bool readOnly,
                                           const CZQString& branch, const CMOXFileListObj* file,
                                           const CZQString& localPath, bool* keptCheckedOut)
    : QWidget(parent),
      m_doc(doc),
      m_readOnly(readOnly),
      m_keptCheckedOut(keptCheckedOut),
      m_branch(branch),
      m_file(file),
      m_localPath(localPath),
      m_actions(this),
      m_optionsMenu(this, doc) {
    setupUi(this);
    // What leaves the editor holds the file's own characters; what comes in
    // takes stand-ins as a loaded text does.
    auto* editor = static_cast<CPaneTextEdit*>(m_texteditViewer);
    editor->leaving = [this](const QString& selected) { return WithoutStandIns(WithLineFeeds(selected)); };
    editor->arriving = [this](const QString& text) {
        return WithStandIns(text, m_texteditViewer->document()->toRawText());
    };
    if (!m_localPath.IsEmpty()) m_eolStyle = DetectEOLStyle(m_localPath);

    if (m_doc) {
        QFont font;
        const CZQString& description = m_doc->GetUserOptions().GetViewerEditorQFont();
        if (!description.IsEmpty() && font.fromString(ToQString(description))) m_texteditViewer->setFont(font);
        m_tabWidth = m_doc->GetUserOptions().GetViewerEditorTabWidth();
        UpdateTabStop();
        m_editFind->SetRecentSearches(m_doc->GetFindHistory());
        if (!m_doc->GetLastFindText().isEmpty()) {
            m_editFind->setText(m_doc->GetLastFindText());
            m_editFind->SetTextColor(Qt::black);
            m_editFind->slotTextEdited(m_editFind->text());
        }
    }
    m_editFind->SetCharsToRestrict(CZQString());
    if (m_readOnly)
        m_texteditViewer->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_texteditViewer->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_texteditViewer->setWindowModified(false);

    if (g_ppixmapPrint) m_buttonPrint->setIcon(*g_ppixmapPrint);
    if (g_ppixmapFind) m_buttonFind->setIcon(*g_ppixmapFind);
    m_buttonSelectFont->setText(QString());
    if (g_ppixmapOptions) m_buttonSelectFont->setIcon(*g_ppixmapOptions);
    m_buttonSelectFont->setToolTip(Tr("Options"));
    SetQtMacSizeFix(m_buttonPrint);
    SetQtMacSizeFix(m_buttonFind);
    SetQtMacSizeFix(m_buttonSelectFont);

    if (m_readOnly) {
        m_buttonSave->hide();
        m_buttonSaveCheckInClose->hide();
    } else {
        if (g_ppixmapSave) m_buttonSave->setIcon(*g_ppixmapSave);
        if (g_ppixmapCheckIn) m_buttonSaveCheckInClose->setIcon(*g_ppixmapCheckIn);
        SetQtMacIconFix(m_buttonSave);
        SetQtMacIconFix(m_buttonSaveCheckInClose);
        connect(m_buttonSave, &QPushButton::clicked, this, &CMOXInternalTextPane::slotSave);
        // The check-in needs the file's record and the document's
        // connection; a file in a pending changelist is checked in with it.
        if (!m_file || !m_doc || (m_file->m_flags & CMOXFileListObj::kFlagChangePending))
            m_buttonSaveCheckInClose->hide();
        else
            connect(m_buttonSaveCheckInClose, &QPushButton::clicked, this,
                    &CMOXInternalTextPane::slotSaveCheckinClose);
    }

    m_actions.InitializeActionGroup(CMOXActions::ViewEditDisplayOptions, {
        MOX_HANDLER(actionDisplaySyntaxHighlighting, slotSyntaxHighlightingToggled),
        MOX_HANDLER(actionDisplaySelectFont, slotSelectFont),
        MOX_HANDLER(actionDisplaySetTabWidth, slotSetTabWidth),
    });
    if (m_doc && m_actions.actionDisplaySyntaxHighlighting)
        m_actions.actionDisplaySyntaxHighlighting->setChecked(
            m_doc->GetUserOptions().GetViewerEditorUseSyntaxHighlighting());
    m_optionsMenu.CreateMenu(CMOXPopupMenu::MenuViewEditDisplayOptions, &m_actions);
    m_buttonSelectFont->setMenu(&m_optionsMenu);

    connect(m_buttonClose, &QPushButton::clicked, this, &CMOXInternalTextPane::slotClose);
    connect(m_buttonPrint, &QPushButton::clicked, this, &CMOXInternalTextPane::slotPrint);
    connect(m_buttonFind, &QPushButton::clicked, this, &CMOXInternalTextPane::slotFind);
    connect(m_texteditViewer, &QPlainTextEdit::cursorPositionChanged, this,
            &CMOXInternalTextPane::slotCursorPositionChanged);
    connect(m_editFind, &CVRQSearchLineEdit::signalSearchTextEntered, this,
            &CMOXInternalTextPane::slotFindTextChanged);
    slotFindTextChanged();
    m_texteditViewer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_texteditViewer->installEventFilter(this);
}

CMOXInternalTextPane::~CMOXInternalTextPane() { delete m_highlighter; }

int CMOXInternalTextPane::DetectEOLStyle(const CZQString& localPath) {
    QFile file(ToQString(localPath));
    if (!file.open(QIODevice::ReadOnly)) return kEOLUndetermined;
    // A UTF-16 file is told by its mark, as the host reads it.
    const CZQFile::fileBOM mark = CZQFile::GetFileBOM(localPath);
    if (mark == CZQFile::fbUTF16LE || mark == CZQFile::fbUTF16BE)
        return DetectUtf16EOLStyle(file, mark == CZQFile::fbUTF16BE);
    // The first line: up to the first line feed of the first 255-byte chunk
    // that holds a line end, else up to the first carriage return in it. The
    // chunks are read on past a long first line, so that it keeps its file's
    // line ends rather than taking the user's option. Every byte counts as it
    // is, NUL bytes included.
    QByteArray line;
    for (;;) {
        const QByteArray chunk = file.read(255);
        if (chunk.isEmpty()) break;
        int end = chunk.indexOf('\n');
        if (end < 0) end = chunk.indexOf('\r');
        line += end < 0 ? chunk : chunk.left(end + 1);
        if (end < 0) continue;
        // A carriage return at the chunk's end may have its line feed in the
        // file's next byte.
        char next = '\0';
        const bool crAtChunkEnd = end == chunk.size() - 1 && chunk.at(end) == '\r';
        if (crAtChunkEnd && file.getChar(&next) && next == '\n') line += '\n';
        break;
    }
    if (line.endsWith("\r\n")) return kEOLWindows;
    if (line.endsWith('\n')) return kEOLUnix;
    if (line.endsWith('\r')) return kEOLMac;
    return kEOLUndetermined;
}

QByteArray CMOXInternalTextPane::EncodeForSave(const QString& text, int eolStyle, bool local8Bit, int bomKind,
                                               const QString& standIns, const QString& originals) {
    // A mark the host left in the text is written once, as the kind says.
    QString converted = bomKind != CZQFile::fbNone && text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
    if (eolStyle == kEOLWindows || eolStyle == kEOLWindowsExtra)
        converted = ToCRLF(converted);
    else if (eolStyle == kEOLMac || eolStyle == kEOLMacExtra)
        converted.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    converted = Restored(converted, standIns, originals);
    QByteArray out;
    if (bomKind == CZQFile::fbUTF8) out = QByteArray("\xEF\xBB\xBF", 3);
    if (bomKind == CZQFile::fbUTF16LE) out = QByteArray("\xFF\xFE", 2);
    if (bomKind == CZQFile::fbUTF16BE) out = QByteArray("\xFE\xFF", 2);
    if (local8Bit)
        out += Local8BitBytes(converted);
    else if (bomKind == CZQFile::fbUTF16BE || bomKind == CZQFile::fbUTF16LE)
        out += Utf16Bytes(converted, bomKind == CZQFile::fbUTF16BE);
    else
        out += converted.toUtf8();
    return out;
}

bool CMOXInternalTextPane::Local8BitKeepsText(const QString& text) {
    const QByteArray bytes = Local8BitBytes(text);
    CZQString back;
    back.SetFromLocal8Bit(bytes.constData(), static_cast<unsigned int>(bytes.size()));
    return !text.contains(QChar(0)) && ToQString(back) == text;
}

bool CMOXInternalTextPane::IsForFile(const CZQString& branch, const CMOXFileListObj* file,
                                     const CZQString& localPath) const {
    if (file && m_file)
        return file->m_parentID == m_file->m_parentID && file->m_recordID == m_file->m_recordID &&
               branch == m_branch;
    return localPath == m_localPath;
}

namespace {

// A character the text lacks and no one types (a noncharacter, else a
// private-use one), to stand in the editor for one it cannot hold; a null
// character when the text holds them all.
QChar FreeStandIn(const QString& text, const QString& taken) {
    const auto isFree = [&](ushort unit) { return !text.contains(QChar(unit)) && !taken.contains(QChar(unit)); };
    for (ushort unit = 0xFDD2; unit <= 0xFDEF; ++unit)
        if (isFree(unit)) return QChar(unit);
    for (ushort unit = 0xE000; unit <= 0xF8FF; ++unit)
        if (isFree(unit)) return QChar(unit);
    return QChar();
}

// A carriage return that a NUL parts from its line feed (UTF-16 read as
// bytes): the editor would make the two one line break each.
bool IsPartedCR(const QString& text, int i) {
    return text.at(i) == QLatin1Char('\r') && text.mid(i + 1, 2) == QLatin1String("\0\n", 2);
}

// Bytes that read as UTF-16 without a mark. A CR or LF byte makes a line-end
// unit with a NUL after it at an even offset (little-endian) or before it at
// an odd one (big-endian). A CR or LF byte that is half of a CR LF byte pair
// (a CR byte right before an LF byte, as UTF-8 line ends are written and
// UTF-16 line ends never are) is no lone one and counts for neither side.
// The bytes are taken for UTF-16 when they hold a CR NUL LF (the bytes of a
// UTF-16 CR LF line end, which no UTF-8 line end makes), or when in one byte
// order there is a line-end unit and the NULs at that order's high bytes
// (each a line-end unit or a character up to U+00FF) outnumber the lone
// CR and LF bytes that make no line-end unit. So one NUL beside one line end
// of a UTF-8 text with other lone line ends (the CR-only "ab CR NUL c CR")
// leaves every line end a line end.
bool LooksLikeUnmarkedUtf16(const QByteArray& bytes) {
    const int size = bytes.size();
    const auto isCRLF = [&](int i) {
        return i >= 0 && i + 1 < size && bytes.at(i) == '\r' && bytes.at(i + 1) == '\n';
    };
    if (bytes.contains(QByteArray("\r\0\n", 3))) return true;
    for (const bool bigEndian : {false, true}) {
        int lineEndUnits = 0, otherLineEnds = 0, highNuls = 0;
        for (int i = 0; i < size; ++i) {
            const bool highByte = bigEndian ? i % 2 == 0 && i + 1 < size : i % 2 == 1;
            if (highByte && bytes.at(i) == '\0') ++highNuls;
            if ((bytes.at(i) != '\r' && bytes.at(i) != '\n') || isCRLF(i) || isCRLF(i - 1)) continue;
            const bool inUnit = bigEndian ? i % 2 == 1 && bytes.at(i - 1) == '\0'
                                          : i % 2 == 0 && i + 1 < size && bytes.at(i + 1) == '\0';
            ++(inUnit ? lineEndUnits : otherLineEnds);
        }
        if (lineEndUnits > 0 && highNuls > otherLineEnds) return true;
    }
    return false;
}

}  // namespace

QString CMOXInternalTextPane::WithStandIns(const QString& text, const QString& beside) {
    // The editor turns these into line breaks of its own, which a save
    // would write as line ends where the file held the character; and a
    // character equal to a stand-in in use would be saved as the one that
    // stands for.
    const auto needsStandIn = [&](int i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) return m_holdsNul || IsPartedCR(text, i);
        return c == QChar(QChar::ParagraphSeparator) || c == QChar(0xFDD0) || c == QChar(0xFDD1) ||
               m_standIns.contains(c);
    };
    QString shown = text;
    for (int i = 0; i < text.size(); ++i) {
        if (!needsStandIn(i)) continue;
        const int known = m_standInFor.indexOf(text.at(i));
        const QChar standIn = known >= 0 ? m_standIns.at(known) : FreeStandIn(beside + text, m_standIns);
        if (standIn.isNull()) continue;
        shown[i] = standIn;
        if (known >= 0) continue;
        m_standIns += standIn;
        m_standInFor += text.at(i);
    }
    return shown;
}

QString CMOXInternalTextPane::WithoutStandIns(const QString& text) const {
    return Restored(text, m_standIns, m_standInFor);
}

QString CMOXInternalTextPane::InEditorForm(const QString& text) const {
    return Restored(text, m_standInFor, m_standIns);
}

void CMOXInternalTextPane::setText(const QString& text) {
    RunHighlightingPass();
    m_standIns.clear();
    m_standInFor.clear();
    // A text without a mark holding a NUL was taken as UTF-8, whose bytes
    // are the file's.
    m_holdsNul = m_iFileBOM == CZQFile::fbNone && text.contains(QChar(0)) && LooksLikeUnmarkedUtf16(text.toUtf8());
    m_loadLostBytes = LoadLostBytes(text);
    m_texteditViewer->setPlainText(WithStandIns(text, QString()));
    m_texteditViewer->document()->setModified(false);
}

void CMOXInternalTextPane::RunHighlightingPass() {
    const CZQString name = m_file ? m_file->m_name : m_localPath;
    const int64_t size = m_file ? m_file->m_size : QFileInfo(ToQString(m_localPath)).size();
    if (!m_doc || !m_texteditViewer || !m_doc->ClientCache()) return;
    delete m_highlighter;
    m_highlighter = m_doc->ClientCache()->GetSyntaxHighlighterFactory().GetHighlighterForFilename(
        name, size, static_cast<CMOXSyntaxHighlighterFactory::enumUseClientDocEnabledOption>(m_highlightingMode));
    if (m_highlighter) m_highlighter->PerformHighlighting(m_texteditViewer->document());
}

void CMOXInternalTextPane::slotSyntaxHighlightingToggled(bool on) {
    m_highlightingMode = on ? kHighlightingOn : kHighlightingOff;
    RunHighlightingPass();
}

void CMOXInternalTextPane::UpdateTabStop() {
    const qreal space = QFontMetricsF(m_texteditViewer->font()).horizontalAdvance(QLatin1Char(' '));
    m_texteditViewer->setTabStopDistance(static_cast<int>(m_tabWidth * space));
}

// ---------------------------------------------------------------- saving

namespace {

// The text as the file holds it: only the separators between the editor's
// lines become line ends. The plain text would also turn every no-break space
// into a space and line separators into new lines, in lines never edited.
QString SavedText(const QTextDocument& document) { return WithLineFeeds(document.toRawText()); }

}  // namespace

bool CMOXInternalTextPane::slotSave() {
    if (m_readOnly) return false;
    if (!m_texteditViewer->document()->isModified()) return true;
    const QString text = SavedText(*m_texteditViewer->document());
    bool saved = false;
    if (m_file && m_file->m_fileType == kMOXFileTypeSymlink) {
        CZQString error;
        saved = ReplaceWithSymbolicLink(CZQStringFromQString(WithoutStandIns(text)), m_localPath, error);
    } else {
        // A local 8-bit text may have lost bytes at load ("@" for each the
        // encoding could not read, the end after a NUL) or lose them now.
        const bool local8BitLoss =
            m_bLocal8BitText && (m_loadLostBytes || !Local8BitKeepsText(WithoutStandIns(text)));
        if (local8BitLoss && !ConfirmLocal8BitLoss()) return false;
        if (!m_bLocal8BitText && m_loadLostBytes &&
            !VRMessageBoxYesNo(CZQString(kUtf16LossText), this, false, CZQString(kMOXProductName),
                               QMessageBox::Warning))
            return false;
        saved = WriteText(text);
    }
    if (!saved) {
        ShowSaveFailure();
        return false;
    }
    m_texteditViewer->document()->setModified(false);
    // The file now holds what the editor shows.
    m_loadLostBytes = false;
    return true;
}

bool CMOXInternalTextPane::LoadLostBytes(const QString& text) const {
    if (!m_bLocal8BitText && m_iFileBOM != CZQFile::fbUTF16LE && m_iFileBOM != CZQFile::fbUTF16BE) return false;
    QFile file(ToQString(m_localPath));
    if (!file.open(QIODevice::ReadOnly)) return false;
    return EncodeForSave(text, kEOLUnix, m_bLocal8BitText, m_iFileBOM, QString(), QString()) != file.readAll();
}

bool CMOXInternalTextPane::ConfirmLocal8BitLoss() {
    return VRMessageBoxYesNo(CZQString(kLocal8BitLossText), this, false, CZQString(kMOXProductName),
                             QMessageBox::Warning);
}

bool CMOXInternalTextPane::WriteText(const QString& text) {
    if (m_eolStyle == kEOLUndetermined && m_doc) m_eolStyle = m_doc->GetEOLFormat();
    // The stand-ins go back after the line ends are made the style's, so a
    // carriage return kept from the file stays a lone one. A text holding a
    // NUL keeps its line feeds as they are.
    const int eolStyle = m_holdsNul ? kEOLUnix : m_eolStyle;
    const QByteArray bytes =
        EncodeForSave(text, eolStyle, m_bLocal8BitText, m_iFileBOM, m_standIns, m_standInFor);
    return ReplaceFileContents(m_localPath, bytes.constData(), static_cast<size_t>(bytes.size()));
}

void CMOXInternalTextPane::ShowSaveFailure() {
    VRMessageBox(CZQString(kSaveFailedText), this, QMessageBox::NoIcon, nullptr, CZQString(kMOXProductName));
}

// ---------------------------------------------------------------- closing

bool CMOXInternalTextPane::AskSaveBeforeClose() {
    if (m_readOnly || !m_texteditViewer->document()->isModified()) return true;
    const int answer = VRAskBox(CZQString("Changes have been made. Do you want to save the changes?"), this,
                                QMessageBox::Warning, "&Yes", "&No", "&Cancel", CZQString(kMOXProductName), 0, 2);
    if (answer == 2) return false;
    if (answer == 0) return slotSave();
    return true;
}

void CMOXInternalTextPane::slotClose() {
    if (AskSaveBeforeClose()) emit signalCloseClicked();
}

bool CMOXInternalTextPane::CloseFromParent() { return AskSaveBeforeClose(); }

void CMOXInternalTextPane::slotSaveCheckinClose() {
    if (!slotSave() || !m_file || !m_doc) return;
    CZQString mainline;
    GetRootFromRepoPath(m_file->m_repositoryPath, mainline);
    CMOXCheckinFileRequest request;
    request.doc = m_doc;
    request.parent = this;
    request.branch = m_branch;
    request.mainline = mainline;
    request.file = m_file;
    const CMOXCheckinFileOutcome outcome =
        MOXOpeners::Ask<CMOXCheckInFileOpener>(request);
    if (outcome.accepted) {
        if (m_keptCheckedOut) *m_keptCheckedOut = outcome.keptCheckedOut;
        slotClose();
    } else if (outcome.sessionEnded) {
        emit signalCloseClicked();
        emit signalForceServerDisconnectAndLogoff();
    }
}

// ---------------------------------------------------------------- finding

bool CMOXInternalTextPane::Find(bool forward) {
    const QString text = m_editFind->text();
    if (text.isEmpty()) return false;
    const QTextCursor selection = m_texteditViewer->textCursor();
    const int start = forward ? selection.selectionEnd() : selection.selectionStart();
    if (m_doc) {
        m_doc->SetLastFindText(text);
        m_doc->SetFindHistory(m_editFind->GetRecentSearches());
    }
    QTextDocument* document = m_texteditViewer->document();
    const QTextDocument::FindFlags flags = forward ? QTextDocument::FindFlags() : QTextDocument::FindBackward;
    const QString needle = InEditorForm(text);
    QTextCursor found = document->find(needle, start, flags);
    const int wrapStart = forward ? 0 : document->characterCount();
    if (found.isNull() && start != wrapStart) {
        const char* again = forward ? "Would you like to search again from the beginning?"
                                    : "Would you like to search again from the end?";
        CZQString question(kNotFoundText);
        question.Append("\n");
        question.Append(again);
        if (!VRMessageBoxYesNo(question, this, true, CZQString(kMOXProductName), QMessageBox::Warning)) return false;
        found = document->find(needle, wrapStart, flags);
    }
    if (found.isNull()) {
        VRMessageBox(CZQString(kNotFoundText), this, QMessageBox::NoIcon, nullptr, CZQString(kMOXProductName));
        return false;
    }
    m_texteditViewer->setTextCursor(found);
    return true;
}

void CMOXInternalTextPane::slotFind() { Find(true); }

void CMOXInternalTextPane::slotFindTextChanged() { m_buttonFind->setEnabled(!m_editFind->text().isEmpty()); }

void CMOXInternalTextPane::slotCursorPositionChanged() {
    const QTextCursor cursor = m_texteditViewer->textCursor();
    QString text = QString::asprintf(" Line %d, Col %d ", cursor.blockNumber() + 1, cursor.positionInBlock() + 1);
    if (m_iFileBOM == CZQFile::fbUTF8) text += QLatin1String(" (UTF-8)");
    if (m_iFileBOM == CZQFile::fbUTF16LE) text += QLatin1String(" (UTF-16)");
    if (m_iFileBOM == CZQFile::fbUTF16BE) text += QLatin1String(" (UTF-16be)");
    m_labelCursorPos->setText(text);
}

// ---------------------------------------------------------------- printing, font, tab width

void CMOXInternalTextPane::slotPrint() {
    if (!m_doc) return;
    // The document takes the page's text up to a NUL only: each prints as
    // the replacement character, and the text after it prints too.
    QString text = WithoutStandIns(m_texteditViewer->toPlainText());
    text.replace(QChar(0), QChar(QChar::ReplacementCharacter));
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    m_doc->PrintStringAsHTML(this, CZQStringFromQString(QLatin1String("<pre>") + text + QLatin1String("</pre>")));
}

void CMOXInternalTextPane::slotSelectFont(bool) {
    bool accepted = false;
    const QFont font = QFontDialog::getFont(&accepted, m_texteditViewer->font(), this, Tr("Select Font"));
    if (!accepted) return;
    m_texteditViewer->setFont(font);
    UpdateTabStop();
}

void CMOXInternalTextPane::slotSetTabWidth(bool) {
    CMOXSetTabWidthDlg dialog(this, m_doc);
    dialog.SetInitialTabWidth(m_tabWidth);
    if (dialog.exec() != QDialog::Accepted || dialog.GetTabWidth() == m_tabWidth || !m_doc) return;
    m_tabWidth = dialog.GetTabWidth();
    UpdateTabStop();
}

// ---------------------------------------------------------------- keys

bool CMOXInternalTextPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_texteditViewer && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backtab) {
        m_buttonFind->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CMOXInternalTextPane::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    QWidget* focus = focusWidget();
    if (key == Qt::Key_Escape) {
        event->accept();
        slotClose();
        return;
    }
    if (key == Qt::Key_F && modifiers == Qt::ControlModifier) {
        m_editFind->setFocus(Qt::ShortcutFocusReason);
        m_editFind->selectAll();
        event->accept();
    } else if (key == Qt::Key_S && modifiers == Qt::ControlModifier) {
        slotSave();
        event->accept();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (focus == m_editFind || focus == m_buttonFind) {
            Find(true);
            event->accept();
        } else if (focus == m_buttonClose || focus == m_buttonSave || focus == m_buttonSaveCheckInClose ||
                   focus == m_buttonPrint) {
            event->accept();
            static_cast<QPushButton*>(focus)->click();
        }
    } else if (key == Qt::Key_F3 && !(modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier))) {
        if (modifiers & Qt::ControlModifier) {
            m_editFind->setText(WithoutStandIns(WithLineFeeds(m_texteditViewer->textCursor().selectedText())));
            m_editFind->slotTextEdited(m_editFind->text());
        }
        Find(!(modifiers & Qt::ShiftModifier));
        event->accept();
    }
    QWidget::keyPressEvent(event);
}
