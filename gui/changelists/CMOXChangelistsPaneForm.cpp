// The changelists pane's form: the filter and page selectors on top, the tree
// above the save/print group, and the button column on the right.
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/changelists/CMOXChangelistsPane.h"

namespace {

QFrame* PlainFrame(QWidget* parent, const char* name) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setContentsMargins(0, 0, 0, 0);
    return frame;
}

void Describe(QWidget* widget, const char* accessibleName, const char* description) {
    widget->setAccessibleName(QString::fromUtf8(accessibleName));
    widget->setAccessibleDescription(QString::fromUtf8(description));
}

struct ButtonRow {
    QPushButton* Ui_Changelists::*member;
    const char* name;
    const char* text;
    const char* accessibleName;
    const char* description;
};

// The button column below the "Actions:" label, in order.
const ButtonRow kActionButtons[] = {
    {&Ui_Changelists::m_buttonSetComment, "m_buttonSetComment", "Se&t Comment", "set comment push button",
     "set comment"},
    {&Ui_Changelists::m_buttonEditActionDetails, "m_buttonEditActionDetails", "&Edit Action Details",
     "edit action details push button", "edit action details"},
    {&Ui_Changelists::m_buttonMoveAction, "m_buttonMoveAction", "&Move Action", "move action push button",
     "move action"},
    {&Ui_Changelists::m_buttonRemoveAction, "m_buttonRemoveAction", "Rem&ove Action", "remove action push button",
     "remove action"},
    {&Ui_Changelists::m_buttonGet, "m_buttonGet", "&Get", "get push button", "get"},
    {&Ui_Changelists::m_buttonHistory, "m_buttonHistory", "&History", "history push button", "history"},
    {&Ui_Changelists::m_buttonDifferences, "m_buttonDifferences", "&Differences", "differences push button",
     "differences"},
    {&Ui_Changelists::m_buttonViewFile, "m_buttonViewFile", "View &File", "view file push button", "view file"},
    {&Ui_Changelists::m_buttonEditFile, "m_buttonEditFile", "Edit &File", "edit file push button", "edit file"},
    {&Ui_Changelists::m_buttonMerge, "m_buttonMerge", "Merge", "merge push button", "merge"},
    {&Ui_Changelists::m_buttonAttachToDefect, "m_buttonAttachToDefect", "&Attach to %INTG_L%",
     "attach to Pelcor ALM push button", "attach to Pelcor ALM"},
    {&Ui_Changelists::m_buttonLabel, "m_buttonLabel", "Add to &Label...", "label push button", "label"},
    {&Ui_Changelists::m_buttonAddToCodeReview, "m_buttonAddToCodeReview", "Add to Code Review",
     "add to code review push button", "add to code review"},
    {&Ui_Changelists::m_buttonDuplicateChanges, "m_buttonDuplicateChanges", "D&uplicate Changes",
     "duplicate changes push button", "duplicate changes"},
    {&Ui_Changelists::m_buttonRollbackChanges, "m_buttonRollbackChanges", "Roll&back Changes",
     "rollback changes push button", "rollback changes"},
};

const ButtonRow kChangelistButtons[] = {
    {&Ui_Changelists::m_buttonCommit, "m_buttonCommit", "&Commit Changelist", "commit changelist push button",
     "commit changelist"},
    {&Ui_Changelists::m_buttonRenameChangelist, "m_buttonRenameChangelist", "&Rename Changelist",
     "rename changelist push button", "rename changelist"},
    {&Ui_Changelists::m_buttonRemoveChangelist, "m_buttonRemoveChangelist", "Remove Changel&ist",
     "remove changelist push button", "remove changelist"},
};

QPushButton* MakeButton(Ui_Changelists& form, QWidget* parent, const ButtonRow& row, bool autoDefault) {
    auto* button = new QPushButton(QString::fromUtf8(row.text), parent);
    button->setObjectName(QString::fromLatin1(row.name));
    Describe(button, row.accessibleName, row.description);
    button->setAutoDefault(autoDefault);
    form.*row.member = button;
    return button;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

}  // namespace

