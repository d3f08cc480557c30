#include "gui/admin/serverlog/CMOXViewServerLogDlg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <string>

#include "comms/CMOXComms.h"
#include "comms/MOXServerLogQueries.h"
#include "foundation/files/CZQFile.h"
#include "gui/admin/serverlog/CDeleteLogByDateDlg.h"
#include "gui/admin/serverlog/CServerLogPrintSaveOptionsDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtPrintUtils.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXBrowsePathMgr.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "records/CZQLogMessage.h"
#include "reports/CMOXServerLogReportFormatter.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("ViewServerLog", text); }

constexpr Qt::WindowFlags kFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

const char* const kLevels[] = {"Severe Error", "Error", "Warning", "Unusual Activity", "Information"};
const char* const kModifiers[] = {"and More Severe", "and Less Severe", "Only"};

// The level as the list shows it: every level outside 1 to 4 reads
// "Information".
QString LevelText(int16_t level) {
    return level >= 1 && level <= 4 ? Tr(kLevels[level - 1]) : Tr(kLevels[4]);
}

void Critical(QWidget* parent, const CZQString& text) { VRMessageBox(text, parent, QMessageBox::Critical); }

// Moves a gathering reply's entries into list (the reply keeps empty
// slots); a failed request or a missing reply is told and gives false.
bool MoveEntries(QWidget* parent, const CMOXResult& result, MOXServerLogEntries& entries,
                 CZQLogMessageFilteredList& list) {
    if (!result.Ok()) {
        MOXShowFailure(parent, CZQString("Error retrieving data for server log report: "), result);
        return false;
    }
    if (!entries.replied) {
        Critical(parent, CZQString("Error: Server failed to return server log data response."));
        return false;
    }
    for (std::unique_ptr<CZQLogMessage>& entry : entries.entries) list.Insert(entry.release());
    return true;
}

CZQString WithPath(const char* format, const QString& path) {
    CZQString text;
    text.SafeFormat(format, CZQStringFromQString(path).GetSafeStringPtr());
    return text;
}

// A message in a box of lines: its line ends (CR LF, a lone CR, LF) as the
// box's, its other controls shown.
QString MessageLines(const CZQString& message) {
    std::string lines;
    const char* p = message.GetSafeStringPtr();
    for (uint32_t i = 0; i < message.GetLength(); ++i) {
        if (p[i] != '\r') lines += p[i];
        else if (i + 1 >= message.GetLength() || p[i + 1] != '\n') lines += '\n';
    }
    return ToShownQText(lines.data(), lines.size(), true);
}

}  // namespace

// ------------------------------------------------------------------- rows

CMOXServerLogTreeWidgetItem::CMOXServerLogTreeWidgetItem(QTreeWidget* tree, CZQLogMessage* entry)
    : CMOXTreeWidgetItem(tree) {
    CZQString date;
    entry->m_logDate.GetShortDateTimeLocal(date, false, false);
    setDateTime(0, entry->m_logDate, true, date);
    setText(1, LevelText(entry->m_level), -static_cast<int>(entry->m_level));
    setText(2, QString::number(entry->m_errorNumber), static_cast<int>(entry->m_errorNumber));
    // One line: the message's line ends as blanks, its other controls shown.
    setText(3, ToShownQLine(entry->m_message));
    setText(4, ToShownQString(entry->m_user));
    setText(5, ToShownQString(entry->m_database));
    setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(entry)));
}

CMOXServerLogTreeWidgetItem::~CMOXServerLogTreeWidgetItem() { delete EntryOf(this); }

