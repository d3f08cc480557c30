// The user options dialog's file operation default pages: File Dialog
// Defaults and its Get Files, Check In Files, Check Out Files, Undo Check Out
// Files, Add Files and Shelve Files pages. Every control shows one field of
// the dialog defaults record (the local directory creation a field of the
// options themselves); fields no control shows pass through. A stored choice
// outside 0 to 2 leaves its combo where it was, and a check-in text no item
// has leaves that combo without a current item (read back as empty).
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <vector>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/options/CMOXUserOptionsDlg.h"

namespace {

// Looks texts up in the fixed "UserOptions" context, so the table strings below can stay plain
// literals and be translated when used. A text without a translation comes back unchanged.
QString Tr(const char* text) { return QCoreApplication::translate("UserOptions", text); }

using F = CMOXDialogDefaults;
using G = CMOXDefaultUserOptions::Group;

// Tells what kind of control a row makes: kNone is a check box, the others are combos with the
// matching item list. kCheckInText is also saved differently, as the item's text, where the other
// combos save the item's position.
enum Choice { kNone, kOverwrite, kTimestamp, kLocalFile, kCheckInText };

// For this list and the next two, the position is the stored value: "Prompt" is 0, "Replace" 1,
// "Skip" 2. Reordering or inserting items would change the meaning of records already saved.
const char* const kOverwriteItems[] = {"Prompt", "Replace", "Skip"};
const char* const kTimestampItems[] = {"Current", "Modified", "Check In"};
const char* const kLocalFileItems[] = {"Get original version", "Get latest version", "Leave local file"};
// These are saved by text, but their positions matter too:
// slotCheckInHandleLocalFilesOptionChanged treats index 1, "Keep checked out", and index 3,
// "Remove local copy", specially.
const char* const kCheckInItems[] = {"Get file after check in", "Keep checked out", "Leave local copy as is",
                                     "Remove local copy"};

// One control of the pages, in page and row order.
struct Row {
    int page;           // index into kPages
    int group;          // the required group that locks it
    const char* name;   // object name
    const char* text;   // check box text, or the combo's label
    int field;          // the record's field; 0: none (the local directory option, the hidden box)
    // Selects both the widget type and, for combos, the item list that ItemsOf returns.
    Choice choice;
    // Read for check boxes alone; it marks a box that depends on the control above it.
    bool indented;
};

// The position of an entry in kPages is the number that Row::page refers to. The two group members
// are null for page 0, whose group boxes are described by kFirstPageGroups.
struct PageSpec {
    const char* object;
    const char* title;
    const char* groupObject;
    const char* groupTitle;
};

// Page 0 holds four groups; the others one each.
const PageSpec kPages[] = {
    {"m_tabFileDialogDefaults", "File Dialog Defaults", nullptr, nullptr},
    {"m_tabGetFile", "Get Files", "m_groupGetDefaults", "Get Files"},
    {"m_tabCheckInFile", "Check In Files", "m_groupCheckInDefaults", "Check In Files"},
    {"m_tabCheckOutFile", "Check Out Files", "m_groupCheckOutDefaults", "Check Out Files"},
    {"m_tabUndoCheckOutFile", "Undo Check Out Files", "m_groupUndoCheckOutDefaults", "Undo Check Out Files"},
    {"m_tabAddFiles", "Add Files", "m_groupAddFileDefaults", "Add Files"},
    {"m_tabShelveFile", "Shelve Files", "m_groupShelveDefaults", "Shelve Files"},
};

// One table drives building, loading, saving and locking. The order of entries is the order on
// screen, since grid rows are handed out as the table is walked. The object name is how the later
// methods find the widget again, so it must be unique and stay in step with the lookups at the end
// of SetupFileDialogDefaults. Rows with field 0 are skipped by both SetDialogDefaults and
// GetDialogDefaults.
const Row kRows[] = {
    {0, G::kChangelistDefaults, "m_checkPerformChangelist", "Perform actions as part of &changelist", F::kChangelistUse, kNone, false},
    {0, G::kChangelistDefaults, "m_checkShowPendingChangelists", "View &pending changelists after action", F::kChangelistViewPending, kNone, false},
    {0, G::kChangelistDefaults, "m_checkChangelistRemember", "Remember last selected changelist", F::kChangelistRememberLast, kNone, false},
    {0, G::kMergeDifferencesDefaults, "m_checkDifferencesDisplayAdvanced", "Display ad&vanced Merge / Differences dialog", F::kDifferencesDisplayAdvanced, kNone, false},
    {0, G::kLocalDirectoryCreation, "m_checkAlwaysCreateLocal", "Always create &local directories without prompting", 0, kNone, false},
    {0, G::kCodeReviewDefaults, "m_checkCodeReviewRemember", "Remember last selected code review", F::kCodeReviewRememberLast, kNone, false},
    {1, G::kGetFiles, "m_checkGet_ForceRetrieve", "&Force file retrieval from server", F::kGetForceFetch, kNone, false},
    {1, G::kGetFiles, "m_checkGet_AutoMergeFirst", "Merge should first attempt a&uto-merge", F::kGetAutoMergeFirst, kNone, false},
    {1, G::kGetFiles, "m_checkGet_MakeWritable", "Make files &writable", F::kGetMakeWritable, kNone, false},
    {1, G::kGetFiles, "m_checkGet_Recursive", "&Recursive", F::kGetRecursive, kNone, false},
    {1, G::kGetFiles, "m_comboGet_OverwriteOption", "Overwrite o&ption:", F::kGetReplaceWritable, kOverwrite, false},
    {1, G::kGetFiles, "m_comboGet_FileTimestamp", "File &timestamp:", F::kGetFileTimestamp, kTimestamp, false},
    {2, G::kCheckInFiles, "m_checkCheckin_SkipAutoMerge", "&Skip server auto-merge", 0, kNone, false},
    {2, G::kCheckInFiles, "m_checkCheckin_AllowNull", "&Update version even if no change is made", F::kCheckInAllowNull, kNone, false},
    {2, G::kCheckInFiles, "m_checkCheckin_ApplyToAll", "&Apply comments to all", F::kCheckInApplyToAll, kNone, false},
    {2, G::kCheckInFiles, "m_checkCheckin_CodeReview", "Add changes to code review", F::kCheckInCodeReview, kNone, false},
    {2, G::kCheckInFiles, "m_checkCheckin_PromptFromZazoForLink", "Prompt to lin&k with Pelcor ALM (IDE integrations only)", F::kCheckInPromptForLink, kNone, false},
    {2, G::kCheckInFiles, "m_checkCheckin_WarnForDiffCheckout", "Warn if checked out to a different computer", F::kCheckInWarnForDiffCheckout, kNone, false},
    {2, G::kCheckInFiles, "m_checkCheckin_Recursive", "&Recursive", F::kCheckInRecursive, kNone, false},
    {2, G::kCheckInFiles, "m_comboCheckin_HandleLocalFiles", "&Handle local files after check in:", F::kCheckInHandleLocal, kCheckInText, false},
    {2, G::kCheckInFiles, "m_checkCheckin_MakeWritable", "Make files &writable", F::kCheckInMakeWritable, kNone, true},
    {3, G::kCheckOutFiles, "m_checkCheckOut_Exclusive", "E&xclusive check out", F::kCheckOutExclusive, kNone, false},
    {3, G::kCheckOutFiles, "m_checkCheckOut_ForceRetrieve", "&Force file retrieval from server", F::kCheckOutForceFetch, kNone, false},
    {3, G::kCheckOutFiles, "m_checkCheckOut_Recursive", "&Recursive", F::kCheckOutRecursive, kNone, false},
    {3, G::kCheckOutFiles, "m_comboCheckOut_OverwriteOption", "Over&write option:", F::kCheckOutReplaceWritable, kOverwrite, false},
    {3, G::kCheckOutFiles, "m_comboCheckOut_FileTimestamp", "File &timestamp:", F::kCheckOutFileTimestamp, kTimestamp, false},
    {4, G::kUndoCheckOutFiles, "m_checkUndoCheckOut_Recursive", "&Recursive", F::kUndoCheckOutRecursive, kNone, false},
    {4, G::kUndoCheckOutFiles, "m_comboUndoCheckOut_HandleLocalFiles", "&Handle local files:", F::kUndoCheckOutLocalFileOpt, kLocalFile, false},
    {4, G::kUndoCheckOutFiles, "m_checkUndoCheckOut_MakeWritable", "Make files &writable", F::kUndoCheckOutMakeWritable, kNone, true},
    {5, G::kAddFiles, "m_checkAdd_Recursive", "&Recursive", F::kAddRecursive, kNone, false},
    {5, G::kAddFiles, "m_checkAdd_GetAfterAdd", "&Get files after add", F::kAddGetAfterAdd, kNone, false},
    {5, G::kAddFiles, "m_checkAdd_MakeWritable", "&Make files writable", F::kAddMakeWritable, kNone, true},
    {5, G::kAddFiles, "m_checkAdd_CheckoutAfterAdd", "&Check out files after add", F::kAddCheckoutAfterAdd, kNone, false},
    {5, G::kAddFiles, "m_checkAdd_ExclusiveCheckout", "&Exclusive check out", F::kAddExclusiveCheckout, kNone, true},
    {5, G::kAddFiles, "m_checkAdd_Overwrite", "&Overwrite files if found removed", F::kAddOverwrite, kNone, false},
    {5, G::kAddFiles, "m_checkAdd_CodeReview", "Add files to code review", F::kAddCodeReview, kNone, false},
    {6, G::kShelveFiles, "m_checkShelve_Recursive", "&Recursive", F::kShelveRecursive, kNone, false},
    {6, G::kShelveFiles, "m_checkShelve_ViewShelvesAfter", "&View Shelves window after shelving files", F::kShelveViewShelvesAfter, kNone, false},
    {6, G::kShelveFiles, "m_comboShelve_HandleLocalFiles", "&Handle local files:", F::kShelveLocalFileOpt, kLocalFile, false},
    {6, G::kShelveFiles, "m_checkShelve_MakeWritable", "Make files &writable", F::kShelveMakeWritable, kNone, true},
};
constexpr int kRowCount = static_cast<int>(sizeof(kRows) / sizeof(kRows[0]));

// The groups of the File Dialog Defaults page.
struct FirstPageGroup {
    // The key that page 0 rows are matched against through Row::group.
    int group;
    const char* object;
    const char* title;
};
// The order here is the order down the page. A page 0 row in kRows must name one of these groups,
// because the search in SetupFileDialogDefaults runs until it finds a match.
const FirstPageGroup kFirstPageGroups[] = {
    {G::kChangelistDefaults, "m_groupChangelists", "Changelist defaults"},
    {G::kMergeDifferencesDefaults, "m_groupDiffMergeDefaults", "Merge / Differences defaults"},
    {G::kLocalDirectoryCreation, "m_groupLocalDirCreation", "Local directory creation"},
    {G::kCodeReviewDefaults, "m_groupCodeReviewDefaults", "Code review defaults"},
};

// Gives a combo's untranslated items in stored order. GetDialogDefaults uses the same list to turn
// a shown text back into its number, so building and saving cannot disagree about positions.
std::vector<const char*> ItemsOf(Choice choice) {
    switch (choice) {
        case kOverwrite: return {std::begin(kOverwriteItems), std::end(kOverwriteItems)};
        case kTimestamp: return {std::begin(kTimestampItems), std::end(kTimestampItems)};
        case kLocalFile: return {std::begin(kLocalFileItems), std::end(kLocalFileItems)};
        case kCheckInText: return {std::begin(kCheckInItems), std::end(kCheckInItems)};
        default: return {};
    }
}

// The label beside a combo.
QString LabelName(const char* combo) {
    // A combo row added to kRows needs a pair here. Without one the label gets no name, and
    // DisableRequiredDefaults would pass a null name to findChild, which then accepts the first
    // label it meets.
    static const char* const kLabels[][2] = {
        {"m_comboGet_OverwriteOption", "m_labelGetOverwriteOption"},
        {"m_comboGet_FileTimestamp", "m_labelGetFileTimestamp"},
        {"m_comboCheckin_HandleLocalFiles", "m_labelCheckinHandleLocal"},
        {"m_comboCheckOut_OverwriteOption", "m_labelCheckOutOverwriteOption"},
        {"m_comboCheckOut_FileTimestamp", "m_labelCheckOutFileTimestamp"},
        {"m_comboUndoCheckOut_HandleLocalFiles", "m_labelUndoCheckOutHandleLocal"},
        {"m_comboShelve_HandleLocalFiles", "m_labelShelveHandleLocal"},
    };
    for (const auto& pair : kLabels)
        if (!std::strcmp(pair[0], combo)) return QString::fromLatin1(pair[1]);
    return QString();
}

// Translates first and strips the mnemonic marks afterwards, as a translation may place them
// elsewhere. "View &pending changelists after action" becomes "View pending changelists after
// action". All ampersands go, so a text used here cannot keep a literal one.
QString Plain(const char* text) {
    QString plain = Tr(text);
    plain.remove(QLatin1Char('&'));
    return plain;
}

// Accessible texts that say more than the control's own text (an empty name
// and description: none at all).
struct AccessibleTexts {
    const char* object;
    const char* name;
    const char* description;
};
// These replace the generated texts, so they are applied after the controls exist. The last entry
// belongs to a client-default selector, which means the pass must follow the selector loop as
// well.
const AccessibleTexts kOwnAccessibleTexts[] = {
    {"m_checkChangelistRemember", "", ""},
    {"m_checkCheckin_PromptFromZazoForLink", "prompt to link with issues check box", "Prompt to link with issues"},
    {"m_comboCheckin_HandleLocalFiles", "Handle local files after check in combo box",
     "Select how to handle local files after check in "},
    {"m_comboUndoCheckOut_HandleLocalFiles", "Handle local files after undo check out combo box",
     "Select how to handle local files after undo check out"},
    {"m_comboShelve_HandleLocalFiles", "Handle local files after shelving combo box",
     "Select how to handle local files after shelving"},
    {"m_comboCodeReviewDefaultsDefault", "code review defaults default combo box", "code review defaults default"},
};

// A title of "Get Files" yields the accessible name "get files groupbox" and the description "get
// files".
void NameGroup(QGroupBox* group, const char* title) {
    const QString lower = Plain(title).toLower();
    group->setAccessibleName(lower + Tr(" groupbox"));
    group->setAccessibleDescription(lower);
}

}  // namespace

