/*
 * Shows the differences between two labels of one mainline as a filterable list and turns the rows
 * on display into text, CSV or HTML. The constructor builds the widgets and then initializes them,
 * which already runs the fetch, so the records are gathered before the dialog is visible. The
 * dialog owns the record list; a source model reads it, and a proxy over that model applies the
 * check boxes and the search text. Selection, comparison and reports go through the proxy, so
 * reports contain just the rows that pass the filters. Models must be dropped before the records
 * they point to are deleted.
 */
#include "gui/operations/CMOXLabelDiffDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <utility>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQGrowString.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/dialogs/VRSaveAs.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/operations/CMOXLabelDiffTree.h"
#include "records/CMOXLabelDiffItem.h"
#include "records/CMOXMainlineOptions.h"
#include "records/MOXCmdStatus.h"

namespace {

// Looks texts up under the fixed context "LabelDiff", so free functions can translate too.
// Renaming the context would detach the existing translations; a text without one comes back
// unchanged.
QString Tr(const char* text) { return QCoreApplication::translate("LabelDiff", text); }

const char kTitle[] = "Label Differences";
const char kSelectOneText[] = "You must select one file to perform differences on.";
constexpr int kReportReserve = 10240;
// The tool configured for the file's type.
constexpr int32_t kConfiguredTool = 1;

// Spelling out the hints replaces the platform's default title bar buttons: only a title, the
// system menu and a close button are asked for.
constexpr Qt::WindowFlags kWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// The shortcut may be null, as for Close; the other texts are needed.
QPushButton* Button(QWidget* parent, const char* text, const char* shortcut, const char* name,
                    const char* description) {
    auto* button = new QPushButton(Tr(text), parent);
    // Has to follow the text: QAbstractButton derives a shortcut from the "&" in a text whenever
    // the text is set, which would replace this one. A later setText() on the button would do the
    // same.
    if (shortcut) button->setShortcut(QKeySequence(Tr(shortcut)));
    button->setAccessibleName(Tr(name));
    button->setAccessibleDescription(Tr(description));
    return button;
}

QCheckBox* CheckBox(QWidget* parent, const char* text, const char* shortcut, const char* name,
                    const char* description) {
    auto* box = new QCheckBox(Tr(text), parent);
    box->setShortcut(QKeySequence(Tr(shortcut)));
    box->setAccessibleName(Tr(name));
    box->setAccessibleDescription(Tr(description));
    return box;
}

QFrame* Line(QWidget* parent, const char* name) {
    auto* line = new QFrame(parent);
    // Object names are identifiers and therefore stay untranslated, unlike the accessible names.
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Takes the pointer by reference and leaves it null, so a second call does nothing. The contents
// are deleted through the list before the list itself; a null list is accepted.
void DeleteRecords(CMOXLabelDiffItemList*& records) {
    if (records) records->EmptyListAndDeleteContents();
    delete records;
    records = nullptr;
}

// "%d <noun>s", the "s" dropped for exactly one.
QString CountText(uint32_t count, const char* format) {
    // With "%d missing files", 1 gives "1 missing file", while 0 and 2 keep the plural. The
    // trimming looks at the last letter alone, so the noun has to end the format.
    QString text = QString::asprintf(format, static_cast<int>(count));
    if (count == 1 && text.endsWith(QLatin1Char('s'))) text.chop(1);
    return text;
}

// Both overloads end in VRHtmlText, so cell texts and label names are treated alike in the HTML
// report.
CZQString Html(const QString& text) { return VRHtmlText(text); }

CZQString Html(const CZQString& text) { return VRHtmlText(ToQString(text)); }

// One line per row, each ended by LF, with an empty line between rows.
void AppendLines(CZQGrowString& out, const QList<QStringList>& rows,
                 const std::function<void(const QStringList&)>& line) {
    for (int i = 0; i < rows.size(); ++i) {
        // The separator goes before each row but the first: two rows give "a", an empty line, "b"
        // and a final LF. No rows give no output.
        if (i > 0) out += "\n";
        line(rows[i]);
        out += "\n";
    }
}

}  // namespace

CMOXLabelDiffDlg::CMOXLabelDiffDlg(CMOXClientDoc* doc, QWidget* parent, uint32_t firstLabelID,
                                   const CZQString& firstLabelName, uint32_t secondLabelID,
                                   const CZQString& secondLabelName, const CZQString& mainline)
    : CMOXDialog(doc, kMOXDialogType_LabelDiff, parent, kWindowFlags),
      m_firstLabelID(firstLabelID),
      m_secondLabelID(secondLabelID),
      m_firstLabelName(firstLabelName),
      m_secondLabelName(secondLabelName),
      m_mainline(mainline) {
    setModal(true);
    // The order matters: InitializeCtrls uses the widgets without checking them, and it may also
    // fetch the records before the constructor returns.
    BuildForm();
    InitializeCtrls();
}

CMOXLabelDiffDlg::~CMOXLabelDiffDlg() {
    // The searches go back to the document here, where the next dialog's InitializeCtrls picks
    // them up. This reads a child widget, which still exists because QWidget deletes its children
    // only after this body has run.
    if (CMOXClientDoc* doc = GetClientDoc()) doc->SetLabelFileSearches(m_editFind->GetRecentSearches());
    // The source model was given the record list, so the view and both models let go of it before
    // the list is deleted.
    DropModel();
    DeleteRecords(m_records);
}

void CMOXLabelDiffDlg::BuildForm() {
    setObjectName(QStringLiteral("LabelDiff"));
    setAccessibleName(Tr("Label differences dialog"));
    setAccessibleDescription(Tr("Use this dialog to view label differences"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout();
    m_editFind = new CVRQSearchLineEdit(this, Tr("Filename Search"));
    m_editFind->setObjectName(QStringLiteral("m_editFind"));
    m_editFind->setAccessibleName(Tr("find editable text"));
    m_editFind->setAccessibleDescription(Tr("enter filename search"));
    top->addStretch(1);
    top->addWidget(m_editFind);
    layout->addLayout(top);

    m_treeviewDifferences = new CMOXLabelDiffTreeView(this);
    m_treeviewDifferences->setObjectName(QStringLiteral("m_treeviewDifferences"));
    m_treeviewDifferences->setAccessibleName(Tr("label differences list"));
    m_treeviewDifferences->setAccessibleDescription(Tr("label differences"));
    m_treeviewDifferences->setRootIsDecorated(false);
    m_treeviewDifferences->setUniformRowHeights(true);
    m_treeviewDifferences->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_treeviewDifferences->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_treeviewDifferences, 1);

    auto* options = new QHBoxLayout();
    m_checkShowMissing =
        CheckBox(this, "Show missing files", "Alt+C", "show changed files check box", "show changed files");
    m_checkShowVersionDiff = CheckBox(this, "Show files with different versions", "Alt+C",
                                      "show changed files check box", "show changed files");
    m_checkShowIdentical = CheckBox(this, "Show &identical files", "Alt+I", "show identical files check box",
                                    "show identical files");
    m_buttonDiff = Button(this, "&Differences...", "Alt+D", "differences button", "differences");
    options->addWidget(m_checkShowMissing);
    options->addWidget(m_checkShowVersionDiff);
    options->addWidget(m_checkShowIdentical);
    options->addStretch(1);
    options->addWidget(m_buttonDiff);
    layout->addLayout(options);

    auto* bottom = new QHBoxLayout();
    // These starting texts stay on display when no counts arrive; ShowCounts replaces them with
    // its own wording.
    m_labelCountMissing = new QLabel(Tr("0 files missing"), this);
    m_labelCountDifferent = new QLabel(Tr("0 files different"), this);
    m_labelCountIdentical = new QLabel(Tr("0 files identical"), this);
    m_line = Line(this, "line");
    m_line2 = Line(this, "line_2");
    m_buttonSaveAs = Button(this, "&Save As...", "Alt+S", "save as push button", "save as");
    m_buttonPrint = Button(this, "&Print...", "Alt+P", "print push button", "print");
    m_buttonClose = Button(this, "Close", nullptr, "close push button", "close label differences");
    for (QWidget* widget : std::initializer_list<QWidget*>{m_labelCountMissing, m_line, m_labelCountDifferent,
                                                           m_line2, m_labelCountIdentical})
        bottom->addWidget(widget);
    bottom->addStretch(1);
    for (QPushButton* button : {m_buttonSaveAs, m_buttonPrint, m_buttonClose}) bottom->addWidget(button);
    layout->addLayout(bottom);

    const std::pair<QWidget*, const char*> names[] = {
        {m_checkShowMissing, "m_checkShowMissing"},     {m_checkShowVersionDiff, "m_checkShowVersionDiff"},
        {m_checkShowIdentical, "m_checkShowIdentical"}, {m_buttonDiff, "m_buttonDiff"},
        {m_labelCountMissing, "m_labelCountMissing"},   {m_labelCountDifferent, "m_labelCountDifferent"},
        {m_labelCountIdentical, "m_labelCountIdentical"}, {m_buttonSaveAs, "m_buttonSaveAs"},
        {m_buttonPrint, "m_buttonPrint"},               {m_buttonClose, "m_buttonClose"},
    };
    // The two separator lines, the search field and the list are missing from this table because
    // they got their object names when they were created.
    for (const auto& name : names) name.first->setObjectName(QString::fromLatin1(name.second));

    // Keyboard order differs from the layout: the list comes first, and the search field, though
    // at the top, follows the check boxes.
    QWidget* order[] = {m_treeviewDifferences, m_checkShowMissing, m_checkShowVersionDiff,
                        m_checkShowIdentical,  m_editFind,         m_buttonDiff,
                        m_buttonSaveAs,        m_buttonPrint,      m_buttonClose};
    // Chains neighbours pairwise, so a widget is added to the tab order by placing it in the
    // array. Starting at 1 keeps order[i - 1] valid.
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i) setTabOrder(order[i - 1], order[i]);
}

void CMOXLabelDiffDlg::InitializeCtrls() {
    setWindowTitle(Tr(kTitle));
    if (g_ppixmapManageLabels) setWindowIcon(QIcon(*g_ppixmapManageLabels));
    m_treeviewDifferences->SetLabelDiffWindow(this);
    // Installs an empty model so that the view has a model and a proxy even if no fetch takes
    // place. FetchRecords drops this pair before it shows the real one.
    ShowModel(nullptr, CZQString(), CZQString());
    for (QPushButton* button : {m_buttonPrint, m_buttonClose, m_buttonDiff, m_buttonSaveAs})
        SetQtMacSizeFix(button);
    // Checked before the toggled signals are connected, so these calls start no fetch or filtering
    // of their own; the explicit slotUpdateDialogDisplay call below does that once.
    for (QCheckBox* box : {m_checkShowMissing, m_checkShowVersionDiff, m_checkShowIdentical})
        box->setChecked(true);
    m_editFind->slotResetSearchText();
    CMOXClientDoc* doc = GetClientDoc();
    if (doc) m_editFind->SetRecentSearches(doc->GetLabelFileSearches());
    connect(m_editFind, &CVRQSearchLineEdit::signalSearchTextEntered, this,
            &CMOXLabelDiffDlg::slotSearchTextEntered);
    // Fetches the records if the document has a connection, then applies the check boxes. The
    // button update after it thus sees the final model.
    slotUpdateDialogDisplay();
    slotUpdateButtonEnables();
    m_requestedWidth = 580;
    m_requestedHeight = 350;
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeRequested;
    connect(m_buttonClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_buttonDiff, &QPushButton::clicked, this, &CMOXLabelDiffDlg::slotFileDiff);
    connect(m_buttonPrint, &QPushButton::clicked, this, &CMOXLabelDiffDlg::slotButtonPrint);
    connect(m_buttonSaveAs, &QPushButton::clicked, this, &CMOXLabelDiffDlg::slotButtonSaveAs);
    for (QCheckBox* box : {m_checkShowMissing, m_checkShowVersionDiff, m_checkShowIdentical})
        connect(box, &QCheckBox::toggled, this, &CMOXLabelDiffDlg::slotUpdateDialogDisplay);
    // Connected last because QAbstractItemView makes a new selection model with each setModel(). A
    // connection made before the fetch above would belong to the replaced one and the Differences
    // button would stop following the selection.
    if (QItemSelectionModel* selection = m_treeviewDifferences->selectionModel())
        connect(selection, &QItemSelectionModel::selectionChanged, this,
                &CMOXLabelDiffDlg::slotUpdateButtonEnables);
}

// ---------------------------------------------------------------- the records

void CMOXLabelDiffDlg::DropModel() {
    // Tears down from the outside in: the view lets go of the proxy, then the proxy is deleted,
    // then its source model. The qualified call goes straight to QTreeView's version. Null
    // pointers are fine here, and both members end null, which the other methods test for.
    m_treeviewDifferences->QTreeView::setModel(nullptr);
    m_treeviewDifferences->reset();
    delete m_proxy;
    m_proxy = nullptr;
    delete m_model;
    m_model = nullptr;
}

// Overwrites m_model and m_proxy without deleting them, so DropModel has to run first whenever a
// pair exists. The records remain the dialog's; they may be null for an empty list.
void CMOXLabelDiffDlg::ShowModel(CMOXLabelDiffItemList* records, const CZQString& firstName,
                                 const CZQString& secondName) {
    m_model = new CMOXLabelDiffTreeModel(firstName, secondName, records, nullptr);
    m_proxy = new CMOXLabelDiffTreeProxyModel(nullptr, m_treeviewDifferences);
    m_proxy->setSourceModel(m_model);
    m_treeviewDifferences->setModel(m_proxy);
}

void CMOXLabelDiffDlg::slotUpdateDialogDisplay() {
    CMOXClientDoc* doc = GetClientDoc();
    // A null m_records means that nothing was fetched yet, so the first call with a connection
    // fetches and later toggles only change the filter.
    if (!m_records && doc && doc->Comms()) FetchRecords();
    if (!m_records) return;
    // Comes after the fetch because that installs a new proxy, which needs the current check box
    // states. Records are present only once ShowModel has run, so m_proxy is set here.
    m_proxy->SetFilterOptions(m_checkShowMissing->isChecked(), m_checkShowVersionDiff->isChecked(),
                              m_checkShowIdentical->isChecked());
}

// Pages are gathered onto one list while the server answers 202; Cancel is
// looked at after each page.
void CMOXLabelDiffDlg::FetchRecords() {
    // Relies on the caller having checked both the document and its connection.
    CMOXComms& comms = *GetClientDoc()->Comms();
    // During construction the dialog is not visible yet, so progress and failure messages attach
    // to its parent instead.
    QWidget* parent = isVisible() ? static_cast<QWidget*>(this) : parentWidget();
    CMOXProgressDlg progress(parent, CZQString(kTitle), true, g_ppixmapManageLabels);
    progress.setFixedWidth(450);
    // Reaching the maximum must neither hide nor reset the progress window while the loop is still
    // running; it is closed explicitly at the end.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    uint32_t position = 0;
    uint32_t total = 0;
    CMOXLabelDiffItemList* records = nullptr;
    uint8_t status;
    // The same list, position and total are passed in every round, and nothing here changes them,
    // so the call itself has to append the page and advance. Any status other than "too many
    // items" ends the loop, success and failure alike.
    while ((status = comms.GetLabelDiff(records, m_firstLabelID, m_secondLabelID, m_mainline, position,
                                        total)) == kCmdStatusTooManyItems) {
        // The list can still be null after a round, which counts as 0. With 200 of 500 records
        // gathered the text reads "200 of 500 records retrieved...".
        const int gathered = records ? static_cast<int>(records->GetCount()) : 0;
        progress.setRange(0, static_cast<int>(total));
        progress.setValue(gathered);
        progress.setLabelText(
            QString::asprintf("%d of %d records retrieved...", gathered, static_cast<int>(total)));
        progress.show();
        if (progress.wasCanceled()) {
            // Replaces the "more to come" status, so that a cancel is handled below like any other
            // result that is not OK. The pages gathered so far are kept.
            status = kCmdStatusCancelled;
            break;
        }
    }
    // Never left null, even after a failure without records: a null list would make the next check
    // box toggle fetch again.
    m_records = records ? records : new CMOXLabelDiffItemList();
    DropModel();
    ShowModel(m_records, m_firstLabelName, m_secondLabelName);
    MOXShowFailure(parent, CZQString("Error retrieving label differences: "), comms.ResultOf(status));
    ShowCounts();
    // Set for a failure and a cancel alike, even when some pages did arrive.
    if (status != kCmdStatusOK) m_doNotShow = true;
    progress.close();
}

void CMOXLabelDiffDlg::ShowCounts() {
    uint32_t missing = 0, different = 0, identical = 0;
    // A result of 0 leaves the three labels as they are. Needs m_records, which FetchRecords has
    // set by then.
    if (m_records->GetFileCounts(missing, different, identical) == 0) return;
    m_labelCountMissing->setText(CountText(missing, "%d missing files"));
    m_labelCountDifferent->setText(CountText(different, "%d different files"));
    m_labelCountIdentical->setText(CountText(identical, "%d identical files"));
}

// ---------------------------------------------------------------- selection, search, compare

QList<const CMOXLabelDiffItem*> CMOXLabelDiffDlg::SelectedRecords() const {
    QList<const CMOXLabelDiffItem*> records;
    if (!m_proxy) return records;
    // The view's indexes belong to the proxy and must be mapped back before the source model can
    // find the record. An entry may be null, as callers check. They also take the number of
    // entries as the number of files, so the view has to report a selected row once.
    for (const QModelIndex& index : m_treeviewDifferences->selectedIndexes())
        records << CMOXLabelDiffTreeModel::RecordAt(m_proxy->mapToSource(index));
    return records;
}

void CMOXLabelDiffDlg::slotUpdateButtonEnables() {
    const QList<const CMOXLabelDiffItem*> selected = SelectedRecords();
    // Only a record of kind kVersion can be compared, since the comparison needs a version of the
    // file on either side. No selection or several rows disable the button.
    m_buttonDiff->setEnabled(selected.size() == 1 && selected.first() &&
                             selected.first()->m_kind == CMOXLabelDiffItem::kVersion);
}

void CMOXLabelDiffDlg::slotSearchTextEntered(QString sFilenameSearch) {
    // The text is matched literally, so characters such as "." or "*" have no pattern meaning in
    // the proxy. An empty proxy pointer makes the search a no-op.
    if (m_proxy) m_proxy->setFilterFixedString(CMOXTreeWidget::FormatSearchText(sFilenameSearch));
}

void CMOXLabelDiffDlg::slotFileDiff() {
    const QList<const CMOXLabelDiffItem*> selected = SelectedRecords();
    // Repeats the button's conditions, so the slot holds up however it is called; past these two
    // tests the record is not null and has two versions.
    if (selected.size() != 1) {
        VRMessageBox(CZQString(kSelectOneText), this, QMessageBox::Warning);
        return;
    }
    const CMOXLabelDiffItem* record = selected.first();
    if (!record || record->m_kind != CMOXLabelDiffItem::kVersion) {
        VRMessageBox(CZQString(kSelectOneText), this, QMessageBox::NoIcon);
        return;
    }
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return;
    CZQString encoding;
    // The encoding depends on the mainline's options for the file type. Without a cache or options
    // it stays empty and the comparison is still launched.
    const std::shared_ptr<CMOXMainlineOptions> options =
        doc->ClientCache() ? doc->ClientCache()->GetMainlineOptions(m_mainline, true, this) : nullptr;
    if (options) options->GetEncodingForFileType(record->m_fileType, encoding);
    // Branch and path are passed twice because both sides are the same file; only the versions
    // differ.
    doc->LaunchDiff(this, record->m_branch, record->m_branch, record->m_filePath, record->m_filePath,
                    record->m_firstVersion, record->m_secondVersion, record->m_fileType, encoding,
                    kConfiguredTool, CZQString());
}

// ---------------------------------------------------------------- reports

QList<QStringList> CMOXLabelDiffDlg::ShownRows() const {
    QList<QStringList> rows;
    if (!m_proxy) return rows;
    // Reads through the proxy, so filtered rows are left out and the rest keep the proxy's order.
    // Each row gets exactly kColumnCount cells, which the report writers rely on.
    for (int row = 0; row < m_proxy->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < CMOXLabelDiffTreeModelItem::kColumnCount; ++column)
            cells << m_proxy->data(m_proxy->index(row, column), Qt::DisplayRole).toString();
        rows << cells;
    }
    return rows;
}

