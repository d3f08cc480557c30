// CMOXInternalTextPane: the client's built-in text viewer and editor, a
// widget its hosts (the view/edit file dialog and the view-file window) put
// around one local file's decoded text. It shows the text with a line-number
// margin and syntax colours, finds text, prints, changes font and tab width
// for itself only, and, unless read-only, saves the text back in the file's
// own encoding, byte-order mark and line-end style. For a repository file
// (not one in a pending changelist) Save, Check In, and Close saves, runs the
// check-in dialog for that one file and closes when it was accepted.
//
// Saving never truncates the file in place: the bytes go to a temporary file
// beside the real file (a link at the local path is followed, so it stays a
// link to the new contents) that is renamed over it, keeping its mode; a file
// the user may not write is refused as before. A symbolic-link entry (file
// type 7) is saved as a new link made under a fresh name and renamed over
// the old one. Text that the local 8-bit encoding cannot hold ("@" for the
// characters it lacks, a cut at a NUL) is saved only after the user agrees.
//
// The host sets the two encoding members after construction and before
// setText. Highlighting comes from the document's highlighter factory.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"

class CMOXClientDoc;
class CMOXFileListObj;
class CMOXSyntaxHighlighter;
class CVRQFileTextEdit;
class CVRQSearchLineEdit;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The form "InternalTextPane", built in code in the manner of a generated
// form.
class Ui_InternalTextPane {
public:
    void setupUi(QWidget* InternalTextPane);
    void retranslateUi(QWidget* InternalTextPane);

    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayoutButtons = nullptr;
    QPushButton* m_buttonSave = nullptr;
    QPushButton* m_buttonClose = nullptr;
    QPushButton* m_buttonSaveCheckInClose = nullptr;
    QPushButton* m_buttonPrint = nullptr;
    QPushButton* m_buttonSelectFont = nullptr;
    CVRQSearchLineEdit* m_editFind = nullptr;
    QPushButton* m_buttonFind = nullptr;
    CVRQFileTextEdit* m_texteditViewer = nullptr;
    QHBoxLayout* horizontalLayoutStatus = nullptr;
    QLabel* m_labelCursorPos = nullptr;
};

namespace Ui {
class InternalTextPane : public Ui_InternalTextPane {};
}  // namespace Ui

class CMOXInternalTextPane : public QWidget, public Ui::InternalTextPane {
    Q_OBJECT

public:
    // Line-end style not yet known (read from the document's option at the
    // first save).
    static constexpr int kEOLUndetermined = 6;
    enum HighlightingMode { kFollowUserOptions = 0, kHighlightingOn = 1, kHighlightingOff = 2 };

    CMOXInternalTextPane(QWidget* parent, CMOXClientDoc* doc, bool readOnly, const CZQString& branch,
                         const CMOXFileListObj* file, const CZQString& localPath, bool* keptCheckedOut);
    ~CMOXInternalTextPane() override;

    bool IsForFile(const CZQString& branch, const CMOXFileListObj* file, const CZQString& localPath) const;
    // False when the host must not close (the user cancelled, or the save
    // asked for failed).
    bool CloseFromParent();
    bool Find(bool forward);

    int GetEOLStyle() const { return m_eolStyle; }
    int GetHighlightingMode() const { return m_highlightingMode; }
    int GetTabWidth() const { return m_tabWidth; }
    CMOXSyntaxHighlighter* GetHighlighter() const { return m_highlighter; }
    CMOXActions& GetActions() { return m_actions; }
    CMOXPopupMenu& GetOptionsMenu() { return m_optionsMenu; }

    // The bytes a save writes: the text's line ends made the style's (0 and
    // 3 CR LF, 2 and 5 CR, else LF), then the mark of the kind (0 none, 1
    // UTF-8, 2 UTF-16 little-endian, 3 big-endian) and the text encoded as
    // the file was: local 8-bit (characters it lacks as "@", cut at a NUL),
    // UTF-16 in the mark's byte order, else UTF-8. Each character of
    // standIns is written as the one at its place in originals.
    static QByteArray EncodeForSave(const QString& text, int eolStyle, bool local8Bit, int bomKind,
                                    const QString& standIns = QString(), const QString& originals = QString());
    // True when the local 8-bit encoding holds every character of the text
    // and the text has no NUL.
    static bool Local8BitKeepsText(const QString& text);
    // The line-end style of a file's first line (the first line feed in the
    // first 255-byte chunk that holds a line end, else that chunk's first
    // carriage return, taken with a line feed right after it even where that
    // is in the next chunk; in a UTF-16 file, whole code units in its mark's
    // byte order): 0 CR LF, 1 LF, 2 CR, else kEOLUndetermined.
    static int DetectEOLStyle(const CZQString& localPath);

    // Set by the host before setText.
    bool m_bLocal8BitText = false;
    int m_iFileBOM = 0;

signals:
    void signalCloseClicked();
    void signalForceServerDisconnectAndLogoff();

public slots:
    virtual void setText(const QString& text);
    bool slotSave();
    void slotClose();
    void slotSaveCheckinClose();
    void slotFind();
    void slotFindTextChanged();
    void slotCursorPositionChanged();
    void slotPrint();
    void slotSelectFont(bool);
    void slotSetTabWidth(bool);
    void slotSyntaxHighlightingToggled(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void RunHighlightingPass();
    void UpdateTabStop();
    // False after a refused question: the user keeps the text unsaved.
    bool ConfirmLocal8BitLoss();
    bool WriteText(const QString& text);
    // True when the text, saved, would not be the UTF-16 or local 8-bit
    // file's own bytes.
    bool LoadLostBytes(const QString& text) const;
    // The text for the editor: each character it would make a line break of
    // its own (paragraph separator, U+FDD0, U+FDD1, a carriage return a NUL
    // parts from its line feed, or every carriage return in a text that reads
    // as UTF-16 without a mark) and each character equal to a stand-in already in use (a paste
    // of one) as a stand-in, the one it already has or one that neither the
    // text nor beside (the editor's text, for a paste) holds. The save, a
    // copy, a drag, the search field and the printout give the file's own.
    QString WithStandIns(const QString& text, const QString& beside);
    QString WithoutStandIns(const QString& text) const;
    // A text of the file's own characters as the editor holds it, for a
    // search of the editor's text.
    QString InEditorForm(const QString& text) const;
    bool AskSaveBeforeClose();
    void ShowSaveFailure();

    CMOXClientDoc* m_doc;
    bool m_readOnly;
    int m_eolStyle = kEOLUndetermined;
    bool* m_keptCheckedOut;
    CZQString m_branch;
    const CMOXFileListObj* m_file;
    CZQString m_localPath;
    CMOXSyntaxHighlighter* m_highlighter = nullptr;
    // The window's command group: this window owns the table and its commands.
    CMOXActions m_actions;
    CMOXPopupMenu m_optionsMenu;
    int m_highlightingMode = kFollowUserOptions;
    int m_tabWidth = 8;
    // The stand-ins in the editor's text and, at the same places, the
    // characters of the file they stand for.
    QString m_standIns;
    QString m_standInFor;
    // The loaded text holds a NUL and looks like UTF-16 without a mark, read
    // as bytes: its CR and LF bytes need not be line ends, so every CR has a
    // stand-in and a save writes each line break as the LF the file held,
    // making no line end the style's.
    bool m_holdsNul = false;
    // The loaded UTF-16 or local 8-bit text does not give the file's bytes
    // back (a unit or byte that is no character, shown as U+FFFD; a byte the
    // local encoding lacks, shown as "@", or the bytes after a NUL): a save
    // asks first.
    bool m_loadLostBytes = false;
};