// Builds the seven pages in stages that depend on one another: pages with their group boxes, the
// controls from kRows, the hidden selectors, the accessible texts, and last the member pointers.
// m_tabwidgetUserOptions must already exist, and InitializeDefaultsPages needs the pointers set
// here.
void Ui_UserOptions::SetupFileDialogDefaults(QDialog*) {
    // The entry for page 0 stays null, because the layouts of that page belong to its four groups
    // and are fetched from firstGroups.
    QGridLayout* grids[7] = {};
    QGroupBox* firstGroups[4] = {};
    for (int p = 0; p < 7; ++p) {
        auto* page = new QWidget(m_tabwidgetUserOptions);
        page->setObjectName(QString::fromLatin1(kPages[p].object));
        m_tabwidgetUserOptions->addTab(page, Tr(kPages[p].title));
        auto* column = new QVBoxLayout(page);
        if (p == 0) {
            for (int g = 0; g < 4; ++g) {
                firstGroups[g] = new QGroupBox(Tr(kFirstPageGroups[g].title), page);
                firstGroups[g]->setObjectName(QString::fromLatin1(kFirstPageGroups[g].object));
                NameGroup(firstGroups[g], kFirstPageGroups[g].title);
                // Constructing a layout with a widget installs it there, so the pointer need not
                // be kept: the row loop gets it back through layout().
                new QGridLayout(firstGroups[g]);
                column->addWidget(firstGroups[g]);
            }
        } else {
            auto* group = new QGroupBox(Tr(kPages[p].groupTitle), page);
            group->setObjectName(QString::fromLatin1(kPages[p].groupObject));
            NameGroup(group, kPages[p].groupTitle);
            grids[p] = new QGridLayout(group);
            column->addWidget(group);
        }
        // The stretch takes the spare height and keeps the group boxes at the top of the page.
        column->addStretch(1);
    }
    // The next free grid row, counted per page here and per group in firstRow for page 0. On the
    // check in page the seven check boxes take rows 0 to 6, the combo row 7 and its indented box
    // row 8.
    int nextRow[7] = {};
    int firstRow[4] = {};
    for (int i = 0; i < kRowCount; ++i) {
        const Row& row = kRows[i];
        QGridLayout* grid = grids[row.page];
        // The parent widget of the grid is the group box it was installed on, so the new controls
        // become children of that group.
        QWidget* parent = grid ? grid->parentWidget() : nullptr;
        int* at = &nextRow[row.page];
        // On page 0 the grid, the parent and the row counter all come from the row's group. The
        // three have to be switched together, or a control would land in a row counted for another
        // grid.
        if (row.page == 0) {
            int g = 0;
            while (kFirstPageGroups[g].group != row.group) ++g;
            grid = static_cast<QGridLayout*>(firstGroups[g]->layout());
            parent = firstGroups[g];
            at = &firstRow[g];
        }
        if (row.choice == kNone) {
            auto* box = new QCheckBox(Tr(row.text), parent);
            box->setObjectName(QString::fromLatin1(row.name));
            // For "&Recursive" this gives the name "recursive check box" and the description
            // "Recursive".
            box->setAccessibleName(Plain(row.text).toLower() + Tr(" check box"));
            box->setAccessibleDescription(Plain(row.text));
            // An indented box goes into column 1, where the combos are, and leaves column 0 empty;
            // the others span all three columns from the left edge.
            if (row.indented)
                grid->addWidget(box, (*at)++, 1);
            else
                grid->addWidget(box, (*at)++, 0, 1, 3);
        } else {
            auto* combo = new QComboBox(parent);
            combo->setObjectName(QString::fromLatin1(row.name));
            for (const char* item : ItemsOf(row.choice)) combo->addItem(Tr(item));
            // "File &timestamp:" loses its mnemonic mark and colon here, giving the name "File
            // timestamp combo box" and the description "Select file timestamp".
            QString label = Plain(row.text);
            label.remove(QLatin1Char(':'));
            combo->setAccessibleName(label + Tr(" combo box"));
            combo->setAccessibleDescription(Tr("Select ") + label.toLower());
            // The lists about local files have the longer items, so these combos get a wider
            // minimum.
            if (row.choice == kCheckInText || row.choice == kLocalFile) combo->setMinimumWidth(200);
            auto* text = new QLabel(Tr(row.text), parent);
            // The label needs this name because DisableRequiredDefaults looks it up by LabelName
            // to grey it together with its combo.
            text->setObjectName(LabelName(row.name));
            text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The buddy makes the label's mnemonic key move the focus to the combo.
            text->setBuddy(combo);
            // The counter moves on with the second call, not this one, so that label and combo
            // share a row.
            grid->addWidget(text, *at, 0);
            grid->addWidget(combo, (*at)++, 1);
            // The empty third column absorbs the extra width and keeps the combo at its own size.
            grid->setColumnStretch(2, 1);
        }
    }
    // The client-default selector of each group, first in its group and
    // hidden: only the default user options dialog shows it.
    const struct {
        const char* group;
        const char* frame;
        const char* combo;
        const char* subject;
    } selectors[] = {
        {"m_groupChangelists", "m_frameChangelistDefaultsDefault", "m_comboChangelistDefaultsDefault",
         "Changelist defaults"},
        {"m_groupDiffMergeDefaults", "m_frameMergeDiffDefaultsDefault", "m_comboMergeDiffDefaultsDefault",
         "Merge differences defaults"},
        {"m_groupLocalDirCreation", "m_frameLocalDirCreationDefault", "m_comboLocalDirCreationDefault",
         "Local directory creation"},
        {"m_groupCodeReviewDefaults", "m_frameCodeReviewDefaultsDefault", "m_comboCodeReviewDefaultsDefault",
         "Code review defaults"},
        {"m_groupGetDefaults", "m_frameGetFilesDefault", "m_comboGetFilesDefault", "Get files"},
        {"m_groupCheckInDefaults", "m_frameCheckInFilesDefault", "m_comboCheckInFilesDefault", "Check in files"},
        {"m_groupCheckOutDefaults", "m_frameCheckOutFilesDefault", "m_comboCheckOutFilesDefault", "Check out files"},
        {"m_groupUndoCheckOutDefaults", "m_frameUndoCheckOutFilesDefault", "m_comboUndoCheckOutFilesDefault",
         "Undo check out files"},
        {"m_groupAddFileDefaults", "m_frameAddFilesDefault", "m_comboAddFilesDefault", "Add files"},
        {"m_groupShelveDefaults", "m_frameShelveFilesDefault", "m_comboShelveFilesDefault", "Shelve files"},
    };
    for (const auto& selector : selectors) {
        auto* group = m_tabwidgetUserOptions->findChild<QGroupBox*>(QString::fromLatin1(selector.group));
        // A selector whose group or grid is not found is skipped, so the group names in the table
        // above must match those in kPages and kFirstPageGroups.
        auto* grid = group ? qobject_cast<QGridLayout*>(group->layout()) : nullptr;
        if (!grid) continue;
        auto* frame = new QFrame(group);
        frame->setObjectName(QString::fromLatin1(selector.frame));
        auto* line = new QHBoxLayout(frame);
        line->setContentsMargins(0, 0, 0, 0);
        auto* combo = new QComboBox(frame);
        combo->setObjectName(QString::fromLatin1(selector.combo));
        combo->addItems({Tr("<no default>"), Tr("Default"), Tr("Required")});
        QString lower = Tr(selector.subject);
        combo->setAccessibleName(lower + Tr(" client default combo box"));
        // The name keeps the capital and the description drops it: "Get files client default combo
        // box" and "Select get files client default". The test for an empty text protects the
        // access to the first character.
        if (!lower.isEmpty()) lower[0] = lower[0].toLower();
        combo->setAccessibleDescription(Tr("Select ") + lower + Tr(" client default"));
        line->addWidget(combo);
        line->addStretch(1);
        // First row of its group, as the other groups' selectors.
        struct Cell {
            QLayoutItem* item;
            int row, column, rows, columns;
        };
        // QGridLayout cannot insert a row, so everything is taken out and put back one row lower
        // to free row 0. On the Get Files page the timestamp label and combo move from row 5 to
        // row 6.
        std::vector<Cell> cells;
        while (grid->count() > 0) {
            Cell cell{nullptr, 0, 0, 1, 1};
            // The position must be read before takeAt, which removes it along with the item. Index
            // 0 serves throughout, as the remaining items move up after each removal.
            grid->getItemPosition(0, &cell.row, &cell.column, &cell.rows, &cell.columns);
            cell.item = grid->takeAt(0);
            cells.push_back(cell);
        }
        for (const Cell& cell : cells) grid->addItem(cell.item, cell.row + 1, cell.column, cell.rows, cell.columns);
        // The selector spans the whole width of the group; the lower limit of 1 keeps the span
        // valid.
        grid->addWidget(frame, 0, 0, 1, std::max(1, grid->columnCount()));
        // A hidden widget takes no space in a grid, so the freed row stays invisible until the
        // frame is shown.
        frame->hide();
    }
    QWidget* root = m_tabwidgetUserOptions;
    // A later entry wins over the generated text: the link prompt box, for example, is announced
    // as "prompt to link with issues check box" instead of by its longer label.
    for (const AccessibleTexts& own : kOwnAccessibleTexts)
        if (auto* w = root->findChild<QWidget*>(QString::fromLatin1(own.object))) {
            w->setAccessibleName(Tr(own.name));
            w->setAccessibleDescription(Tr(own.description));
        }
    // The names must equal those in kRows. findChild returns null for a name it does not know, and
    // the code below uses these pointers without a test.
    m_checkPerformChangelist = root->findChild<QCheckBox*>("m_checkPerformChangelist");
    m_checkShowPendingChangelists = root->findChild<QCheckBox*>("m_checkShowPendingChangelists");
    m_checkAlwaysCreateLocal = root->findChild<QCheckBox*>("m_checkAlwaysCreateLocal");
    m_checkCheckin_SkipAutoMerge = root->findChild<QCheckBox*>("m_checkCheckin_SkipAutoMerge");
    m_checkCheckin_MakeWritable = root->findChild<QCheckBox*>("m_checkCheckin_MakeWritable");
    m_comboCheckin_HandleLocalFiles = root->findChild<QComboBox*>("m_comboCheckin_HandleLocalFiles");
    m_checkUndoCheckOut_MakeWritable = root->findChild<QCheckBox*>("m_checkUndoCheckOut_MakeWritable");
    m_comboUndoCheckOut_HandleLocalFiles = root->findChild<QComboBox*>("m_comboUndoCheckOut_HandleLocalFiles");
    m_checkShelve_MakeWritable = root->findChild<QCheckBox*>("m_checkShelve_MakeWritable");
    m_comboShelve_HandleLocalFiles = root->findChild<QComboBox*>("m_comboShelve_HandleLocalFiles");
    m_checkAdd_GetAfterAdd = root->findChild<QCheckBox*>("m_checkAdd_GetAfterAdd");
    m_checkAdd_MakeWritable = root->findChild<QCheckBox*>("m_checkAdd_MakeWritable");
    m_checkAdd_CheckoutAfterAdd = root->findChild<QCheckBox*>("m_checkAdd_CheckoutAfterAdd");
    m_checkAdd_ExclusiveCheckout = root->findChild<QCheckBox*>("m_checkAdd_ExclusiveCheckout");
}

