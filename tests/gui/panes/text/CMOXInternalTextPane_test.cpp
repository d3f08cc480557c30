// The internal text pane: files saved back in their own encoding, mark and
// line ends; a failed save (read-only file or folder, a full disk) leaving the
// file as it was and the text unsaved; links staying links; the local 8-bit
// question; copying and pasting the file's own characters; find, the cursor
// label, highlighting, printing.
#include "gui/panes/text/CMOXInternalTextPane.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QSpinBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>
#include <clocale>
#include <deque>
#include <memory>
#include <string>

#include "foundation/text/CZQString.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/views/CVRQFileTextEdit.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/panes/text/CMOXSetTabWidthDlg.h"
#include "records/CMOXFileListObj.h"
#include "support/FileSizeLimit.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/CommandTables.h"
#include "support/qt/QtTestMain.h"

namespace {

const QString kSaveFailed = QStringLiteral(
    "Unable to save the file. Make sure that the file is writable, and that you have permission to access it.");

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A pane over a local file, given its text the way the hosts decode it.
std::unique_ptr<CMOXInternalTextPane> OpenPane(CMOXClientDoc* doc, const QString& path,
                                               const CMOXFileListObj* file = nullptr, bool readOnly = false) {
    auto pane = std::make_unique<CMOXInternalTextPane>(nullptr, doc, readOnly, CZQString("main"), file,
                                                       CZQStringFromQString(path), nullptr);
    CZQString text;
    bool local = false;
    int mark = 0;
    text.LoadFromFile(CZQStringFromQString(path), &local, &mark);
    pane->m_bLocal8BitText = local;
    pane->m_iFileBOM = mark;
    pane->setText(ToQString(text));
    return pane;
}

void AppendText(CMOXInternalTextPane& pane, const QString& text) {
    QTextCursor cursor = pane.m_texteditViewer->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

// The C library's character type locale for a test's duration: the core's
// local 8-bit conversions follow it.
class CTypeLocale {
public:
    explicit CTypeLocale(const char* name) : m_saved(std::setlocale(LC_CTYPE, nullptr)) {
        std::setlocale(LC_CTYPE, name);
    }
    ~CTypeLocale() { std::setlocale(LC_CTYPE, m_saved.c_str()); }

private:
    std::string m_saved;
};

}  // namespace

class CMOXInternalTextPaneTest : public QObject {
    Q_OBJECT

private slots:
    void savesInTheFilesOwnEncodingAndLineEnds() {
        const QString smile = QString::fromUcs4(U"\U0001F600");
        const struct {
            const char* name;
            QByteArray original;
            eEOLFormat option;  // the user's line-end option
            QString added;
            QByteArray saved;
        } rows[] = {
            {"CR LF", QByteArray("one\r\ntwo\r\n"), kEOLUnix, QStringLiteral("three\nfour"),
             QByteArray("one\r\ntwo\r\nthree\r\nfour")},
            {"LF", QByteArray("one\ntwo\n"), kEOLWindows, QStringLiteral("three"), QByteArray("one\ntwo\nthree")},
            {"CR", QByteArray("one\rtwo"), kEOLWindows, QStringLiteral("\nthree"),
             QByteArray("one\rtwo\rthree")},
            {"UTF-16 big-endian above U+FFFF", QByteArray("\xFE\xFF\x00h\x00i\x00\n", 8), kEOLWindows,
             QStringLiteral("x") + smile, QByteArray("\xFE\xFF\x00h\x00i\x00\n\x00x\xD8\x3D\xDE\x00", 14)},
            {"UTF-16 little-endian CR LF", QByteArray("\xFF\xFEh\x00\r\x00\n\x00", 8), kEOLUnix,
             QStringLiteral("y\n"), QByteArray("\xFF\xFEh\x00\r\x00\n\x00y\x00\r\x00\n\x00", 14)},
            {"UTF-8 with a mark", QByteArray("\xEF\xBB\xBFna\xC3\xAFve\n"), kEOLWindows, QStringLiteral("!"),
             QByteArray("\xEF\xBB\xBFna\xC3\xAFve\n!")},
            {"empty file: the user's option", QByteArray(), kEOLMac, QStringLiteral("a\nb"), QByteArray("a\rb")},
            {"no line end: the option without its extra line end", QByteArray("a"), kEOLWindowsExtra,
             QStringLiteral("\nb"), QByteArray("a\r\nb")},
        };
        for (const auto& row : rows) {
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("file.txt"));
            QVERIFY(WriteAll(path, row.original));
            CMOXClientDoc doc;
            doc.GetUserOptions().SetEOLFormat(row.option);
            auto pane = OpenPane(&doc, path);
            AppendText(*pane, row.added);
            QVERIFY2(pane->slotSave(), row.name);
            QVERIFY2(!pane->m_texteditViewer->document()->isModified(), row.name);
            QCOMPARE(ReadAll(path).toHex(' '), row.saved.toHex(' '));
        }
    }

