// The track changes dialog: its form, the subject lists of each kind, the
// choosers behind Select, the tracking request and its tree, and the list's
// exports (saved through a file written whole, or printed).
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/operations/CMOXTrackChangesDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpacerItem>
#include <map>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/models/CMOXBranchComboBox.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/dialogs/VRSaveAs.h"
#include "gui/framework/document/CMOXBrowsePathMgr.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/issues/CMOXBrindelBrowser.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/operations/CMOXLabelsDlg.h"
#include "gui/operations/CMOXSelectBranchDlg.h"
#include "gui/operations/MOXChangeSubjects.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryEventsModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXChangeObject.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXOptions.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "records/MOX_Constants.h"
#include "records/MOXCmdStatus.h"

namespace {

// The placeholder entry's text. Several methods below tell "no subject chosen" by comparing the
// value box's current text with it, so entry and comparison have to use this one string.
const QString& kSelect = MOXChangeSubjectChooser::kSelect;
constexpr int kProgressDelayMs = 4000;
// The name column of a branch row also carries the branch name's raw bytes under Qt::UserRole;
// DisplayBranchesList compares those, not the shown text.
constexpr int kColumnName = 0, kColumnCount = 1;

QString Tr(const char* text) { return QCoreApplication::translate("TrackChanges", text); }

QPushButton* Button(QWidget* parent, const char* text, const char* name) {
    auto* button = new QPushButton(Tr(text), parent);
    button->setObjectName(QString::fromUtf8(name));
    return button;
}

// A comma-separated cell always in quotes, as the list has always written
// them; quotes inside are doubled.
QString CsvQuoted(const QString& text) {
    // A field that comes back starting with a quote is taken as quoted and returned as it is;
    // others get their quotes here, so main becomes "main".
    const QString cell = ToQString(VRCsvField(text));
    if (cell.startsWith(QLatin1Char('"'))) return cell;
    return QLatin1Char('"') + cell + QLatin1Char('"');
}

// A tab-delimited cell always in quotes with its text as it is, tabs
// included (inside the quotes they stay the cell's); quotes inside are
// doubled, so that none ends the cell before a tab of its own.
QString TabQuoted(const QString& text) {
    QString cell = text;
    // Doubling comes before the outer quotes are added, so a"b ends up as "a""b".
    cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + cell + QLatin1Char('"');
}

// The branches as delimited text: each branch's quoted name, the separator
// and its count, then its quoted changes one a line; a blank line between
// branches.
QString DelimitedList(const QList<const QTreeWidgetItem*>& branches, QString (*quoted)(const QString&),
                      const QString& separator) {
    // With CsvQuoted and ", " a branch gives the line "main", 1 of 3 and then one line per change.
    // The count goes out unquoted, and a change line ends in a blank before its newline. Because
    // every line ends itself, the single newline put before a later branch is what makes the blank
    // line.
    QString out;
    out.reserve(10240);
    bool first = true;
    for (const QTreeWidgetItem* branch : branches) {
        if (!first) out += QLatin1Char('\n');
        first = false;
        out += quoted(branch->text(kColumnName)) + separator + branch->text(kColumnCount) + QLatin1Char('\n');
        for (int c = 0; c < branch->childCount(); ++c)
            out += quoted(branch->child(c)->text(kColumnName)) + QStringLiteral(" \n");
    }
    return out;
}

QString Html(const QString& text) { return ToQString(VRHtmlText(text)); }

}  // namespace

// ---------------------------------------------------------------- construction