CZQLogMessage* CMOXServerLogTreeWidgetItem::EntryOf(const QTreeWidgetItem* item) {
    return item ? static_cast<CZQLogMessage*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// ----------------------------------------------------------------- window

CMOXViewServerLogDlg::CMOXViewServerLogDlg(CMOXClientDoc* doc, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_ViewServerLog, parent, kFlags) {
    m_requestedWidth = 636;
    m_requestedHeight = 465;
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeRequested;
    setModal(true);
    BuildForm();
    setWindowTitle(Tr("Server Log"));
    if (doc) m_browsePaths = &doc->GetBrowsePathMgr();
    InitializeCtrls();
    slotRefreshViewWithFilters();
    VRQt_ResizeQTreeWidgetColumnsToContents(m_treewidgetEvents, -1);
}

CMOXViewServerLogDlg::~CMOXViewServerLogDlg() { m_treewidgetEvents->clear(); }

void CMOXViewServerLogDlg::BuildForm() {
    setObjectName(QStringLiteral("ViewServerLog"));
    resize(636, 465);
    setSizeGripEnabled(true);
    setAccessibleName(Tr("Server log dialog"));
    setAccessibleDescription(Tr("Use this dialog to view the server log"));
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout();
    auto* filterRow = new QHBoxLayout();
    m_comboPage = new QComboBox(this);
    m_comboPage->setObjectName(QStringLiteral("m_comboPage"));
    m_comboPage->setAccessibleName(Tr("page combo box"));
    m_comboPage->setAccessibleDescription(Tr("The page of the log to show"));
    m_labelFilter = new QLabel(Tr("Filter:"), this);
    m_comboFilter = new QComboBox(this);
    m_comboFilter->setObjectName(QStringLiteral("m_comboFilter"));
    m_comboFilter->setAccessibleName(Tr("filter combo box"));
    m_comboFilter->setAccessibleDescription(Tr("The level of the entries to show"));
    m_labelFilter->setBuddy(m_comboFilter);
    m_comboFilterModifier = new QComboBox(this);
    m_comboFilterModifier->setObjectName(QStringLiteral("m_comboFilterModifier"));
    m_comboFilterModifier->setAccessibleName(Tr("filter modifier combo box"));
    m_comboFilterModifier->setAccessibleDescription(Tr("Which levels besides the chosen one to show"));
    filterRow->addWidget(m_comboPage);
    filterRow->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    filterRow->addWidget(m_labelFilter);
    filterRow->addWidget(m_comboFilter);
    filterRow->addWidget(m_comboFilterModifier);
    left->addLayout(filterRow);
    m_treewidgetEvents = new CMOXTreeWidget(this, true);
    m_treewidgetEvents->setObjectName(QStringLiteral("m_treewidgetEvents"));
    m_treewidgetEvents->setAccessibleName(Tr("log entries list"));
    m_treewidgetEvents->setAccessibleDescription(Tr("The entries of the page"));
    left->addWidget(m_treewidgetEvents, 1);
    auto* group = new QGroupBox(Tr("Selected Log Entry"), this);
    auto* grid = new QGridLayout(group);
    auto label = [group](const char* text, QWidget* buddy) {
        auto* l = new QLabel(Tr(text), group);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setBuddy(buddy);
        return l;
    };
    auto field = [group](const char* name) {
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setAccessibleName(Tr(name + 2));
        edit->setAccessibleDescription(Tr("Of the selected log entry"));
        return edit;
    };
    m_editLogDate = field("m_editLogDate");
    m_editLogDate->setMinimumWidth(160);
    m_editLogLevel = field("m_editLogLevel");
    m_editErrorNum = field("m_editErrorNum");
    m_editErrorNum->setMaximumWidth(45);
    m_editLogMessage = new QTextEdit(group);
    m_editLogMessage->setObjectName(QStringLiteral("m_editLogMessage"));
    m_editLogMessage->setAccessibleName(Tr("message"));
    m_editLogMessage->setAccessibleDescription(Tr("Of the selected log entry"));
    m_editLogMessage->setFixedHeight(72);
    m_editLogMessage->setTabChangesFocus(true);
    m_editDatabase = field("m_editDatabase");
    m_editUser = field("m_editUser");
    auto* firstRow = new QHBoxLayout();
    firstRow->addWidget(m_editLogDate);
    firstRow->addWidget(label("Log Level:", m_editLogLevel));
    firstRow->addWidget(m_editLogLevel);
    firstRow->addWidget(label("Error #:", m_editErrorNum));
    firstRow->addWidget(m_editErrorNum);
    grid->addWidget(label("Log Date:", m_editLogDate), 0, 0);
    grid->addLayout(firstRow, 0, 1);
    QLabel* messageLabel = label("Message:", m_editLogMessage);
    messageLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(messageLabel, 1, 0);
    grid->addWidget(m_editLogMessage, 1, 1);
    grid->addWidget(label("Database:", m_editDatabase), 2, 0);
    grid->addWidget(m_editDatabase, 2, 1);
    grid->addWidget(label("User:", m_editUser), 3, 0);
    grid->addWidget(m_editUser, 3, 1);
    left->addWidget(group);
    auto button = [this](const char* text, const char* shortcut, const char* name, const char* description) {
        auto* b = new QPushButton(Tr(text), this);
        b->setShortcut(QKeySequence(Tr(shortcut)));
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(Tr(description));
        b->setAccessibleDescription(Tr(description));
        b->setAutoDefault(false);
        return b;
    };
    m_buttonSaveAs = button("&Save As...", "Alt+S", "m_buttonSaveAs", "save as push button");
    m_buttonPrint = button("&Print...", "Alt+P", "m_buttonPrint", "print push button");
    for (QPushButton* b : {m_buttonSaveAs, m_buttonPrint}) b->setMinimumSize(100, 25);
    auto* saveRow = new QHBoxLayout();
    saveRow->addWidget(m_buttonSaveAs);
    saveRow->addWidget(m_buttonPrint);
    saveRow->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    left->addLayout(saveRow);
    outer->addLayout(left, 1);
    auto* right = new QVBoxLayout();
    right->addSpacing(50);
    m_buttonDeleteAll = button("&Delete All", "Alt+D", "m_buttonDeleteAll", "delete all push button");
    m_buttonDeleteByDate = button("D&elete by Date", "Alt+E", "m_buttonDeleteByDate", "delete by date push button");
    m_buttonClose = button("&Close", "Alt+C", "m_buttonClose", "close push button");
    m_buttonClose->setDefault(true);
    right->addWidget(m_buttonDeleteAll);
    right->addWidget(m_buttonDeleteByDate);
    right->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
    right->addWidget(m_buttonClose);
    outer->addLayout(right);
    for (QLineEdit* edit : {m_editLogDate, m_editLogLevel, m_editErrorNum, m_editDatabase, m_editUser})
        SetQtWidgetReadOnly(edit, palette().color(QPalette::Window), true);
    SetQtWidgetReadOnly(m_editLogMessage, palette().color(QPalette::Window), true);
    QWidget::setTabOrder(m_comboPage, m_comboFilter);
    QWidget::setTabOrder(m_comboFilter, m_comboFilterModifier);
    QWidget::setTabOrder(m_comboFilterModifier, m_treewidgetEvents);
    QWidget::setTabOrder(m_treewidgetEvents, m_buttonDeleteAll);
    QWidget::setTabOrder(m_buttonDeleteAll, m_buttonDeleteByDate);
    QWidget::setTabOrder(m_buttonDeleteByDate, m_editLogDate);
    QWidget::setTabOrder(m_editLogDate, m_editLogLevel);
    QWidget::setTabOrder(m_editLogLevel, m_editErrorNum);
    QWidget::setTabOrder(m_editErrorNum, m_editLogMessage);
    QWidget::setTabOrder(m_editLogMessage, m_editDatabase);
    QWidget::setTabOrder(m_editDatabase, m_editUser);
    QWidget::setTabOrder(m_editUser, m_buttonSaveAs);
    QWidget::setTabOrder(m_buttonSaveAs, m_buttonPrint);
    QWidget::setTabOrder(m_buttonPrint, m_buttonClose);
}

void CMOXViewServerLogDlg::InitializeCtrls() {
    for (const char* level : kLevels) m_comboFilter->addItem(Tr(level));
    m_comboFilter->setCurrentIndex(4);
    for (const char* modifier : kModifiers) m_comboFilterModifier->addItem(Tr(modifier));
    m_comboFilterModifier->setCurrentIndex(0);
    m_treewidgetEvents->setColumnCount(6);
    m_treewidgetEvents->setHeaderLabels({Tr("Date (in local time)"), Tr("Level"), Tr("Error #"), Tr("Message")});
    m_treewidgetEvents->setColumnHidden(4, true);
    m_treewidgetEvents->setColumnHidden(5, true);
    m_treewidgetEvents->setRootIsDecorated(false);
    m_treewidgetEvents->setIndentation(0);
    m_treewidgetEvents->setSortingEnabled(true);
    m_treewidgetEvents->Sort(0, Qt::DescendingOrder, -1, Qt::AscendingOrder);
    if (g_ppixmapServerLog) setWindowIcon(*g_ppixmapServerLog);
    if (g_ppixmapSave) m_buttonSaveAs->setIcon(*g_ppixmapSave);
    if (g_ppixmapPrint) m_buttonPrint->setIcon(*g_ppixmapPrint);
    for (QComboBox* combo : {m_comboPage, m_comboFilter, m_comboFilterModifier}) {
        combo->installEventFilter(this);
        connect(combo, QOverload<int>::of(&QComboBox::activated), this,
                &CMOXViewServerLogDlg::slotRefreshViewWithFilters);
    }
    connect(m_treewidgetEvents, &QTreeWidget::itemSelectionChanged, this,
            &CMOXViewServerLogDlg::slotListSelectionChanged);
    connect(m_buttonSaveAs, &QPushButton::clicked, this, &CMOXViewServerLogDlg::slotSaveAs);
    connect(m_buttonPrint, &QPushButton::clicked, this, &CMOXViewServerLogDlg::slotPrint);
    connect(m_buttonDeleteAll, &QPushButton::clicked, this, &CMOXViewServerLogDlg::slotDeleteAll);
    connect(m_buttonDeleteByDate, &QPushButton::clicked, this, &CMOXViewServerLogDlg::slotDeleteByDate);
    connect(m_buttonClose, &QPushButton::clicked, this, &QDialog::reject);
}

bool CMOXViewServerLogDlg::eventFilter(QObject* watched, QEvent* event) {
    // F5 and the dialog's other keys work while a combo has the focus.
    if (event->type() == QEvent::KeyPress && watched != this) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F5) {
            HandleF5Refresh();
            return true;
        }
    }
    return CMOXDialog::eventFilter(watched, event);
}

void CMOXViewServerLogDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_treewidgetEvents),
             CMOXLayoutPart::Segments(
                 2,
                 [this](CZQString& out) {
                     CZQString segment;
                     segment.SafeFormat("%d|%d|", m_comboFilter ? m_comboFilter->currentIndex() : -1,
                                        m_comboFilterModifier ? m_comboFilterModifier->currentIndex() : -1);
                     out.Append(segment);
                 },
                 [this](const std::vector<const CZQString*>& segments) {
                     QComboBox* combos[] = {m_comboFilter, m_comboFilterModifier};
                     for (size_t i = 0; i < 2 && i < segments.size(); ++i) {
                         bool ok = false;
                         const int index = ToQString(*segments[i]).toInt(&ok);
                         if (ok && index >= 0 && index < combos[i]->count()) combos[i]->setCurrentIndex(index);
                     }
                 }),
             CMOXLayoutPart::AfterRestore([this] { slotRefreshViewWithFilters(); })};
}

bool CMOXViewServerLogDlg::HandleF5Refresh() {
    slotRefreshViewWithFilters();
    return true;
}

int16_t CMOXViewServerLogDlg::RetrieveFilterLevelFromCombo() const {
    const QString text = m_comboFilter->currentText();
    for (int16_t i = 0; i < 4; ++i)
        if (text == Tr(kLevels[i])) return static_cast<int16_t>(i + 1);
    return CZQLogMessage::kInformation;
}