// Wires the controls that influence one another. It must run after SetupFileDialogDefaults has set
// the pointers, and before a load if the combo rules are to act on the loaded values.
void CMOXUserOptionsDlg::InitializeDefaultsPages() {
    // This box has field 0 in kRows, so its state is neither loaded nor saved.
    m_checkCheckin_SkipAutoMerge->hide();
    // The clicked signal comes from the user alone; a setChecked during loading does not run this
    // slot or the add files slot below.
    connect(m_checkPerformChangelist, &QCheckBox::clicked, this,
            &CMOXUserOptionsDlg::slotUpdateChangelistEnables);
    for (QCheckBox* box : {m_checkAdd_GetAfterAdd, m_checkAdd_CheckoutAfterAdd})
        connect(box, &QCheckBox::clicked, this, &CMOXUserOptionsDlg::slotUpdateAddFilesEnables);
    // A change of the current item, the user's or a load's.
    connect(m_comboCheckin_HandleLocalFiles, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXUserOptionsDlg::slotCheckInHandleLocalFilesOptionChanged);
    connect(m_comboUndoCheckOut_HandleLocalFiles, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXUserOptionsDlg::slotUndoCheckOutHandleLocalFilesOptionChanged);
    connect(m_comboShelve_HandleLocalFiles, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXUserOptionsDlg::slotShelveHandleLocalFilesOptionChanged);
}