CMOXTrackChangesDlg::CMOXTrackChangesDlg(CMOXClientDoc* doc, const CMOXBranch* branch,
                                         const CZQString& repositoryPath, QWidget* parent,
                                         const CZQString& branchName, SelectByType kind, uint32_t subjectId,
                                         CMOXChangeObjectList* changes, const CZQString& subjectText)
    : CMOXDialog(doc, kMOXDialogType_TrackChanges, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_kind(kind),
      m_subjectId(subjectId),
      m_changes(changes),
      m_subjectText(subjectText) {
    setModal(true);
    // The dialog works on its own copy: m_branch is replaced, and the old object deleted, when
    // another branch is chosen, which must not touch the caller's object.
    if (branch) m_branch.reset(branch->Clone());
    // The mainline is the path up to its first separator.
    const QString path = ToQString(repositoryPath);
    // Both slash kinds count, so proj/src and proj\src both give proj. A path without a separator
    // is the mainline as a whole.
    const int separator = path.indexOf(QRegularExpression(QStringLiteral("[/\\\\]")));
    m_mainline = separator < 0 ? repositoryPath : CZQStringFromQString(path.left(separator));
    BuildForm();
    // The chooser is tied to the value box, so it comes after BuildForm, and InitializeCtrls
    // already lists subjects through it, so it comes before that. Its two callbacks lead back into
    // the same slots the boxes use.
    m_subjects = std::make_unique<MOXChangeSubjectChooser>(
        *this, *m_pcomboSelectValue, [this](int index) { slotSelectByItemChanged(index); },
        [this] { slotSelectByTypeChanged(0); }, MOXChangeSubjectChooser::kUnlistedLabelIgnored);
    setWindowTitle(Tr("Track Changes"));
    if (doc) m_browsePaths = &doc->GetBrowsePathMgr();
    InitializeCtrls();
    // Without a branch object the name is looked up in the branch box, with the box's signals
    // blocked during the change. The selected branch then becomes the dialog's own; it may be
    // null, in which case TakeFromSelection tries again later.
    if (!branch && m_pcomboBranch) {
        {
            const QSignalBlocker block(m_pcomboBranch);
            m_pcomboBranch->SetSelectedBranch(branchName, m_mainline, true, true);
        }
        m_branch.reset(m_pcomboBranch->GetSelectedBranch());
    }
    // The file changes handed in belong to the branch the dialog opened on. This copy stays put
    // while m_branch follows the box, so that BuildAndDisplayBranchesList can tell whether the
    // changes still fit the chosen branch.
    if ((m_kind == kSelectFiles || m_kind == kSelectFile) && m_changes && m_branch)
        m_originBranch.reset(m_branch->Clone());
    // The dialog is not visible yet, so a failure here sets m_failedAtStart, which exec reads. The
    // enabling follows because it depends on the rows this call leaves behind.
    BuildAndDisplayBranchesList();
    slotUpdateEnabling();
}

// Defined here and not in the header, where the types held by the unique_ptr members are only
// declared; deleting them needs their full definitions.
CMOXTrackChangesDlg::~CMOXTrackChangesDlg() = default;

// The flag can come from either tracking run during construction, the one for a handed-in subject
// in InitializeCtrls or the one that ends the constructor. The 0 equals QDialog::Rejected, so
// callers see the same result as after Close.
int CMOXTrackChangesDlg::exec() {
    if (m_failedAtStart) return 0;
    return CMOXDialog::exec();
}

// Creates and lays out the widgets only. The boxes are filled and the signals connected in
// InitializeCtrls, so nothing done here can start a tracking.
void CMOXTrackChangesDlg::BuildForm() {
    setObjectName(QStringLiteral("TrackChanges"));
    setAccessibleName(QStringLiteral("Track Changes Dialog"));
    setSizeGripEnabled(true);
    resize(616, 338);
    auto* grid = new QGridLayout(this);

    auto* top = new QHBoxLayout();
    top->addWidget(new QLabel(Tr("Branch:"), this));
    m_pcomboBranch = new CMOXBranchComboBox(this);
    SetQtAccessibleNames(m_pcomboBranch, "m_pcomboBranch", "Branch");
    m_pcomboBranch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pcomboBranch->setMinimumWidth(207);
    top->addWidget(m_pcomboBranch);
    top->addStretch();
    grid->addLayout(top, 0, 0, 1, 2);

    auto* select = new QHBoxLayout();
    select->addWidget(new QLabel(Tr("Track changes for:"), this));
    m_pcomboSelectContainer = new QComboBox(this);
    SetQtAccessibleNames(m_pcomboSelectContainer, "m_pcomboSelectContainer", "Track changes for");
    m_pcomboSelectValue = new QComboBox(this);
    SetQtAccessibleNames(m_pcomboSelectValue, "m_pcomboSelectValue", "Subject");
    // The value box and the Select button start disabled; slotUpdateEnabling opens them according
    // to the kind once construction is through.
    m_pcomboSelectValue->setEnabled(false);
    m_pcomboSelectValue->setMinimumWidth(180);
    m_buttonOpenBrowseFor = Button(this, "Select", "m_buttonOpenBrowseFor");
    m_buttonOpenBrowseFor->setEnabled(false);
    select->addWidget(m_pcomboSelectContainer);
    select->addWidget(m_pcomboSelectValue, 1);
    select->addWidget(m_buttonOpenBrowseFor);
    grid->addLayout(select, 1, 0, 1, 2);

    m_pBranchesWithChangesTree = new CMOXTreeWidget(this, false);
    SetQtAccessibleNames(m_pBranchesWithChangesTree, "m_pBranchesWithChangesTree", "Branches with changes");
    // The column order has to match kColumnName and kColumnCount, which the fill and the exports
    // use as indexes.
    m_pBranchesWithChangesTree->setColumnCount(2);
    m_pBranchesWithChangesTree->setHeaderLabels({Tr("Name"), Tr("Number of Changes Found")});
    m_pBranchesWithChangesTree->setRootIsDecorated(true);
    // Several branch rows can be selected at once, which is what the "Selected branches" export
    // works from.
    m_pBranchesWithChangesTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pBranchesWithChangesTree->header()->resizeSection(kColumnName, 330);
    grid->addWidget(m_pBranchesWithChangesTree, 2, 0, 1, 2);

    m_groupSavePrint = new QGroupBox(Tr("Save / Print "), this);
    m_groupSavePrint->setObjectName(QStringLiteral("m_groupSavePrint"));
    auto* group = new QHBoxLayout(m_groupSavePrint);
    m_buttonSaveAs = Button(m_groupSavePrint, "&Save As...", "m_buttonSaveAs");
    m_buttonSaveAs->setShortcut(QKeySequence(QStringLiteral("Alt+S")));
    m_buttonPrint = Button(m_groupSavePrint, "&Print...", "m_buttonPrint");
    m_buttonPrint->setShortcut(QKeySequence(QStringLiteral("Alt+P")));
    m_radioAllBranches = new QRadioButton(Tr("All branches"), m_groupSavePrint);
    m_radioAllBranches->setObjectName(QStringLiteral("m_radioAllBranches"));
    m_radioAllBranches->setShortcut(QKeySequence(QStringLiteral("Alt+N")));
    m_radioAllBranches->setChecked(true);
    m_radioSelectedBranches = new QRadioButton(Tr("Selected branches"), m_groupSavePrint);
    m_radioSelectedBranches->setObjectName(QStringLiteral("m_radioSelectedBranches"));
    m_radioSelectedBranches->setShortcut(QKeySequence(QStringLiteral("Alt+L")));
    group->addWidget(m_buttonSaveAs);
    group->addWidget(m_buttonPrint);
    group->addSpacing(12);
    group->addWidget(m_radioAllBranches);
    group->addWidget(m_radioSelectedBranches);
    group->addStretch();
    // The group spans rows 3 and 4 of column 0, while Close sits in row 4 of column 1, level with
    // the group's lower part. Extra space goes to column 0 and to row 2, the tree.
    grid->addWidget(m_groupSavePrint, 3, 0, 2, 1);

    auto* close = new QHBoxLayout();
    close->addStretch();
    m_buttonCancel = Button(this, "Close", "m_buttonCancel");
    close->addWidget(m_buttonCancel);
    grid->addLayout(close, 4, 1);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(2, 1);

    // Each widget is chained to the one before it, ten widgets giving nine calls. A new control
    // has to be put into this array at its place on the form to be reached in order.
    QWidget* order[] = {m_pcomboBranch,      m_pcomboSelectContainer, m_pcomboSelectValue,
                        m_buttonOpenBrowseFor, m_pBranchesWithChangesTree, m_buttonSaveAs,
                        m_buttonPrint,         m_radioAllBranches,      m_radioSelectedBranches,
                        m_buttonCancel};
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i) setTabOrder(order[i - 1], order[i]);
}

void CMOXTrackChangesDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_pBranchesWithChangesTree)};
}

// The order matters. The kinds and the branch are set before any signal is connected, since a
// combo box announces a current index as soon as its first entry is added; the kind and the
// subject list are then set with signals blocked. Only the handed-in subject at the end is meant
// to start a tracking.
void CMOXTrackChangesDlg::InitializeCtrls() {
    if (g_ppixmapTrackChanges) setWindowIcon(*g_ppixmapTrackChanges);
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    // Without a cache or server options m_integrationEnabled keeps its initial true.
    if (cache)
        if (std::shared_ptr<CMOXOptions> options = cache->GetServerOptions(this))
            m_integrationEnabled = options->GetEnableVUDurIntegration();

    m_pcomboSelectContainer->addItem(Tr("Changelist"), int(kSelectChangelist));
    // The field code is replaced in place with the document's own term; SubjectDescription does
    // the same, so the report names the item as this box does.
    CZQString defect("%DFUS_L%");
    if (doc) QtReplaceRenamableFieldCodesInCZQString(defect, doc);
    m_pcomboSelectContainer->addItem(ToQString(defect), int(kSelectDefect));
    m_pcomboSelectContainer->addItem(Tr("Label"), int(kSelectLabel));
    // The file entries exist only when the dialog was opened for files, because only then are
    // there changes to track. The entry lets the user return to them after trying another kind,
    // and findData below needs it to make the kind current.
    if (m_kind == kSelectFile) m_pcomboSelectContainer->addItem(Tr("<Selected file>"), int(kSelectFile));
    if (m_kind == kSelectFiles) m_pcomboSelectContainer->addItem(Tr("<Selected files>"), int(kSelectFiles));

    {
        CVRChangeCursor cursor(Qt::WaitCursor);
        if (cache) {
            m_controller = std::make_unique<CMOXCommonBranchRepoFileViewController>(
                &cache->Part<CMOXBranchRepoFileModelManager>(), nullptr, nullptr, nullptr, m_pcomboBranch, nullptr);
            // The filters are set before a branch is selected, so the selection is made in the
            // tree already narrowed to the mainline.
            m_controller->SetBranchTreeViewFilterMainline(m_mainline);
            m_controller->SetBranchTreeViewFilterOptions(doc->GetUserOptions().GetShowHiddenBranches(),
                                                         doc->GetUserOptions().GetHideSnapshotBranches(), true,
                                                         true, false, false);
            // The current branch shows as selected in the open drop-down;
            // the tree's default entry stays chosen when the given branch
            // is not in it.
            m_pcomboBranch->SetDisplayCurrentAsSelected(true);
            if (m_pcomboBranch->GetTree()) m_pcomboBranch->GetTree()->SetDefaultSelection();
            // The controller's signal is not connected yet, so this selection does not run
            // slotBranchChanged. When no branch object was given, the constructor makes the
            // selection by name afterwards.
            if (m_branch) m_pcomboBranch->SetSelectedBranch(m_branch->m_name, m_mainline, true, true);
        }
    }
    for (QPushButton* button : {m_buttonCancel, m_buttonSaveAs, m_buttonPrint, m_buttonOpenBrowseFor})
        SetQtMacSizeFix(button);
    if (g_ppixmapSave) m_buttonSaveAs->setIcon(*g_ppixmapSave);
    if (g_ppixmapPrint) m_buttonPrint->setIcon(*g_ppixmapPrint);

    connect(m_buttonCancel, &QPushButton::clicked, this, &CMOXTrackChangesDlg::reject);
    connect(m_buttonSaveAs, &QPushButton::clicked, this, &CMOXTrackChangesDlg::slotButtonSaveAs);
    connect(m_buttonPrint, &QPushButton::clicked, this, &CMOXTrackChangesDlg::slotButtonPrint);
    // Connected only after the kinds were added; otherwise the first addItem would already run
    // slotSelectByTypeChanged.
    connect(m_pcomboSelectContainer, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXTrackChangesDlg::slotSelectByTypeChanged);
    connect(m_pcomboSelectValue, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXTrackChangesDlg::slotSelectByItemChanged);
    connect(m_buttonOpenBrowseFor, &QPushButton::clicked, this, &CMOXTrackChangesDlg::slotOpenBrowseForButtonClicked);
    if (m_controller)
        connect(m_controller.get(), &CMOXCommonBranchRepoFileViewController::signalBranchSelectionChanged, this,
                &CMOXTrackChangesDlg::slotBranchChanged);
    // Saving and printing need a current row, so the enabling is worked out again whenever the
    // tree's selection changes.
    connect(m_pBranchesWithChangesTree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CMOXTrackChangesDlg::slotUpdateEnabling);

    {
        // Blocked, since slotSelectByTypeChanged would clear and list everything a second time.
        // The list is filled explicitly just below.
        const QSignalBlocker block(m_pcomboSelectContainer);
        m_pcomboSelectContainer->setCurrentIndex(m_pcomboSelectContainer->findData(int(m_kind)));
    }
    {
        const QSignalBlocker block(m_pcomboSelectValue);
        // Added to the empty box first, the placeholder becomes its current entry, and a
        // changelist or item is then not tracked until the user picks one. With a subject handed
        // in it is left out here and added only if that subject cannot be found.
        if (m_subjectId == kNoSubject) m_pcomboSelectValue->addItem(kSelect);
        ListSubjects();
    }
    if (m_subjectId == kNoSubject) return;
    // The handed-in subject made current is tracked as any subject change
    // is (and once more when the construction ends), unless its entry was
    // current already.
    bool wasCurrent = false;
    const int at = HandedInSubjectEntry(wasCurrent);
    if (at < 0 || wasCurrent) return;
    if (at == m_pcomboSelectValue->currentIndex())
        slotSelectByItemChanged(at);  // added to an empty box, current without a change
    else
        m_pcomboSelectValue->setCurrentIndex(at);
}