int32_t CMOXViewServerLogDlg::RetrieveFilterTypeFromCombo() const {
    const QString text = m_comboFilterModifier->currentText();
    if (text == Tr("Only")) return CZQLogMessageFilteredList::kFilterOnly;
    if (text == Tr("and Less Severe")) return CZQLogMessageFilteredList::kFilterAndLessSevere;
    return CZQLogMessageFilteredList::kFilterAndMoreSevere;
}

int32_t CMOXViewServerLogDlg::RetrieveSortTypeFromListView() const {
    switch (m_treewidgetEvents->sortColumn()) {
        case 1: return CZQLogMessageFilteredList::kSortLevel;
        case 2: return CZQLogMessageFilteredList::kSortErrorNumber;
        case 3: return CZQLogMessageFilteredList::kSortMessage;
        default: return CZQLogMessageFilteredList::kSortDate;
    }
}

bool CMOXViewServerLogDlg::RetrieveSortAscendingFromListView() const {
    return m_treewidgetEvents->sortColumn() < 0 ||
           m_treewidgetEvents->header()->sortIndicatorOrder() == Qt::AscendingOrder;
}

void CMOXViewServerLogDlg::SetFilteredLogOptionsBasedOnCurrentView(CZQLogMessageFilteredList& list) const {
    list.SetSortOrder(static_cast<CZQLogMessageFilteredList::LogSortType>(RetrieveSortTypeFromListView()),
                      RetrieveSortAscendingFromListView());
}