bool CMOXLabelDiffDlg::StartReport(CZQGrowString& out) const {
    // Cleared before the check, so a caller gets an empty report rather than old content when
    // there is no model.
    out.Empty(kReportReserve);
    return m_treeviewDifferences && m_model && m_proxy;
}

void CMOXLabelDiffDlg::GetListAsHTML(CZQGrowString& out) const {
    if (!StartReport(out)) return;
    out +=
        "<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
        "<title>Tavrin MOX Label Differences Report</title></head><body>\n";
    out += "<h1><center>Tavrin MOX Label Differences Report</center></h1>\n\n";
    out += "<table border>\n";
    // The heading is written by hand with five cells, while the rows below take their cells from
    // the model. A change to the model's columns has to be made here too.
    out += "<tr><td><b>Difference</b></td><td><b>Branch</b></td><td><b>File</b></td><td><b>";
    out += Html(m_firstLabelName);
    out += "</b></td><td><b>";
    out += Html(m_secondLabelName);
    out += "</b></td></tr>";
    for (const QStringList& cells : ShownRows()) {
        out += "\n<tr><td>";
        for (int i = 0; i < cells.size(); ++i) {
            // The row's opening and closing tags already hold the outer cell's tags, so only the
            // boundaries between cells are written here.
            if (i > 0) out += "</td><td>";
            out += Html(cells[i]);
        }
        out += "</td></tr>\n\n";
    }
    out += "</table>\n\n</body></html>\n";
}