// Tries the listed entries first, then adds the subject (item or changelist) or lists again with
// hidden ones (label), and falls back to the placeholder. All of it runs with the box's signals
// blocked, so the caller alone decides whether a tracking starts.
int CMOXTrackChangesDlg::HandedInSubjectEntry(bool& wasCurrent) {
    const QSignalBlocker block(m_pcomboSelectValue);
    CMOXClientDoc* doc = GetClientDoc();
    // An item is looked up by its text, which includes the tracker database: the number 12 alone
    // could not tell A:12 from B:12. Other kinds, and an item without text, go by the id stored
    // with the entry.
    int at = m_kind == kSelectDefect && !m_subjectText.IsEmpty() ? FindShownName(*m_pcomboSelectValue, m_subjectText)
                                                                 : m_pcomboSelectValue->findData(m_subjectId);
    wasCurrent = at >= 0 && at == m_pcomboSelectValue->currentIndex();
    if (at < 0 && m_kind == kSelectDefect && !m_subjectText.IsEmpty()) {
        AddShownName(*m_pcomboSelectValue, m_subjectText, m_subjectId);
        // The entry was appended, so it is the last one.
        at = m_pcomboSelectValue->count() - 1;
    } else if (at < 0 && m_kind == kSelectChangelist && doc) {
        at = m_subjects->AddChangelist(doc->Comms(), m_mainline, m_subjectId);
    }
    if (at < 0 && m_kind == kSelectLabel) {
        // A hidden label is listed with the hidden ones.
        m_pcomboSelectValue->clear();
        ListSubjects(true);
        at = m_pcomboSelectValue->findData(m_subjectId);
        // Worked out again because the box was emptied and refilled: its first entry became
        // current on filling, and if that is the label, setting it current would change nothing.
        wasCurrent = at >= 0 && at == m_pcomboSelectValue->currentIndex();
    }
    if (at < 0) {
        // Not to be found: nothing is tracked under another entry's name.
        m_pcomboSelectValue->insertItem(0, kSelect);
        // Needed after the insertion, since a combo box keeps its current entry when one is put
        // before it: entry 0 would still be current, now as entry 1.
        m_pcomboSelectValue->setCurrentIndex(0);
    }
    return at;
}

