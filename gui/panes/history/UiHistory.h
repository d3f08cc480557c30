// The form "History" shared by the file and repository history panes: the
// item's branch and path, the user, date, action and additional-event
// filters, a row of flat 24 x 24 tool buttons (the panes give their icons
// and tool tips), the details tree and the thumbnail list on a stack, and
// the Select Versions and Close buttons. Built in code, in the manner of a
// generated form: setupUi makes every control a child of the widget.
#pragma once

class CMOXTreeView;
class CVRQMultiFunctionComboBox;
class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

class Ui_History {
public:
    void setupUi(QWidget* History);
    void retranslateUi(QWidget* History);

    QVBoxLayout* verticalLayout = nullptr;
    QFrame* m_frameFileInfo = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_editBranch = nullptr;
    QLabel* m_labelFile = nullptr;
    QLineEdit* m_editFile = nullptr;

    QGridLayout* gridLayout1 = nullptr;
    QLabel* m_labelFilterUser = nullptr;
    QComboBox* m_comboFilterUser = nullptr;
    QCheckBox* m_checkFilterByDate = nullptr;
    QComboBox* m_comboFilterByDate = nullptr;
    QLabel* m_labelAdditionalEvents = nullptr;
    CVRQMultiFunctionComboBox* m_comboAdditionalEvents = nullptr;
    QLabel* m_labelFilterAction = nullptr;
    QComboBox* m_comboFilterAction = nullptr;
    QCheckBox* m_checkIncludeFileHistory = nullptr;
    QCheckBox* m_checkListRecursively = nullptr;

    QHBoxLayout* horizontalLayout_2 = nullptr;
    QPushButton* m_buttonDetails = nullptr;
    QPushButton* m_buttonDiff = nullptr;
    QPushButton* m_buttonDifferenceReport = nullptr;
    QFrame* m_line1 = nullptr;
    QPushButton* m_buttonGet = nullptr;
    QPushButton* m_buttonCheckOut = nullptr;
    QPushButton* m_buttonView = nullptr;
    QPushButton* m_buttonEdit = nullptr;
    QPushButton* m_buttonRollback = nullptr;
    QPushButton* m_buttonTrackChanges = nullptr;
    QFrame* m_line2 = nullptr;
    QPushButton* m_buttonReviewChanges = nullptr;
    QPushButton* m_buttonAddToCodeReview = nullptr;
    QPushButton* m_buttonViewCodeReviews = nullptr;
    QFrame* m_line3 = nullptr;
    QPushButton* m_buttonAttachToDefect = nullptr;
    QPushButton* m_buttonViewDefect = nullptr;
    QPushButton* m_buttonViewChangelist = nullptr;
    QPushButton* m_buttonSetState = nullptr;
    QPushButton* m_buttonCreateLabel = nullptr;
    QPushButton* m_buttonShowLabel = nullptr;
    QPushButton* m_buttonFileHistory = nullptr;
    QFrame* m_lineThumbnails = nullptr;
    QPushButton* m_buttonThumbnails = nullptr;

    QStackedWidget* m_stackLists = nullptr;
    QWidget* m_pageDetails = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    CMOXTreeView* m_treeviewDetails = nullptr;
    QWidget* m_pageThumbnails = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QListView* m_listviewThumbnails = nullptr;

    QFrame* m_frameSelectClose = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* m_buttonSelectVersion = nullptr;
    QPushButton* m_buttonClose = nullptr;
};

namespace Ui {
class History : public Ui_History {};
}  // namespace Ui