    // Characters the editor shows as spaces or line breaks of its own
    // (no-break space, line and paragraph separators, U+FDD0 and U+FDD1, a
    // CR that a NUL parts from its LF as in UTF-16 without a mark) are
    // saved as the file held them, in lines the user never touched; only
    // the typed character is new. Unedited, nothing is written.
    void typingOneCharacterKeepsEveryOtherByte() {
        const auto utf8 = [](const QString& text) { return text.toUtf8(); };
        // Every character the editor may show in place of one it cannot
        // hold (noncharacters U+FDD2 to U+FDEF, then private use), but the
        // last: a file holding them all keeps the editor's line break.
        QString pool;
        for (ushort unit = 0xFDD2; unit <= 0xFDEF; ++unit) pool += QChar(unit);
        for (ushort unit = 0xE000; unit <= 0xF8FF; ++unit) pool += QChar(unit);
        const QString allButLast = pool.left(pool.size() - 1);
        QStringList failedRows;
        const struct {
            const char* name;
            QByteArray original;
            QByteArray saved;  // after "q" is typed at the start; empty: "q" and the original
        } rows[] = {
            {"UTF-8 no-break space", QByteArray("a\xC2\xA0" "b\n"), {}},
            {"UTF-8 line separator", QByteArray("one\xE2\x80\xA8two\n"), {}},
            {"UTF-8 both, CR LF", QByteArray("x\xC2\xA0y\r\nz\xE2\x80\xA8w\r\n"), {}},
            {"UTF-16 little-endian no-break space", QByteArray("\xFF\xFE" "a\x00\xA0\x00" "b\x00\n\x00", 10), {}},
            {"UTF-8 paragraph separator", QByteArray("one\xE2\x80\xA9two\n"), {}},
            {"UTF-8 U+FDD0", QByteArray("x\xEF\xB7\x90y\n"), {}},
            {"UTF-8 U+FDD1, CR LF", QByteArray("x\r\n\xEF\xB7\x91y\r\n"), {}},
            {"U+FDD0 and U+FDD1 beside U+FDD2 and U+FDD3",
             QByteArray("\xEF\xB7\x92\xEF\xB7\x90\xEF\xB7\x93\xEF\xB7\x91\n"), {}},
            {"UTF-16 little-endian U+FDD0", QByteArray("\xFF\xFE" "x\x00\xD0\xFD" "y\x00\n\x00", 10), {}},
            {"no mark, UTF-16 little-endian CR LF", QByteArray("a\0\r\0\n\0b\0\r\0\n\0", 12), {}},
            {"no mark, UTF-16 big-endian CR LF", QByteArray("\0a\0\r\0\n\0b\0\r\0\n", 12), {}},
            // A text that reads as UTF-16 without a mark (a NUL beside a CR
            // or LF byte, as a unit of them) keeps every CR and LF byte as it
            // was, whatever character the bytes around it make.
            {"no mark, CR NUL LF, a lone CR too", QByteArray("a\r\0\nb\r\0\nc\rd\n", 13), {}},
            {"CR LF file, CR NUL LF after it", QByteArray("x\r\ny\r\0\n", 7), {}},
            {"no mark, UTF-16 little-endian U+010D CR LF", QByteArray("\x0D\x01\r\0\n\0", 6), {}},
            {"no mark, UTF-16 big-endian a U+010D a CR LF", QByteArray("\0a\x01\x0D\0a\0\r\0\n", 10), {}},
            {"no mark, UTF-16 little-endian U+0D15 B LF", QByteArray("\x15\x0D" "B\0\n\0", 6), {}},
            {"no mark, UTF-16 big-endian U+0D0A CR LF, A CR LF",
             QByteArray("\x0D\x0A\0\r\0\n\0A\0\r\0\n", 12), {}},
            {"NUL in a CR text", QByteArray("a\rb\0c\r", 6), {}},
            // UTF-8 with a NUL and real CR LF line ends.
            {"UTF-8, NUL, CR LF", QByteArray("a\0b\r\nc\r\n", 8), {}},
            {"UTF-8 with a mark, NUL, CR LF", QByteArray("\xEF\xBB\xBF" "a\0b\r\nc\r\n", 11),
             QByteArray("\xEF\xBB\xBF" "qa\0b\r\nc\r\n", 12)},
            {"U+FDD0 with one stand-in left", utf8(allButLast + QChar(0xFDD0) + QStringLiteral("y\n")), {}},
            {"U+FDD0 with no stand-in left", utf8(pool + QChar(0xFDD0) + QStringLiteral("y\n")),
             "q" + utf8(pool + QStringLiteral("\ny\n"))},
        };
        for (const auto& row : rows) {
            for (const bool edited : {true, false}) {
                const QString name = QStringLiteral("%1, %2").arg(QString::fromLatin1(row.name),
                                                                   edited ? QStringLiteral("edited")
                                                                          : QStringLiteral("unedited"));
                QTemporaryDir folder;
                const QString path = folder.filePath(QStringLiteral("file.txt"));
                QVERIFY(WriteAll(path, row.original));
                CMOXClientDoc doc;
                doc.GetUserOptions().SetEOLFormat(kEOLUnix);
                auto pane = OpenPane(&doc, path);
                pane->m_texteditViewer->moveCursor(QTextCursor::Start);
                if (edited) QTest::keyClick(pane->m_texteditViewer, Qt::Key_Q);
                QVERIFY2(pane->m_texteditViewer->document()->isModified() == edited, qPrintable(name));
                QVERIFY2(pane->slotSave(), qPrintable(name));
                const bool utf16 = row.original.startsWith("\xFF\xFE");
                QByteArray expected = utf16 ? row.original.left(2) + QByteArray("q\x00", 2) + row.original.mid(2)
                                            : QByteArray("q") + row.original;
                if (!row.saved.isEmpty()) expected = row.saved;
                if (!edited) expected = row.original;
                const QByteArray saved = ReadAll(path);
                if (saved != expected)
                    failedRows << name + QStringLiteral(": ") + QString::fromLatin1(saved.right(48).toHex(' '));
            }
        }
        QVERIFY2(failedRows.isEmpty(), qPrintable(failedRows.join(QStringLiteral(" | "))));
    }