// Fills in a branch only where none is held yet. A later change of branch comes in through
// slotBranchChanged, never through here.
void CMOXTrackChangesDlg::TakeFromSelection() {
    if (!m_branch) m_branch.reset(m_pcomboBranch->GetSelectedBranch());
}

// ---------------------------------------------------------------- from the file history

CMOXChangeObject* CMOXTrackChangesDlg::MakeHistoryChange(const CMOXFileListObj& item, const CZQString& mainline,
                                                         uint32_t fromVersion, uint32_t toVersion) {
    // This also protects the subtraction below: with 0, toVersion - 1 would wrap round to
    // 0xFFFFFFFF.
    if (toVersion == 0) return nullptr;
    uint32_t from = fromVersion;
    switch (item.m_fileType) {
        case 2: case 5: case 6: case 8: case 9: case 10: case 11:
            // A start that is unset or not before the end becomes the version just before the end:
            // 3 to 7 stays 3 to 7, while 7 to 7 becomes 6 to 7 and 1 to 1 becomes 0 to 1. Types
            // not listed start at 0 whatever was selected.
            if (from == 0xFFFFFFFFu || from >= toVersion) from = toVersion - 1;
            break;
        default: from = 0; break;
    }
    // The share base is used only for a shared item that does not carry a historic name. The
    // change then goes by the base's path, with 0xFFFFFFFF in place of the record id of the item
    // shown. A missing or empty base falls back to the item's own path, such as proj/src plus a.c
    // giving proj/src/a.c.
    const CZQString* base = (item.m_flags & CMOXFileListObj::kFlagShared) &&
                                    !(item.m_flags & CMOXFileListObj::kFlagHistoricName)
                                ? item.GetSharedBaseName()
                                : nullptr;
    CZQString path;
    uint32_t id = item.m_recordID;
    if (base && !base->IsEmpty()) {
        path = *base;
        id = 0xFFFFFFFFu;
    } else {
        path = item.m_repositoryPath;
        path += "/";
        path += item.m_name;
    }
    // The caller owns the new object.
    return new CMOXChangeObject(mainline, CZQString(), id, path, from, toVersion,
                                static_cast<enumMOXFileType>(item.m_fileType), nullptr);
}

void CMOXTrackChangesDlg::RegisterAsHistoryTrackChangesOpener() {
    CMOXFileHistoryPane::SetOpener(CMOXFileHistoryPane::kOpenerTrackChanges, [](CMOXFileHistoryPane& pane) {
        const CMOXFileListObj* item = pane.GetEventsModel() ? pane.GetEventsModel()->GetItem() : nullptr;
        if (!item) return false;
        std::unique_ptr<CMOXChangeObject> change(
            MakeHistoryChange(*item, pane.GetMainline(), pane.GetFromVersion(), pane.GetToVersion()));
        if (!change) return false;
        // The pane takes over the start version as MakeHistoryChange settled it, so pane and
        // dialog speak of the same range. It is read before release gives the change away.
        pane.SetFromVersion(change->m_startVersion);
        CMOXChangeObjectList changes;
        // The list takes the change over. It lives on this stack frame until exec has returned,
        // which it must, as the dialog keeps only a pointer to it.
        changes.AddChangeObject(change.release());
        CMOXTrackChangesDlg dialog(pane.GetClientDoc(), nullptr, pane.GetMainline(), &pane, pane.GetBranchText(),
                                   kSelectFile, kNoSubject, &changes, CZQString());
        dialog.exec();
        return false;
    });
}

// ---------------------------------------------------------------- subject lists

void CMOXTrackChangesDlg::ListSubjects(bool includeHidden) {
    // Subjects are listed per branch, so without one the box stays as it is. Callers block the
    // value box's signals around this, since filling the box can change its current entry and
    // would start a tracking nobody asked for.
    CMOXComms* comms = GetClientDoc() ? GetClientDoc()->Comms() : nullptr;
    if (m_branch) m_subjects->List(m_kind, comms, m_mainline, m_branch->m_name, includeHidden);
}

// ---------------------------------------------------------------- tracking

