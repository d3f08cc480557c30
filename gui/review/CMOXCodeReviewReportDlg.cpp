/*
 * Asks for the report options in a modal dialog, runs the report formatter over the chosen reviews
 * and keeps the finished file until the caller takes it. Run leads to accept, which copies the
 * controls into m_options and creates a Source and a formatter for that one run. The formatter
 * calls back into the Source for statuses, names, file versions and progress. The output file
 * belongs to the dialog until TakeOutputFile hands it over; otherwise the destructor removes it.
 * RegisterAsCodeReviewReporter installs an opener that goes through this whole sequence.
 */
#include "gui/review/CMOXCodeReviewReportDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/MOXFileVersionToTemp.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "gui/review/CMOXCodeReviewListModel.h"
#include "gui/review/CMOXCodeReviewListPane.h"
#include "gui/review/MOXCodeReviewFileType.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXUserDetail.h"
#include "records/MOXCmdStatus.h"

// Milliseconds from the start of a run until the progress dialog may appear, and below it the
// least time between two updates. A report done within 3 seconds shows no progress dialog.
int CMOXCodeReviewReportDlg::s_firstProgressMs = 3000;
int CMOXCodeReviewReportDlg::s_nextProgressMs = 2000;

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CodeReviewReport", text); }

constexpr int16_t kCodeReviewReportType = 7;

}  // namespace

// What the report reads from the client: the list model's files (or the
// server's), the cached user list and branch tree, file versions (each
// fetched once per file section) and the progress dialog.
class CMOXCodeReviewReportDlg::Source : public CMOXCodeReviewReportSource {
public:
    // The clock starts here, so a Source has to be made when the run starts and not when the
    // dialog opens. The user list is fetched once and held for the whole run; without a document
    // or cache it stays null and UserName finds nobody.
    explicit Source(CMOXCodeReviewReportDlg& dialog) : m_dialog(dialog) {
        m_deadline = QDateTime::currentMSecsSinceEpoch() + s_firstProgressMs;
        CMOXClientDoc* doc = dialog.GetClientDoc();
        if (doc && doc->ClientCache()) m_users = doc->ClientCache()->GetUserSummaryList(nullptr, false);
    }
    // Removes the versions still held when the formatter stops in the middle of a file section,
    // for example after a cancel.
    ~Source() override { EndFile(); }

    CZQString ReviewStatus(const CMOXCodeReview& review) override {
        CMOXClientDoc* doc = m_dialog.GetClientDoc();
        CMOXCodeReviewFileListShared known;
        if (doc && doc->ClientCache())
            doc->ClientCache()->Part<CMOXCodeReviewListController>().GetModel().GetCodeReviewFileListForCodeReview(
                m_dialog.m_mainline, review.GetDBRecordID(), known);
        // The model's files are used when it has some. An empty list for a review with m_hasFiles
        // set means the model does not hold them, and only then is the server asked. If that
        // request fails, the status is built from a null file list.
        if (known.GetCount() > 0 || !review.m_hasFiles || !doc)
            return CMOXCodeReviewReportFormatter::BuildReviewStatus(review.m_status, &known);
        std::unique_ptr<CMOXCodeReviewFileList> fetched(FetchFiles(review));
        return CMOXCodeReviewReportFormatter::BuildReviewStatus(review.m_status, fetched.get());
    }

    CZQString UserNames(const CMOXCodeReview& review, bool authors) override {
        const CAdvDynamicArray& ids = authors ? review.m_authors : review.m_reviewers;
        CZQStringList names;
        // Positions in these arrays run from 1 to GetCount(). An ID with no known user is left
        // out, so the text can hold fewer names than the review has IDs.
        for (uint32_t i = 1; i <= ids.GetCount(); ++i) {
            CZQString name;
            if (UserName(ids.GetUInt32At(i), name)) names.AddStringToList(name);
        }
        // Sorting the names makes the text independent of the order in which the IDs are stored.
        names.SortAscending();
        CZQString text;
        names.MakeCommaStringFromElements(text, false);
        return text;
    }

