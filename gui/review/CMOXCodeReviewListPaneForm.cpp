// The code review list pane's form.
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/models/CMOXBranchComboBox.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/review/CMOXCodeReviewListPane.h"

namespace {

// Translations are looked up under this fixed context. With another name the lookup fails and the
// source text is shown.
QString Tr(const char* text) { return QCoreApplication::translate("CodeReviewListPane", text); }

// The parent owns the button; the caller still has to put it into a layout. A null accessible name
// or description is left unset, as for Select, Cancel and Report On.
QPushButton* Button(QWidget* parent, const char* name, const char* text, const char* accessible,
                    const char* description) {
    auto* button = new QPushButton(Tr(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    if (accessible) button->setAccessibleName(Tr(accessible));
    if (description) button->setAccessibleDescription(Tr(description));
    return button;
}

QFrame* Frame(QWidget* parent, const char* name, bool border) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
    return frame;
}

}  // namespace

// Builds the pane on a grid of two columns: the filters across the top, the tree with the buttons
// to its right, and the report group across the bottom. Widgets are created with their parent, so
// Qt deletes them with the pane. No signal is connected here.
void Ui_CodeReviewListPane::setupUi(QWidget* pane) {
    pane->setObjectName(QStringLiteral("CodeReviewListPane"));
    pane->setWindowTitle(Tr("Code Reviews"));
    pane->resize(697, 349);
    m_gridLayout = new QGridLayout(pane);
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));

    m_frameFilters = Frame(pane, "m_frameFilters", false);
    // A layout constructed with a widget installs itself on it, so there is no setLayout call. The
    // zero margins keep the row flush with the tree below.
    auto* filters = new QHBoxLayout(m_frameFilters);
    filters->setContentsMargins(0, 0, 0, 0);
    m_labelMainline = new QLabel(Tr("Mainline:"), m_frameFilters);
    m_labelMainline->setObjectName(QStringLiteral("m_labelMainline"));
    m_comboMainline = new CMOXBranchComboBox(m_frameFilters);
    m_comboMainline->setObjectName(QStringLiteral("m_comboMainline"));
    m_comboMainline->setAccessibleName(Tr("mainline chombo box"));
    m_comboMainline->setAccessibleDescription(Tr("select mainline"));
    // Takes all spare width, which keeps the mainline at the left and pushes the filter and the
    // search box to the right.
    m_spacerFilters = new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_labelFilter = new QLabel(Tr("Filter:"), m_frameFilters);
    m_labelFilter->setObjectName(QStringLiteral("m_labelFilter"));
    m_comboFilter = new CMOXComboBox(m_frameFilters);
    m_comboFilter->setObjectName(QStringLiteral("m_comboFilter"));
    m_comboFilter->setAccessibleName(Tr("filter combo box"));
    m_comboFilter->setAccessibleDescription(Tr("select filter"));
    m_editFind = new CVRQSearchLineEdit(m_frameFilters, Tr("Search"));
    m_editFind->setObjectName(QStringLiteral("m_editFind"));
    m_editFind->setAccessibleName(Tr("search code reviews"));
    m_editFind->setAccessibleDescription(Tr("search code reviews"));
    filters->addWidget(m_labelMainline);
    filters->addWidget(m_comboMainline);
    // The layout takes ownership of the spacer, so the member must not be deleted.
    filters->addItem(m_spacerFilters);
    filters->addWidget(m_labelFilter);
    filters->addWidget(m_comboFilter);
    filters->addWidget(m_editFind);
    m_gridLayout->addWidget(m_frameFilters, 0, 0, 1, 2);

    m_treeviewCodeReviews = new CMOXTreeView(pane, true);
    m_treeviewCodeReviews->setObjectName(QStringLiteral("m_treeviewCodeReviews"));
    // Several rows can be selected at once, which opening, deleting and reporting count on.
    // Commands for a single review ask GetSingleSelectedCodeReview instead.
    m_treeviewCodeReviews->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_treeviewCodeReviews->setSortingEnabled(true);
    m_treeviewCodeReviews->setHeaderHidden(false);
    // Lets Qt measure one row and use its height for all, which is quicker on long lists but right
    // only while no row is taller than the others.
    m_treeviewCodeReviews->setUniformRowHeights(true);
    // This only opens the view to drops. Which rows take one is decided by the flags of the model
    // behind it.
    m_treeviewCodeReviews->setAcceptDrops(true);
    m_treeviewCodeReviews->setDropIndicatorShown(true);
    m_gridLayout->addWidget(m_treeviewCodeReviews, 1, 0);

    m_frameButtons = Frame(pane, "m_frameButtons", false);
    auto* buttons = new QVBoxLayout(m_frameButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    // The letter after the ampersand is the Alt shortcut. C, I, O, S and D are all different here;
    // a new button needs a letter that is still free.
    m_buttonCreateReview = Button(m_frameButtons, "m_buttonCreateReview", "&Create Review...",
                                  "create code review push button", "create code review");
    m_buttonAddFiles = Button(m_frameButtons, "m_buttonAddFiles", "Add F&iles...", "add files push button",
                              "add files");
    m_buttonOpenReview = Button(m_frameButtons, "m_buttonOpenReview", "&Open Code Review...",
                                "open code review push button", "open code review");
    m_buttonStartReview = Button(m_frameButtons, "m_buttonStartReview", "&Start Code Review...",
                                 "start code review push button", "start code review");
    m_buttonDelete = Button(m_frameButtons, "m_buttonDelete", "&Delete", "delete push button", "delete");
    // The order in this list is the order on screen, from the top down.
    for (QPushButton* button :
         {m_buttonCreateReview, m_buttonAddFiles, m_buttonOpenReview, m_buttonStartReview, m_buttonDelete})
        buttons->addWidget(button);
    // The stretch keeps the commands at the top and pushes Select and Cancel to the bottom of the
    // column.
    buttons->addStretch(1);
    // The pair has a frame of its own, so both buttons can be shown or hidden in one step.
    m_frameSelectCancel = Frame(m_frameButtons, "m_frameSelectCancel", false);
    auto* selectCancel = new QHBoxLayout(m_frameSelectCancel);
    selectCancel->setContentsMargins(0, 0, 0, 0);
    m_buttonSelect = Button(m_frameSelectCancel, "m_buttonSelect", "Select", nullptr, nullptr);
    // In a dialog, Enter presses this button.
    m_buttonSelect->setDefault(true);
    m_buttonCancel = Button(m_frameSelectCancel, "m_buttonCancel", "Cancel", nullptr, nullptr);
    selectCancel->addWidget(m_buttonSelect);
    selectCancel->addWidget(m_buttonCancel);
    buttons->addWidget(m_frameSelectCancel);
    m_gridLayout->addWidget(m_frameButtons, 1, 1);

    m_groupReportOn = new QGroupBox(Tr("Report on Code Reviews"), pane);
    m_groupReportOn->setObjectName(QStringLiteral("m_groupReportOn"));
    auto* report = new QHBoxLayout(m_groupReportOn);
    m_buttonReportOn = Button(m_groupReportOn, "m_buttonReportOn", "Report On...", nullptr, nullptr);
    // Radio buttons with the same parent exclude each other without a button group. Neither is
    // checked here, and slotReportOn asks only this one, so with none checked the report goes by
    // the selection.
    m_radioAllReviews = new QRadioButton(Tr("All code reviews"), m_groupReportOn);
    m_radioAllReviews->setObjectName(QStringLiteral("m_radioAllReviews"));
    m_radioSelectedReviews = new QRadioButton(Tr("Selected code reviews"), m_groupReportOn);
    m_radioSelectedReviews->setObjectName(QStringLiteral("m_radioSelectedReviews"));
    m_spacerReport = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    report->addWidget(m_buttonReportOn);
    report->addWidget(m_radioAllReviews);
    report->addWidget(m_radioSelectedReviews);
    report->addItem(m_spacerReport);
    m_gridLayout->addWidget(m_groupReportOn, 2, 0, 1, 2);

    // Follows the layout from top to bottom. Each call links two neighbours, so the 14 widgets
    // give 13 calls, the first from mainline to filter. It has to come last, when all the widgets
    // exist.
    QWidget* order[] = {m_comboMainline,    m_comboFilter,      m_editFind,         m_treeviewCodeReviews,
                        m_buttonCreateReview, m_buttonAddFiles, m_buttonOpenReview, m_buttonStartReview,
                        m_buttonDelete,     m_buttonSelect,     m_buttonCancel,     m_buttonReportOn,
                        m_radioAllReviews,  m_radioSelectedReviews};
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}