void CMOXViewServerLogDlg::slotRefreshViewWithFilters() {
    CVRChangeCursor wait(Qt::WaitCursor);
    MOXServerLogFilter filter;
    filter.level = static_cast<uint32_t>(RetrieveFilterLevelFromCombo());
    filter.filterKind = static_cast<uint32_t>(RetrieveFilterTypeFromCombo());
    filter.sortKind = CZQLogMessageFilteredList::kSortDate;
    filter.ascending = true;
    const int pageIndex = std::max(0, m_comboPage->currentIndex());
    CMOXClientDoc* doc = GetClientDoc();
    if (doc && doc->Comms()) {
        MOXServerLogPage page;
        const CMOXResult result = MOXGetServerLogPage(*doc->Comms(), filter, pageIndex, kPageSize, page);
        if (result.Ok() && page.replied) {
            m_comboPage->clear();
            const unsigned int pages = static_cast<unsigned int>(page.pageStarts.size());
            for (unsigned int n = 1; n <= pages; ++n) {
                QString item = Tr("Page %1 of %2  (").arg(n).arg(pages);
                CZQString date;
                if (const std::optional<CVRDateTime>& start = page.pageStarts[n - 1])
                    item += ToQString(start->GetShortDateLocal(date));
                item += QStringLiteral(" - ");
                if (n == pages) {
                    item += Tr("start");
                } else if (const std::optional<CVRDateTime>& next = page.pageStarts[n]) {
                    date = CZQString();
                    item += ToQString(next->GetShortDateLocal(date));
                }
                item += QStringLiteral(")");
                m_comboPage->addItem(item);
            }
            if (pages == 0) m_comboPage->addItem(Tr("No records to display"));
            m_comboPage->setCurrentIndex(pageIndex < m_comboPage->count() ? pageIndex : -1);
            m_treewidgetEvents->clear();
            for (std::unique_ptr<CZQLogMessage>& entry : page.entries)
                new CMOXServerLogTreeWidgetItem(m_treewidgetEvents, entry.release());
            m_treewidgetEvents->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
            m_treewidgetEvents->scrollToTop();
            slotListSelectionChanged();
        } else {
            // A missing page is told under status 1, as the server log always was.
            CMOXResult shown = result;
            if (shown.Ok()) shown.status = kCmdStatusInvalidRepository;
            MOXShowStatusFailure(this, CZQString("Error getting server log: "), shown);
        }
    }
    const bool any = m_treewidgetEvents->topLevelItemCount() > 0;
    m_buttonSaveAs->setEnabled(any);
    m_buttonPrint->setEnabled(any);
}

void CMOXViewServerLogDlg::slotListSelectionChanged() {
    for (QLineEdit* edit : {m_editLogDate, m_editLogLevel, m_editErrorNum, m_editDatabase, m_editUser}) edit->clear();
    m_editLogMessage->clear();
    for (int i = 0; i < m_treewidgetEvents->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = m_treewidgetEvents->topLevelItem(i);
        if (!row->isSelected()) continue;
        m_editLogDate->setText(row->text(0));
        m_editLogLevel->setText(row->text(1));
        m_editErrorNum->setText(row->text(2));
        const CZQLogMessage* entry = CMOXServerLogTreeWidgetItem::EntryOf(row);
        m_editLogMessage->setPlainText(entry ? MessageLines(entry->m_message) : row->text(3));
        m_editUser->setText(row->text(4));
        m_editDatabase->setText(row->text(5));
        return;
    }
}