    // Searches the list from the front on each call. When it returns false, name is unchanged.
    bool UserName(uint32_t id, CZQString& name) override {
        if (!m_users) return false;
        for (const CMOXUserDetail* user : *m_users)
            if (user && user->GetDBRecordID() == id) {
                name = user->m_userName;
                return true;
            }
        return false;
    }

    // The caller owns the returned list. Null means there is no connection or the request failed,
    // which differs from an empty list.
    CMOXCodeReviewFileList* FetchFiles(const CMOXCodeReview& review) override {
        CMOXClientDoc* doc = m_dialog.GetClientDoc();
        if (!doc || !doc->Comms()) return nullptr;
        CMOXCodeReview* fetched = nullptr;
        CMOXCodeReviewFileList* files = nullptr;
        const uint8_t status =
            doc->Comms()->GetCodeReview(m_dialog.m_mainline, review.GetDBRecordID(), fetched, files);
        // The request also yields the review record, which is not needed here. Both objects are
        // deleted on failure too, since either may have been set by then; deleting null does
        // nothing.
        delete fetched;
        if (status != kCmdStatusOK) {
            delete files;
            return nullptr;
        }
        return files;
    }

    CZQString BranchText(const CMOXCodeReviewFile& file) override {
        CMOXClientDoc* doc = m_dialog.GetClientDoc();
        CZQString mainline;
        // The mainline comes from the file's own repository path, not from the dialog, so the
        // branch is looked up in the tree the file belongs to.
        GetRootFromRepoPath(file.m_repository, mainline);
        const CMOXBranchTreeModel* tree =
            doc && doc->ClientCache() ? doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel()
                                      : nullptr;
        // The model hands back a copy.
        std::unique_ptr<CMOXBranch> branch(tree ? tree->FindMOXBranchByID(file.m_branch, mainline) : nullptr);
        // A branch that cannot be found gets the same text as a restricted one, so the report does
        // not tell the two apart and never prints a restricted name.
        if (!branch || (branch->m_flags & CMOXBranch::kFlagRestricted)) return CZQString("<restricted>");
        return branch->m_name;
    }

    int32_t FileType(const CMOXCodeReviewFile& file) override {
        return MOXCodeReviewFileType(m_dialog.GetClientDoc(), file);
    }

    bool CanFetchVersions() override {
        CMOXClientDoc* doc = m_dialog.GetClientDoc();
        return doc && doc->Comms();
    }

    // Call this only after CanFetchVersions returned true, because Comms() is used without a test.
    // The cache key is the version number alone, so EndFile must run between two files: if version
    // 3 of one file were still held, a request for version 3 of the next would return the first
    // file's text. localPath is good only until EndFile.
    uint8_t FetchVersion(const CMOXCodeReviewFile& file, uint32_t version, CZQString& localPath) override {
        auto known = m_versions.find(version);
        if (known != m_versions.end()) {
            localPath = known->second->GetFileName();
            return kCmdStatusOK;
        }
        CZQString path;
        GetFullFilePathnameFromDirectoryAndFilename(file.m_repository, file.m_fileName, path, '/');
        CZQString number;
        number += static_cast<unsigned int>(version);
        CZQFile* fetched = nullptr;
        const uint8_t status = MOXGetFileVersionToTempFile(*m_dialog.GetClientDoc()->Comms(), file.m_branch,
                                                           path, kEOLUnix, number, fetched);
        if (status != kCmdStatusOK || !fetched) {
            delete fetched;
            // A success status without a file is turned into a general error, so kCmdStatusOK from
            // this method always comes with a path.
            return status == kCmdStatusOK ? static_cast<uint8_t>(kCmdStatusGeneralError) : status;
        }
        // From here the map owns the file object; EndFile deletes it from disk and memory.
        m_versions[version].reset(fetched);
        localPath = fetched->GetFileName();
        return kCmdStatusOK;
    }

