// CMOXAddBookmarkDlg: names a new bookmark, proposing a name and building its
// "tmox://" address from the place given (for repository and file bookmarks
// the user chooses whether opening it switches branches), or renames an
// existing bookmark and changes its description (the edit form: the address
// cannot change). The caller reads name, description and address after OK
// and stores them; the dialog sends nothing.
#pragma once

#include <cstdint>

#include "gui/admin/login/CMOXBookmarkInformation.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

class CMOXAddBookmarkDlg : public CMOXDialog {
    Q_OBJECT

public:
    // The add form. branch: the branch of a source-view bookmark, the
    // mainline of a code review or shelf; path: the repository path of a
    // repository or file bookmark; name: the proposed name (code reviews and
    // shelves); recordID and branchFileID: of the review or shelf
    // (0xFFFFFFFF: none).
    CMOXAddBookmarkDlg(CMOXClientDoc* doc, const CZQString& branch, const CZQString& path, const CZQString& fileName,
                       const CZQString& name, uint32_t recordID, uint32_t branchFileID,
                       CMOXBookmarkInformation::eBookmarkType type, QWidget* parent);
    // The edit form of an existing bookmark (not null).
    CMOXAddBookmarkDlg(CMOXClientDoc* doc, const CMOXBookmarkInformation* bookmark, QWidget* parent);
    ~CMOXAddBookmarkDlg() override;

    virtual void InitialCtrls();

    CZQString GetBookmarkName() const;
    CZQString GetBookmarkDescription() const;
    CZQString GetBookmarkAddress() const;
    bool IsSourceViewBookmark() const { return m_type >= 1 && m_type <= 6; }
    bool IsCodeReviewContainerBookmark() const { return m_type == 7 || m_type == 9; }
    bool IsCodeReviewFileBookmark() const { return m_type == 8 || m_type == 10; }
    bool IsCodeReviewDetailBookmark() const { return m_type == 9 || m_type == 10; }
    bool IsShelfBookmark() const { return m_type == 11; }

    QLabel* m_labelName = nullptr;
    QLineEdit* m_lineeditName = nullptr;
    QLabel* m_labelDescription = nullptr;
    QTextEdit* m_texteditDescription = nullptr;
    QLabel* m_labelAddress = nullptr;
    QLineEdit* m_lineeditAddress = nullptr;
    QLabel* m_labelNavigation = nullptr;
    QComboBox* m_comboNavigation = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void lineEditTextChanged(const QString& text);
    void slotDescriptionTextChanged();
    void comboNavigationChanged(int index);

private:
    void BuildForm();
    CZQString LinkPath() const;

    CZQString m_branch;
    CZQString m_repositoryPath;
    CZQString m_fileName;
    CZQString m_address;
    CZQString m_name;
    CZQString m_description;
    uint32_t m_recordID = 0xFFFFFFFFu;
    uint32_t m_branchFileID = 0xFFFFFFFFu;
    CMOXBookmarkInformation::eBookmarkType m_type = CMOXBookmarkInformation::kTypeNone;
    bool m_isNew = true;
};