void CMOXViewServerLogDlg::slotDeleteAll() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return slotRefreshViewWithFilters();
    CVRMessageBox box(CZQString("Are you sure you want to delete ALL log entries on the server?"), this,
                      g_ppixmapServerLog, CVRMessageBox::MBNo, CVRMessageBox::MBYes, CVRMessageBox::MBNone,
                      CVRMessageBox::MBNone, CVRMessageBox::MBNone, CVRMessageBox::MBNone, CVRMessageBox::MBNone, 1);
    if (box.exec() != CVRMessageBox::MBYes) return;
    const uint8_t status = doc->Comms()->DeleteServerLogAll();
    if (status != kCmdStatusOK) {
        MOXShowStatusFailure(this, CZQString("Error deleting server log entries: "),
                             doc->Comms()->ResultOf(status));
    }
    slotRefreshViewWithFilters();
}

void CMOXViewServerLogDlg::slotDeleteByDate() {
    CMOXClientDoc* doc = GetClientDoc();
    if (doc && doc->Comms()) {
        CDeleteLogByDateDlg dialog(this, doc, CZQString());
        dialog.setWindowTitle(Tr("Delete Entries By Date"));
        if (g_ppixmapServerLog) dialog.setWindowIcon(*g_ppixmapServerLog);
        if (dialog.exec() == QDialog::Accepted) {
            const QDateTime chosen = dialog.m_datetimeDeleteOlderThan->dateTime();
            CVRDateTime local;
            local.SetDateTime(static_cast<short>(chosen.date().year()), static_cast<short>(chosen.date().month()),
                              static_cast<short>(chosen.date().day()), static_cast<short>(chosen.time().hour()),
                              static_cast<short>(chosen.time().minute()), static_cast<short>(chosen.time().second()));
            CVRDateTime cutOff;
            cutOff.SetGMTDateTimeFromLocal(local);
            const uint8_t status = doc->Comms()->DeleteServerLogByDate(cutOff);
            if (status != kCmdStatusOK) {
                MOXShowStatusFailure(this, CZQString("Error deleting server log entries: "),
                                     doc->Comms()->ResultOf(status));
            }
        }
    }
    slotRefreshViewWithFilters();
}

bool CMOXViewServerLogDlg::GatherBy(const CServerLogPrintSaveOptionsDlg& options, CZQLogMessageFilteredList& list) {
    switch (options.GetSelectedOption()) {
        case CServerLogPrintSaveOptionsDlg::kAll: return GetAllReportData(list);
        case CServerLogPrintSaveOptionsDlg::kCurrentPage: return GetCurrentPageReportData(list);
        case CServerLogPrintSaveOptionsDlg::kPageRange:
            return GetReportDataByPageRange(list, options.GetFromPage(), options.GetThroughPage());
        case CServerLogPrintSaveOptionsDlg::kDateRange:
            return GetReportDataByDateRange(list, options.GetFromDate(), options.GetThroughDate());
        default: return false;
    }
}