    // Remove is called while the objects still exist; clear then frees them. Calling it again with
    // an empty map does nothing.
    void EndFile() override {
        for (auto& entry : m_versions)
            if (entry.second) entry.second->Remove();
        m_versions.clear();
    }

    // False means the user cancelled. Calls before the deadline return at once, so a cancel can go
    // unnoticed for up to the update interval. With a start at 0 ms and calls at 2900, 3100, 4000
    // and 5200 ms, the dialog appears at 3100, the call at 4000 is skipped, and 5200 updates it.
    bool Progress(uint32_t maximum, uint32_t value) override {
        if (QDateTime::currentMSecsSinceEpoch() < m_deadline) return true;
        // A reference to the dialog's member, so the progress dialog outlives this Source; accept
        // finishes it and the destructor deletes it.
        CVRProgressDlg*& progress = m_dialog.m_progress;
        if (!progress)
            progress = new CVRProgressDlg(&m_dialog, CZQString("Code Review Report"),
                                          CZQString("Generating report..."), true, nullptr, nullptr, true);
        if (progress->wasCanceled()) return false;
        progress->setRange(0, static_cast<int>(maximum));
        progress->setValue(static_cast<int>(value));
        progress->show();
        m_deadline = QDateTime::currentMSecsSinceEpoch() + s_nextProgressMs;
        // Asked a second time because the user may have pressed Cancel while the dialog was being
        // updated.
        return !progress->wasCanceled();
    }

    // A cancel check for steps that have no new progress value. It never creates the progress
    // dialog, and until there is one the answer is true.
    bool StillWanted() override {
        CVRProgressDlg* progress = m_dialog.m_progress;
        if (QDateTime::currentMSecsSinceEpoch() < m_deadline || !progress) return true;
        progress->setValue(progress->value());
        m_deadline = QDateTime::currentMSecsSinceEpoch() + s_nextProgressMs;
        return !progress->wasCanceled();
    }

private:
    CMOXCodeReviewReportDlg& m_dialog;
    // Shared ownership keeps this user list alive during the run even if the cache replaces its
    // own.
    std::shared_ptr<const CMOXClientCacheManager::UserRow> m_users;
    // The temporary files of the current file section, by version number.
    std::map<uint32_t, std::unique_ptr<CZQFile>> m_versions;
    qint64 m_deadline = 0;
};

// The reviews and the two ID arrays are kept as pointers, not copied, so they must outlive the
// dialog. Each may be null.
CMOXCodeReviewReportDlg::CMOXCodeReviewReportDlg(QWidget* parent, CMOXClientDoc* doc,
                                                 const CZQString& mainline, const CMOXCodeReviewList* reviews,
                                                 const CAdvDynamicArray* fileIDs,
                                                 const CAdvDynamicArray* fileReviewIDs)
    : CMOXDialog(doc, kMOXDialogType_CodeReviewReportDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mainline(mainline),
      m_reviews(reviews),
      m_fileIDs(fileIDs),
      m_fileReviewIDs(fileReviewIDs) {
    // The layout: the size.
    m_options.mainline = mainline;
    // InitializeCtrls fills and connects the controls BuildForm creates, so the order is fixed.
    BuildForm();
    InitializeCtrls();
}

// Only the size carries a setting. The segment part writes a closing "|" and ignores whatever it
// is given on restore.
void CMOXCodeReviewReportDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(),
             CMOXLayoutPart::Segments(0, [](CZQString& text) { text.Append("|"); },
                                      [](const std::vector<const CZQString*>&) {})};
}

CMOXCodeReviewReportDlg::~CMOXCodeReviewReportDlg() {
    // The progress dialog is also a Qt child of this one; deleting it here takes it off the
    // parent's child list, so it is not deleted twice.
    delete m_progress;
    // Still set only if nobody took the report, so the file goes from disk as well as from memory.
    if (m_outputFile) {
        m_outputFile->Remove();
        delete m_outputFile;
    }
}