void CMOXTrackChangesDlg::BuildAndDisplayBranchesList() {
    // Clears the tree, sends the request that fits the kind, takes over the answer and shows it.
    // It runs to the end before returning, so m_kind, m_subjectId and m_branch must be up to date
    // before the call.
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return;
    TakeFromSelection();
    // Emptied before the check below, so going back to the placeholder also removes the old result
    // from view.
    m_pBranchesWithChangesTree->clear();
    const int kind = m_pcomboSelectContainer->currentData().toInt();
    // A changelist or item not chosen yet is not asked for; a label kind
    // asks with the subject it holds.
    if (m_pcomboSelectValue->currentText() == kSelect && (kind == kSelectChangelist || kind == kSelectDefect))
        return;
    CZQString subjectText;
    if (kind == kSelectDefect) {
        // Only the tracker database name goes along as text; the number travels as m_subjectId.
        // The cut is at the last colon because the name may hold colons itself: a:b:42 gives a:b.
        // Raw bytes are used so that the server gets the name as it was listed, not as it is
        // displayed.
        const QByteArray line = RawNameBytes(CurrentRawName(*m_pcomboSelectValue));
        const int colon = line.lastIndexOf(':');
        subjectText = RawNameFromBytes(colon < 0 ? line : line.left(colon));
    }
    // During construction the dialog is not on screen, so the progress and any failure box go over
    // the caller's window instead.
    QWidget* parent = isVisible() ? static_cast<QWidget*>(this) : parentWidget();
    CMOXProgressDlg progress(parent, CZQString("Track Changes"), true, g_ppixmapTrackChanges);
    progress.SetLabelText(CZQString("Tracking changes..."));
    progress.setMinimumDuration(kProgressDelayMs);
    progress.SetRange(0, 10);
    progress.SetValue(0);
    // The previous answer is dropped before asking, so a failed request leaves no old rows behind
    // to enable the exports.
    m_rows.reset();
    m_total = 0;
    uint8_t status = kCmdStatusOK;
    CZQStringList* raw = nullptr;
    // A listed kind is asked for by subject id. The file kinds send the handed-in changes, and
    // only while the chosen branch is the one the dialog opened on. On another branch neither
    // request is made: the status stays OK, raw stays null, and the tree remains empty without a
    // message.
    if (m_branch && (kind == kSelectChangelist || kind == kSelectDefect || kind == kSelectLabel)) {
        status = comms->GetTrackChangesList(m_mainline, m_branch->m_name, subjectText, static_cast<int16_t>(kind),
                                            m_subjectId, raw, &m_total, &progress);
    } else if (m_originBranch && m_branch && m_branch->GetDBRecordID() == m_originBranch->GetDBRecordID() &&
               m_changes) {
        status = comms->GetTrackChangesList(m_mainline, m_branch->m_name, m_changes, raw, &m_total, &progress);
    }
    // Taken over before the status is looked at, so that rows delivered along with a failure are
    // freed too.
    m_rows.reset(raw);
    // A box not on screen, as after an answer quicker than the four-second delay, is reset instead
    // of being run to its end.
    if (progress.wasCanceled() || !progress.isVisible())
        progress.reset();
    else
        progress.setValue(progress.maximum());
    // The box shows the status's own text.
    MOXShowStatusFailure(parent, CZQString("Error tracking changes: "), CMOXResult::Of(status));
    if (status != kCmdStatusOK) {
        m_rows.reset();
        // Only a failure before the dialog shows keeps exec from opening it. Later on the dialog
        // stays open with an empty tree, and the user can choose something else.
        if (!isVisible()) m_failedAtStart = true;
        return;
    }
    if (!m_rows) return;
    QTreeWidgetItem* first = DisplayBranchesList(*m_pBranchesWithChangesTree, *m_rows, m_total);
    if (first) {
        first->setExpanded(true);
        m_pBranchesWithChangesTree->scrollToItem(first);
    }
}