    // The first line end decides the line ends a save writes, however far
    // into the file it lies and even where its bytes sit on both sides of
    // the 255-byte chunks it is read in (bytes counted from 0, the mark's
    // included); a UTF-16 file's line ends are whole units, whatever bytes
    // its other characters hold. The user's option always differs from the
    // file's own line ends; every row that fails is named.
    void longFirstLineKeepsItsLineEnds() {
        const auto utf16 = [](const QString& text, bool bigEndian) {
            QByteArray out(bigEndian ? "\xFE\xFF" : "\xFF\xFE", 2);
            for (const QChar c : text) {
                const char hi = static_cast<char>(c.unicode() >> 8), lo = static_cast<char>(c.unicode() & 0xFF);
                out.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
            }
            return out;
        };
        const auto ys = [](int n) { return QByteArray(n, 'y'); };
        const QString y126 = QString(126, QLatin1Char('y')), y125 = QString(125, QLatin1Char('y'));
        const QString brackets = QStringLiteral("\u300Aa\u300B"), cDot = QStringLiteral("\u010A"),
                      corner = QStringLiteral("\u300D"), corners = QString(130, QChar(0x300D));
        const QByteArray nul(1, '\0');
        const struct {
            const char* name;
            QByteArray original;
            eEOLFormat option;
            int style;         // detected from the file
            QByteArray saved;  // after "c" and a line end are appended; empty: not compared
        } rows[] = {
            {"CR LF, first CR at byte 253", ys(253) + "\r\nb\r\n", kEOLUnix, 0, ys(253) + "\r\nb\r\nc\r\n"},
            {"CR LF, first CR at byte 254, LF in the next chunk", ys(254) + "\r\nb\r\n", kEOLUnix, 0,
             ys(254) + "\r\nb\r\nc\r\n"},
            {"CR LF, first CR at byte 255", ys(255) + "\r\nb\r\n", kEOLMac, 0, ys(255) + "\r\nb\r\nc\r\n"},
            {"CR LF, first line of 300 bytes", ys(300) + "\r\nb\r\n", kEOLUnix, 0,
             ys(300) + "\r\nb\r\nc\r\n"},
            {"UTF-16 little-endian CR LF, CR at byte 254", utf16(y126 + "\r\nb\r\n", false), kEOLUnix, 0,
             utf16(y126 + "\r\nb\r\nc\r\n", false)},
            {"UTF-16 big-endian CR LF, CR at byte 253, LF at 255", utf16(y125 + "\r\nb\r\n", true), kEOLMac,
             0, utf16(y125 + "\r\nb\r\nc\r\n", true)},
            {"LF only, first LF at byte 255", ys(255) + "\nb\n", kEOLWindows, 1, ys(255) + "\nb\nc\n"},
            {"CR only, first CR at byte 254, a line after it", ys(254) + "\rb\r", kEOLWindows, 2,
             ys(254) + "\rb\rc\r"},
            {"CR only, first CR at byte 254, the file's last", ys(254) + "\r", kEOLWindows, 2,
             ys(254) + "\rc\r"},
            // Characters with a 0x0A or 0x0D byte in their UTF-16 unit.
            {"UTF-16 little-endian CR LF, first line with U+300A", utf16(brackets + "\r\nb\r\n", false), kEOLUnix,
             0, utf16(brackets + "\r\nb\r\nc\r\n", false)},
            {"UTF-16 big-endian CR LF, first line with U+010A", utf16(cDot + "\r\nb\r\n", true), kEOLUnix, 0,
             utf16(cDot + "\r\nb\r\nc\r\n", true)},
            {"UTF-16 little-endian LF, 130 U+300D before it", utf16(corners + "\nb\n", false), kEOLWindows, 1,
             utf16(corners + "\nb\nc\n", false)},
            {"UTF-16 big-endian LF unit at bytes 254-255, U+300D before it",
             utf16(corner + y125 + "\nb\n", true), kEOLWindows, 1, utf16(corner + y125 + "\nb\nc\n", true)},
            {"UTF-16 little-endian CR unit at bytes 254-255, U+010A after it",
             utf16(y126 + "\r" + cDot + "\r", false), kEOLWindows, 2,
             utf16(y126 + "\r" + cDot + "\rc\r", false)},
            // Without a mark, NUL bytes are bytes like any other: a CR with a
            // NUL after it is no CR LF. A text that reads as UTF-16 without a
            // mark keeps its CR and LF bytes as they were, whatever the style;
            // a line added ends in a line feed.
            {"no mark, NULs around CR and LF", QByteArray("a\0\r\0\n\0b\0\r\0\n\0", 12), kEOLMac, 1,
             QByteArray("a\0\r\0\n\0b\0\r\0\n\0c\n", 14)},
            {"no mark, CR at byte 253, NUL at 254, LF at 255", ys(253) + "\r" + nul + "\nb", kEOLUnix, 2,
             ys(253) + "\r" + nul + "\nbc\n"},
            {"no mark, CR at byte 254, then NUL and LF", ys(254) + "\r" + nul + "\nb", kEOLUnix, 2,
             ys(254) + "\r" + nul + "\nbc\n"},
        };
        QStringList failedRows;
        for (const auto& row : rows) {
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("file.txt"));
            QVERIFY(WriteAll(path, row.original));
            CMOXClientDoc doc;
            doc.GetUserOptions().SetEOLFormat(row.option);
            auto pane = OpenPane(&doc, path);
            const int style = pane->GetEOLStyle();
            AppendText(*pane, QStringLiteral("c\n"));
            pane->m_buttonSave->click();
            QVERIFY2(!pane->m_texteditViewer->document()->isModified(), row.name);
            const QByteArray saved = ReadAll(path);
            if (style != row.style || (!row.saved.isEmpty() && saved != row.saved))
                failedRows << QStringLiteral("%1 (style %2)").arg(QString::fromLatin1(row.name)).arg(style);
        }
        QVERIFY2(failedRows.isEmpty(), qPrintable(failedRows.join(QStringLiteral(" | "))));
    }

    // Return typed at the end of a text holding a NUL: a UTF-8 text (with
    // or without a mark) ends the new lines with its own CR LF or CR, and its
    // CRs are line ends, not characters (the column at a line's end counts its
    // characters only); UTF-16 without a mark, read as bytes, gets bare line
    // feeds and keeps its CRs as characters.
    void typedLinesTakeTheLineEndsOfATextHoldingANul() {
        const struct {
            const char* name;
            QByteArray original;
            QByteArray saved;  // after Return, "q", Return at the end
            int firstLineEnd;  // the cursor label's column at the end of the first line
        } rows[] = {
            {"UTF-8, NUL, CR LF", QByteArray("a\0b\r\nc\r\n", 8),
             QByteArray("a\0b\r\nc\r\n\r\nq\r\n", 13), 4},
            {"UTF-8 with a mark, NUL, CR LF", QByteArray("\xEF\xBB\xBF" "a\0b\r\nc\r\n", 11),
             QByteArray("\xEF\xBB\xBF" "a\0b\r\nc\r\n\r\nq\r\n", 16), 4},
            {"UTF-8, NUL, CR LF, a lone LF", QByteArray("a\0b\r\nc\n", 7),
             QByteArray("a\0b\r\nc\r\n\r\nq\r\n", 13), 4},
            {"no mark, UTF-16 little-endian CR LF", QByteArray("a\0\r\0\n\0", 6),
             QByteArray("a\0\r\0\n\0\nq\n", 9), 5},
            {"UTF-8, CR LF, a line starting with a NUL", QByteArray("a\r\n\0b\r\n", 7),
             QByteArray("a\r\n\0b\r\n\r\nq\r\n", 12), 2},
            {"UTF-8, CR LF, a NUL before a CR", QByteArray("ab\0\r\nc\r\n", 8),
             QByteArray("ab\0\r\nc\r\n\r\nq\r\n", 13), 4},
            // One NUL after one of a CR-only text's line ends leaves them all
            // line ends; a text whose every CR makes a unit with a NUL reads as
            // UTF-16.
            {"UTF-8, CR only, a NUL after the first CR", QByteArray("ab\r\0c\r", 6),
             QByteArray("ab\r\0c\r\rq\r", 9), 3},
            {"no mark, UTF-16 little-endian CR", QByteArray("a\0\r\0b\0\r\0", 8),
             QByteArray("a\0\r\0b\0\r\0\nq\n", 11), 9},
        };
        QStringList failedRows;
        for (const auto& row : rows) {
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("file.txt"));
            QVERIFY(WriteAll(path, row.original));
            CMOXClientDoc doc;
            doc.GetUserOptions().SetEOLFormat(kEOLUnix);
            auto pane = OpenPane(&doc, path);
            QTextCursor first(pane->m_texteditViewer->document());
            first.movePosition(QTextCursor::EndOfBlock);
            pane->m_texteditViewer->setTextCursor(first);
            const int firstLineEnd = pane->m_texteditViewer->textCursor().positionInBlock() + 1;
            pane->m_texteditViewer->moveCursor(QTextCursor::End);
            QTest::keyClick(pane->m_texteditViewer, Qt::Key_Return);
            QTest::keyClick(pane->m_texteditViewer, Qt::Key_Q);
            QTest::keyClick(pane->m_texteditViewer, Qt::Key_Return);
            QVERIFY2(pane->slotSave(), row.name);
            const QByteArray saved = ReadAll(path);
            if (saved != row.saved || firstLineEnd != row.firstLineEnd)
                failedRows << QStringLiteral("%1: %2 (first line ends at column %3)")
                                  .arg(QString::fromLatin1(row.name), QString::fromLatin1(saved.toHex(' ')))
                                  .arg(firstLineEnd);
        }
        QVERIFY2(failedRows.isEmpty(), qPrintable(failedRows.join(QStringLiteral(" | "))));
    }

    // A marked UTF-16 file keeps every unit through a load, an edit and a
    // save; a unit or byte that is no character is saved as U+FFFD only when
    // the user agrees, else the file stays and the text stays unsaved.
    void utf16FileKeepsEveryUnit() {
        const QString question = QStringLiteral(
            "Some of the file's bytes are not UTF-16 text: they are shown as the replacement character, and "
            "saving would write that character in their place.\nDo you want to save the file anyway?");
        const struct {
            const char* name;
            QByteArray original;
            const char* answer;  // to the question; none: no question
            QByteArray saved;    // after "q" is typed at the start
        } rows[] = {
            {"U+0000, CR LF", QByteArray("\xFF\xFE" "a\0\0\0\r\0\n\0" "b\0\r\0\n\0", 16), nullptr,
             QByteArray("\xFF\xFE" "q\0a\0\0\0\r\0\n\0" "b\0\r\0\n\0", 18)},
            // The lone LF takes the CR LF of the file's first line end.
            {"U+0000, CR LF then LF", QByteArray("\xFF\xFE" "a\0\0\0\r\0\n\0" "b\0\n\0", 14), nullptr,
             QByteArray("\xFF\xFE" "q\0a\0\0\0\r\0\n\0" "b\0\r\0\n\0", 18)},
            {"big-endian U+0000", QByteArray("\xFE\xFF\0a\0\0\0b\0\n", 10), nullptr,
             QByteArray("\xFE\xFF\0q\0a\0\0\0b\0\n", 12)},
            {"a lone surrogate, kept unsaved", QByteArray("\xFF\xFE" "a\0\x00\xD8" "b\0\n\0", 10), "&No",
             QByteArray("\xFF\xFE" "a\0\x00\xD8" "b\0\n\0", 10)},
            {"a lone surrogate, saved anyway", QByteArray("\xFF\xFE" "a\0\x00\xD8" "b\0\n\0", 10), "&Yes",
             QByteArray("\xFF\xFE" "q\0a\0\xFD\xFF" "b\0\n\0", 12)},
            {"a lone last byte, kept unsaved", QByteArray("\xFF\xFE" "a\0\n\0b", 7), "&No",
             QByteArray("\xFF\xFE" "a\0\n\0b", 7)},
            {"a lone last byte, saved anyway", QByteArray("\xFF\xFE" "a\0\n\0b", 7), "&Yes",
             QByteArray("\xFF\xFE" "q\0a\0\n\0\xFD\xFF", 10)},
        };
        QStringList failedRows;
        for (const auto& row : rows) {
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("file.txt"));
            QVERIFY(WriteAll(path, row.original));
            CMOXClientDoc doc;
            doc.GetUserOptions().SetEOLFormat(kEOLUnix);
            auto pane = OpenPane(&doc, path);
            pane->m_texteditViewer->moveCursor(QTextCursor::Start);
            QTest::keyClick(pane->m_texteditViewer, Qt::Key_Q);
            std::deque<tmoxqtest::Step> steps;
            if (row.answer) steps.push_back(tmoxqtest::Answer(QString::fromLatin1(row.answer)));
            bool saved = false;
            tmoxqtest::Driver driver(steps);
            const QStringList messages = driver.Run([&] { saved = pane->slotSave(); });
            QVERIFY2(driver.Done(), row.name);
            const bool kept = row.answer && QByteArray(row.answer) == "&No";
            const QStringList asked = row.answer ? QStringList{question} : QStringList{};
            const QByteArray file = ReadAll(path);
            // Once saved, the file holds what the editor shows: no question.
            QStringList later;
            if (saved) {
                QTest::keyClick(pane->m_texteditViewer, Qt::Key_R);
                later = tmoxqtest::Driver({}).Run([&] { saved = pane->slotSave() && saved; });
            }
            if (file != row.saved || messages != asked || saved == kept || !later.isEmpty() ||
                pane->m_texteditViewer->document()->isModified() != kept)
                failedRows << QStringLiteral("%1: %2 (%3)")
                                  .arg(QString::fromLatin1(row.name), QString::fromLatin1(file.toHex(' ')),
                                       messages.join(QStringLiteral("/")));
        }
        QVERIFY2(failedRows.isEmpty(), qPrintable(failedRows.join(QStringLiteral(" | "))));
    }

    void cursorLabelNamesTheMark() {
        const struct {
            QByteArray bytes;
            const char* label;
        } rows[] = {{QByteArray("\xEF\xBB\xBF" "ab\ncd"), " Line 2, Col 2  (UTF-8)"},
                    {QByteArray("\xFF\xFE" "a\x00\n\x00" "c\x00" "d\x00", 10), " Line 2, Col 2  (UTF-16)"},
                    {QByteArray("\xFE\xFF\x00" "a\x00\n\x00" "c\x00" "d", 10), " Line 2, Col 2  (UTF-16be)"},
                    {QByteArray("ab\ncd"), " Line 2, Col 2 "},
                    {QByteArray("\xE9\n\xE9\xE9"), " Line 2, Col 2 "}};
        for (const auto& row : rows) {
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("f.txt"));
            QVERIFY(WriteAll(path, row.bytes));
            auto pane = OpenPane(nullptr, path);
            QTextCursor cursor(pane->m_texteditViewer->document()->findBlockByNumber(1));
            cursor.movePosition(QTextCursor::NextCharacter);
            pane->m_texteditViewer->setTextCursor(cursor);
            QCOMPARE(pane->m_labelCursorPos->text(), QString::fromLatin1(row.label));
        }
    }

    // A save that cannot finish leaves the file as it was and the text
    // unsaved; an unedited text saves nothing and succeeds (a plain text
    // and one holding NULs alike).
    void failedSaveKeepsTheOriginal() {
        enum Obstacle { kReadOnlyFile, kReadOnlyFolder, kFullDisk };
        const struct {
            const char* name;
            Obstacle obstacle;
            bool edited;
        } rows[] = {
            {"read-only file, edited", kReadOnlyFile, true},   {"read-only file, unedited", kReadOnlyFile, false},
            {"read-only folder, edited", kReadOnlyFolder, true}, {"read-only folder, unedited", kReadOnlyFolder, false},
            {"full disk, edited", kFullDisk, true},             {"full disk, unedited", kFullDisk, false},
        };
        const QByteArray texts[] = {QByteArray("line one\nline two\n"),
                                    QByteArray("l\0i\0\r\0\n\0" "t\0\r\0\n\0", 14)};  // UTF-16, no mark
        for (const auto& row : rows) {
            for (const QByteArray& original : texts) {
                if (row.obstacle != kFullDisk && ::geteuid() == 0) continue;  // root writes anywhere
                QTemporaryDir folder;
                const QString path = folder.filePath(QStringLiteral("kept.txt"));
                QVERIFY(WriteAll(path, original));
                auto pane = OpenPane(nullptr, path);
                if (row.edited) AppendText(*pane, QString(4096, QLatin1Char('x')));
                if (row.obstacle == kReadOnlyFile) ::chmod(path.toLocal8Bit().constData(), 0444);
                if (row.obstacle == kReadOnlyFolder) ::chmod(folder.path().toLocal8Bit().constData(), 0555);
                QStringList messages;
                bool saved = false;
                {
                    std::unique_ptr<tmoxtest::FileSizeLimit> full(
                        row.obstacle == kFullDisk ? new tmoxtest::FileSizeLimit(1024) : nullptr);
                    messages = tmoxqtest::Driver({}).Run([&] { saved = pane->slotSave(); });
                }
                ::chmod(folder.path().toLocal8Bit().constData(), 0700);
                QVERIFY2(saved == !row.edited, row.name);
                QCOMPARE(messages, row.edited ? QStringList{kSaveFailed} : QStringList());
                QCOMPARE(pane->m_texteditViewer->document()->isModified(), row.edited);
                QCOMPARE(ReadAll(path), original);
                QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.txt"});
            }
        }
    }

    void savedFileKeepsItsMode() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("script.sh"));
        QVERIFY(WriteAll(path, "echo one\n"));
        ::chmod(path.toLocal8Bit().constData(), 0751);
        auto pane = OpenPane(nullptr, path);
        AppendText(*pane, QStringLiteral("echo two\n"));
        QVERIFY(pane->slotSave());
        struct stat st;
        QCOMPARE(::stat(path.toLocal8Bit().constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, 0751u);
        QCOMPARE(ReadAll(path), QByteArray("echo one\necho two\n"));
    }

    // A local path that is the user's link to a file stays that link, to the
    // new contents; a link entry of the repository (type 7) gets its new
    // target, and keeps the old one when the new link cannot be made.
    void linksStayLinks() {
        QTemporaryDir folder;
        const QString real = folder.filePath(QStringLiteral("real.txt"));
        const QString link = folder.filePath(QStringLiteral("link.txt"));
        QVERIFY(WriteAll(real, "old\n"));
        QVERIFY(QFile::link(real, link));
        {
            auto pane = OpenPane(nullptr, link);
            AppendText(*pane, QStringLiteral("new\n"));
            QVERIFY(pane->slotSave());
        }
        QCOMPARE(QFileInfo(link).symLinkTarget(), real);
        QCOMPARE(ReadAll(real), QByteArray("old\nnew\n"));

        CMOXFileListObj entry;
        entry.m_name = "entry";
        entry.m_fileType = kMOXFileTypeSymlink;
        const QString entryPath = folder.filePath(QStringLiteral("entry"));
        QVERIFY(::symlink("old-target", entryPath.toLocal8Bit().constData()) == 0);
        const struct {
            const char* name;
            QString text;
            bool saved;
            QByteArray target;
        } rows[] = {{"new target", QStringLiteral("new-target"), true, "new-target"},
                    {"empty target", QString(), false, "new-target"}};
        for (const auto& row : rows) {
            CMOXInternalTextPane pane(nullptr, nullptr, false, CZQString("main"), &entry,
                                      CZQStringFromQString(entryPath), nullptr);
            pane.setText(QStringLiteral("placeholder"));
            pane.m_texteditViewer->setPlainText(row.text);
            pane.m_texteditViewer->document()->setModified(true);
            bool saved = false;
            const QStringList messages = tmoxqtest::Driver({}).Run([&] { saved = pane.slotSave(); });
            QVERIFY2(saved == row.saved, row.name);
            QCOMPARE(messages, row.saved ? QStringList() : QStringList{kSaveFailed});
            QCOMPARE(QFile::symLinkTarget(entryPath).isEmpty(), false);
            QCOMPARE(QFileInfo(entryPath).isSymLink(), true);
            char target[64] = {};
            QVERIFY(::readlink(entryPath.toLocal8Bit().constData(), target, sizeof target - 1) > 0);
            QCOMPARE(QByteArray(target), row.target);
        }
    }

    // Characters the local 8-bit encoding lacks are saved as "@" only when
    // the user agrees; otherwise the file stays and the text stays unsaved.
    // The file's first line comes back as the host decoded it.
    void local8BitLossIsAsked() {
        CTypeLocale ascii("C");
        const QByteArray original("caf\xE9\n");
        CZQString decoded;
        decoded.SetFromLocal8Bit(original.constData(), static_cast<unsigned int>(original.size()));
        const QByteArray firstLine(decoded.GetLocal8BitPtr());
        const struct {
            const char* name;
            QString added;
            const char* answer;
            bool saved;
            QByteArray file;
        } rows[] = {
            {"euro sign, kept unsaved", QStringLiteral("5 \u20AC"), "&No", false, original},
            {"euro sign, saved anyway", QStringLiteral("5 \u20AC"), "&Yes", true, firstLine + "5 @"},
            {"NUL, saved anyway: cut there", QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"), "&Yes", true,
             firstLine + "ab"},
            {"plain text: the load's loss asked", QStringLiteral("plain"), "&Yes", true, firstLine + "plain"},
        };
        for (const auto& row : rows) {
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("latin.txt"));
            QVERIFY(WriteAll(path, original));
            auto pane = OpenPane(nullptr, path);
            QVERIFY(pane->m_bLocal8BitText);
            AppendText(*pane, row.added);
            std::deque<tmoxqtest::Step> steps;
            if (row.answer) steps.push_back(tmoxqtest::Answer(QString::fromLatin1(row.answer)));
            bool saved = false;
            tmoxqtest::Driver driver(steps);
            const QStringList messages = driver.Run([&] { saved = pane->slotSave(); });
            QVERIFY2(driver.Done(), row.name);
            QCOMPARE(messages.size(), row.answer ? 1 : 0);
            QVERIFY2(saved == row.saved, row.name);
            QCOMPARE(pane->m_texteditViewer->document()->isModified(), !row.saved);
            QCOMPARE(ReadAll(path).toHex(' '), row.file.toHex(' '));
        }
    }

    // Bytes a local 8-bit load could not keep ("@" for each byte the
    // encoding lacks, the end of the text after a NUL) are saved so only when
    // the user agrees; otherwise the file stays byte for byte. Plain ASCII
    // loads as UTF-8 and is not asked about.
    void local8BitLoadLossIsAsked() {
        CTypeLocale ascii("C");
        const QString question = QStringLiteral(
            "The file's character encoding cannot hold all of the text: characters it lacks would be saved as "
            "\"@\" and the text would end at a NUL character.\nDo you want to save the file anyway?");
        const struct {
            const char* name;
            QByteArray original;
            const char* answer;
            QByteArray file;  // after "q" is typed at the start
        } rows[] = {
            {"Latin-1, kept", "caf\xE9\n", "&No", "caf\xE9\n"},
            {"Latin-1, saved anyway", "caf\xE9\n", "&Yes", "qcaf@\n"},
            {"a NUL inside, kept", QByteArray("a\0b\nc\xFF\n", 7), "&No", QByteArray("a\0b\nc\xFF\n", 7)},
            {"a NUL inside, saved anyway", QByteArray("a\0b\nc\xFF\n", 7), "&Yes", "qa"},
            {"plain ASCII: no question", "plain\n", nullptr, "qplain\n"},
        };
        for (const auto& row : rows) {
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("latin.txt"));
            QVERIFY(WriteAll(path, row.original));
            auto pane = OpenPane(nullptr, path);
            QVERIFY2(pane->m_bLocal8BitText == (row.answer != nullptr), row.name);
            pane->m_texteditViewer->moveCursor(QTextCursor::Start);
            QTest::keyClick(pane->m_texteditViewer, Qt::Key_Q);
            std::deque<tmoxqtest::Step> steps;
            if (row.answer) steps.push_back(tmoxqtest::Answer(QString::fromLatin1(row.answer)));
            bool saved = false;
            tmoxqtest::Driver driver(steps);
            const QStringList messages = driver.Run([&] { saved = pane->slotSave(); });
            QVERIFY2(driver.Done(), row.name);
            QCOMPARE(messages, row.answer ? QStringList{question} : QStringList{});
            const bool kept = row.answer && QByteArray(row.answer) == "&No";
            QVERIFY2(saved == !kept, row.name);
            QVERIFY2(pane->m_texteditViewer->document()->isModified() == kept, row.name);
            QCOMPARE(ReadAll(path).toHex(' '), row.file.toHex(' '));
        }
    }

    void readOnlyPaneNeverSaves() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("view.txt"));
        QVERIFY(WriteAll(path, "view\n"));
        auto pane = OpenPane(nullptr, path, nullptr, true);
        QVERIFY(pane->m_buttonSave->isHidden());
        QVERIFY(pane->m_buttonSaveCheckInClose->isHidden());
        pane->m_texteditViewer->document()->setModified(true);
        QVERIFY(!pane->slotSave());
        QSignalSpy closed(pane.get(), &CMOXInternalTextPane::signalCloseClicked);
        const QStringList messages = tmoxqtest::Driver({}).Run([&] { pane->slotClose(); });
        QVERIFY(messages.isEmpty());
        QCOMPARE(closed.count(), 1);
    }

    void closeAsksAboutChanges() {
        const struct {
            const char* answer;
            bool closes;
            QByteArray file;
        } rows[] = {{"&Yes", true, "a\nb"}, {"&No", true, "a\n"}, {"&Cancel", false, "a\n"}};
        for (const auto& row : rows) {
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("c.txt"));
            QVERIFY(WriteAll(path, "a\n"));
            auto pane = OpenPane(nullptr, path);
            AppendText(*pane, QStringLiteral("b"));
            bool closes = false;
            tmoxqtest::Driver driver({tmoxqtest::Answer(QString::fromLatin1(row.answer))});
            const QStringList messages = driver.Run([&] { closes = pane->CloseFromParent(); });
            QCOMPARE(messages, QStringList{"Changes have been made. Do you want to save the changes?"});
            QCOMPARE(closes, row.closes);
            QCOMPARE(ReadAll(path), row.file);
        }
    }

    void findWrapsOnlyWhenItDidNotStartAtTheEdge() {
        auto pane = std::make_unique<CMOXInternalTextPane>(nullptr, nullptr, true, CZQString(), nullptr,
                                                           CZQString(), nullptr);
        pane->setText(QStringLiteral("alpha beta\nGamma alpha"));
        pane->m_editFind->setText(QStringLiteral("zeta"));
        QStringList messages = tmoxqtest::Driver({}).Run([&] { QVERIFY(!pane->Find(true)); });
        QCOMPARE(messages, QStringList{"The selected text was not found."});

        pane->m_editFind->setText(QStringLiteral("gamma"));
        QTextCursor end(pane->m_texteditViewer->document());
        end.movePosition(QTextCursor::End);
        pane->m_texteditViewer->setTextCursor(end);
        bool found = false;
        messages = tmoxqtest::Driver({tmoxqtest::Answer(QStringLiteral("&Yes"))}).Run([&] { found = pane->Find(true); });
        QCOMPARE(messages,
                 QStringList{"The selected text was not found.\nWould you like to search again from the beginning?"});
        QVERIFY(found);
        QCOMPARE(pane->m_texteditViewer->textCursor().selectedText(), QStringLiteral("Gamma"));

        // Shift+F3 goes backward from the match; Control+F3 searches for the
        // selection.
        pane->m_editFind->setText(QStringLiteral("ALPHA"));
        messages = tmoxqtest::Driver({}).Run([&] { QTest::keyClick(pane.get(), Qt::Key_F3, Qt::ShiftModifier); });
        QVERIFY(messages.isEmpty());
        QCOMPARE(pane->m_texteditViewer->textCursor().selectionStart(), 0);
        QTextCursor beta = pane->m_texteditViewer->document()->find(QStringLiteral("beta"));
        pane->m_texteditViewer->setTextCursor(beta);
        messages = tmoxqtest::Driver({tmoxqtest::Answer(QStringLiteral("&No"))}).Run([&] {
            QTest::keyClick(pane.get(), Qt::Key_F3, Qt::ControlModifier);
        });
        QCOMPARE(pane->m_editFind->text(), QStringLiteral("beta"));
        QCOMPARE(messages.size(), 1);
    }

    // The action follows the user's option at construction; off leaves no
    // highlighter, on highlights unless the file reaches the size limit.
    void highlightingFollowsTheToggle() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Main.java"));
        QVERIFY(WriteAll(path, QByteArray("class Main {}\n").repeated(200)));
        const struct {
            const char* name;
            bool option, sizeCheck;
            int64_t maxKB;
            bool highlightedOn;
        } rows[] = {{"option off, no limit", false, false, 0, true},
                    {"limit above the size", false, true, 100, true},
                    {"limit reached", true, true, 2, false}};
        for (const auto& row : rows) {
            CMOXClientDoc doc;
            doc.GetUserOptions().SetViewerEditorUseSyntaxHighlighting(row.option);
            doc.GetUserOptions().SetViewerEditorSyntaxHighlightingFileSizeCheck(row.sizeCheck);
            doc.GetUserOptions().SetViewerEditorDoNotUseSyntaxHighlightingMaxFileSize(row.maxKB);
            auto pane = OpenPane(&doc, path);
            QAction* toggle = pane->GetActions().actionDisplaySyntaxHighlighting;
            QVERIFY(toggle);
            QCOMPARE(toggle->isChecked(), row.option);
            toggle->setChecked(true);
            QCOMPARE(pane->GetHighlightingMode(), int(CMOXInternalTextPane::kHighlightingOn));
            QVERIFY2((pane->GetHighlighter() != nullptr) == row.highlightedOn, row.name);
            toggle->setChecked(false);
            QCOMPARE(pane->GetHighlightingMode(), int(CMOXInternalTextPane::kHighlightingOff));
            QVERIFY(!pane->GetHighlighter());
        }
    }

    void keysAndTabWidth() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("k.txt"));
        QVERIFY(WriteAll(path, "a\tb\n"));
        CMOXClientDoc doc;
        doc.GetUserOptions().SetViewerEditorTabWidth(4);
        auto pane = OpenPane(&doc, path);
        pane->show();
        QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
        const qreal space = QFontMetricsF(pane->m_texteditViewer->font()).horizontalAdvance(QLatin1Char(' '));
        QCOMPARE(pane->m_texteditViewer->tabStopDistance(), qreal(int(4 * space)));

        // Ctrl+F focuses the search field; Shift+Tab in the editor goes to Find.
        QTest::keyClick(pane.get(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pane->m_editFind));
        pane->m_editFind->setText(QStringLiteral("b"));
        pane->m_editFind->slotTextEdited(QStringLiteral("b"));  // as typed
        pane->slotFindTextChanged();
        pane->m_texteditViewer->setFocus();
        QTest::keyClick(pane->m_texteditViewer, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pane->m_buttonFind));
        // Ctrl+S saves; Escape on a saved text closes without a question.
        AppendText(*pane, QStringLiteral("c"));
        QTest::keyClick(pane.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(ReadAll(path), QByteArray("a\tb\nc"));
        QSignalSpy closed(pane.get(), &CMOXInternalTextPane::signalCloseClicked);
        QTest::keyClick(pane.get(), Qt::Key_Escape);
        QCOMPARE(closed.count(), 1);

        // The tab width dialog: 1 to 99, "1 space", the pane's new width.
        bool accepted = false;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXSetTabWidthDlg>([&](CMOXSetTabWidthDlg& dialog) {
            QCOMPARE(dialog.GetTabWidth(), 4);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Set Tab Width"));
            QCOMPARE(dialog.GetSpinBox()->text(), QStringLiteral("4 spaces"));
            dialog.SetInitialTabWidth(0);
            QCOMPARE(dialog.GetTabWidth(), 1);
            dialog.GetSpinBox()->setValue(1);
            QCOMPARE(dialog.GetSpinBox()->text(), QStringLiteral("1 space"));
            dialog.GetSpinBox()->setValue(100);
            QCOMPARE(dialog.GetSpinBox()->text(), QStringLiteral("99 spaces"));
            accepted = true;
            dialog.accept();
        })});
        QCOMPARE(tmoxqtest::CommandsWithoutHandler(pane->GetActions()), QStringList());
        driver.Run([&] { pane->GetActions().actionDisplaySetTabWidth->trigger(); });
        QVERIFY(accepted);
        QCOMPARE(pane->GetTabWidth(), 99);
        QCOMPARE(pane->m_texteditViewer->tabStopDistance(), qreal(int(99 * space)));
    }

    // Save, Check In, and Close is offered for a repository file of an
    // editable pane with a document: not read-only, not without the file's
    // record or a document, not for a file in a pending changelist (the
    // check-in itself runs from the main window's Edit File, tested there).
    void saveCheckInAndCloseIsOfferedForARepositoryFile() {
        CMOXClientDoc doc;
        CMOXFileListObj file;
        file.m_name = "in.txt";
        file.m_repositoryPath = "Main/src";
        CMOXFileListObj pending;
        pending.m_name = file.m_name;
        pending.m_repositoryPath = file.m_repositoryPath;
        pending.m_flags = CMOXFileListObj::kFlagChangePending;
        const struct {
            const char* name;
            bool readOnly, withDoc;
            const CMOXFileListObj* file;
            bool shown;
        } rows[] = {{"repository file", false, true, &file, true},
                    {"read-only", true, true, &file, false},
                    {"no document", false, false, &file, false},
                    {"no file record", false, true, nullptr, false},
                    {"in a pending changelist", false, true, &pending, false}};
        for (const auto& row : rows) {
            CMOXInternalTextPane pane(nullptr, row.withDoc ? &doc : nullptr, row.readOnly, CZQString("main"), row.file,
                                      CZQString(), nullptr);
            QVERIFY2(pane.m_buttonSaveCheckInClose->isHidden() == !row.shown, row.name);
        }
    }

    void knowsItsFile() {
        CMOXFileListObj file;
        file.m_parentID = 5;
        file.m_recordID = 9;
        CMOXInternalTextPane pane(nullptr, nullptr, true, CZQString("main"), &file, CZQString("/w/a.c"), nullptr);
        CMOXFileListObj same, other;
        same.m_parentID = 5;
        same.m_recordID = 9;
        other.m_parentID = 5;
        other.m_recordID = 10;
        QVERIFY(pane.IsForFile(CZQString("main"), &same, CZQString("/elsewhere")));
        QVERIFY(!pane.IsForFile(CZQString("dev"), &same, CZQString("/w/a.c")));
        QVERIFY(!pane.IsForFile(CZQString("main"), &other, CZQString("/w/a.c")));
        QVERIFY(pane.IsForFile(CZQString("dev"), nullptr, CZQString("/w/a.c")));
        QVERIFY(!pane.IsForFile(CZQString("main"), nullptr, CZQString("/w/b.c")));
    }

    // A copy out of the editor (the whole text by the keys, or a part)
    // holds the characters the editor shows as others (paragraph separator,
    // U+FDD0, U+FDD1, a CR that a NUL parts from its LF), editable or not.
    void copyingGivesTheFilesOwnCharacters() {
        const struct {
            const char* name;
            QString text;  // the file's, written as UTF-8, each row's first such character at 2
        } rows[] = {
            {"paragraph separator", QStringLiteral("on\u2029two\n")},
            {"U+FDD0", QStringLiteral("x\n\uFDD0y\n")},
            {"U+FDD1", QStringLiteral("xy\uFDD1z\n")},
            {"CR NUL LF", QString::fromLatin1("ab\r\0\nc\n", 7)},
            {"all four", QString::fromUtf8("pq\xE2\x80\xA9r\xEF\xB7\x90s\xEF\xB7\x91t\r\0\nu\n", 19)},
        };
        for (const auto& row : rows) {
            for (const bool readOnly : {false, true}) {
                const QString name = QString::fromLatin1(row.name) + (readOnly ? QStringLiteral(", read-only")
                                                                               : QStringLiteral(", editable"));
                QTemporaryDir folder;
                const QString path = folder.filePath(QStringLiteral("file.txt"));
                QVERIFY(WriteAll(path, row.text.toUtf8()));
                auto pane = OpenPane(nullptr, path, nullptr, readOnly);
                CVRQFileTextEdit* editor = pane->m_texteditViewer;
                QApplication::clipboard()->clear();
                QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
                const QString copied = QApplication::clipboard()->text();
                QVERIFY2(copied == row.text, qPrintable(name + QStringLiteral(": ") + copied.toUtf8().toHex(' ')));
                QTextCursor part(editor->document());
                part.setPosition(1);
                part.setPosition(4, QTextCursor::KeepAnchor);
                editor->setTextCursor(part);
                editor->copy();
                QVERIFY2(QApplication::clipboard()->text() == row.text.mid(1, 3), qPrintable(name));
            }
        }
    }

    // A paste of those characters takes them in as the file would hold
    // them: no line break of the editor's, and the save and a copy of the
    // whole text give them back; a character the file already holds, or
    // one the editor shows in place of another, is never taken for one of
    // them.
    void pastingKeepsTheCharactersPasted() {
        QString nonchars;  // every character the editor shows first in place of another
        for (ushort unit = 0xFDD2; unit <= 0xFDEF; ++unit) nonchars += QChar(unit);
        const struct {
            const char* name;
            QByteArray original;
            QString pasted;  // at the start
            int breaks;      // the editor's line breaks it adds
            QByteArray saved;
        } rows[] = {
            {"paragraph separator", QByteArray("ab\n"), QStringLiteral("1\u20292"), 0,
             QByteArray("1\xE2\x80\xA9" "2ab\n")},
            {"U+FDD0", QByteArray("ab\n"), QStringLiteral("1\uFDD02"), 0, QByteArray("1\xEF\xB7\x90" "2ab\n")},
            {"U+FDD1 the file holds too", QByteArray("a\xEF\xB7\x91" "b\n"), QStringLiteral("\uFDD1"), 0,
             QByteArray("\xEF\xB7\x91" "a\xEF\xB7\x91" "b\n")},
            {"CR NUL LF", QByteArray("ab\n"), QString::fromLatin1("1\r\0\n2", 5), 1, QByteArray("1\r\0\n2ab\n", 8)},
            {"U+FDD0 beside U+FDD2 in the file", QByteArray("\xEF\xB7\x92" "b\n"), QStringLiteral("\uFDD0"), 0,
             QByteArray("\xEF\xB7\x90\xEF\xB7\x92" "b\n")},
            {"line feed and CR LF stay line breaks", QByteArray("ab\n"), QStringLiteral("1\n2\r\n"), 2,
             QByteArray("1\n2\nab\n")},
            // U+FDD2 shows the file's paragraph separator.
            {"U+FDD2 while it shows a paragraph separator", QByteArray("a\xE2\x80\xA9" "b\n"),
             QStringLiteral("\uFDD2"), 0, QByteArray("\xEF\xB7\x92" "a\xE2\x80\xA9" "b\n")},
            {"U+FDD2 and a paragraph separator, twice", QByteArray("a\xE2\x80\xA9" "b\n"),
             QStringLiteral("\uFDD2\u2029\uFDD2"), 0,
             QByteArray("\xEF\xB7\x92\xE2\x80\xA9\xEF\xB7\x92" "a\xE2\x80\xA9" "b\n")},
            // U+E000 shows it where the file holds U+FDD2 to U+FDEF.
            {"U+E000 while it shows a paragraph separator", (nonchars + QStringLiteral("\u2029b\n")).toUtf8(),
             QStringLiteral("\uE000"), 0, (QStringLiteral("\uE000") + nonchars + QStringLiteral("\u2029b\n")).toUtf8()},
            // In UTF-16 without a mark, read as bytes, U+FDD2 shows every CR.
            {"U+FDD2 while it shows a CR of UTF-16 without a mark", QByteArray("a\0\r\0b\0\n\0", 8),
             QStringLiteral("\uFDD2\r"), 0, QByteArray("\xEF\xB7\x92\ra\0\r\0b\0\n\0", 12)},
        };
        for (const auto& row : rows) {
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("file.txt"));
            QVERIFY(WriteAll(path, row.original));
            CMOXClientDoc doc;
            doc.GetUserOptions().SetEOLFormat(kEOLUnix);
            auto pane = OpenPane(&doc, path);
            CVRQFileTextEdit* editor = pane->m_texteditViewer;
            const int blocks = editor->document()->blockCount();
            editor->moveCursor(QTextCursor::Start);
            QApplication::clipboard()->setText(row.pasted);
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
            QVERIFY2(editor->document()->blockCount() == blocks + row.breaks, row.name);
            QVERIFY2(pane->slotSave(), row.name);
            const QByteArray saved = ReadAll(path);
            QVERIFY2(saved == row.saved, qPrintable(QString::fromLatin1(row.name) + QStringLiteral(": ") +
                                                     QString::fromLatin1(saved.toHex(' '))));
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
            const QString savedText = QString::fromUtf8(row.saved.constData(), row.saved.size());
            QVERIFY2(QApplication::clipboard()->text() == savedText, row.name);
        }
    }

    // Control+F3 puts the selection into the search field as the file holds
    // it, and the find text kept for the next pane is the file's own: there
    // it finds the same characters, not what the editor showed in their
    // place here (U+FDD2, a character of that file).
    void searchFieldTakesTheFilesOwnCharacters() {
        QTemporaryDir folder;
        const QString first = folder.filePath(QStringLiteral("first.txt"));
        const QString second = folder.filePath(QStringLiteral("second.txt"));
        QVERIFY(WriteAll(first, QStringLiteral("a\u2029b a\u2029b\n").toUtf8()));
        QVERIFY(WriteAll(second, QStringLiteral("a\uFDD2b a\u2029b\n").toUtf8()));
        CMOXClientDoc doc;
        const QString ownText = QStringLiteral("a\u2029b");
        {
            auto pane = OpenPane(&doc, first);
            QTextCursor selection(pane->m_texteditViewer->document());
            selection.setPosition(3, QTextCursor::KeepAnchor);
            pane->m_texteditViewer->setTextCursor(selection);
            const QStringList messages = tmoxqtest::Driver({}).Run([&] {
                QTest::keyClick(pane.get(), Qt::Key_F3, Qt::ControlModifier);
            });
            QCOMPARE(messages, QStringList());
            QCOMPARE(pane->m_editFind->text(), ownText);
            QCOMPARE(doc.GetLastFindText(), ownText);
            QCOMPARE(pane->m_texteditViewer->textCursor().selectionStart(), 4);
        }
        auto pane = OpenPane(&doc, second);
        QCOMPARE(pane->m_editFind->text(), ownText);
        const QStringList messages = tmoxqtest::Driver({}).Run([&] { QVERIFY(pane->Find(true)); });
        QCOMPARE(messages, QStringList());
        QCOMPARE(pane->m_texteditViewer->textCursor().selectionStart(), 4);
    }

    // The printout holds the file's own paragraph separator and U+FDD0
    // (the printed page breaks its lines there), not the editor's
    // stand-ins (printed as blanks within one line); it holds the whole
    // text, a NUL printed as the replacement character.
    void printsTheFilesOwnCharacters() {
        const struct {
            const char* name;
            QByteArray original;
            QStringList lines;  // the printout's first ones
        } rows[] = {
            {"paragraph separator and U+FDD0", QStringLiteral("on\u2029two x\uFDD0y\n").toUtf8(),
             {QStringLiteral("on"), QStringLiteral("two x"), QStringLiteral("y")}},
            {"a NUL in the second line", QByteArray("one\ntw\0o\nlast\n", 14),
             {QStringLiteral("one"), QStringLiteral("tw\uFFFDo"), QStringLiteral("last")}},
            {"UTF-16 without a mark", QByteArray("u\0p\0\r\0\n\0z\0\r\0\n\0", 14),
             {QStringLiteral("u\uFFFDp\uFFFD\uFFFD"), QStringLiteral("\uFFFDz\uFFFD\uFFFD"), QStringLiteral("\uFFFD")}},
        };
        for (const auto& row : rows) {
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("print.txt"));
            QVERIFY(WriteAll(path, row.original));
            CMOXClientDoc doc;
            auto pane = OpenPane(&doc, path);
            const QString pdf = folder.filePath(QStringLiteral("pane.pdf"));
            tmoxqtest::Driver driver({tmoxqtest::PrintToPdf(pdf)});
            driver.Run([&] { pane->slotPrint(); });
            QVERIFY2(driver.Done(), row.name);
            QProcess reader;
            reader.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
            QVERIFY(reader.waitForFinished(30000) && reader.exitCode() == 0);
            const QStringList lines = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'));
            QVERIFY2(lines.mid(0, row.lines.size()) == row.lines,
                     qPrintable(QString::fromLatin1(row.name) + QStringLiteral(": ") + lines.join(QLatin1Char('|'))));
        }
    }

    void printsToPdfAndShows() {
        QVERIFY(MOXLoadAllResources());
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("print.c"));
        QVERIFY(WriteAll(path, "int main(void) { return 1 < 2 && 3 > 2; }\n"));
        CMOXClientDoc doc;
        auto pane = OpenPane(&doc, path);
        const QString pdf = folder.filePath(QStringLiteral("pane.pdf"));
        tmoxqtest::Driver driver({tmoxqtest::PrintToPdf(pdf)});
        driver.Run([&] { pane->slotPrint(); });
        QVERIFY(driver.Done());
        QCOMPARE(ReadAll(pdf).left(5), QByteArray("%PDF-"));

        pane->resize(800, 500);
        QVERIFY(pane->grab().toImage().save(tmoxqtest::TestOutputPath(QStringLiteral("internal-text-pane.png"))));
    }
};

TMOX_QTEST_CLASS(CMOXInternalTextPaneTest)
#include "CMOXInternalTextPane_test.moc"