// Passes ownership to the caller. Clearing the member keeps the destructor from removing the file;
// a second call returns null.
CZQFile* CMOXCodeReviewReportDlg::TakeOutputFile() {
    CZQFile* file = m_outputFile;
    m_outputFile = nullptr;
    return file;
}

void CMOXCodeReviewReportDlg::BuildForm() {
    setObjectName(QStringLiteral("CodeReviewReport"));
    setWindowTitle(Tr("Code Review Report"));
    resize(447, 299);
    setSizeGripEnabled(true);
    setModal(true);
    auto* top = new QVBoxLayout(this);
    m_labelSummary = new QLabel(this);
    m_labelSummary->setObjectName(QStringLiteral("m_labelSummary"));
    top->addWidget(m_labelSummary);

    auto* grid = new QGridLayout();
    auto* labelFormat = new QLabel(Tr("Output format:"), this);
    labelFormat->setObjectName(QStringLiteral("label_2"));
    labelFormat->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_comboFormat = new QComboBox(this);
    m_comboFormat->setObjectName(QStringLiteral("m_comboFormat"));
    m_comboFormat->setAccessibleName(Tr("Output format combo box"));
    m_comboFormat->setAccessibleDescription(Tr("Select output format"));
    auto* labelStyle = new QLabel(Tr("Stylesheet:"), this);
    labelStyle->setObjectName(QStringLiteral("label_3"));
    labelStyle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_comboStylesheet = new QComboBox(this);
    m_comboStylesheet->setObjectName(QStringLiteral("m_comboStylesheet"));
    m_comboStylesheet->setAccessibleName(Tr("Stylesheet combo box"));
    m_comboStylesheet->setAccessibleDescription(Tr("Select stylesheet"));
    grid->addWidget(labelFormat, 0, 0);
    grid->addWidget(m_comboFormat, 0, 1);
    grid->addWidget(labelStyle, 1, 0);
    grid->addWidget(m_comboStylesheet, 1, 1);
    grid->setColumnStretch(1, 1);
    top->addLayout(grid);

    m_groupOptions = new QGroupBox(Tr("Options"), this);
    m_groupOptions->setObjectName(QStringLiteral("m_groupOptions"));
    auto* options = new QGridLayout(m_groupOptions);
    // Object names stay untranslated, so a lookup by name works in any language, while the
    // accessible texts go through Tr.
    auto named = [](QWidget* widget, const char* object, const char* name, const char* description) {
        widget->setObjectName(QLatin1String(object));
        widget->setAccessibleName(Tr(name));
        widget->setAccessibleDescription(Tr(description));
    };
    // The two radio buttons share the group box as parent, which makes Qt treat them as exclusive.
    m_radioSummary = new QRadioButton(Tr("Summary style report"), m_groupOptions);
    named(m_radioSummary, "m_radioSummary", "Summary style report radio button", "Summary style report");
    m_radioDetail = new QRadioButton(Tr("Detail style report"), m_groupOptions);
    named(m_radioDetail, "m_radioDetail", "Detail style report radio button", "Detail style report");
    m_checkboxIncludeUnaddressed = new QCheckBox(Tr("Include unaddressed comments"), m_groupOptions);
    named(m_checkboxIncludeUnaddressed, "m_checkboxIncludeUnaddressed",
          "Include unaddressed comments checkbox", "Include unaddressed comments");
    m_checkboxIncludeAddressed = new QCheckBox(Tr("Include addressed comments"), m_groupOptions);
    named(m_checkboxIncludeAddressed, "m_checkboxIncludeAddressed", "Include addressed comments checkbox",
          "Include addressed comments");
    // The text ends in a blank because the spin box and the label after it complete the sentence:
    // "Include commented file contents with 5 lines of context".
    m_checkboxIncludeFileContents =
        new QCheckBox(Tr("Include commented file contents with "), m_groupOptions);
    named(m_checkboxIncludeFileContents, "m_checkboxIncludeFileContents",
          "Include commented file contents checkbox", "Include commented file contents");
    m_spinboxContextLines = new QSpinBox(m_groupOptions);
    named(m_spinboxContextLines, "m_spinboxContextLines", "Number of context lines spinbox",
          "Select number of lines of context");
    // Also limits what InitializeCtrls can set: a stored value of 15 would show as 10.
    m_spinboxContextLines->setRange(0, 10);
    auto* labelLines = new QLabel(Tr("lines of context"), m_groupOptions);
    labelLines->setObjectName(QStringLiteral("label_4"));
    auto* labelSort = new QLabel(Tr("Sort comments by"), m_groupOptions);
    labelSort->setObjectName(QStringLiteral("label_5"));
    m_comboSortBy = new QComboBox(m_groupOptions);
    named(m_comboSortBy, "m_comboSortBy", "Sort comments order combobox", "Select sort order of comments");
    options->addWidget(m_radioSummary, 0, 0, 1, 2);
    options->addWidget(m_radioDetail, 1, 0, 1, 2);
    // Column 0 holds nothing in the rows below the radio buttons, so its 20 pixels indent the
    // detail options.
    options->setColumnMinimumWidth(0, 20);
    options->addWidget(m_checkboxIncludeUnaddressed, 2, 1);
    options->addWidget(m_checkboxIncludeAddressed, 3, 1);
    auto* contents = new QHBoxLayout();
    contents->addWidget(m_checkboxIncludeFileContents);
    contents->addWidget(m_spinboxContextLines);
    contents->addWidget(labelLines);
    contents->addStretch(1);
    options->addLayout(contents, 4, 1);
    auto* sort = new QHBoxLayout();
    sort->addWidget(labelSort);
    sort->addWidget(m_comboSortBy);
    sort->addStretch(1);
    options->addLayout(sort, 5, 1);
    options->setColumnStretch(1, 1);
    top->addWidget(m_groupOptions);

    m_buttonRun = MOXRowButton(this, Tr("Run"), "m_buttonRun");
    m_buttonRun->setDefault(true);
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"), "m_buttonCancel");
    top->addLayout(MOXButtonRow({m_buttonRun, m_buttonCancel}, MOXRowSpace::kStretch));
    m_buttonBox = new QDialogButtonBox(this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    top->addWidget(m_buttonBox);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &CMOXCodeReviewReportDlg::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Each call places its second widget after its first, so the chain has to be built from front
    // to back. A new control needs both its links changed.
    setTabOrder(m_comboFormat, m_comboStylesheet);
    setTabOrder(m_comboStylesheet, m_radioSummary);
    setTabOrder(m_radioSummary, m_radioDetail);
    setTabOrder(m_radioDetail, m_checkboxIncludeUnaddressed);
    setTabOrder(m_checkboxIncludeUnaddressed, m_checkboxIncludeAddressed);
    setTabOrder(m_checkboxIncludeAddressed, m_checkboxIncludeFileContents);
    setTabOrder(m_checkboxIncludeFileContents, m_spinboxContextLines);
    setTabOrder(m_spinboxContextLines, m_comboSortBy);
    setTabOrder(m_comboSortBy, m_buttonRun);
    setTabOrder(m_buttonRun, m_buttonCancel);
    setTabOrder(m_buttonCancel, m_buttonBox);
}

void CMOXCodeReviewReportDlg::InitializeCtrls() {
    if (g_ppixmapReports) setWindowIcon(*g_ppixmapReports);
    if (m_reviews) {
        const uint32_t count = m_reviews->GetCount();
        // The singular has its own text; the other counts are joined from two translated pieces
        // around the number. Without a review list the label stays empty.
        m_labelSummary->setText(count == 1 ? Tr("Reporting on 1 selected code review")
                                           : Tr("Reporting on ") + QString::number(count) +
                                                 Tr(" selected code reviews"));
    }
    // The item data, true for HTML, is what slotUpdateEnabling and accept read, so neither depends
    // on the position of the entries.
    m_comboFormat->addItem(Tr("HTML"), true);
    m_comboFormat->addItem(Tr("Plain text"), false);
    m_comboSortBy->addItem(Tr("location in file"), false);
    m_comboSortBy->addItem(Tr("timestamp"), true);

    CMOXClientDoc* doc = GetClientDoc();
    if (doc && doc->Comms()) {
        CZQStringList* names = nullptr;
        CZQStringList* sheets = nullptr;
        const uint8_t status =
            doc->Comms()->GetStylesheetsForReportType(kCodeReviewReportType, names, &sheets);
        if (status == kCmdStatusOK && names && sheets) {
            // Names and sheets are parallel lists paired by position, starting at 1. If the
            // lengths differ the surplus is dropped: 3 names and 2 sheets give 2 entries. The name
            // is shown and the sheet becomes the item data.
            const uint32_t n = std::min(names->GetCount(), sheets->GetCount());
            for (uint32_t i = 1; i <= n; ++i) {
                const CZQString* name = names->GetStringAt(i);
                const CZQString* sheet = sheets->GetStringAt(i);
                if (name && sheet) m_comboStylesheet->addItem(ToShownQString(*name), ToQString(*sheet));
            }
        }
        // Outside the status test, since a failed request may still have set one of the lists. The
        // combo box is then empty and an HTML report gets an empty stylesheet.
        delete names;
        delete sheets;
    }

    m_checkboxIncludeUnaddressed->setChecked(m_options.includeUnaddressed);
    m_checkboxIncludeAddressed->setChecked(m_options.includeAddressed);
    m_checkboxIncludeFileContents->setChecked(m_options.includeFileContents);
    m_spinboxContextLines->setValue(static_cast<int>(m_options.contextLines));
    // Unlike the readers of the item data, this relies on "timestamp" being the second entry
    // added.
    m_comboSortBy->setCurrentIndex(m_options.sortByTimestamp ? 1 : 0);
    // When single files were chosen the dialog starts with the detail style, otherwise with the
    // summary style.
    if (m_fileIDs && m_fileIDs->GetCount() > 0) {
        m_radioDetail->setChecked(true);
        m_options.summary = false;
    } else {
        m_radioSummary->setChecked(true);
    }
    SwapQtOkCancelButtonsOnMac(m_buttonRun, m_buttonCancel);
    SetQtMacSizeFix(m_buttonRun);
    SetQtMacSizeFix(m_buttonCancel);
    // Called directly because nothing is connected yet, and clicked would not fire for setChecked
    // in any case. Without this call the controls would not match the starting choice.
    slotUpdateEnabling();
    connect(m_radioSummary, &QRadioButton::clicked, this, &CMOXCodeReviewReportDlg::slotUpdateEnabling);
    connect(m_radioDetail, &QRadioButton::clicked, this, &CMOXCodeReviewReportDlg::slotUpdateEnabling);
    connect(m_comboFormat, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXCodeReviewReportDlg::slotUpdateEnabling);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_buttonRun, &QPushButton::clicked, this, &CMOXCodeReviewReportDlg::accept);
}