// Shows a record in the controls in two passes over kRows, check boxes first and combos second,
// and finishes with the enable states.
void CMOXUserOptionsDlg::SetDialogDefaults(const CMOXDialogDefaults& defaults) {
    // The copy is the starting point for GetDialogDefaults, which lays the control values over it.
    m_loadedDefaults = defaults;
    // Record order, each group's check boxes before its combos: the
    // check-in rule then sees the stored make-writable state.
    for (int i = 0; i < kRowCount; ++i) {
        const Row& row = kRows[i];
        if (row.field == 0 || row.choice != kNone) continue;
        if (auto* box = findChild<QCheckBox*>(row.name)) box->setChecked(defaults.GetFlag(row.field));
    }
    // Setting a combo can run its slot at once. Take a stored "Keep checked out" with make
    // writable off: the first pass clears the box, then the slot for index 1 checks and greys it
    // and notes that it was forced. In the opposite order the stored off state would undo the
    // forced check mark.
    for (int i = 0; i < kRowCount; ++i) {
        const Row& row = kRows[i];
        if (row.field == 0 || row.choice == kNone) continue;
        auto* combo = findChild<QComboBox*>(row.name);
        if (!combo) continue;
        if (row.choice == kCheckInText) {
            // The comparison covers the whole text and its case. findText returns -1 when nothing
            // matches, which clears the combo's selection, and the check-in slot ignores that
            // index.
            combo->setCurrentIndex(combo->findText(ToQString(defaults.GetCheckInHandleLocal()),
                                                   Qt::MatchExactly | Qt::MatchCaseSensitive));
            continue;
        }
        const int value = defaults.GetValue(row.field);
        // Each of the lists saved by position has three items, so 2 is the last valid index for
        // all of them.
        if (value >= 0 && value <= 2) combo->setCurrentIndex(value);
    }
    slotSetEnables();
}