void CMOXViewServerLogDlg::slotSaveAs() {
    if (m_treewidgetEvents->topLevelItemCount() == 0) return;
    CServerLogPrintSaveOptionsDlg options(GetClientDoc(), this, false, static_cast<uint32_t>(m_comboPage->count()));
    if (options.exec() != QDialog::Accepted) return;
    const bool html = options.IsReportFormatHTML();
    const QString caption = Tr("Save As");
    const QString name = html ? QStringLiteral("Untitled.html") : QStringLiteral("Untitled");
    const QString filter = html ? Tr("HTML Files (*.htm *.html);;All Files (*)") : Tr("Files (*)");
    const QString path =
        m_browsePaths ? m_browsePaths->getSaveFileName(CMOXBrowsePathMgr::kServerLogSaveAs, this, caption, QString(),
                                                       filter, nullptr, QFileDialog::Options(), name)
                      : QFileDialog::getSaveFileName(this, caption, name, filter);
    if (path.isEmpty()) return;
    const CZQString target = CZQStringFromQString(path);
    struct stat st;
    const bool exists = ::stat(target.GetSafeStringPtr(), &st) == 0;
    // Read-only by its mode, whoever the user is.
    const bool readOnly = exists && (CZQFile::IsFileReadOnly(target) || CZQFile::IsFileReadOnlyStat(target));
    if (readOnly && !VRMessageBoxYesNo(WithPath("The file \"%s\" is read-only.\nDo you wish to overwrite this file?",
                                                path),
                                       this, false, CZQString("Overwrite Read-Only File"), QMessageBox::Warning))
        return;
    CZQLogMessageFilteredList list;
    if (!GatherBy(options, list)) return;
    if (exists) {
        if (readOnly && !CZQFile::SetFileReadWrite(target))
            return Critical(this, WithPath("Error: Could not mark the file \"%s\" as read-write to remove it.", path));
        if (::unlink(target.GetSafeStringPtr()) != 0)
            return Critical(this, WithPath("Error: Could not remove the existing file \"%s\".", path));
    }
    CZQFile* file = nullptr;
    CMOXServerLogReportFormatter writer(&list, false, html, file, kEOLUnix, target);
    if (!writer.FormatReport()) Critical(this, writer.GetErrorText());
    delete file;
}

void CMOXViewServerLogDlg::slotPrint() {
    if (m_treewidgetEvents->topLevelItemCount() == 0) return;
    CServerLogPrintSaveOptionsDlg options(GetClientDoc(), this, true, static_cast<uint32_t>(m_comboPage->count()));
    if (options.exec() != QDialog::Accepted) return;
    // The print options always report HTML.
    const bool html = options.IsReportFormatHTML();
    CZQLogMessageFilteredList list;
    if (!GatherBy(options, list)) return;
    CZQFile* file = nullptr;
    CMOXServerLogReportFormatter writer(&list, false, html, file, kEOLUnix, CZQString());
    if (writer.FormatReport() && file) {
        QFile text(ToQString(file->GetFileName()));
        if (text.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QTextDocument document;
            const QString contents = QString::fromUtf8(text.readAll());
            text.close();
            if (html) document.setHtml(contents);
            else document.setPlainText(contents);
            raise();
            activateWindow();
            VRQt_PrintTextDocument(this, &document, false);
        }
    } else {
        Critical(this, writer.GetErrorText());
    }
    // The page printed is the user's server's log: nothing of it stays behind.
    if (file) {
        file->Close();
        file->Remove();
        delete file;
    }
}

bool CMOXViewServerLogDlg::GetCurrentPageReportData(CZQLogMessageFilteredList& list) {
    SetFilteredLogOptionsBasedOnCurrentView(list);
    for (int i = 0; i < m_treewidgetEvents->topLevelItemCount(); ++i) {
        const CZQLogMessage* entry = CMOXServerLogTreeWidgetItem::EntryOf(m_treewidgetEvents->topLevelItem(i));
        CZQLogMessage* copy = entry ? entry->Clone() : nullptr;
        if (!copy) {
            Critical(this, CZQString("Error: Memory allocation failure."));
            return false;
        }
        list.Insert(copy);
    }
    return true;
}

bool CMOXViewServerLogDlg::FetchPages(CZQLogMessageFilteredList& list, int32_t firstPage, int32_t lastPage,
                                      int32_t pageSize) {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return false;
    MOXServerLogFilter filter;
    filter.level = static_cast<uint32_t>(RetrieveFilterLevelFromCombo());
    filter.filterKind = static_cast<uint32_t>(RetrieveFilterTypeFromCombo());
    filter.sortKind = static_cast<int16_t>(list.GetSortKind());
    filter.ascending = list.IsAscending();
    for (int32_t page = firstPage; page <= lastPage; ++page) {
        MOXServerLogPage entries;
        const CMOXResult result = MOXGetServerLogPage(*doc->Comms(), filter, page, pageSize, entries);
        if (!MoveEntries(this, result, entries, list)) return false;
    }
    return true;
}