void Ui_Changelists::setupUi(QWidget* pane) {
    if (pane->objectName().isEmpty()) pane->setObjectName(QStringLiteral("Changelists"));
    pane->resize(879, 791);
    pane->setWindowTitle(QStringLiteral("Changelists"));
    Describe(pane, "Changelists dialog", "Use this dialog to edit view changelists");
    gridLayout = new QGridLayout(pane);

    // Row 0: the filter and page selectors.
    m_frameTopSection = PlainFrame(pane, "m_frameTopSection");
    auto* top = new QHBoxLayout(m_frameTopSection);
    top->setContentsMargins(0, 0, 0, 0);
    m_labelFilterChangelistsBy = MakeLabel(m_frameTopSection, "m_labelFilterChangelistsBy", "Filter changelists by&:");
    m_comboFilterChangelistsBy = new QComboBox(m_frameTopSection);
    m_comboFilterChangelistsBy->setObjectName(QStringLiteral("m_comboFilterChangelistsBy"));
    Describe(m_comboFilterChangelistsBy, "Filter changelists by combobox", "Select filter changelists by");
    m_labelFilterChangelistsBy->setBuddy(m_comboFilterChangelistsBy);
    m_labelShowing = MakeLabel(m_frameTopSection, "m_labelShowing", "Vie&w:");
    m_comboShowingPage = new QComboBox(m_frameTopSection);
    m_comboShowingPage->setObjectName(QStringLiteral("m_comboShowingPage"));
    Describe(m_comboShowingPage, "View Page push button", "Select view page");
    m_labelShowing->setBuddy(m_comboShowingPage);
    top->addWidget(m_labelFilterChangelistsBy);
    top->addWidget(m_comboFilterChangelistsBy);
    top->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    top->addWidget(m_labelShowing);
    top->addWidget(m_comboShowingPage);
    gridLayout->addWidget(m_frameTopSection, 0, 0, 1, 2);

    // Row 1, column 0: the tree above the save/print group.
    auto* left = new QVBoxLayout();
    m_listChangelists = new CMOXTreeWidget(pane, false);
    m_listChangelists->setObjectName(QStringLiteral("m_listChangelists"));
    m_listChangelists->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_listChangelists->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listChangelists->setDropIndicatorShown(true);
    Describe(m_listChangelists, "Changelists list", "Changelists");
    m_labelListMessage = MakeLabel(pane, "m_labelListMessage", "");
    m_labelListMessage->setWordWrap(true);
    m_labelListMessage->setTextFormat(Qt::PlainText);
    m_labelListMessage->hide();
    left->addWidget(m_labelListMessage);
    left->addWidget(m_listChangelists);

    m_frameSavePrint = PlainFrame(pane, "m_frameSavePrint");
    auto* savePrintFrame = new QHBoxLayout(m_frameSavePrint);
    savePrintFrame->setContentsMargins(0, 0, 0, 0);
    m_groupSavePrint = new QGroupBox(QStringLiteral("Save / Print Changelists"), m_frameSavePrint);
    m_groupSavePrint->setObjectName(QStringLiteral("m_groupSavePrint"));
    auto* group = new QHBoxLayout(m_groupSavePrint);
    m_buttonSaveAs = MakeButton(*this, m_groupSavePrint,
                                {&Ui_Changelists::m_buttonSaveAs, "m_buttonSaveAs", "&Save As...",
                                 "save as push button", "save as"},
                                false);
    m_buttonPrint = MakeButton(*this, m_groupSavePrint,
                               {&Ui_Changelists::m_buttonPrint, "m_buttonPrint", "&Print...", "print push button",
                                "print"},
                               false);
    m_radioAllChangelists = new QRadioButton(QStringLiteral("All cha&ngelists"), m_groupSavePrint);
    m_radioAllChangelists->setObjectName(QStringLiteral("m_radioAllChangelists"));
    Describe(m_radioAllChangelists, "all changelists push button", "all changelists");
    m_radioSelectedChangelists = new QRadioButton(QStringLiteral("Selected change&lists"), m_groupSavePrint);
    m_radioSelectedChangelists->setObjectName(QStringLiteral("m_radioSelectedChangelists"));
    Describe(m_radioSelectedChangelists, "selected changelists push button", "selected changelists");
    group->addWidget(m_buttonSaveAs);
    group->addWidget(m_buttonPrint);
    group->addWidget(m_radioAllChangelists);
    group->addWidget(m_radioSelectedChangelists);
    group->addStretch(1);
    savePrintFrame->addWidget(m_groupSavePrint);
    left->addWidget(m_frameSavePrint);
    gridLayout->addLayout(left, 1, 0);

    // Row 1, column 1: the button column.
    auto* column = new QVBoxLayout();
    m_labelDetailsButtons = MakeLabel(pane, "m_labelDetailsButtons", "Details:");
    column->addWidget(m_labelDetailsButtons);
    column->addWidget(MakeButton(*this, pane,
                                 {&Ui_Changelists::m_buttonDetails, "m_buttonDetails", "&View Details",
                                  "view details push button", "view details"},
                                 true));
    m_labelChangelistsButtons = MakeLabel(pane, "m_labelChangelistsButtons", "Changelists:");
    column->addWidget(m_labelChangelistsButtons);
    for (const ButtonRow& row : kChangelistButtons) column->addWidget(MakeButton(*this, pane, row, true));
    m_labelActionsButtons = MakeLabel(pane, "m_labelActionsButtons", "Actions:");
    column->addWidget(m_labelActionsButtons);
    for (const ButtonRow& row : kActionButtons) column->addWidget(MakeButton(*this, pane, row, true));
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    m_frameSelectClose = PlainFrame(pane, "m_frameSelectClose");
    auto* selectClose = new QHBoxLayout(m_frameSelectClose);
    selectClose->setContentsMargins(0, 0, 0, 0);
    selectClose->addWidget(MakeButton(*this, m_frameSelectClose,
                                      {&Ui_Changelists::m_buttonSelect, "m_buttonSelect", "Select",
                                       "select changelist push button", "select changelist"},
                                      true));
    selectClose->addWidget(MakeButton(*this, m_frameSelectClose,
                                      {&Ui_Changelists::m_buttonSelectClose, "m_buttonSelectClose", "Close",
                                       "close push button", "close Changelists dialog"},
                                      true));
    m_buttonSelectClose->setDefault(true);
    column->addWidget(m_frameSelectClose);
    column->addWidget(MakeButton(*this, pane,
                                 {&Ui_Changelists::m_buttonClose, "m_buttonClose", "Close", "close push button",
                                  "close Changelists dialog"},
                                 true));
    m_buttonClose->setDefault(true);
    gridLayout->addLayout(column, 1, 1);

    QWidget* order[] = {m_listChangelists,
                        m_buttonDetails,
                        m_buttonCommit,
                        m_buttonRenameChangelist,
                        m_buttonRemoveChangelist,
                        m_buttonSetComment,
                        m_buttonEditActionDetails,
                        m_buttonMoveAction,
                        m_buttonRemoveAction,
                        m_buttonGet,
                        m_buttonHistory,
                        m_buttonDifferences,
                        m_buttonViewFile,
                        m_buttonEditFile,
                        m_buttonMerge,
                        m_buttonAttachToDefect,
                        m_buttonLabel,
                        m_buttonAddToCodeReview,
                        m_buttonDuplicateChanges,
                        m_buttonRollbackChanges,
                        m_buttonSaveAs,
                        m_buttonPrint,
                        m_radioAllChangelists,
                        m_radioSelectedChangelists,
                        m_buttonSelect,
                        m_buttonSelectClose,
                        m_buttonClose,
                        m_comboFilterChangelistsBy,
                        m_comboShowingPage};
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}