// Reads the controls back into a record. Greyed controls count like the others, so a make writable
// box forced on by "Keep checked out" is saved as 1.
void CMOXUserOptionsDlg::GetDialogDefaults(CMOXDialogDefaults& defaults) const {
    // This replaces whatever the caller's record held before; the loop then overwrites the fields
    // that have a control.
    defaults = m_loadedDefaults;
    for (int i = 0; i < kRowCount; ++i) {
        const Row& row = kRows[i];
        if (row.field == 0) continue;
        if (row.choice == kNone) {
            if (auto* box = findChild<QCheckBox*>(row.name)) defaults.SetValue(row.field, box->isChecked() ? 1 : 0);
            continue;
        }
        auto* combo = findChild<QComboBox*>(row.name);
        if (!combo) continue;
        if (row.choice == kCheckInText) {
            defaults.SetCheckInHandleLocal(CZQStringFromQString(combo->currentText()));
            continue;
        }
        // The number is found by comparing the shown text with the translated items: "Get latest
        // version" is saved as 1. If no item matches, the loaded value stays in place.
        const std::vector<const char*> items = ItemsOf(row.choice);
        for (size_t item = 0; item < items.size(); ++item)
            if (combo->currentText() == Tr(items[item])) defaults.SetValue(row.field, static_cast<int32_t>(item));
    }
}