QTreeWidgetItem* CMOXTrackChangesDlg::DisplayBranchesList(CMOXTreeWidget& tree, const CZQStringList& rows,
                                                          uint32_t totalCount) {
    // For a total of 3, the rows main/a.c (version 3), main/b.c and dev/a.c (version 2), with a
    // carriage return where the slash stands, give main "1 of 3" with two children and dev "1 of
    // 3" with one. The total is the caller's number and is not counted here.
    const QString total = QString::number(totalCount);
    QTreeWidgetItem* current = nullptr;
    QTreeWidgetItem* first = nullptr;
    int counted = 0;
    // The count of a branch is known only when its run of rows ends, so this is called at each
    // change of branch and once more after the loop. Before the first branch it does nothing.
    const auto finish = [&]() {
        if (current) current->setText(kColumnCount, QString::number(counted) + QStringLiteral(" of ") + total);
    };
    // The list counts from 1. A null row, or one without a carriage return, is passed over.
    for (uint32_t i = 1; i <= rows.GetCount(); ++i) {
        const CZQString* line = rows.GetStringAt(i);
        if (!line) continue;
        const QByteArray bytes(line->GetSafeStringPtr(), static_cast<int>(line->GetLength()));
        const int cr = bytes.indexOf('\r');
        if (cr < 0) continue;
        const QByteArray branchName = bytes.left(cr);
        if (!current && branchName.isEmpty()) continue;
        // A change's parts stand apart by tabs, each shown as a name.
        QStringList parts;
        for (const QByteArray& part : bytes.mid(cr + 1).split('\t'))
            parts << ToShownQString(part.constData(), size_t(part.size()));
        const QString change = parts.join(QLatin1Char('\t'));
        // The raw bytes are compared because two different names could look alike once converted
        // for display. Only neighbouring rows are joined; a branch that turns up again after
        // another one gets a second row.
        if (!current || current->data(kColumnName, Qt::UserRole).toByteArray() != branchName) {
            finish();
            current = new CMOXTreeWidgetItem(&tree);
            current->setText(kColumnName, ToShownQString(branchName.constData(), size_t(branchName.size())));
            current->setData(kColumnName, Qt::UserRole, branchName);
            counted = 0;
            if (!first) first = current;
        }
        auto* row = new CMOXTreeWidgetItem();
        row->setText(kColumnName, change);
        current->addChild(row);
        // Each change becomes a child row, but only one naming a version is counted, so the
        // children can outnumber N.
        if (change.contains(QLatin1String(" (version"))) ++counted;
    }
    finish();
    tree.Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    // The first in the order of the answer; after the sort it need not be the top row, which is
    // why the caller scrolls to it.
    return first;
}

// ---------------------------------------------------------------- choosing

void CMOXTrackChangesDlg::slotSelectByTypeChanged(int) {
    // The index is ignored, as slotBranchChanged and the chooser's callback pass a mere 0; the
    // kind is read from the box's data. File kinds have no subject to pick and are tracked at
    // once. The others only get their list refilled, silently, and wait for a choice.
    TakeFromSelection();
    m_subjects->Reset();
    m_pBranchesWithChangesTree->clear();
    m_rows.reset();
    m_kind = m_pcomboSelectContainer->currentData().toInt();
    if (m_kind == kSelectFiles || m_kind == kSelectFile) {
        BuildAndDisplayBranchesList();
    } else {
        const QSignalBlocker block(m_pcomboSelectValue);
        ListSubjects();
    }
    slotUpdateEnabling();
}

void CMOXTrackChangesDlg::slotSelectByItemChanged(int index) {
    // The id is taken first, since the tracking sends m_subjectId.
    m_subjectId = m_subjects->Take(index);
    if (m_pcomboSelectValue->currentText() != kSelect) BuildAndDisplayBranchesList();
    slotUpdateEnabling();
}

void CMOXTrackChangesDlg::slotBranchChanged() {
    // With no branch selected the former one stays in force, and so does its result.
    std::unique_ptr<CMOXBranch> chosen(m_pcomboBranch->GetSelectedBranch());
    if (!chosen) return;
    m_branch = std::move(chosen);
    // Set aside before the list is refilled for the new branch. An item or label still listed
    // there is made current again, and that change signal tracks it through
    // slotSelectByItemChanged. A changelist is not looked up again, and the file kinds were
    // already tracked by the call below.
    const uint32_t remembered = m_subjectId;
    slotSelectByTypeChanged(0);
    if (m_kind == kSelectDefect || m_kind == kSelectLabel) {
        const int at = m_pcomboSelectValue->findData(remembered);
        if (at >= 0) m_pcomboSelectValue->setCurrentIndex(at);
    }
}

void CMOXTrackChangesDlg::slotUpdateEnabling() {
    if (m_kind == kSelectFiles || m_kind == kSelectFile) {
        m_pcomboSelectValue->setEnabled(false);
        m_buttonOpenBrowseFor->setEnabled(false);
    } else {
        m_pcomboSelectValue->setEnabled(true);
        m_buttonOpenBrowseFor->setEnabled(true);
        // Without the integration there is no browsing for items, but the value box stays usable
        // while it holds more than one entry, such as the placeholder and an item. With one or
        // none there is nothing to choose between.
        if (m_kind == kSelectDefect && !m_integrationEnabled) {
            m_buttonOpenBrowseFor->setEnabled(false);
            if (m_pcomboSelectValue->count() <= 1) m_pcomboSelectValue->setEnabled(false);
        }
    }
    // The tree is checked as well as the rows, because it may have been cleared while an earlier
    // answer is still held; it then has no current row.
    m_groupSavePrint->setEnabled(m_rows && m_rows->GetCount() > 0 && m_pBranchesWithChangesTree->currentItem());
}