void CMOXCodeReviewReportDlg::slotUpdateEnabling() {
    // A stylesheet applies only to HTML, so the box is disabled for plain text.
    m_comboStylesheet->setEnabled(m_comboFormat->currentData().toBool());
    m_options.summary = m_radioSummary->isChecked();
    // The five controls below matter only to a detail report. Disabling them keeps their values,
    // so switching to summary and back loses nothing.
    const bool detail = !m_options.summary;
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_checkboxIncludeUnaddressed, m_checkboxIncludeAddressed,
                                         m_checkboxIncludeFileContents, m_spinboxContextLines, m_comboSortBy})
        widget->setEnabled(detail);
}

// Reads all controls again, disabled ones included, so m_options does not depend on
// slotUpdateEnabling having run last.
void CMOXCodeReviewReportDlg::accept() {
    m_options.summary = m_radioSummary->isChecked();
    m_options.includeUnaddressed = m_checkboxIncludeUnaddressed->isChecked();
    m_options.includeAddressed = m_checkboxIncludeAddressed->isChecked();
    m_options.includeFileContents = m_checkboxIncludeFileContents->isChecked();
    m_options.contextLines = static_cast<uint32_t>(m_spinboxContextLines->value());
    m_options.sortByTimestamp = m_comboSortBy->currentData().toBool();
    m_options.html = m_comboFormat->currentData().toBool();
    m_options.stylesheet =
        m_options.html ? CZQStringFromQString(m_comboStylesheet->currentData().toString()) : CZQString();
    CZQString date;
    // The current time is taken as GMT and written as a short local date and time in the user's
    // locale.
    CVRDateTime(kDateTimeNowGMT).GetShortDateTimeLocalForCurrentLocale(date, false);
    m_options.date = date;

    // Drops the file of an earlier run, so the formatter starts with a null m_outputFile and the
    // old report does not stay on disk.
    if (m_outputFile) {
        m_outputFile->Remove();
        delete m_outputFile;
        m_outputFile = nullptr;
    }
    // Takes the place of a missing review list, as the formatter needs a list object. It is
    // declared outside the block so that it outlives the formatter.
    CMOXCodeReviewListShared none;
    bool written = false;
    CZQString why;
    {
        // The block ends the wait cursor and the Source, with its temporary files, before a
        // message box can open. The results needed later are therefore declared outside it.
        CVRChangeCursor wait(Qt::WaitCursor);
        Source source(*this);
        CMOXCodeReviewReportFormatter formatter(m_reviews ? *m_reviews : none, m_fileIDs, m_fileReviewIDs,
                                                m_options, source, m_outputFile);
        written = formatter.FormatReport();
        // A cancel is the user's own choice and gets no message; only a real failure keeps its
        // text. The text is copied out because the formatter ends with the block.
        if (!written && !formatter.WasCancelled()) why = formatter.GetErrorText();
    }
    if (m_progress) {
        // A cancelled or hidden progress dialog is reset, which also clears its cancelled state; a
        // visible one is taken to its maximum.
        if (m_progress->wasCanceled() || !m_progress->isVisible())
            m_progress->reset();
        else
            m_progress->setValue(m_progress->maximum());
    }
    if (!written && !why.IsEmpty()) {
        CZQString message("The code review report could not be written: ");
        message += why;
        VRMessageBox(message, this, QMessageBox::Warning, g_ppixmapReports);
    }
    // Reached after a failed or cancelled run too, so the Accepted result says that Run was
    // carried out, not that a report was written.
    QDialog::accept();
}

void CMOXCodeReviewReportDlg::RegisterAsCodeReviewReporter() {
    MOXOpeners::Install<CMOXCodeReviewReportOpener>(
        [](QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
           const CMOXCodeReviewListShared& reviews, const CAdvDynamicArray& fileIDs,
           const CAdvDynamicArray& fileReviewIDs, CZQFile*& report) {
            // The dialog keeps the addresses of these arguments, which is enough because it lives
            // only within this call.
            CMOXCodeReviewReportDlg dialog(parent, doc, mainline, &reviews, &fileIDs, &fileReviewIDs);
            if (dialog.exec() != QDialog::Accepted) return false;
            // The file must be taken before the dialog goes out of scope, or its destructor would
            // remove it. The caller then owns the report; if the user cancels the dialog, report
            // is left unchanged.
            report = dialog.TakeOutputFile();
            return true;
        });
}