// Greys the controls of groups that are set as required. It never enables anything, so it has to
// come after code that enables controls. The box for local directory creation is included, because
// a field of 0 does not matter here.
void CMOXUserOptionsDlg::DisableRequiredDefaults() {
    for (const Row& row : kRows) {
        if (!m_required.Get(row.group)) continue;
        if (auto* w = findChild<QWidget*>(row.name)) w->setEnabled(false);
        // Combos have a separate label, which is greyed too so that the pair looks locked; a check
        // box carries its own text.
        if (row.choice != kNone)
            if (auto* label = findChild<QLabel*>(LabelName(row.name)))
                label->setEnabled(false);
    }
}

void CMOXUserOptionsDlg::slotUpdateChangelistEnables() {
    // A required group is locked. Without this return, the setEnabled call below could unlock the
    // pending changelists box again.
    if (m_required.Get(G::kChangelistDefaults)) return;
    // Viewing pending changelists makes no sense without using one, so the dependent box is
    // cleared as well as greyed and is saved as 0. Checking the first box again enables it but
    // does not bring the old check mark back.
    if (!m_checkPerformChangelist->isChecked()) m_checkShowPendingChangelists->setChecked(false);
    m_checkShowPendingChangelists->setEnabled(m_checkPerformChangelist->isChecked());
}

