/*
 * Builds a four-page form and fills it from the branch behind one maintenance row, polling while
 * the index is still being made. Populate asks the server for the branch, copies the answer into
 * the row's own CMOXBranch and hands that to Populate_Private, which picks the page and starts the
 * timer if the in-progress page shows. The timer leads back to Populate, so the cycle ends by
 * itself once another state comes in. Previous and Next swap m_pItem and take the same path. The
 * constructor only builds the form, so the caller must run Populate to fill it.
 */
#include "gui/branchmaint/CMOXBranchIndexDetailsDlg.h"

#include <QApplication>
#include <QDateTime>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/branchmaint/CMOXBranchMaintenanceTreeView.h"
#include "gui/branchmaint/MOXBranchMaintenanceTexts.h"
#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/VRQTreeViewUtils.h"
#include "records/CMOXBranch.h"

namespace {

// The context is the form's object name, not the class name, so translations of these texts must
// be filed under it.
QString Tr(const char* text) { return QCoreApplication::translate("BranchIndexDetails", text); }

// The default alignment suits one-line fields; the Location caption passes AlignTop because its
// text box is several lines high.
QLabel* Caption(const char* name, const char* text, QWidget* parent,
               Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter) {
    auto* label = new QLabel(Tr(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(align);
    return label;
}

// Family, size and weight are fixed here, so the titles don't follow the application font.
QLabel* CentredTitle(const char* name, const char* text, QWidget* parent) {
    auto* label = new QLabel(Tr(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Verdana"), 14);
    font.setBold(true);
    label->setFont(font);
    return label;
}

// itemAbove and itemBelow go by what the tree displays, so rows inside a collapsed parent are
// skipped. Null comes back at either end, for an item outside a maintenance tree and for a
// neighbour of another item class, so callers need just one test.
CMOXBranchMaintenanceTreeViewItem* Neighbour(CMOXBranchMaintenanceTreeViewItem* item, bool above) {
    auto* tree = item ? dynamic_cast<CMOXBranchMaintenanceTreeView*>(item->treeWidget()) : nullptr;
    if (!tree) return nullptr;
    return dynamic_cast<CMOXBranchMaintenanceTreeViewItem*>(above ? tree->itemAbove(item) : tree->itemBelow(item));
}

}  // namespace

CMOXBranchIndexDetailsDlg::CMOXBranchIndexDetailsDlg(CMOXClientDoc* doc, QWidget* parent,
                                                     CMOXBranchMaintenanceTreeViewItem* item)
    : CMOXDialog(doc, parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_pItem(item) {
    // Modal, so the user can't change the maintenance tree while m_pItem points into it.
    setModal(true);
    BuildForm();
    // The buttons exist only after BuildForm, so the connections have to follow it.
    connect(buttonPrevious, &QPushButton::clicked, this, &CMOXBranchIndexDetailsDlg::slotPrevious);
    connect(buttonNext, &QPushButton::clicked, this, &CMOXBranchIndexDetailsDlg::slotNext);
    connect(buttonClose, &QPushButton::clicked, this, &CMOXBranchIndexDetailsDlg::accept);
}

// The timer is a child object and outlives this destructor's body; cutting it off here keeps it
// from calling Populate during destruction.
CMOXBranchIndexDetailsDlg::~CMOXBranchIndexDetailsDlg() { StopTimer(); }

void CMOXBranchIndexDetailsDlg::BuildForm() {
    setObjectName(QStringLiteral("BranchIndexDetails"));
    setWindowTitle(Tr("Branch Index Details"));
    resize(685, 454);
    auto* grid = new QGridLayout(this);
    grid->addWidget(Caption("labelBranch", "Branch:", this), 0, 0);
    lineEditBranch = new QLineEdit(this);
    lineEditBranch->setObjectName(QStringLiteral("lineEditBranch"));
    lineEditBranch->setAccessibleName(QStringLiteral("lineEditBranch"));
    // Disabled rather than read-only: the field shows its text but takes neither focus nor input.
    lineEditBranch->setEnabled(false);
    grid->addWidget(lineEditBranch, 0, 1);
    grid->addWidget(Caption("labelBranchType", "Type: ", this), 1, 0);
    lineEditBranchType = new QLineEdit(this);
    lineEditBranchType->setObjectName(QStringLiteral("lineEditBranchType"));
    lineEditBranchType->setAccessibleName(QStringLiteral("lineEditBranchType"));
    lineEditBranchType->setEnabled(false);
    grid->addWidget(lineEditBranchType, 1, 1);
    auto* details = new QGroupBox(Tr("Index Details"), this);
    details->setObjectName(QStringLiteral("groupBoxDetails"));
    auto* detailsLayout = new QGridLayout(details);
    m_stackDetails = new QStackedWidget(details);
    m_stackDetails->setObjectName(QStringLiteral("m_stackDetails"));
    detailsLayout->addWidget(m_stackDetails, 0, 0);
    grid->addWidget(details, 2, 0, 1, 2);

    // The pages must be added in the order of the Page enum, because setCurrentIndex is given
    // those values: off 0, in progress 1, complete 2, not indexed 3.
    auto* off = new QWidget(m_stackDetails);
    off->setObjectName(QStringLiteral("pageIndexingOff"));
    (new QGridLayout(off))->addWidget(CentredTitle("labelIndexingOff", "Indexing off", off), 0, 0);
    m_stackDetails->addWidget(off);

    auto* progress = new QWidget(m_stackDetails);
    progress->setObjectName(QStringLiteral("pageIndexingInProgress"));
    auto* progressLayout = new QGridLayout(progress);
    labelInProgress = CentredTitle("labelInProgress", "Indexing in progress", progress);
    progressLayout->addWidget(labelInProgress, 0, 0, 1, 3);
    progressBarInProgress = new QProgressBar(progress);
    progressBarInProgress->setObjectName(QStringLiteral("progressBarInProgress"));
    progressBarInProgress->setRange(0, 100);
    progressBarInProgress->setValue(53);
    progressBarInProgress->setMinimumWidth(400);
    progressLayout->addWidget(progressBarInProgress, 1, 1);
    m_stackDetails->addWidget(progress);

    auto* complete = new QWidget(m_stackDetails);
    complete->setObjectName(QStringLiteral("pageIndexingComplete"));
    auto* completeLayout = new QGridLayout(complete);
    // Makes a label owned by the complete page. Populate_Private sets size, times and health again
    // in the same call that turns to this page.
    auto value = [&](const char* name, const char* text) {
        auto* label = new QLabel(Tr(text), complete);
        label->setObjectName(QString::fromLatin1(name));
        return label;
    };
    completeLayout->addWidget(Caption("labelCompleteStatus", "Status:", complete), 0, 0);
    labelCompleteStatusPixmap = value("labelCompleteStatusPixmap", "");
    // Populate_Private leaves this text and "Indexing on" below as they are, since it turns to
    // this page only for a finished index on a branch with indexing on.
    labelCompleteStatusDetail = value("labelCompleteStatusDetail", "Complete (100 %)");
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(labelCompleteStatusPixmap);
    statusRow->addWidget(labelCompleteStatusDetail);
    statusRow->addStretch();
    completeLayout->addLayout(statusRow, 0, 1);
    completeLayout->addWidget(value("label_19", ""), 0, 2);
    completeLayout->addWidget(Caption("labelCompleteState", "State:", complete), 1, 0);
    labelCompleteStateDetail = value("labelCompleteStateDetail", "Indexing on");
    completeLayout->addWidget(labelCompleteStateDetail, 1, 1);
    completeLayout->addWidget(Caption("labelCompleteSize", "Size:", complete), 2, 0);
    labelCompleteSizeDetail = value("labelCompleteSizeDetail", "523 MB");
    completeLayout->addWidget(labelCompleteSizeDetail, 2, 1);
    completeLayout->addWidget(Caption("labelCompleteIndexingTime", "Initial indexing time:", complete), 3, 0);
    labelCompleteIndexingTimeDetail = value("labelCompleteIndexingTimeDetail", "9 min");
    completeLayout->addWidget(labelCompleteIndexingTimeDetail, 3, 1);
    completeLayout->addWidget(Caption("labelCompleteHealth", "Health:", complete), 4, 0);
    labelCompleteHealthPixmap = value("labelCompleteHealthPixmap", "");
    labelCompleteHealthDetail = value("labelCompleteHealthDetail", "Healthy");
    auto* healthRow = new QHBoxLayout;
    healthRow->addWidget(labelCompleteHealthPixmap);
    healthRow->addWidget(labelCompleteHealthDetail);
    healthRow->addStretch();
    completeLayout->addLayout(healthRow, 4, 1);
    completeLayout->addWidget(Caption("labelCompleteAverageSearchTime", "Average search time:", complete), 5, 0);
    labelCompleteAverageSearchTimeDetail = value("labelCompleteAverageSearchTimeDetail", "788 ms");
    completeLayout->addWidget(labelCompleteAverageSearchTimeDetail, 5, 1);
    completeLayout->addWidget(Caption("labelCompleteLastUpdate", "Last update:", complete), 6, 0);
    labelCompleteLastUpdateDetail = value("labelCompleteLastUpdateDetail", "09/18/2013 10:37:11");
    completeLayout->addWidget(labelCompleteLastUpdateDetail, 6, 1);
    completeLayout->addWidget(Caption("labelCompleteLocation", "Location:", complete, Qt::AlignRight | Qt::AlignTop), 7, 0);
    textEditCompleteLocationDetail = new QPlainTextEdit(complete);
    textEditCompleteLocationDetail->setObjectName(QStringLiteral("textEditCompleteLocationDetail"));
    textEditCompleteLocationDetail->setEnabled(false);
    completeLayout->addWidget(textEditCompleteLocationDetail, 7, 1, 1, 2);
    m_stackDetails->addWidget(complete);

    auto* notIndexed = new QWidget(m_stackDetails);
    notIndexed->setObjectName(QStringLiteral("pageNotIndexed"));
    (new QGridLayout(notIndexed))->addWidget(CentredTitle("labelNotIndexed", "Not indexed", notIndexed), 0, 0);
    m_stackDetails->addWidget(notIndexed);
    m_stackDetails->setCurrentIndex(kPageIndexingOff);

    auto* buttons = new QHBoxLayout;
    buttonPrevious = new QPushButton(Tr("Previous"), this);
    buttonPrevious->setObjectName(QStringLiteral("buttonPrevious"));
    buttonNext = new QPushButton(Tr("Next"), this);
    buttonNext->setObjectName(QStringLiteral("buttonNext"));
    buttonClose = new QPushButton(Tr("Close"), this);
    buttonClose->setObjectName(QStringLiteral("buttonClose"));
    buttons->addWidget(buttonPrevious);
    buttons->addWidget(buttonNext);
    buttons->addStretch();
    buttons->addWidget(buttonClose);
    grid->addLayout(buttons, 3, 0, 1, 2);
    // setTabOrder needs both widgets in the same window, so this comes after everything has its
    // parent. The location box comes last although it stands above the buttons.
    setTabOrder(lineEditBranch, lineEditBranchType);
    setTabOrder(lineEditBranchType, buttonPrevious);
    setTabOrder(buttonPrevious, buttonNext);
    setTabOrder(buttonNext, buttonClose);
    setTabOrder(buttonClose, textEditCompleteLocationDetail);
}

// Does nothing until a first in-progress page has created the timer.
void CMOXBranchIndexDetailsDlg::StopTimer() {
    if (!m_pRefreshTimer) return;
    m_pRefreshTimer->stop();
    // With the signal cut as well, a stopped timer has no way back into Populate until
    // Populate_Private connects it again.
    disconnect(m_pRefreshTimer, &QTimer::timeout, this, &CMOXBranchIndexDetailsDlg::Populate);
}

void CMOXBranchIndexDetailsDlg::Populate() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXBranch* branch = m_pItem ? m_pItem->GetBranch() : nullptr;
    if (!doc || !branch) return;
    // A branch without a root repository path passes its own name in that place.
    const CZQString key = branch->m_rootRepositoryPath.IsEmpty() ? branch->m_name : branch->m_rootRepositoryPath;
    CMOXBranch* raw = nullptr;
    uint32_t security = 0;
    // Having no connection counts as status 1, like a failed call: nothing is copied and the form
    // is filled from what the branch already holds.
    const uint8_t status = doc->Comms() ? doc->Comms()->GetBranchProperties(key, branch->m_name, raw, security, true)
                                        : uint8_t(1);
    // The answer arrives as a raw pointer. Taking it over at once frees it on every way out,
    // including a failed status.
    std::unique_ptr<CMOXBranch> fetched(raw);
    if (status == 0 && fetched) {
        // CopyFrom may replace the flags, so a restricted mark set earlier is remembered and put
        // back. The mark is only added here, never cleared.
        const bool restricted = branch->m_flags & CMOXBranch::kFlagRestricted;
        branch->CopyFrom(*fetched);
        if (restricted) branch->m_flags |= CMOXBranch::kFlagRestricted;
    }
    // Runs after a failed fetch too. If the old state was still in progress, the timer starts
    // again and the next round retries.
    Populate_Private(branch);
}

// Also accepts a branch other than the row's own; the neighbour buttons and the graph's font still
// come from m_pItem.
void CMOXBranchIndexDetailsDlg::Populate_Private(CMOXBranch* branch) {
    // Stopped first and started again at the end only if needed, so a branch whose index is
    // finished isn't polled further.
    StopTimer();
    if (!branch) return;
    lineEditBranch->setText(ToShownQString(branch->m_name));
    // For its own row the dialog repeats the tree's type text. For another branch the type is
    // worked out here, with the mainline test first: no parent and record ID 0 gives mainline
    // whatever m_type holds. After that 2 is snapshot, 0 is workspace and the rest is baseline.
    if (m_pItem && branch == m_pItem->GetBranch())
        lineEditBranchType->setText(m_pItem->QTreeWidgetItem::text(1));
    else if (branch->m_parentBranchID == CMOXBranch::kNoBranchID && branch->GetDBRecordID() == 0)
        lineEditBranchType->setText(Tr(g_zqstringBranchMaintTypeMainline));
    else if (branch->m_type == 2)
        lineEditBranchType->setText(Tr(g_zqstringBranchMaintTypeSnapshot));
    else if (branch->m_type == 0)
        lineEditBranchType->setText(Tr(g_zqstringBranchMaintTypeWorkspace));
    else
        lineEditBranchType->setText(Tr(g_zqstringBranchMaintTypeBaseline));
    const CMOXBranchIndexInfo& info = branch->m_indexInfo;
    // The flag goes before the state: a branch with indexing off shows the off page even if its
    // last state says complete.
    if (!(branch->m_flags & CMOXBranch::kFlagIndexingOn)) {
        m_stackDetails->setCurrentIndex(kPageIndexingOff);
    } else if (info.m_indexState == CMOXBranchIndexInfo::kIndexStateWaiting ||
               info.m_indexState == CMOXBranchIndexInfo::kIndexStateInProgress) {
        m_stackDetails->setCurrentIndex(kPageInProgress);
        // QProgressBar ignores a value outside its range, so an excess would leave the old bar
        // standing. The limit is applied while the number is unsigned: 130 becomes 100, and a huge
        // value can't turn negative in the cast.
        progressBarInProgress->setValue(static_cast<int>(std::min<uint32_t>(info.m_progress, 100)));
        labelInProgress->setText(info.m_indexState == CMOXBranchIndexInfo::kIndexStateInProgress
                                     ? Tr("Indexing in progress")
                                     : Tr("Waiting"));
    } else if (info.m_indexState == CMOXBranchIndexInfo::kIndexStateNotIndexed) {
        m_stackDetails->setCurrentIndex(kPageNotIndexed);
    } else if (info.m_indexState == CMOXBranchIndexInfo::kIndexStateComplete) {
        m_stackDetails->setCurrentIndex(kPageComplete);
        // Compared as a signed number: 523 gives "523 MB", while 0 and a value that turns negative
        // in the cast give "< 1 MB".
        labelCompleteSizeDetail->setText(
            (static_cast<int32_t>(info.m_sizeMB) > 0 ? QString::number(static_cast<int32_t>(info.m_sizeMB))
                                                     : QStringLiteral("< 1")) +
            QStringLiteral(" MB"));
        // Whole minutes, rounded down: 59 seconds give "< 1 min", 60 give "1 min" and 599 give "9
        // min".
        labelCompleteIndexingTimeDetail->setText(
            (info.m_initialIndexingSeconds >= 60 ? QString::number(info.m_initialIndexingSeconds / 60)
                                                 : QStringLiteral("< 1")) +
            QStringLiteral(" min"));
        // Just the one value counts as corrupt; any other health value reads as healthy.
        const bool corrupt = info.m_health == CMOXBranchIndexInfo::kHealthCorrupt;
        labelCompleteHealthDetail->setText(corrupt ? Tr("Corrupt") : Tr("Healthy"));
        // The icons are global pointers tested for null; without one the label keeps the pixmap it
        // has.
        if (QPixmap* icon = corrupt ? g_ppixmapBranchIndexCorrupted : g_ppixmapBranchIndexHealthy)
            labelCompleteHealthPixmap->setPixmap(*icon);
        labelCompleteAverageSearchTimeDetail->setText(QString::number(info.m_averageSearchMilliseconds) +
                                                      QStringLiteral(" ms"));
        // If the conversion leaves the date invalid, the label comes out empty.
        QDateTime lastUpdate;
        GetQDateTimeLocal(info.m_lastUpdate, lastUpdate);
        labelCompleteLastUpdateDetail->setText(lastUpdate.toString(Qt::TextDate));
        textEditCompleteLocationDetail->setPlainText(ToShownQText(info.m_location, true));
        // The bar is sized from the line spacing of the row's font in column 9, or of the
        // application font if the row gives none. Its 100 is fixed because this page stands for a
        // finished index.
        const QVariant font = m_pItem ? m_pItem->data(9, Qt::FontRole) : QVariant();
        const QFontMetrics metrics(font.canConvert<QFont>() ? font.value<QFont>() : QApplication::font());
        const QPixmap bar =
            VRQTreeViewUtils::GenerateGraphForPercentFld(metrics.lineSpacing(), 100, false, false).value<QPixmap>();
        if (!bar.isNull()) labelCompleteStatusPixmap->setPixmap(bar);
    }
    // Worked out on each fill, since a move changes both neighbours: on the top visible row
    // Previous is disabled, on the bottom one Next. For a row outside a maintenance tree the
    // buttons stay as they are.
    if (m_pItem && dynamic_cast<CMOXBranchMaintenanceTreeView*>(m_pItem->treeWidget())) {
        buttonPrevious->setEnabled(Neighbour(m_pItem, true) != nullptr);
        buttonNext->setEnabled(Neighbour(m_pItem, false) != nullptr);
    }
    // Testing the page rather than the state covers both waiting and in progress.
    if (m_stackDetails->currentIndex() == kPageInProgress) {
        // Made on first need, then reused for later rounds and other rows; the dialog owns it.
        if (!m_pRefreshTimer) m_pRefreshTimer = new QTimer(this);
        // UniqueConnection rules out a second connection, which would fetch twice per tick.
        connect(m_pRefreshTimer, &QTimer::timeout, this, &CMOXBranchIndexDetailsDlg::Populate, Qt::UniqueConnection);
        // The timer repeats, but each fill stops and restarts it, so the interval runs from the
        // end of one fill and a slow server call doesn't make rounds pile up.
        m_pRefreshTimer->start(kRefreshMilliseconds);
    }
}

void CMOXBranchIndexDetailsDlg::MoveTo(bool above) {
    StopTimer();
    if (CMOXBranchMaintenanceTreeViewItem* next = Neighbour(m_pItem, above)) {
        // Must change before Populate, which takes the branch to fetch from m_pItem.
        m_pItem = next;
        Populate();
    }
}

void CMOXBranchIndexDetailsDlg::slotPrevious() { MoveTo(true); }
void CMOXBranchIndexDetailsDlg::slotNext() { MoveTo(false); }