void CMOXTrackChangesDlg::slotOpenBrowseForButtonClicked() {
    TakeFromSelection();
    const int kind = m_pcomboSelectContainer->currentData().toInt();
    // Changelists and labels are chosen on a branch.
    if (!m_branch && (kind == kSelectChangelist || kind == kSelectLabel)) return;
    // An item may be looked for without a branch; the branch name is then empty.
    m_subjects->Browse(kind, GetClientDoc(), m_mainline, m_branch ? m_branch->m_name : CZQString(), *m_pcomboBranch,
                       m_subjectId, true);
}

// ---------------------------------------------------------------- exports

QList<const QTreeWidgetItem*> CMOXTrackChangesDlg::ExportedBranchRows() const {
    // Only top-level rows are looked at, so a selected change row does not bring its branch along,
    // and "Selected branches" with no branch row selected gives an empty list. The pointers belong
    // to the tree and hold only until it is next cleared.
    QList<const QTreeWidgetItem*> rows;
    const bool all = m_radioAllBranches->isChecked();
    for (int i = 0; i < m_pBranchesWithChangesTree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = m_pBranchesWithChangesTree->topLevelItem(i);
        if (all || row->isSelected()) rows << row;
    }
    return rows;
}

CZQString CMOXTrackChangesDlg::SubjectDescription() const {
    // Reads the boxes as they stand, giving for example Changelist 120. The file kinds have no
    // entry to name and get a fixed text.
    const QString subject = m_pcomboSelectValue->currentText();
    switch (m_pcomboSelectContainer->currentData().toInt()) {
        case kSelectChangelist: return CZQStringFromQString(QStringLiteral("Changelist ") + subject);
        case kSelectDefect: {
            CZQString term("%DFUS_L%");
            if (GetClientDoc()) QtReplaceRenamableFieldCodesInCZQString(term, GetClientDoc());
            return CZQStringFromQString(ToQString(term) + QLatin1Char(' ') + subject);
        }
        case kSelectLabel: return CZQStringFromQString(QStringLiteral("Label ") + subject);
        default: return CZQString(" selected file(s)");
    }
}

void CMOXTrackChangesDlg::GetListAsHTML(CZQString& text) const {
    // Built from the tree, not from m_rows, so the report has the order and counts on screen.
    // Subject, branch, count and change texts all go through Html before they enter the markup.
    QString out;
    out.reserve(10240);
    out += QStringLiteral("<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                          "charset=UTF-8\"><title>Tavrin MOX Track Changes Report</title></head><body>\n");
    out += QStringLiteral("<h1><center>Tavrin MOX Track Changes Report</center></h1>\n");
    out += QStringLiteral("<h1><center> for ") + Html(ToQString(SubjectDescription())) +
           QStringLiteral("</center></h1>\n");
    bool first = true;
    for (const QTreeWidgetItem* branch : ExportedBranchRows()) {
        // A branch's table is closed when the next branch begins, and the last one after the loop.
        if (!first) out += QStringLiteral("</table>\n\n<br><br>\n\n");
        first = false;
        out += QStringLiteral("<table border>\n<tr><td>") + Html(branch->text(kColumnName)) +
               QStringLiteral("</td><td>Changes count: ") + Html(branch->text(kColumnCount)) +
               QStringLiteral("</td></tr>\n\n");
        for (int c = 0; c < branch->childCount(); ++c)
            out += QStringLiteral("<tr><td>") + Html(branch->child(c)->text(kColumnName)) +
                   QStringLiteral("</td><td>\n\n");
    }
    out += QStringLiteral("</table>\n\n</body></html>\n");
    text = CZQStringFromQString(out);
}

void CMOXTrackChangesDlg::GetListAsCSV(CZQString& text) const {
    // Differs from the text export only in the quoting function and the separator; the layout is
    // DelimitedList's in both.
    text = CZQStringFromQString(DelimitedList(ExportedBranchRows(), CsvQuoted, QStringLiteral(", ")));
}

void CMOXTrackChangesDlg::GetListAsText(CZQString& text) const {
    text = CZQStringFromQString(DelimitedList(ExportedBranchRows(), TabQuoted, QStringLiteral("\t")));
}

// The three callbacks stand in the order HTML, comma-separated, tab-delimited. Each builds its
// report from the tree at the time it is called, so the branch choice made with the radio buttons
// applies to every format.
void CMOXTrackChangesDlg::slotButtonSaveAs() {
    // Written beside the file and renamed over it once whole, so a failed
    // write leaves no cut list (and the old file as it was).
    VRSaveListAs(this, m_browsePaths, CMOXBrowsePathMgr::kTrackChangesSaveAs, {},
                 {[this](CZQString& report) { GetListAsHTML(report); },
                  [this](CZQString& report) { GetListAsCSV(report); },
                  [this](CZQString& report) { GetListAsText(report); }});
}

void CMOXTrackChangesDlg::slotButtonPrint() {
    // Prints the same HTML that Save As writes, so the radio buttons count here too. Without a
    // document nothing is printed.
    CZQString html;
    GetListAsHTML(html);
    if (CMOXClientDoc* doc = GetClientDoc()) doc->PrintStringAsHTML(this, html);
}