// Handles two independent pairs: make writable follows get after add, and exclusive check out
// follows check out after add. Clearing the first of a pair clears and greys the second, so no
// dependent setting is saved without its condition.
void CMOXUserOptionsDlg::slotUpdateAddFilesEnables() {
    if (m_required.Get(G::kAddFiles)) return;
    if (!m_checkAdd_GetAfterAdd->isChecked()) m_checkAdd_MakeWritable->setChecked(false);
    m_checkAdd_MakeWritable->setEnabled(m_checkAdd_GetAfterAdd->isChecked());
    if (!m_checkAdd_CheckoutAfterAdd->isChecked()) m_checkAdd_ExclusiveCheckout->setChecked(false);
    m_checkAdd_ExclusiveCheckout->setEnabled(m_checkAdd_CheckoutAfterAdd->isChecked());
}

// Adjusts make writable to the choice for local files: forced on for index 1, forced off for index
// 3, free for 0 and 2. An index of -1, meaning no current item, and a required group both leave
// the box as it is.
void CMOXUserOptionsDlg::slotCheckInHandleLocalFilesOptionChanged(int index) {
    if (index < 0 || index > 3 || m_required.Get(G::kCheckInFiles)) return;
    QCheckBox* box = m_checkCheckin_MakeWritable;
    if (index == 1) {
        // Noted before the box is checked, since afterwards the earlier state could no longer be
        // told. It is true only if the rule, not the user, put the check mark there.
        m_checkInWritableForced = !box->isChecked();
        box->setChecked(true);
        box->setEnabled(false);
    } else if (index == 3) {
        box->setChecked(false);
        box->setEnabled(false);
        // The box is off now, so there is no forced check mark left to take back. Going from index
        // 3 to index 0 enables the box but leaves it unchecked.
        m_checkInWritableForced = false;
    } else {
        // Takes back a check mark that the rule had set. A box that was off goes on at index 1 and
        // off again at index 0; a box that was already on stays on through both changes.
        if (m_checkInWritableForced) box->setChecked(false);
        m_checkInWritableForced = false;
        box->setEnabled(true);
    }
}

// Index 2 is "Leave local file", for which the writable option is greyed. The check mark itself is
// not touched, so it shows again unchanged when another item is picked, and it is still saved
// while greyed.
void CMOXUserOptionsDlg::slotUndoCheckOutHandleLocalFilesOptionChanged(int index) {
    if (m_required.Get(G::kUndoCheckOutFiles)) return;
    m_checkUndoCheckOut_MakeWritable->setEnabled(index != 2);
}

// Shelving uses the same item list as undo check out and follows the same rule, with its own
// required group as the lock.
void CMOXUserOptionsDlg::slotShelveHandleLocalFilesOptionChanged(int index) {
    if (m_required.Get(G::kShelveFiles)) return;
    m_checkShelve_MakeWritable->setEnabled(index != 2);
}