bool CMOXViewServerLogDlg::GetAllReportData(CZQLogMessageFilteredList& list) {
    if (m_comboPage->count() == 1) return GetCurrentPageReportData(list);
    SetFilteredLogOptionsBasedOnCurrentView(list);
    const int32_t requests = (m_comboPage->count() * kPageSize + kGatherSize - 1) / kGatherSize;
    return FetchPages(list, 0, requests - 1, kGatherSize);
}

bool CMOXViewServerLogDlg::GetReportDataByPageRange(CZQLogMessageFilteredList& list, uint32_t from,
                                                    uint32_t through) {
    if (through < from || from == 0) return false;
    const uint32_t current = static_cast<uint32_t>(m_comboPage->currentIndex() + 1);
    if (from == current && through == current) return GetCurrentPageReportData(list);
    if (from == 1 && through == static_cast<uint32_t>(m_comboPage->count())) return GetAllReportData(list);
    SetFilteredLogOptionsBasedOnCurrentView(list);
    return FetchPages(list, static_cast<int32_t>(from - 1), static_cast<int32_t>(through - 1), kPageSize);
}

bool CMOXViewServerLogDlg::GetReportDataByDateRange(CZQLogMessageFilteredList& list, const CVRDateTime& from,
                                                    const CVRDateTime& through) {
    if (!from.IsDateTimeSet() || !through.IsDateTimeSet() || through < from) return false;
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return false;
    SetFilteredLogOptionsBasedOnCurrentView(list);
    MOXServerLogFilter filter;
    filter.level = static_cast<uint32_t>(static_cast<int32_t>(RetrieveFilterLevelFromCombo()));
    filter.filterKind = static_cast<uint32_t>(RetrieveFilterTypeFromCombo());
    filter.sortKind = static_cast<int16_t>(list.GetSortKind());
    filter.ascending = list.IsAscending();
    CVRDateTime start = from;
    for (;;) {
        MOXServerLogRange range;
        const CMOXResult result = MOXGetServerLogRange(*doc->Comms(), filter, start, through, range);
        if (!MoveEntries(this, result, range, list)) return false;
        if (!range.resumeFrom.IsDateTimeSet()) return true;
        // A server that names the same start again would never end the range.
        if (!(start < range.resumeFrom)) return true;
        start = range.resumeFrom;
    }
}

// ---------------------------------------------------- indexing server log

CMOXViewIndexingServerLogDlg::CMOXViewIndexingServerLogDlg(QWidget* parent, CMOXClientDoc* doc,
                                                           const CZQString& text)
    : CMOXDialog(doc, kMOXDialogType_ViewIndexingServerLogDlg, parent, kFlags) {
    setWindowModality(Qt::ApplicationModal);
    setObjectName(QStringLiteral("CMOXViewIndexingServerLogDlg"));
    resize(710, 350);
    setMinimumSize(700, 350);
    setSizeGripEnabled(true);
    setWindowTitle(Tr("Indexing Server Log"));
    setAccessibleName(Tr("Indexing server log dialog"));
    setAccessibleDescription(Tr("The log of the indexing service"));
    auto* grid = new QGridLayout(this);
    m_textIndexServerLog = new QPlainTextEdit(this);
    m_textIndexServerLog->setObjectName(QStringLiteral("m_textIndexServerLog"));
    m_textIndexServerLog->setReadOnly(true);
    m_textIndexServerLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_textIndexServerLog->setTabChangesFocus(true);
    m_textIndexServerLog->setAccessibleName(Tr("indexing server log text"));
    m_textIndexServerLog->setAccessibleDescription(Tr("The log of the indexing service"));
    grid->addWidget(m_textIndexServerLog, 0, 0, 1, 2);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    m_buttonClose = new QPushButton(Tr("Close"), this);
    m_buttonClose->setAccessibleName(Tr("close push button"));
    grid->addWidget(m_buttonClose, 1, 1);
    connect(m_buttonClose, &QPushButton::clicked, this, &QDialog::accept);
    InitializeCtrls(text);
}

void CMOXViewIndexingServerLogDlg::InitializeCtrls(const CZQString& text) {
    m_textIndexServerLog->insertPlainText(ToShownQText(text, true));
    m_textIndexServerLog->ensureCursorVisible();
}