void CMOXLabelDiffDlg::GetListAsCSV(CZQGrowString& out) const {
    if (!StartReport(out)) return;
    AppendLines(out, ShownRows(), [&out](const QStringList& cells) {
        // The first column is put in quotes unconditionally; the others go through VRCsvField.
        // Fields are separated by a comma and a space.
        out += "\"";
        out += CZQStringFromQString(cells[0]);
        out += "\"";
        for (int i = 1; i < cells.size(); ++i) {
            out += ", ";
            out += VRCsvField(cells[i]);
        }
    });
}

void CMOXLabelDiffDlg::GetListAsText(CZQGrowString& out) const {
    if (!StartReport(out)) return;
    AppendLines(out, ShownRows(), [&out](const QStringList& cells) {
        for (const QString& cell : cells) {
            out += CZQStringFromQString(cell);
            // A tab follows every cell, the last one included, so each line ends in a tab before
            // its LF.
            out += "\t";
        }
    });
}

void CMOXLabelDiffDlg::slotButtonPrint() {
    CZQGrowString html;
    GetListAsHTML(html);
    if (CMOXClientDoc* doc = GetClientDoc()) doc->PrintStringAsHTML(this, html);
}

bool CMOXLabelDiffDlg::SaveReport(const CZQString& path, int format) {
    // The writers carry no names, so their order (text, CSV, HTML) is what tells them apart and
    // must be kept.
    return VRSaveReportFile(this, path, format,
                            {[this](CZQGrowString& out) { GetListAsText(out); },
                             [this](CZQGrowString& out) { GetListAsCSV(out); },
                             [this](CZQGrowString& out) { GetListAsHTML(out); }});
}

void CMOXLabelDiffDlg::slotButtonSaveAs() {
    CZQString path;
    int format = 0;
    // Nothing is written when this returns false; otherwise it has supplied the path and the
    // format that SaveReport passes on.
    if (!OnSaveAs(path, kOutputTabDelimited | kOutputHTML | kOutputCommaSeparated, &format)) return;
    SaveReport(path, format);
}

// ---------------------------------------------------------------- saved layout

void CMOXLabelDiffDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // Replaces whatever the vector held. The search text is not among the parts; recent searches
    // are kept through the document instead.
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_treeviewDifferences),
             CMOXLayoutPart::Check(m_checkShowMissing), CMOXLayoutPart::Check(m_checkShowVersionDiff),
             CMOXLayoutPart::Check(m_checkShowIdentical)};
}
