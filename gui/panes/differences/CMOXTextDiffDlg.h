// CMOXTextDiffDlg: the client's own comparison of two text files, the tool a
// new install compares text with (the user's options may name another). The
// two files side by side in the difference views of the text differences
// pane, equal lines level, changed lines marked and scrolled in step, with
// the count of differences and Previous / Next Difference.
//
//   open: both files copied aside (a UTF-16 file is compared as UTF-8 without
//   touching the user's copy) -> compared by the diff program -> the views
//   filled -> the first difference shown.
//
// CMOXTextMergeDlg: the client's own merge of the server's version into the
// local file. Three-way (with the common ancestor) the changes of both sides
// go in and only overlapping ones are left as conflicts; two-way every
// difference is a conflict. The result is edited in place: Next Conflict,
// Use Local and Use Server settle the conflict at the cursor; Save writes the
// local file (after a question while conflicts are left), Cancel leaves it.
//
// MOXRegisterTextDifferenceWindows makes both the document's own text
// comparison and merge.
#pragma once

#include <QString>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/document/CMOXClientDoc.h"

class CMOXContentDifferenceList;
class CMOXDifferencesTextView;
class QLabel;
class QPlainTextEdit;
class QPushButton;

void MOXRegisterTextDifferenceWindows(CMOXClientDoc& doc);

class CMOXTextDiffDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXTextDiffDlg(CMOXClientDoc* doc, const CZQString& file1, const CZQString& file2, const CZQString& title1,
                    const CZQString& title2, QWidget* parent);
    ~CMOXTextDiffDlg() override;

    // False (after its message) when the files could not be compared.
    bool IsLoaded() const { return m_loaded; }
    // The blocks of the comparison; 0 for identical files.
    int DifferenceCount() const;

    QLabel* m_labelLeft = nullptr;
    QLabel* m_labelRight = nullptr;
    CMOXDifferencesTextView* m_editLeft = nullptr;
    CMOXDifferencesTextView* m_editRight = nullptr;
    QLabel* m_labelSummary = nullptr;
    QPushButton* m_buttonPrevious = nullptr;
    QPushButton* m_buttonNext = nullptr;
    QPushButton* m_buttonClose = nullptr;

public slots:
    void slotPreviousDifference();
    void slotNextDifference();

private:
    void BuildForm();
    bool Load(const CZQString& file1, const CZQString& file2);
    void ShowLine(unsigned line);
    void UpdateButtons();

    std::unique_ptr<CMOXContentDifferenceList> m_list;
    bool m_loaded = false;
};

class CMOXTextMergeDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXTextMergeDlg(CMOXClientDoc* doc, const CMOXClientDoc::TextMerge& merge, QWidget* parent);
    ~CMOXTextMergeDlg() override;

    // False (after its message) when the files could not be read or merged.
    bool IsLoaded() const { return m_loaded; }
    int ConflictsLeft() const;
    // Writes the result into the local file; false (after its message) when
    // it could not be written.
    bool SaveResult();

    QLabel* m_labelServer = nullptr;
    QPlainTextEdit* m_editServer = nullptr;
    QLabel* m_labelResult = nullptr;
    QPlainTextEdit* m_editResult = nullptr;
    QLabel* m_labelConflicts = nullptr;
    QPushButton* m_buttonNextConflict = nullptr;
    QPushButton* m_buttonUseLocal = nullptr;
    QPushButton* m_buttonUseServer = nullptr;
    QPushButton* m_buttonSave = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void accept() override;
    void slotNextConflict();
    void slotUseLocal();
    void slotUseServer();
    void slotUpdateConflicts();

private:
    void BuildForm(const CMOXClientDoc::TextMerge& merge);
    bool Load(const CMOXClientDoc::TextMerge& merge);
    // The conflict at the cursor, or the next one after it: the first line
    // (its start marker) and the line after its end marker; false when none.
    bool ConflictAtCursor(int& firstLine, int& endLine) const;
    void UseSide(bool local);
    QString Decode(const QByteArray& bytes) const;
    QByteArray Encode(const QString& text) const;

    CZQString m_target;
    bool m_utf8 = true;
    bool m_loaded = false;
};
