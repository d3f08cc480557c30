/*
 * Shows one branch's or mainline's properties in a tabbed dialog and sends back what the user
 * changed. The constructor asks for the user's rights, sets up the controls and loads the record
 * from the server, so exec can refuse to open when loading failed. Mainline options run through a
 * table of groups, each tying an inherit/override selector to the controls it governs and to
 * functions that show and read them. The options are read back straight after loading, and accept
 * compares against that copy to see what changed. Rights gathered at the start are narrowed during
 * loading and tested again in accept before anything is sent.
 */
#include "gui/operations/MOXPropertiesBranchDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/operations/CMOXBranchTemplateFrame.h"
#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRTabViewByListView.h"
#include "gui/framework/widgets/VRQTreeViewUtils.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/operations/CBranchHistoryDetailsDlg.h"
#include "gui/operations/CMapFileExtensionsToFileTypeDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXEvent.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXState.h"
#include "records/CMOXUserDetail.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

// One translation context serves the whole dialog. Renaming it would detach every text here from
// its existing translations.
QString Tr(const char* text) { return QCoreApplication::translate("PropertiesBranch", text); }

// Security command ids.
constexpr uint32_t kEditServerOptions = 1;
constexpr uint32_t kViewSecurityGroup = 22;
constexpr uint32_t kEditSecurityGroup = 23;
constexpr uint32_t kAddFile = 25;
constexpr uint32_t kFreezeBranch = 45;
constexpr uint32_t kViewBranchHistory = 53;
constexpr uint32_t kChangeBranchAttributes = 60;
constexpr uint32_t kManageBranchIndexes = 97;

// Bounds the minimum comment length fields through their validators, and also the branch's own
// comments in accept, where it counts UTF-8 bytes.
constexpr int kMaxComment = 4096;
const char kAppTitle[] = "Tavrin MOX";
const char kInfo[] = "Info";
// Compared as plain, untranslated text with the selectors' entries, so these two words must match
// the entries of the form's combo boxes exactly.
const char kOverride[] = "Override";
const char kInherit[] = "Inherit";

// The index of a text here is the value accept sends as the initial security, so the order must
// not change. SetDataOnSecurityTab may leave the middle entry out of the box, which is why accept
// looks a choice up by its text.
const char* const kInitialSecurity[] = {"Copy the security that applies to all branches",
                                        "Copy the parent branch's security",
                                        "Start with no specific security applied"};

// The file types the extension list shows, in the order they are added.
const int kListedFileTypes[] = {2, 9, 8, 3, 4, 5, 11, 10, 6};

using Flag = CMOXOptionsOverrides::Flag;

QColor WindowColour(const QWidget* widget) { return widget->palette().color(QPalette::Window); }

// Gives decimal text for ids wider than int without a sign or digit grouping.
CZQString Unsigned(uint64_t value) { return CZQString(std::to_string(value).c_str()); }

// The entries of an exclusion text, whatever admitted separator (blank,
// colon, semicolon, comma) stands between them, joined with ";": the form
// the exclusion manager splits, so that "*.dll, *.exe" is two entries.
CZQString ExclusionEntriesAsStored(const QString& text) {
    // The comma and the blank after it yield an empty part, which SkipEmptyParts drops: "*.dll,
    // *.exe" splits into "*.dll", "" and "*.exe" and is joined as "*.dll;*.exe". A blank separates
    // too, so "old logs" turns into the two entries "old;logs". Text with nothing but separators
    // gives an empty string.
    const QStringList entries = text.split(QRegularExpression(QStringLiteral("[ :;,]")), Qt::SkipEmptyParts);
    return CZQStringFromQString(entries.join(QLatin1Char(';')));
}

}  // namespace

// One inherit/override selector with what it governs: show puts a record's
// (effective) values into the controls, read writes the controls into a
// record's own values.
struct CMOXPropertiesBranchDlg::Group {
    // Also the key by which GroupOf finds the group when a selector slot fires.
    QComboBox* selector;
    // Names the bit in the record's overrides that says whether this group has its own values.
    Flag flag;
    // The controls that hold the values. Besides following the selector, they are disabled for a
    // user who may not edit server options.
    QList<QWidget*> values;
    // Captions that are greyed together with the values but hold nothing to read.
    QList<QWidget*> labels;
    // Called with the mainline's own record when loading, and with m_globalOptions whenever the
    // selector stands on Inherit.
    std::function<void(const CMOXOptions&)> show;
    std::function<void(CMOXMainlineOptions&)> read;
    // Marks the group whose size fields also depend on its check box, which ApplySelector handles
    // apart from the rest.
    bool thumbnails = false;
    // Marks the group whose values live in m_workingExtensionMap and not in the controls, so its
    // selector has a slot of its own.
    bool fileTypes = false;
};

// Does all loading before the dialog is shown, so creating it may wait on the server. The mode
// picks the dialog type here, and later which server call is made and which tabs stay.
CMOXPropertiesBranchDlg::CMOXPropertiesBranchDlg(CMOXClientDoc* doc, const CZQString& mainline,
                                                 const CZQString& branch, QWidget* parent, bool mainlineMode)
    : CMOXDialog(doc, mainlineMode ? kMOXDialogType_MainlineProperties : kMOXDialogType_BranchProperties, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_strMainline(mainline),
      m_strBranch(branch),
      m_commentLengthValidator(this, 0, kMaxComment),
      m_stateChangeCommentValidator(this, 0, kMaxComment),
      m_excludedNameValidator(this, 4, 255),
      m_encodingNameValidator(this, 0, 255),
      m_thumbnailSizeValidator(this, 16, 512),
      m_bMainlineMode(mainlineMode) {
    setModal(true);
    setupUi(this);
    setWindowTitle(Tr(kInfo));
    // Keeps the wait cursor up through the server requests below, until the constructor ends.
    CVRChangeCursor wait(Qt::WaitCursor);
    if (!doc) return;
    const std::shared_ptr<CMOXNewSecurity> security =
        doc->ClientCache() ? doc->ClientCache()->GetSecurity(nullptr, false) : nullptr;
    // Without a security record every right comes out false, so the dialog then falls back to what
    // a user with no rights may see.
    auto may = [&security](uint32_t command) { return security && security->CanUserDo(command); };
    m_bHistoryRight = may(kViewBranchHistory);
    m_bViewSecurityRight = may(kViewSecurityGroup);
    m_bEditSecurityRight = may(kEditSecurityGroup);
    m_bAddFileRight = may(kAddFile);
    m_bChangeAttributesRight = may(kChangeBranchAttributes);
    m_bFreezeRight = may(kFreezeBranch);
    m_bServerOptionsRight = may(kEditServerOptions);
    m_bIndexRight = may(kManageBranchIndexes);
    // The groups and their signal connections must exist before loading, since GetPropertiesToDlg
    // fills the option controls through them.
    InitializeCtrls();
    m_bPropertiesLoaded = GetPropertiesToDlg();
}

// Defined here, below the definition of Group, because m_groups holds Group objects by value and
// destroying them needs the complete type.
CMOXPropertiesBranchDlg::~CMOXPropertiesBranchDlg() = default;

void CMOXPropertiesBranchDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // Offers the dialog's size and the history list's column layout as the parts of the layout to
    // handle.
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_treewidgetHistory)};
}

// Returns 0, the value of QDialog::Rejected, without showing anything when loading failed. The
// user has by then been through the failure message in GetPropertiesToDlg.
int CMOXPropertiesBranchDlg::exec() { return m_bPropertiesLoaded ? CMOXDialog::exec() : 0; }

void CMOXPropertiesBranchDlg::RemoveTab(QWidget* page) {
    // Looking the page up first makes a second removal harmless, as indexOf gives -1 for a page no
    // longer there. QTabWidget::removeTab does not delete the page, so code such as accept may
    // still read controls on a removed tab.
    const int at = m_ptab->indexOf(page);
    if (at >= 0) m_ptab->removeTab(at);
}

// ---------------------------------------------------------------- set-up

void CMOXPropertiesBranchDlg::InitializeCtrls() {
    setWindowTitle(Tr(kInfo));
    if (g_ppixmapProperties) setWindowIcon(*g_ppixmapProperties);
    for (QLineEdit* edit : {m_peditBranch, m_peditBranchType, m_peditCreatedFrom, m_peditCreatedTime,
                            m_peditLastModified, m_peditCreateBy, m_peditCreationCriateria})
        SetQtWidgetReadOnly(edit, WindowColour(this), true);
    VRQT_SetTextEditForComments(m_peditComments);
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    connect(m_buttonOK, &QPushButton::clicked, this, &CMOXPropertiesBranchDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CMOXPropertiesBranchDlg::reject);
    connect(m_ptab, &QTabWidget::currentChanged, this, &CMOXPropertiesBranchDlg::slotCurrentTabChanged);
    m_treewidgetHistory->setHeaderLabels(QStringList() << Tr("User") << Tr("Timestamp") << Tr("Action")
                                                       << Tr("Comments"));
    for (QWidget* button : {static_cast<QWidget*>(m_buttonOK), static_cast<QWidget*>(m_buttonCancel),
                            static_cast<QWidget*>(m_buttonDetails)})
        SetQtMacSizeFix(button);
    // No history row is selected yet. slotUpdateDetailsButton enables the button once one is.
    m_buttonDetails->setEnabled(false);

    // Everything in this block belongs to the options tab, which is removed again in branch mode.
    // There m_groups stays empty, and the selectors are left without connections.
    if (m_bMainlineMode) {
        // Presents the pages of the options tab widget through a list view. The pointer is set in
        // mainline mode only, and accept tests it before use.
        m_pOptionsPages =
            new CVRTabViewByListView(m_tabpageOptions, m_tabwidgetServerOptions, m_pListViewForTabs, nullptr,
                                     Qt::WindowFlags(), false);
        m_pListViewForTabs->header()->setStretchLastSection(true);
        for (QLineEdit* edit :
             {m_editMinCommentCheckin, m_editMinCommentAdd, m_editMinCommentRename, m_editMinCommentMove,
              m_editMinCommentShare, m_editMinCommentRemove, m_editMinCommentRestore, m_editMinCommentPromoteRebase,
              m_editMinCommentDuplicateChanges, m_editMinCommentLabel, m_editMinCommentBranchActions,
              m_editMinCommentCodeReviewNotes, m_editMinCommentCodeReviewComments})
            edit->setValidator(&m_commentLengthValidator);
        m_editMinCommentStateChange->setValidator(&m_stateChangeCommentValidator);
        m_editThumbnailWidth->setValidator(&m_thumbnailSizeValidator);
        m_editThumbnailHeight->setValidator(&m_thumbnailSizeValidator);
        m_comboUTF8Encoding->setValidator(&m_encodingNameValidator);
        m_comboUTF16Encoding->setValidator(&m_encodingNameValidator);
        // The star and the colon are left out of this set: the star is part of entries such as
        // "*.dll", and the colon is one of the separators ExclusionEntriesAsStored splits at.
        m_excludedNameValidator.SetCustomCharsToRestrict(CZQString("\\/?\"<>|"));
        m_editIgnoreFilesByName->setValidator(&m_excludedNameValidator);
        m_editIgnoreFilesByExtension->setValidator(&m_excludedNameValidator);
        m_spinMaxFileSize->setRange(1, 99999);
        m_spinMaxFileSize->setSingleStep(5);
        m_spinMaxFileSize->setSuffix(Tr("MB"));
        m_spinDeltaMaxFileSize->setRange(1, 2000);
        m_spinDeltaMaxFileSize->setSingleStep(5);
        m_spinDeltaMaxFileSize->setSuffix(Tr("MB"));
        QFont example(QStringLiteral("Helvetica"), 12, 0, true);
        m_labelIgnoreFilesByExtensionExample->setFont(example);
        m_labelIgnoreFilesByNameExample->setFont(example);
        // The blank first entry lets the user choose no encoding. Other names can be shown too, as
        // loading puts the stored text in with setEditText.
        m_comboUTF8Encoding->addItems(QStringList() << QString() << "ASCII" << "Cp1252" << "ISO8859_1" << "UTF8");
        m_comboUTF16Encoding->addItems(QStringList() << QString() << "UnicodeBig" << "UnicodeBigUnmarked"
                                                     << "UnicodeLittle" << "UnicodeLittleUnmarked" << "UTF-16");
        m_treewidgetExtensionsToAutoMap->setHeaderLabels(QStringList() << Tr("Add as Type...") << Tr("File Extension"));
        m_comboESigRetryLimit->clear();
        // The entry's data carries the count, with 0 standing for unlimited, so the reader takes
        // the data and not the position or the translated text.
        m_comboESigRetryLimit->addItem(Tr("<unlimited>"), 0);
        for (int i = 1; i <= 10; ++i) m_comboESigRetryLimit->addItem(QString::number(i), i);
        for (QWidget* button : {static_cast<QWidget*>(m_buttonEditExtensions), static_cast<QWidget*>(m_buttonOK),
                                static_cast<QWidget*>(m_buttonCancel)})
            SetQtMacSizeFix(button);
        // Connected before any values are loaded, so setting the box from a record already adjusts
        // the size fields.
        connect(m_checkUseThumbnails, &QCheckBox::toggled, this,
                &CMOXPropertiesBranchDlg::slotCheckUseThumbnailsChanged);
        connect(m_textESigCertAndTestimony, &QTextEdit::textChanged, this,
                &CMOXPropertiesBranchDlg::slotESigCertAndTestimonyTextChanged);
        connect(m_buttonEditExtensions, &QPushButton::clicked, this,
                &CMOXPropertiesBranchDlg::slotEditExtensionsForFileType);

        // The groups, in loading order.
        auto number = [this](const QLineEdit* edit) {
            // Reads the number by the validator's locale first and falls back to plain digits, so
            // "1,024" in an English locale gives 1024, where QString::toInt alone would give 0.
            // Text neither can read becomes 0. The fields' limit of 4096 fits the 16-bit result.
            bool ok = false;
            const int value = m_commentLengthValidator.GetLocale().toInt(edit->text(), &ok);
            return static_cast<int16_t>(ok ? value : edit->text().toInt());
        };
        // Builds a group around a single check box. The getter gives the value in effect and fills
        // the box, while the member pointer names the record's own field that receives the box's
        // state. Both must name the same option, as nothing here ties them together.
        auto check = [this](Flag flag, QComboBox* selector, QCheckBox* box, bool (CMOXOptions::*get)() const,
                            bool CMOXOptions::*own) {
            m_groups.push_back({selector, flag, {box}, {}, [box, get](const CMOXOptions& o) {
                                    box->setChecked((o.*get)());
                                },
                                [box, own](CMOXMainlineOptions& o) { o.*own = box->isChecked(); }});
        };
        // The same pattern for a number field: the getter's value is written as plain digits and
        // read back through the number function above.
        auto length = [this, number](Flag flag, QComboBox* selector, QLineEdit* edit,
                                     int16_t (CMOXOptions::*get)() const, int16_t CMOXOptions::*own,
                                     QList<QWidget*> labels) {
            m_groups.push_back({selector, flag, {edit}, labels,
                                [edit, get](const CMOXOptions& o) { edit->setText(QString::number((o.*get)())); },
                                [edit, own, number](CMOXMainlineOptions& o) { o.*own = number(edit); }});
        };
        check(CMOXOptionsOverrides::kExpandKeywords, m_comboExpandKeywordsIO, m_checkExpandKeywords,
              &CMOXOptions::GetExpandKeywords, &CMOXOptions::m_expandKeywords);
        check(CMOXOptionsOverrides::kAllowMultiUserCheckout, m_comboMultiUserCheckoutIO, m_checkMultiUserCheckout,
              &CMOXOptions::GetAllowMultiUserCheckout, &CMOXOptions::m_allowMultiUserCheckout);
        check(CMOXOptionsOverrides::kAllowCheckinWithoutCheckout, m_comboAllowCheckinWithoutCheckoutIO,
              m_checkAllowCheckinWithoutCheckout, &CMOXOptions::GetAllowCheckinWithoutCheckout,
              &CMOXOptions::m_allowCheckinWithoutCheckout);
        check(CMOXOptionsOverrides::kAllowStateChangeOnCheckin, m_comboStateChangeCheckInIO, m_checkStateChangeCheckIn,
              &CMOXOptions::GetAllowStateChangeOnCheckin, &CMOXOptions::m_allowStateChangeOnCheckin);
        length(CMOXOptionsOverrides::kMinCommentLengthForCheckin, m_comboMinCommentCheckinIO, m_editMinCommentCheckin,
               &CMOXOptions::GetMinCommentLengthForCheckin, &CMOXOptions::m_minCommentLengthForCheckin,
               {m_labelMinCommentCheckin});
        length(CMOXOptionsOverrides::kMinCommentLengthForAdd, m_comboMinCommentAddIO, m_editMinCommentAdd,
               &CMOXOptions::GetMinCommentLengthForAdd, &CMOXOptions::m_minCommentLengthForAdd,
               {m_labelMinCommentAdd, m_labelMinCommentAdd2});
        length(CMOXOptionsOverrides::kMinCommentLengthForRename, m_comboMinCommentRenameIO, m_editMinCommentRename,
               &CMOXOptions::GetMinCommentLengthForRename, &CMOXOptions::m_minCommentLengthForRename,
               {m_labelMinCommentRename, m_labelMinCommentRename2});
        length(CMOXOptionsOverrides::kMinCommentLengthForMove, m_comboMinCommentMoveIO, m_editMinCommentMove,
               &CMOXOptions::GetMinCommentLengthForMove, &CMOXOptions::m_minCommentLengthForMove,
               {m_labelMinCommentMove, m_labelMinCommentMove2});
        length(CMOXOptionsOverrides::kMinCommentLengthForShare, m_comboMinCommentShareIO, m_editMinCommentShare,
               &CMOXOptions::GetMinCommentLengthForShare, &CMOXOptions::m_minCommentLengthForShare,
               {m_labelMinCommentShare});
        length(CMOXOptionsOverrides::kMinCommentLengthForRemove, m_comboMinCommentRemoveIO, m_editMinCommentRemove,
               &CMOXOptions::GetMinCommentLengthForRemove, &CMOXOptions::m_minCommentLengthForRemove,
               {m_labelMinCommentRemove, m_labelMinCommentRemove2});
        length(CMOXOptionsOverrides::kMinCommentLengthForRestore, m_comboMinCommentRestoreIO, m_editMinCommentRestore,
               &CMOXOptions::GetMinCommentLengthForRestore, &CMOXOptions::m_minCommentLengthForRestore,
               {m_labelMinCommentRestore, m_labelMinCommentRestore2});
        length(CMOXOptionsOverrides::kMinCommentLengthForPromoteRebase, m_comboMinCommentPromoteRebaseIO,
               m_editMinCommentPromoteRebase, &CMOXOptions::GetMinCommentLengthForPromoteRebase,
               &CMOXOptions::m_minCommentLengthForPromoteRebase, {m_labelMinCommentPromoteRebase});
        length(CMOXOptionsOverrides::kMinCommentLengthForDuplicateChanges, m_comboMinCommentDuplicateChangesIO,
               m_editMinCommentDuplicateChanges, &CMOXOptions::GetMinCommentLengthForDuplicateChanges,
               &CMOXOptions::m_minCommentLengthForDuplicateChanges, {m_labelMinCommentDuplicateChanges});
        length(CMOXOptionsOverrides::kMinCommentLengthForLabel, m_comboMinCommentLabelIO, m_editMinCommentLabel,
               &CMOXOptions::GetMinCommentLengthForLabel, &CMOXOptions::m_minCommentLengthForLabel,
               {m_labelMinCommentLabel});
        length(CMOXOptionsOverrides::kMinCommentLengthForBranchActions, m_comboMinCommentBranchActionsIO,
               m_editMinCommentBranchActions, &CMOXOptions::GetMinCommentLengthForBranchActions,
               &CMOXOptions::m_minCommentLengthForBranchActions,
               {m_labelMinCommentBranchActions, m_labelMinCommentBranchActions2});
        length(CMOXOptionsOverrides::kMinCommentLengthForCodeReviewNotes, m_comboMinCommentCodeReviewNotesIO,
               m_editMinCommentCodeReviewNotes, &CMOXOptions::GetMinCommentLengthForCodeReviewNotes,
               &CMOXOptions::m_minCommentLengthForCodeReviewNotes, {m_labelMinCommentCodeReviewNotes});
        length(CMOXOptionsOverrides::kMinCommentLengthForCodeReviewComments, m_comboMinCommentCodeReviewCommentsIO,
               m_editMinCommentCodeReviewComments, &CMOXOptions::GetMinCommentLengthForCodeReviewComments,
               &CMOXOptions::m_minCommentLengthForCodeReviewComments, {m_labelMinCommentCodeReviewComments});
        length(CMOXOptionsOverrides::kMinCommentLengthForStateChange, m_comboMinCommentStateChangeIO,
               m_editMinCommentStateChange, &CMOXOptions::GetMinCommentLengthForStateChange,
               &CMOXOptions::m_minCommentLengthForStateChange, {m_labelMinCommentStateChange});
        // One override flag covers both check boxes and both encodings, so overriding one of them
        // means the mainline holds its own values for all four.
        m_groups.push_back(
            {m_comboUnicodeOptionsIO, CMOXOptionsOverrides::kUnicode,
             {m_checkAutodetectAsUTF8, m_checkUseUTF8ForAllText, m_comboUTF8Encoding, m_comboUTF16Encoding},
             {m_labelUTF8Encoding, m_labelUTF16Encoding},
             [this](const CMOXOptions& o) {
                 m_checkAutodetectAsUTF8->setChecked(o.GetAddAllTextAsUTF8());
                 m_checkUseUTF8ForAllText->setChecked(o.GetUseUTF8ForAllText());
                 m_comboUTF8Encoding->setEditText(ToQString(o.GetUTF8_Encoding()));
                 m_comboUTF16Encoding->setEditText(ToQString(o.GetUTF16_Encoding()));
             },
             [this](CMOXMainlineOptions& o) {
                 o.m_addAllTextAsUTF8 = m_checkAutodetectAsUTF8->isChecked();
                 o.m_useUTF8ForAllText = m_checkUseUTF8ForAllText->isChecked();
                 // Blanks around a typed encoding name are dropped, so a field with nothing but
                 // blanks counts as no encoding.
                 o.m_utf8Encoding = CZQStringFromQString(m_comboUTF8Encoding->currentText().trimmed());
                 o.m_utf16Encoding = CZQStringFromQString(m_comboUTF16Encoding->currentText().trimmed());
             }});
        // Built by name and not pushed directly because its thumbnails mark has to be set first;
        // the vector stores a copy.
        Group thumbnails{m_comboThumbnailsIO, CMOXOptionsOverrides::kThumbnails,
                         {m_checkUseThumbnails, m_editThumbnailWidth, m_editThumbnailHeight},
                         {m_labelThumbnailSize, m_labelThumbnailX, m_labelThumbPixels},
                         [this](const CMOXOptions& o) {
                             m_checkUseThumbnails->setChecked(o.GetEnableThumbnails());
                             m_editThumbnailWidth->setText(QString::number(o.GetThumbnailX()));
                             m_editThumbnailHeight->setText(QString::number(o.GetThumbnailY()));
                         },
                         [this, number](CMOXMainlineOptions& o) {
                             o.m_enableThumbnails = m_checkUseThumbnails->isChecked();
                             // The sizes share the number function of the comment lengths, though
                             // their own validator admits 16 to 512.
                             o.m_thumbnailX = number(m_editThumbnailWidth);
                             o.m_thumbnailY = number(m_editThumbnailHeight);
                         }};
        thumbnails.thumbnails = true;
        m_groups.push_back(thumbnails);
        m_groups.push_back({m_comboLargeFilesIO, CMOXOptionsOverrides::kMaxFileSize,
                            {m_spinMaxFileSize, m_spinDeltaMaxFileSize}, {},
                            [this](const CMOXOptions& o) {
                                m_spinMaxFileSize->setValue(int(o.GetMaxFileSizeMB()));
                                m_spinDeltaMaxFileSize->setValue(int(o.GetDeltaMaxFileSizeMB()));
                            },
                            [this](CMOXMainlineOptions& o) {
                                o.m_maxFileSizeMB = uint32_t(m_spinMaxFileSize->value());
                                o.m_deltaMaxFileSizeMB = uint32_t(m_spinDeltaMaxFileSize->value());
                            }});
        m_groups.push_back(
            {m_comboChangelistsIO, CMOXOptionsOverrides::kChangelistUseOption,
             {m_radioAllowChangelists, m_radioRequireChangelists, m_radioNeverChangelists}, {},
             [this](const CMOXOptions& o) {
                 // Unchecks all three first: a usage the buttons cannot show checks none.
                 QRadioButton* buttons[] = {m_radioAllowChangelists, m_radioRequireChangelists,
                                            m_radioNeverChangelists};
                 // Qt does not let the checked button of an exclusive set be unchecked, so
                 // exclusiveness is off while all three are cleared and is put back at the end.
                 for (QRadioButton* b : buttons) b->setAutoExclusive(false);
                 for (QRadioButton* b : buttons) b->setChecked(false);
                 // The usage is used as an index into the buttons: 0 allows, 1 requires and 2
                 // rules out changelists. The range test keeps other values from reading past the
                 // array.
                 const int usage = o.GetChangelistUseOption();
                 if (usage >= 0 && usage <= 2) buttons[usage]->setChecked(true);
                 for (QRadioButton* b : buttons) b->setAutoExclusive(true);
             },
             [this](CMOXMainlineOptions& o) {
                 // With no button checked, the value found at loading is written back. A usage the
                 // buttons cannot show therefore survives a save until the user picks one of the
                 // three.
                 if (m_radioAllowChangelists->isChecked())
                     o.m_changelistUseOption = 0;
                 else if (m_radioRequireChangelists->isChecked())
                     o.m_changelistUseOption = 1;
                 else if (m_radioNeverChangelists->isChecked())
                     o.m_changelistUseOption = 2;
                 else
                     o.m_changelistUseOption = m_loadedChangelistUsage;
             }});
        check(CMOXOptionsOverrides::kRetainHistoricalChangelists, m_comboRetainHistoricChangelistsIO,
              m_checkRetainHistoricChangelists, &CMOXOptions::GetRetainHistoricalChangelists,
              &CMOXOptions::m_retainHistoricalChangelists);
        // The read function does nothing because GetMainlineOptionsFromDlg hands over
        // m_workingExtensionMap itself. The tree is merely a view of the mapping.
        Group fileTypes{m_comboSetFileExtensionsIO, CMOXOptionsOverrides::kFileExtensionMap,
                        {m_treewidgetExtensionsToAutoMap}, {},
                        [this](const CMOXOptions& o) { FillExtensionList(o); },
                        [](CMOXMainlineOptions&) {}};
        fileTypes.fileTypes = true;
        m_groups.push_back(fileTypes);
        m_groups.push_back(
            {m_comboIgnoreFilesByExtensionIO, CMOXOptionsOverrides::kExcludedFileExtensions,
             {m_editIgnoreFilesByExtension}, {m_labelIgnoreFilesByExtension, m_labelIgnoreFilesByExtensionExample},
             [this](const CMOXOptions& o) {
                 // Filled through the getter, so it receives the list in effect for the record
                 // passed in, be it the mainline's or the global one.
                 CZQString text;
                 o.GetExcludedFileExtensions(text);
                 SetShownTextField(m_editIgnoreFilesByExtension, text);
             },
             [this](CMOXMainlineOptions& o) {
                 // The text is brought to the ";" form on every read, so the loaded copy and the
                 // one collected in accept are compared in the same form whatever separators were
                 // typed.
                 o.GetFileExclusionManager().SetExcludedFileExtensions(
                     ExclusionEntriesAsStored(ToQString(ShownFieldValue(m_editIgnoreFilesByExtension))));
             }});
        m_groups.push_back(
            {m_comboIgnoreFilesByNameIO, CMOXOptionsOverrides::kExcludedFileAndDirNames, {m_editIgnoreFilesByName},
             {m_labelIgnoreFilesByName, m_labelIgnoreFilesByNameExample},
             [this](const CMOXOptions& o) {
                 CZQString text;
                 o.GetExcludedFileAndDirNames(text);
                 SetShownTextField(m_editIgnoreFilesByName, text);
             },
             [this](CMOXMainlineOptions& o) {
                 o.GetFileExclusionManager().SetExcludedFileAndDirNames(
                     ExclusionEntriesAsStored(ToQString(ShownFieldValue(m_editIgnoreFilesByName))));
             }});
        // Loading selects the entry whose data equals the stored count. With no entry selected the
        // reader gives 0, the same as unlimited.
        m_groups.push_back({m_comboESigRetryLimitIO, CMOXOptionsOverrides::kESignatureMaxRetries,
                            {m_comboESigRetryLimit}, {m_labelESigRetryLimit},
                            [this](const CMOXOptions& o) {
                                m_comboESigRetryLimit->setCurrentIndex(
                                    m_comboESigRetryLimit->findData(int(o.GetESignatureMaxRetries())));
                            },
                            [this](CMOXMainlineOptions& o) {
                                o.m_eSignatureMaxRetries = m_comboESigRetryLimit->currentIndex() < 0
                                                               ? 0
                                                               : int16_t(m_comboESigRetryLimit->currentData().toInt());
                            }});
        m_groups.push_back({m_comboESigUsernameRequiredIO, CMOXOptionsOverrides::kESignatureUsernameRequired,
                            {m_radioESigPasswordRequired, m_radioESigUsernameRequired}, {},
                            [this](const CMOXOptions& o) {
                                // Checks the button to be selected and leaves it to the exclusive
                                // pair to clear the other one.
                                if (o.GetESignatureUsernameRequired())
                                    m_radioESigUsernameRequired->setChecked(true);
                                else
                                    m_radioESigPasswordRequired->setChecked(true);
                            },
                            [this](CMOXMainlineOptions& o) {
                                o.m_eSignatureUsernameRequired = m_radioESigUsernameRequired->isChecked();
                            }});
        check(CMOXOptionsOverrides::kESignatureMeaningRequired, m_comboESigMeaningRequiredIO,
              m_checkESigMeaningRequired, &CMOXOptions::GetESignatureMeaningRequired,
              &CMOXOptions::m_eSignatureMeaningRequired);
        m_groups.push_back({m_comboESigCertAndTestimonyIO, CMOXOptionsOverrides::kESignatureCertAndTestimony,
                            {m_textESigCertAndTestimony}, {m_labelESigCertAndTestimony},
                            [this](const CMOXOptions& o) {
                                SetShownField(m_textESigCertAndTestimony, o.GetESignatureCertAndTestimony());
                            },
                            [this](CMOXMainlineOptions& o) {
                                o.m_eSignatureCertAndTestimony =
                                    ShownFieldValue(m_textESigCertAndTestimony);
                            }});

        using D = CMOXPropertiesBranchDlg;
        // Pairs each selector with its slot. A new group needs an entry here, a Group in m_groups
        // and a slot, normally from MOX_SELECTOR_SLOT; without the entry, changing its selector
        // would leave the controls as they were.
        const std::pair<QComboBox*, void (D::*)()> selectorSlots[] = {
            {m_comboExpandKeywordsIO, &D::slotExpandKeywordsIOComboChanged},
            {m_comboMultiUserCheckoutIO, &D::slotMultiUserCheckoutIOComboChanged},
            {m_comboAllowCheckinWithoutCheckoutIO, &D::slotAllowCheckinWithoutCheckoutIOComboChanged},
            {m_comboStateChangeCheckInIO, &D::slotStateChangeCheckInIOComboChanged},
            {m_comboMinCommentCheckinIO, &D::slotMinCommentCheckinIOComboChanged},
            {m_comboMinCommentAddIO, &D::slotMinCommentAddIOComboChanged},
            {m_comboMinCommentRenameIO, &D::slotMinCommentRenameIOComboChanged},
            {m_comboMinCommentMoveIO, &D::slotMinCommentMoveIOComboChanged},
            {m_comboMinCommentShareIO, &D::slotMinCommentShareIOComboChanged},
            {m_comboMinCommentRemoveIO, &D::slotMinCommentRemoveIOComboChanged},
            {m_comboMinCommentRestoreIO, &D::slotMinCommentRestoreIOComboChanged},
            {m_comboMinCommentPromoteRebaseIO, &D::slotMinCommentPromoteRebaseIOComboChanged},
            {m_comboMinCommentDuplicateChangesIO, &D::slotMinCommentDuplicateChangesIOComboChanged},
            {m_comboMinCommentLabelIO, &D::slotMinCommentLabelIOComboChanged},
            {m_comboMinCommentBranchActionsIO, &D::slotMinCommentBranchActionsIOComboChanged},
            {m_comboMinCommentCodeReviewNotesIO, &D::slotMinCommentCodeReviewNotesIOComboChanged},
            {m_comboMinCommentCodeReviewCommentsIO, &D::slotMinCommentCodeReviewCommentsIOComboChanged},
            {m_comboMinCommentStateChangeIO, &D::slotMinCommentStateChangeIOComboChanged},
            {m_comboUnicodeOptionsIO, &D::slotUnicodeOptionsIOComboChanged},
            {m_comboThumbnailsIO, &D::slotThumbnailsIOComboChanged},
            {m_comboLargeFilesIO, &D::slotLargeFilesIOComboChanged},
            {m_comboChangelistsIO, &D::slotChangelistsIOComboChanged},
            {m_comboRetainHistoricChangelistsIO, &D::slotRetainHistoricChangelistsIOComboChanged},
            {m_comboSetFileExtensionsIO, &D::slotSetFileExtensionsIOComboChanged},
            {m_comboIgnoreFilesByExtensionIO, &D::slotIgnoreFilesByExtensionIOComboChanged},
            {m_comboIgnoreFilesByNameIO, &D::slotIgnoreFilesByNameIOComboChanged},
            {m_comboESigRetryLimitIO, &D::slotESigRetryLimitIOComboChanged},
            {m_comboESigUsernameRequiredIO, &D::slotESigUsernameRequiredIOComboChanged},
            {m_comboESigMeaningRequiredIO, &D::slotESigMeaningRequiredIOComboChanged},
            {m_comboESigCertAndTestimonyIO, &D::slotESigCertAndTestimonyIOComboChanged},
        };
        // Done after m_groups is filled, since the slots look their group up there. QOverload
        // picks the int form of the signal, and the slots simply take no argument.
        for (const auto& pair : selectorSlots)
            connect(pair.first, QOverload<int>::of(&QComboBox::currentIndexChanged), this, pair.second);
    }
    // The template belongs to branches and the options to mainlines, so one of the two tabs goes
    // in either mode.
    RemoveTab(m_bMainlineMode ? m_tabpageTemplate : m_tabpageOptions);
    // Chosen after the removal, so the dialog opens on the general tab whatever page the form had
    // in front.
    m_ptab->setCurrentWidget(m_tabpageGeneral);
}

// ---------------------------------------------------------------- loading

bool CMOXPropertiesBranchDlg::GetPropertiesToDlg() {
    // Wraps LoadProperties with the check for a connection object and with the failure message;
    // its result decides whether exec shows the dialog.
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return false;
    const uint8_t status = LoadProperties();
    // Uses the parent window for the message because this runs from the constructor, when the
    // dialog itself is not on screen.
    MOXShowStatusFailure(parentWidget(), CZQString("Error getting branch info: "), CMOXResult::Of(status),
                         g_ppixmapProperties);
    return status == kCmdStatusOK;
}

// Fetches everything first, then fills the tabs, and last lays the user's rights and the branch's
// state over the controls. That order matters: the later steps read boxes the tabs have set and
// disable what earlier steps enabled. It returns the first status that stops it, or the status of
// the last request whose result it keeps.
uint8_t CMOXPropertiesBranchDlg::LoadProperties() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc->Comms();
    // Holds the connection for all requests of this function and is released when it returns.
    CMOXConnectionScope connection(doc);
    if (!connection.IsConnected()) return connection.Status();
    CMOXBranch* branch = nullptr;
    CMOXMainlineOptions* options = nullptr;
    // The mainline form of the call also returns the options record. In branch mode that pointer
    // stays null.
    uint8_t status = m_bMainlineMode
                         ? comms->GetBranchProperties(m_strMainline, m_strBranch, branch, m_securityMode, options, true)
                         : comms->GetBranchProperties(m_strMainline, m_strBranch, branch, m_securityMode, true);
    // Both results are taken into ownership before the status is looked at, so what a failed call
    // may have returned is freed as well.
    m_pBranch.reset(branch);
    std::unique_ptr<CMOXMainlineOptions> ownedOptions(options);
    // Without the right no history is requested, and a history request that fails stops the whole
    // load.
    if (status == kCmdStatusOK && m_bHistoryRight) {
        CMOXEventList* events = nullptr;
        status = comms->GetBranchHistory(m_strMainline, m_strBranch, events);
        m_pHistoryEvents.reset(events);
    }
    if (status != kCmdStatusOK) return status;
    if (m_bMainlineMode) {
        // A good status without options would leave the options tab with nothing to show or
        // compare against, so it is turned into a failure.
        if (!ownedOptions) return kCmdStatusMissingParameter;
        SetMainlineOptionsToDlg(*ownedOptions);
        // The record can go now, because SetMainlineOptionsToDlg has cloned what the dialog needs
        // later, the global options among it.
        ownedOptions.reset();
    }
    // The parent branch's labels name a label criteria.
    if (m_pBranch && m_pBranch->m_parentBranchID != CMOXBranch::kNoBranchID &&
        m_pBranch->m_basedOnLabelID != 0xFFFFFFFFu) {
        CMOXBranchList* list = nullptr;
        // This status is not kept: if the list cannot be had, the dialog still opens and the
        // criteria reads "Label: " with no name after it.
        if (comms->GetBranchList(m_strMainline, list) == kCmdStatusOK && list) {
            std::unique_ptr<CMOXBranchList> branches(list);
            if (const CMOXBranch* parent = branches->FindBranch(m_pBranch->m_parentBranchID, m_strMainline)) {
                CMOXEnhancedLabelList* labels = nullptr;
                bool pending = false;
                comms->GetEnhancedLabelList(labels, pending, m_strMainline, parent->m_name, CZQString());
                m_pLabels.reset(labels);
            }
        }
    }
    // Must run before the state checks below, because it sets the Active box they read, and after
    // the labels were fetched, because it shows their name.
    SetDataOnGeneralTab();
    SetDataOnSecurityTab();
    if (!m_bMainlineMode && m_pBranch) SetDataOnTemplateTab();

    const bool isMainline = m_pBranch && m_pBranch->IsMainline();
    m_pcheckBoxFrozen->setEnabled(m_bFreezeRight);
    for (QCheckBox* box : {m_pcheckBoxActive, m_pcheckBoxCacheOnDemand, m_pcheckBoxHidden})
        box->setEnabled(m_bChangeAttributesRight);
    if (!m_bChangeAttributesRight) {
        m_peditComments->setReadOnly(true);
        SetQtWidgetReadOnly(m_peditComments, WindowColour(this), false);
    }
    // Overrides the loop above, which enabled the box by right alone: caching on demand is not
    // offered for a mainline.
    if (isMainline) m_pcheckBoxCacheOnDemand->setEnabled(false);
    // Case sensitivity can be turned on but not off again, so the box is open for an active
    // mainline that does not have it yet, and for a user who may change attributes. Testing
    // isMainline first also guards the use of m_pBranch.
    m_pcheckboxCaseSensitive->setEnabled(
        isMainline && !(m_pBranch->m_flags & (CMOXBranch::kFlagCaseSensitive | CMOXBranch::kFlagInactive)) &&
        m_bChangeAttributesRight);
    // An inactive branch keeps its Active box, so it can be made active again, but frozen state,
    // caching and security are closed.
    if (!m_pcheckBoxActive->isChecked()) {
        m_pcheckBoxFrozen->setEnabled(false);
        m_pcheckBoxCacheOnDemand->setEnabled(false);
        // Clearing the right and not just the controls also makes accept skip the security choice.
        m_bEditSecurityRight = false;
        if (isMainline) {
            // An inactive mainline loses its history and security tabs too. Both rights have to be
            // cleared before the tests below that act on them.
            m_bHistoryRight = false;
            m_bViewSecurityRight = false;
            m_peditComments->setReadOnly(true);
            SetQtWidgetReadOnly(m_peditComments, WindowColour(this), false);
        }
    }
    if (m_bHistoryRight) {
        // Asks for the user list with this dialog as parent, ahead of the history tab, which looks
        // up every event's user in it.
        if (doc->ClientCache()) doc->ClientCache()->GetUserSummaryList(this, false);
        SetDataOnHistoryTab();
    } else {
        RemoveTab(m_tabpageHistory);
    }
    // Three cases follow: no view right removes the tab, an edit right leaves it open, and a view
    // right alone leaves it readable but locked.
    if (!m_bViewSecurityRight) {
        RemoveTab(m_tabpageSecurity);
        m_buttonOK->hide();
        m_buttonCancel->setText(Tr("Close"));
    } else if (m_bEditSecurityRight) {
        CMOXBranchList* list = nullptr;
        // Assigned to status, so unlike the label lookup above, a failure here becomes the result
        // of loading and keeps the dialog from opening.
        status = comms->GetBranchList(m_strMainline, list);
        std::unique_ptr<CMOXBranchList> branches(list);
        if (status == kCmdStatusOK && branches && m_pBranch) {
            for (uint32_t i = 1; i <= branches->GetCount(); ++i) {
                const CMOXBranch* b = branches->FetchMOXBranchAt(i);
                if (!b || b->GetDBRecordID() != m_pBranch->m_parentBranchID) continue;
                // A branch cannot be set to inherit security from a restricted parent. The search
                // ends at the parent, whether restricted or not.
                if (b->m_flags & CMOXBranch::kFlagRestricted) m_radioInherit->setEnabled(false);
                break;
            }
        }
    } else {
        m_comboOwnSecurityInitial->hide();
        for (QRadioButton* radio : {m_radioAllBranches, m_radioOwnSecurity, m_radioInherit}) radio->setEnabled(false);
        m_buttonOK->hide();
        m_buttonCancel->setText(Tr("Close"));
    }
    SetDataOnIndexTab();
    // Workspaces (type 0) and snapshots (type 2) cannot have indexing switched on, nor can a user
    // without the index right.
    m_checkBoxIndexingOn->setEnabled(m_pBranch && m_pBranch->m_type != 0 && m_pBranch->m_type != 2 && m_bIndexRight);
    // Comes after the places that hide OK for security reasons: whoever may change something on
    // another tab still needs the button.
    if (m_bChangeAttributesRight || m_bFreezeRight || m_bAddFileRight || m_bIndexRight) m_buttonOK->show();
    if (m_pBranch) {
        // Makes the record's ids readable through the field's What's This help without giving them
        // room on the form.
        m_peditBranchType->setWhatsThis(
            QStringLiteral("*** DEBUG: internal info ***\n BranchID: [%1]\n Parent BranchID: [%2]\n Root "
                           "ArchiveRepoID: [%3]")
                .arg(ToQString(Unsigned(m_pBranch->GetDBRecordID())))
                .arg(ToQString(Unsigned(m_pBranch->m_parentBranchID)))
                .arg(ToQString(Unsigned(m_pBranch->m_baseRepositoryID))));
    }
    return status;
}

void CMOXPropertiesBranchDlg::SetDataOnGeneralTab() {
    // With no branch nothing is filled and no box is connected, so the toggle slots cannot be
    // reached by a click.
    if (!m_pBranch) return;
    const CMOXBranch& b = *m_pBranch;
    m_peditBranch->setText(ToShownQString(b.m_name));
    const bool isMainline = b.IsMainline();
    switch (b.m_type) {
        case 0:
            m_peditBranchType->setText(Tr("Workspace"));
            m_pcheckboxCaseSensitive->hide();
            break;
        case 2:
            m_peditBranchType->setText(Tr("Snapshot"));
            m_pcheckboxCaseSensitive->hide();
            break;
        // Type 1 stands for baselines and mainlines alike; IsMainline tells them apart.
        case 1:
            if (!isMainline) {
                m_peditBranchType->setText(Tr("Baseline"));
                m_pcheckboxCaseSensitive->hide();
            } else {
                const uint32_t f = b.m_flags;
                const char* text = "Mainline";
                // The first match wins, so one text is shown even when several flags are set.
                // Inactive hides the format, and the test for both format flags must stand before
                // the tests for one, or the combined text would not be reached.
                if (f & CMOXBranch::kFlagInactive)
                    text = "Mainline, inactive";
                else if ((f & CMOXBranch::kFlagOldDatabaseFormat) && (f & CMOXBranch::kFlagNonRDBMSFormat))
                    text = "Mainline, old non-RDBMS format";
                else if (f & CMOXBranch::kFlagNonRDBMSFormat)
                    text = "Mainline, non-RDBMS format";
                else if (f & CMOXBranch::kFlagOldDatabaseFormat)
                    text = "Mainline, old format";
                else if (f & CMOXBranch::kFlagCacheLoadError)
                    text = "Mainline, error loading";
                m_peditBranchType->setText(Tr(text));
                // A mainline has no parent, so the origin fields and the choice to inherit
                // security are hidden.
                m_labelCreatedFrom->hide();
                m_peditCreatedFrom->hide();
                m_radioInherit->hide();
            }
            break;
        default:
            break;
    }
    if (!isMainline) m_peditCreatedFrom->setText(ToShownQString(b.m_rootRepositoryPath));
    // One buffer serves the date calls in turn. Each result is turned into a QString at once,
    // before the next call writes to it.
    CZQString text;
    m_peditCreatedTime->setText(ToQString(b.m_created.GetShortDateTimeLocal(text, true, false)));
    m_peditLastModified->setText(ToQString(b.m_lastModified.GetShortDateTimeLocal(text, true, false)));
    CMOXClientDoc* doc = GetClientDoc();
    if (doc && doc->ClientCache()) {
        // The record holds just the creator's id. If the list has no user with it, the field stays
        // as it was.
        if (auto users = doc->ClientCache()->GetUserSummaryList(nullptr, false)) {
            for (const CMOXUserDetail* user : *users)
                if (user && user->GetDBRecordID() == b.m_createdByUserID) {
                    m_peditCreateBy->setText(ToShownQString(user->m_userName));
                    break;
                }
        }
    }
    QString criteria;
    // The basis comes in ranges, one per kind of criteria. A value of 8, for example, lies in 7 to
    // 10 and gives "Label: " plus the name found in m_pLabels. Values outside 1 to 14 leave the
    // text empty.
    const int basis = b.m_creationBasis;
    if (basis == 1 || basis == 2) {
        criteria = Tr("Latest version");
    } else if (basis >= 3 && basis <= 6) {
        criteria = Tr("Timestamp: ") + ToQString(b.m_basedOnTimestamp.GetShortDateTimeLocal(text, true, false));
    } else if (basis >= 7 && basis <= 10) {
        criteria = Tr("Label: ");
        if (const CMOXEnhancedLabel* l = m_pLabels ? m_pLabels->FindMOXLabel(b.m_basedOnLabelID) : nullptr)
            criteria += ToShownQString(l->m_name);
    } else if (basis >= 11 && basis <= 14) {
        criteria = Tr("Latest version in state: ");
        // Held in a variable so that the list outlives the state pointer taken from it.
        std::shared_ptr<CMOXStateList> states =
            doc && doc->ClientCache() ? doc->ClientCache()->GetStateList(nullptr) : nullptr;
        if (const CMOXState* s = states ? states->FindStateWithStateID(b.m_basedOnStateID) : nullptr)
            criteria += ToShownQString(s->GetName());
    }
    m_peditCreationCriateria->setText(criteria);
    m_pcheckBoxFrozen->setChecked(b.m_flags & CMOXBranch::kFlagFrozen);
    // The box shows the opposite of the stored flag; accept turns it round again.
    m_pcheckBoxActive->setChecked(!(b.m_flags & CMOXBranch::kFlagInactive));
    m_pcheckBoxCacheOnDemand->setChecked(b.m_flags & CMOXBranch::kFlagCachedOnDemand);
    m_pcheckBoxHidden->setChecked(b.m_flags & CMOXBranch::kFlagHidden);
    m_pcheckboxCaseSensitive->setChecked(b.m_flags & CMOXBranch::kFlagCaseSensitive);
    SetShownField(m_peditComments, b.m_comments);
    // Connected to clicked and not toggled, so setting a box from code, here or when a question is
    // answered with No, does not ask the user again. This function must run once per dialog, or a
    // click would ask twice.
    connect(m_pcheckBoxFrozen, &QCheckBox::clicked, this, &CMOXPropertiesBranchDlg::slotToggleFrozen);
    connect(m_pcheckBoxActive, &QCheckBox::clicked, this, &CMOXPropertiesBranchDlg::slotToggleActive);
    connect(m_pcheckBoxCacheOnDemand, &QCheckBox::clicked, this, &CMOXPropertiesBranchDlg::slotToggleCacheOnDemand);
    connect(m_pcheckBoxHidden, &QCheckBox::clicked, this, &CMOXPropertiesBranchDlg::slotToggleHidden);
    connect(m_pcheckboxCaseSensitive, &QCheckBox::clicked, this, &CMOXPropertiesBranchDlg::slotToggleCaseSensitive);
}

void CMOXPropertiesBranchDlg::SetDataOnSecurityTab() {
    if (!m_pBranch) {
        for (QRadioButton* radio : {m_radioAllBranches, m_radioOwnSecurity, m_radioInherit}) {
            // A checked button in an exclusive set cannot be unchecked, so exclusiveness is lifted
            // for the moment.
            radio->setAutoExclusive(false);
            radio->setChecked(false);
            radio->setAutoExclusive(true);
            radio->setEnabled(false);
        }
        m_comboOwnSecurityInitial->hide();
        m_buttonOK->hide();
    } else {
        const bool isMainline = m_pBranch->IsMainline();
        // Mode 0 means the security for all branches, 1 the branch's own and 2 the parent's;
        // accept sends the same numbers back. The box of starting points matters when switching to
        // own security, so it is hidden in mode 1.
        switch (m_securityMode) {
            case 0:
                m_radioAllBranches->setChecked(true);
                m_comboOwnSecurityInitial->clear();
                m_comboOwnSecurityInitial->addItem(Tr(kInitialSecurity[0]));
                // A mainline has no parent to copy from, so for it the third text stands at
                // position 1 and not 2.
                if (!isMainline) m_comboOwnSecurityInitial->addItem(Tr(kInitialSecurity[1]));
                m_comboOwnSecurityInitial->addItem(Tr(kInitialSecurity[2]));
                m_comboOwnSecurityInitial->setCurrentIndex(0);
                SetQtMinimumWidthToSizeHint(m_comboOwnSecurityInitial, false);
                break;
            case 1:
                m_radioOwnSecurity->setChecked(true);
                m_comboOwnSecurityInitial->hide();
                break;
            case 2:
                m_radioInherit->setChecked(true);
                m_comboOwnSecurityInitial->clear();
                for (const char* text : kInitialSecurity) m_comboOwnSecurityInitial->addItem(Tr(text));
                // Preselects copying the parent's security, which matches what an inheriting
                // branch has now.
                m_comboOwnSecurityInitial->setCurrentIndex(1);
                SetQtMinimumWidthToSizeHint(m_comboOwnSecurityInitial, false);
                break;
            default:
                break;
        }
        if (isMainline) m_radioInherit->setEnabled(false);
        const uint32_t f = m_pBranch->m_flags;
        // Closes the security choices and OK together. LoadProperties may bring OK back afterwards
        // for users who can change something on other tabs.
        auto lock = [this] {
            m_comboOwnSecurityInitial->setEnabled(false);
            for (QRadioButton* radio : {m_radioAllBranches, m_radioOwnSecurity, m_radioInherit})
                radio->setEnabled(false);
            m_buttonOK->hide();
            m_buttonCancel->setText(Tr("Close"));
        };
        if (f & CMOXBranch::kFlagFrozen) lock();
        // An error in loading the branch itself locks the tab. The error of another branch,
        // handled below, merely shows a notice, and gives way to the frozen state.
        if (f & CMOXBranch::kFlagCacheLoadError) {
            m_labelFrozen->setText(Tr("There was an error loading this branch."));
            lock();
        } else if ((f & CMOXBranch::kFlagLoadError) && !(f & CMOXBranch::kFlagFrozen)) {
            m_labelFrozen->setText(Tr("There was an error loading a branch of this mainline."));
        }
    }
    // Own security opens the box of starting points and the other two close it. Qt unchecks the
    // old button before the new one reports, so the new button's setting stands: going from all
    // branches to inherit, the box is enabled for a moment and then disabled.
    connect(m_radioAllBranches, &QRadioButton::toggled, m_comboOwnSecurityInitial, &QWidget::setDisabled);
    connect(m_radioOwnSecurity, &QRadioButton::toggled, m_comboOwnSecurityInitial, &QWidget::setEnabled);
    connect(m_radioInherit, &QRadioButton::toggled, m_comboOwnSecurityInitial, &QWidget::setDisabled);
}

// ---------------------------------------------------------------- history and index

CZQString CMOXPropertiesBranchDlg::EventUserName(const CZQString& recorded) const {
    // Maps the name recorded with an event to the user's present name. Without a user list, or
    // when nobody matches, the recorded name is returned, so an event of an unknown user keeps its
    // name.
    CMOXClientDoc* doc = GetClientDoc();
    auto users = doc && doc->ClientCache() ? doc->ClientCache()->GetUserSummaryList(nullptr, false) : nullptr;
    if (!users) return recorded;
    // Present names are tried for all users before old ones. If "build" was renamed to "ci" and a
    // new user "build" was added, an event by "build" goes to the new user.
    for (const CMOXUserDetail* user : *users)
        if (user && user->m_userName.Compare(recorded, true) == 0) return user->m_userName;
    for (const CMOXUserDetail* user : *users)
        if (user && user->DoesOldUsernameExist(recorded)) return user->m_userName;
    return recorded;
}

void CMOXPropertiesBranchDlg::SetDataOnHistoryTab() {
    m_comboFilterUser->clear();
    m_comboFilterAction->clear();
    auto* actions = new QListWidget();
    // The box borrows a list widget so that its entries can carry an event type and be sorted. Qt
    // wants the list's model set on the box before the list becomes its view.
    m_comboFilterAction->setModel(actions->model());
    m_comboFilterAction->setView(actions);
    // The users by their own names, sorted as the names read; each entry
    // shows its name and keeps its bytes for the filter.
    std::map<QString, CZQString> names;
    // Types already seen, so the filter offers those that occur in this history, once each.
    std::vector<int> types;
    const uint32_t count = m_pHistoryEvents ? m_pHistoryEvents->GetCount() : 0;
    for (uint32_t i = 1; i <= count; ++i) {
        const CMOXEvent* e = m_pHistoryEvents->FetchMOXEventAt(i);
        if (!e) continue;
        const CZQString name = EventUserName(e->GetUserName());
        // The map both sorts and drops duplicates: a user with ten events gives one entry.
        names.emplace(ToQString(name), name);
        if (std::find(types.begin(), types.end(), int(e->GetEventType())) == types.end())
            types.push_back(int(e->GetEventType()));
    }
    for (const auto& name : names) AddShownName(*m_comboFilterUser, name.second);
    for (int type : types) {
        auto* item = new QListWidgetItem(
            QString::fromUtf8(CMOXEvent::GetBasicDescription(static_cast<MOXEventType>(type), false)), actions);
        // slotUpdateHistoryListBasedOnCombos filters by this number, not by the translated text.
        item->setData(Qt::UserRole, type);
    }
    // Sorted before "All Actions" goes in, which would otherwise be sorted in among the others and
    // lose its place at the top.
    actions->sortItems(Qt::AscendingOrder);
    m_comboFilterUser->insertItem(0, Tr("All Users"));
    // Carries no type, which the filter reads as 0 and takes to mean no restriction.
    m_comboFilterAction->insertItem(0, Tr("All Actions"));
    m_comboFilterUser->setCurrentIndex(0);
    m_comboFilterAction->setCurrentIndex(0);
    SetQtMinimumWidthToSizeHint(m_comboFilterUser, true);
    SetQtMinimumWidthToSizeHint(m_comboFilterAction, true);
    m_treewidgetHistory->setRootIsDecorated(false);
    m_treewidgetHistory->setSelectionMode(QAbstractItemView::SingleSelection);
    // Starts with the timestamp column in descending order, newest events first.
    m_treewidgetHistory->Sort(1, Qt::DescendingOrder, -1, Qt::AscendingOrder);
    // The activated signal comes from the user's choice, not from setCurrentIndex, so the setup
    // above triggers no filtering and the list is filled by the call further down.
    connect(m_comboFilterUser, QOverload<int>::of(&QComboBox::activated), this,
            &CMOXPropertiesBranchDlg::slotUpdateHistoryListBasedOnCombos);
    connect(m_comboFilterAction, QOverload<int>::of(&QComboBox::activated), this,
            &CMOXPropertiesBranchDlg::slotUpdateHistoryListBasedOnCombos);
    connect(m_treewidgetHistory, &QTreeWidget::itemSelectionChanged, this,
            &CMOXPropertiesBranchDlg::slotUpdateDetailsButton);
    connect(m_treewidgetHistory, &QTreeWidget::itemActivated, this, &CMOXPropertiesBranchDlg::slotShowHistoryDetails);
    connect(m_buttonDetails, &QPushButton::clicked, this, &CMOXPropertiesBranchDlg::slotShowHistoryDetails);
    slotUpdateHistoryListBasedOnCombos();
    // Has to follow the filling, as the widths are taken from the contents.
    VRQt_ResizeQTreeWidgetColumnsToContents(m_treewidgetHistory, -1);
}

void CMOXPropertiesBranchDlg::slotUpdateHistoryListBasedOnCombos() {
    // Rebuilds the rows from m_pHistoryEvents, which stays whole, so widening the filter again
    // needs no request to the server.
    m_treewidgetHistory->clear();
    int type = 0;
    // The type is read from the list widget behind the box. If the cast fails or no entry is
    // current, type stays 0 and all actions pass.
    if (auto* actions = qobject_cast<QListWidget*>(m_comboFilterAction->view()))
        if (QListWidgetItem* item = actions->item(m_comboFilterAction->currentIndex()))
            type = item->data(Qt::UserRole).toInt();
    // "All Users" stands first; any other entry names a user, as its bytes
    // or, for an entry of the box's own, as its text.
    const bool allUsers = m_comboFilterUser->currentIndex() <= 0;
    const QString chosen = ToQString(CurrentRawName(*m_comboFilterUser));
    CMOXClientDoc* doc = GetClientDoc();
    auto users = doc && doc->ClientCache() ? doc->ClientCache()->GetUserSummaryList(nullptr, false) : nullptr;
    const uint32_t count = m_pHistoryEvents ? m_pHistoryEvents->GetCount() : 0;
    for (uint32_t i = 1; i <= count; ++i) {
        CMOXEvent* e = m_pHistoryEvents->FetchMOXEventAt(i);
        if (!e) continue;
        const QString recorded = ToQString(e->GetUserName());
        // The filter offers present names while events keep the recorded ones. The direct
        // comparison finds events recorded under the chosen name; the search below adds those
        // recorded under an old name of that user.
        bool passes = allUsers || recorded.compare(chosen, Qt::CaseInsensitive) == 0;
        if (!passes && users)
            for (const CMOXUserDetail* user : *users)
                if (user && user->DoesOldUsernameExist(e->GetUserName()) &&
                    ToQString(user->m_userName).compare(chosen, Qt::CaseInsensitive) == 0) {
                    passes = true;
                    break;
                }
        if (!passes || (type != 0 && type != int(e->GetEventType()))) continue;
        auto* row = new CMOXTreeWidgetItem(m_treewidgetHistory);
        row->setText(0, ToShownQString(e->GetUserName()));
        CZQString when;
        // The cell gets the time itself along with its text, so that sorting can follow the time
        // and not the way it is written.
        row->setDateTime(1, e->GetTimestamp(), true, e->GetTimestamp().GetShortDateTimeLocal(when, false, false));
        row->setText(2, QString::fromUtf8(CMOXEvent::GetBasicDescription(e->GetEventType(), false)));
        row->setText(3, ToShownQLine(e->GetComment()).trimmed());
        // The row points at the event and does not own it, so m_pHistoryEvents must outlive the
        // rows. slotShowHistoryDetails reads the pointer back.
        row->setData(0, Qt::UserRole, QVariant::fromValue<void*>(e));
    }
    m_treewidgetHistory->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    slotUpdateDetailsButton();
}

void CMOXPropertiesBranchDlg::slotUpdateDetailsButton() {
    // With a row selected, Enter should open its details, so Details becomes the default button,
    // except while OK or Cancel has the focus. Without one the default goes back to OK.
    if (m_treewidgetHistory->GetSelectedItemsCount() > 0) {
        m_buttonDetails->setEnabled(true);
        if (!m_buttonOK->hasFocus() && !m_buttonCancel->hasFocus()) m_buttonDetails->setDefault(true);
    } else {
        m_buttonDetails->setEnabled(false);
        if (!m_buttonCancel->hasFocus()) m_buttonOK->setDefault(true);
    }
}

void CMOXPropertiesBranchDlg::slotShowHistoryDetails() {
    const QTreeWidgetItem* selected = m_treewidgetHistory->GetFirstSelectedItem();
    // Double-clicks and the button lead here alike, and there is nothing to open without a
    // selected row.
    if (!selected) return;
    // The rows as shown, filtered and sorted; the details step through them.
    auto* events = new LList(sizeof(CMOXEvent*), 0);
    uint32_t position = 0;
    for (int i = 0; i < m_treewidgetHistory->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = m_treewidgetHistory->topLevelItem(i);
        auto* event = static_cast<CMOXEvent*>(row->data(0, Qt::UserRole).value<void*>());
        if (!event) continue;
        // Adds the pointer at the end of the list; the events still belong to m_pHistoryEvents.
        events->InsertItemsAt(1, LArray::index_Last, &event);
        // Positions count from 1, so the number of entries right after adding the selected row is
        // its position: the third row shown gives 3.
        if (row == selected) position = events->GetCount();
    }
    if (events->GetCount() == 0) {
        // An empty list is freed here; a filled one is passed on to the details call.
        delete events;
        return;
    }
    MOXShowBranchHistoryDetails(GetClientDoc(), this, m_pBranch ? m_pBranch->m_name : m_strBranch, events, position);
}

void CMOXPropertiesBranchDlg::SetDataOnIndexTab() {
    // Rests on the stored flag and not on what the box says, so the page describes the branch as
    // the server has it.
    const bool on = m_pBranch && (m_pBranch->m_flags & CMOXBranch::kFlagIndexingOn);
    m_checkBoxIndexingOn->setChecked(on);
    if (!on) {
        m_stackIndexDetails->setCurrentWidget(pageIndexingOff);
        return;
    }
    const CMOXBranchIndexInfo& info = m_pBranch->m_indexInfo;
    // States 0 and 1 are waiting and running and share the progress page, -1 is not indexed, and 2
    // is complete. Another state leaves the page as it is.
    switch (info.m_indexState) {
        case 0:
        case 1:
            m_stackIndexDetails->setCurrentWidget(pageIndexingInProgress);
            progressBarInProgress->setValue(int(info.m_progress));
            labelInProgress->setText(info.m_indexState == 1 ? Tr("Indexing in progress") : Tr("Waiting"));
            break;
        case -1:
            m_stackIndexDetails->setCurrentWidget(pageNotIndexed);
            break;
        case 2: {
            m_stackIndexDetails->setCurrentWidget(pageIndexingComplete);
            const int32_t size = static_cast<int32_t>(info.m_sizeMB);
            // Sizes are whole megabytes, so zero or less is shown as "< 1 MB" and not as "0 MB".
            labelCompleteSizeDetail->setText((size <= 0 ? QStringLiteral("< 1") : QString::number(size)) +
                                             QStringLiteral(" MB"));
            const uint32_t seconds = info.m_initialIndexingSeconds;
            // Whole minutes, rounded down: 59 seconds show "< 1 min" and 150 seconds show "2 min".
            labelCompleteIndexingTimeDetail->setText(
                (seconds < 60 ? QStringLiteral("< 1") : QString::number(seconds / 60)) + QStringLiteral(" min"));
            labelCompleteHealthDetail->setText(info.m_health == 1 ? Tr("Corrupt") : Tr("Healthy"));
            labelCompleteAverageSearchTimeDetail->setText(QString::number(info.m_averageSearchMilliseconds) +
                                                          QStringLiteral(" ms"));
            QDateTime local;
            GetQDateTimeLocal(info.m_lastUpdate, local);
            labelCompleteLastUpdateDetail->setText(local.toString(Qt::TextDate));
            textEditCompleteLocationDetail->setPlainText(ToShownQText(info.m_location, false));
            // Draws a full bar as tall as the dialog's text, since a complete index stands at 100
            // percent.
            const QVariant bar =
                VRQTreeViewUtils::GenerateGraphForPercentFld(QFontMetrics(font()).height(), 100.0, false, false);
            labelCompleteStatusPixmap->setPixmap(bar.value<QPixmap>());
            QPixmap* health = info.m_health == 1 ? g_ppixmapBranchIndexCorrupted : g_ppixmapBranchIndexHealthy;
            if (health) labelCompleteHealthPixmap->setPixmap(*health);
            break;
        }
        default:
            break;
    }
}

// ---------------------------------------------------------------- options

void CMOXPropertiesBranchDlg::SetIOCombo(bool overridden, QComboBox* selector) {
    if (!selector) return;
    // If this changes the entry, the selector's slot runs at once and applies the group. If the
    // entry was already right no signal comes, and the caller has to apply it.
    selector->setCurrentIndex(selector->findText(QString::fromUtf8(overridden ? kOverride : kInherit)));
}

bool CMOXPropertiesBranchDlg::IsIOComboSetToOverride(const QComboBox* selector) {
    // The counterpart of SetIOCombo, comparing positions. A null selector counts as inherit.
    return selector && selector->currentIndex() == selector->findText(QString::fromUtf8(kOverride));
}

const CMOXPropertiesBranchDlg::Group* CMOXPropertiesBranchDlg::GroupOf(const QComboBox* selector) const {
    // The pointer returned leads into m_groups, which is not changed after set-up, so it stays
    // valid while the dialog lives.
    for (const Group& g : m_groups)
        if (g.selector == selector) return &g;
    return nullptr;
}

void CMOXPropertiesBranchDlg::FillExtensionList(const CMOXOptions& from) {
    // Starts from an empty tree, since this runs at loading and again whenever the selector goes
    // back to Inherit.
    m_treewidgetExtensionsToAutoMap->clear();
    for (int type : kListedFileTypes) {
        auto* row = new CMOXTreeWidgetItem(m_treewidgetExtensionsToAutoMap);
        row->setText(0, ToQString(GetDescriptionForFileType(static_cast<enumMOXFileType>(type), false)));
        CZQString extensions;
        from.GetFileExtensionsForFileType(type, extensions);
        row->setText(1, ToShownQText(extensions, false));
        // Kept with the row because sorting changes the rows' order; slotEditExtensionsForFileType
        // needs the type.
        row->setData(0, Qt::UserRole, type);
    }
    m_treewidgetExtensionsToAutoMap->Sort(0, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

void CMOXPropertiesBranchDlg::ApplySelector(const Group& group) {
    // The file types also have a button and a working copy to look after, which their own slot
    // does.
    if (group.fileTypes) {
        slotSetFileExtensionsIOComboChanged();
        return;
    }
    const bool overridden = IsIOComboSetToOverride(group.selector);
    if (group.thumbnails) {
        if (overridden) {
            // Overriding opens the check box, and the box in turn decides about the size fields.
            m_checkUseThumbnails->setEnabled(true);
            slotCheckUseThumbnailsChanged();
        } else {
            // Set before the controls are disabled, because a change here fires
            // slotCheckUseThumbnailsChanged, which could enable the size fields again. When show
            // sets the same state afterwards nothing changes, so no signal undoes the disabling.
            m_checkUseThumbnails->setChecked(m_globalOptions.GetEnableThumbnails());
            for (QWidget* w : group.values + group.labels) w->setEnabled(false);
            group.show(m_globalOptions);
        }
        return;
    }
    for (QWidget* w : group.values + group.labels) w->setEnabled(overridden);
    // Inheriting shows the global values in place of the mainline's own. Going to Override leaves
    // them standing, so the user starts from what was in effect.
    if (!overridden) group.show(m_globalOptions);
}

void CMOXPropertiesBranchDlg::slotSetFileExtensionsIOComboChanged() {
    if (IsIOComboSetToOverride(m_comboSetFileExtensionsIO)) {
        m_treewidgetExtensionsToAutoMap->setEnabled(true);
        m_buttonEditExtensions->setEnabled(true);
        // The override starts as a copy of the global mapping, the same as the tree shows at that
        // moment. While loading is under way the copy is skipped, as SetMainlineOptionsToDlg fills
        // the working map with the mainline's own mapping afterwards.
        if (m_bOptionsLoaded) m_globalOptions.GetFileExtensionToFileTypeList().Clone(m_workingExtensionMap);
    } else {
        m_treewidgetExtensionsToAutoMap->setEnabled(false);
        m_buttonEditExtensions->setEnabled(false);
        FillExtensionList(m_globalOptions);
        // A mainline that inherits has no mapping of its own, so edits made under Override are
        // dropped.
        if (m_bOptionsLoaded) m_workingExtensionMap.EmptyListAndDeleteContents();
    }
}

void CMOXPropertiesBranchDlg::slotEditExtensionsForFileType() {
    QTreeWidgetItem* row = m_treewidgetExtensionsToAutoMap->GetFirstSelectedItem();
    if (!row) return;
    const int32_t type = row->data(0, Qt::UserRole).toInt();
    // The dialog called here works on m_workingExtensionMap. Nothing reaches the server until
    // accept collects the options.
    if (MOXMapFileExtensionsToFileType(this, GetClientDoc(), m_workingExtensionMap, type) != QDialog::Accepted)
        return;
    CZQString extensions;
    m_workingExtensionMap.GetFileExtensionsForFileType(type, extensions);
    // Read back from the map and not from the dialog, so the row shows what is going to be saved.
    row->setText(1, ToShownQText(extensions, false));
}

// Makes the slot for one selector. The name is pasted into both the slot and the combo box member,
// so the two must follow the same pattern. A selector without a group does nothing.
#define MOX_SELECTOR_SLOT(name)                                                                            \
    void CMOXPropertiesBranchDlg::slot##name##IOComboChanged() {                                           \
        if (const Group* g = GroupOf(m_combo##name##IO)) ApplySelector(*g);                                \
    }
// SetFileExtensions is absent from this list on purpose of its separate slot above; ApplySelector
// calls that slot for its group, so generating one here would define it twice.
MOX_SELECTOR_SLOT(ExpandKeywords)
MOX_SELECTOR_SLOT(MultiUserCheckout)
MOX_SELECTOR_SLOT(AllowCheckinWithoutCheckout)
MOX_SELECTOR_SLOT(StateChangeCheckIn)
MOX_SELECTOR_SLOT(MinCommentCheckin)
MOX_SELECTOR_SLOT(MinCommentAdd)
MOX_SELECTOR_SLOT(MinCommentRename)
MOX_SELECTOR_SLOT(MinCommentMove)
MOX_SELECTOR_SLOT(MinCommentShare)
MOX_SELECTOR_SLOT(MinCommentRemove)
MOX_SELECTOR_SLOT(MinCommentRestore)
MOX_SELECTOR_SLOT(MinCommentPromoteRebase)
MOX_SELECTOR_SLOT(MinCommentDuplicateChanges)
MOX_SELECTOR_SLOT(MinCommentLabel)
MOX_SELECTOR_SLOT(MinCommentBranchActions)
MOX_SELECTOR_SLOT(MinCommentCodeReviewNotes)
MOX_SELECTOR_SLOT(MinCommentCodeReviewComments)
MOX_SELECTOR_SLOT(MinCommentStateChange)
MOX_SELECTOR_SLOT(UnicodeOptions)
MOX_SELECTOR_SLOT(Thumbnails)
MOX_SELECTOR_SLOT(LargeFiles)
MOX_SELECTOR_SLOT(Changelists)
MOX_SELECTOR_SLOT(RetainHistoricChangelists)
MOX_SELECTOR_SLOT(IgnoreFilesByExtension)
MOX_SELECTOR_SLOT(IgnoreFilesByName)
MOX_SELECTOR_SLOT(ESigRetryLimit)
MOX_SELECTOR_SLOT(ESigUsernameRequired)
MOX_SELECTOR_SLOT(ESigMeaningRequired)
MOX_SELECTOR_SLOT(ESigCertAndTestimony)
#undef MOX_SELECTOR_SLOT

void CMOXPropertiesBranchDlg::slotCheckUseThumbnailsChanged() {
    // Sizes can be edited only while thumbnails are in use. Reached by the box's own signal and by
    // ApplySelector when the group is overridden.
    const bool on = m_checkUseThumbnails->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(m_labelThumbnailSize), static_cast<QWidget*>(m_editThumbnailWidth),
                       static_cast<QWidget*>(m_labelThumbnailX), static_cast<QWidget*>(m_editThumbnailHeight),
                       static_cast<QWidget*>(m_labelThumbPixels)})
        w->setEnabled(on);
}

void CMOXPropertiesBranchDlg::slotESigCertAndTestimonyTextChanged() {
    // Holds the text to 255 characters, since a QTextEdit has no length limit of its own. A text
    // of 300 characters, pasted in for instance, is cut to its first 255.
    const QString text = m_textESigCertAndTestimony->toPlainText();
    if (text.size() < 256) return;
    // Setting the shortened text would fire textChanged and enter this slot again. The former
    // state is put back at the end, not simply switched on.
    const bool blocked = m_textESigCertAndTestimony->blockSignals(true);
    m_textESigCertAndTestimony->setPlainText(text.left(255));
    // Replacing the text puts the cursor at the start, so it is moved to the end, where typing can
    // go on.
    m_textESigCertAndTestimony->moveCursor(QTextCursor::End);
    m_textESigCertAndTestimony->blockSignals(blocked);
}

void CMOXPropertiesBranchDlg::SetMainlineOptionsToDlg(const CMOXMainlineOptions& options) {
    // Must come before the loop, because each inheriting group shows its values from
    // m_globalOptions.
    if (const CMOXOptions* global = options.GetGlobalServerOptions()) global->Clone(m_globalOptions);
    m_strMainlineGUID = options.GetMainlineText2();
    m_loadedChangelistUsage = options.GetChangelistUseOption();
    for (const Group& g : m_groups) {
        // Own values first, then the selector, then the group's state. An inheriting group is
        // overwritten with the global values in the last step, and an overriding one keeps its
        // own.
        g.show(options);
        SetIOCombo(options.GetOverrides().Get(g.flag), g.selector);
        // Called even though setting the selector may already have run the slot, because a
        // selector that did not change sends no signal.
        ApplySelector(g);
        // Comes after ApplySelector, which would otherwise enable the values of an overriding
        // group again.
        if (!m_bServerOptionsRight) {
            g.selector->setEnabled(false);
            for (QWidget* w : g.values) w->setEnabled(false);
        }
    }
    // From now on a change of the file type selector also changes the working map. Setting this
    // before the loop would let loading copy or empty the map.
    m_bOptionsLoaded = true;
    options.CloneExtensionToTypeListNoServerOptions(m_workingExtensionMap);
    // The starting point for accept is read from the controls and not copied from the server's
    // record. Both sides of the comparison thus pass through the same conversions, and a value
    // merely written differently does not count as a change.
    GetMainlineOptionsFromDlg(m_loadedOptions);
    options.CloneExtensionToTypeListNoServerOptions(m_loadedOptions);
}

void CMOXPropertiesBranchDlg::GetMainlineOptionsFromDlg(CMOXMainlineOptions& options) {
    // The global options are left out, so the record carries the mainline's own settings and its
    // override flags.
    options.SetGlobalServerOptions(nullptr, false);
    options.SetMainlineName(m_strMainline);
    options.SetMainlineText2(m_strMainlineGUID);
    for (const Group& g : m_groups) {
        // Values are read for inheriting groups too, where the controls show the global ones. The
        // flag tells whether they count as the mainline's own.
        options.GetOverridesNonConst().Set(g.flag, IsIOComboSetToOverride(g.selector));
        g.read(options);
    }
    // Stands in for the file type group, whose read function is empty.
    options.SetFileExtensionToFileTypeList(m_workingExtensionMap);
}

// ---------------------------------------------------------------- flag boxes

bool CMOXPropertiesBranchDlg::Ask(const char* text) {
    // True when the first button, Yes, was chosen.
    return VRAskBox(CZQString(Tr(text).toUtf8().constData()), this, QMessageBox::Warning, "Yes", "No", nullptr,
                    CZQString(kInfo), 1, 1) == 0;
}

void CMOXPropertiesBranchDlg::slotToggleFrozen() {
    // Unfreezing needs no question, so only a box that has just been checked goes on.
    if (!m_bFreezeRight || !m_pcheckBoxFrozen->isChecked()) return;
    // Checking the box again on a branch already stored as frozen restores its state and is not
    // asked about.
    if (m_pBranch && !(m_pBranch->m_flags & CMOXBranch::kFlagFrozen) &&
        !Ask("Users cannot make changes to a frozen branch.\nAre you sure you want to freeze the branch?"))
        m_pcheckBoxFrozen->setChecked(false);
}

void CMOXPropertiesBranchDlg::slotToggleActive() {
    if (!m_bChangeAttributesRight) return;
    // Asks when an active branch is about to be made inactive. Since the box is the inverse of the
    // flag, this is the unchecked case.
    if (!m_pcheckBoxActive->isChecked() && m_pBranch && !(m_pBranch->m_flags & CMOXBranch::kFlagInactive)) {
        const char* question =
            m_pBranch->IsMainline()
                ? "Inactivating the mainline branch will also inactivate all of its child branches, repositories, "
                  "and files.\nAre you sure you want to continue?"
                : "Users cannot access repositories or files in an inactive branch.\nAre you sure you want to "
                  "inactivate the branch?";
        if (!Ask(question)) {
            m_pcheckBoxActive->setChecked(true);
            return;
        }
    }
    // For a branch stored as inactive the other boxes stay closed, even after Active is checked;
    // they open up once the branch is active on the server and the dialog is opened anew.
    if (m_pBranch && (m_pBranch->m_flags & CMOXBranch::kFlagInactive)) return;
    const bool active = m_pcheckBoxActive->isChecked();
    // A branch about to become inactive cannot have its frozen state or caching changed in the
    // same step, and accept skips disabled boxes. Taking the change back opens them again.
    m_pcheckBoxFrozen->setEnabled(active);
    m_pcheckBoxCacheOnDemand->setEnabled(active && !(m_pBranch && m_pBranch->IsMainline()));
}

void CMOXPropertiesBranchDlg::slotToggleCacheOnDemand() {
    if (!m_bChangeAttributesRight || !m_pBranch) return;
    // Either direction is asked about here, as both may cost the server time. A No puts the stored
    // state back, whichever it was.
    const bool flag = m_pBranch->m_flags & CMOXBranch::kFlagCachedOnDemand;
    if (m_pcheckBoxCacheOnDemand->isChecked() != flag &&
        !Ask("Changing the caching mode may impact server performance.\nAre you sure you want to change the caching "
             "mode?"))
        m_pcheckBoxCacheOnDemand->setChecked(flag);
}

void CMOXPropertiesBranchDlg::slotToggleHidden() {
    // Showing a hidden branch again needs no question.
    if (!m_bChangeAttributesRight || !m_pcheckBoxHidden->isChecked()) return;
    if (m_pBranch && !(m_pBranch->m_flags & CMOXBranch::kFlagHidden) &&
        !Ask("Hidden branches are not visible unless users choose to display them.\nAre you sure you want to hide "
             "the branch?"))
        m_pcheckBoxHidden->setChecked(false);
}

void CMOXPropertiesBranchDlg::slotToggleCaseSensitive() {
    // Asks at the click about the effect on clients; accept asks once more about the reload on the
    // server.
    if (!m_bChangeAttributesRight || !m_pcheckboxCaseSensitive->isChecked()) return;
    if (m_pBranch && !(m_pBranch->m_flags & CMOXBranch::kFlagCaseSensitive) &&
        !Ask("This option should only be enabled if all users access the mainline branch using a Unix- or "
             "Linux-based Tavrin MOX client that supports case-sensitive filenames.\nEnabling this option if users "
             "access the mainline branch using the Windows- or Mac-based Tavrin MOX client may cause problems. This "
             "option cannot be reversed after it is enabled.\n\nAre you sure you want to continue?"))
        m_pcheckboxCaseSensitive->setChecked(false);
}

void CMOXPropertiesBranchDlg::SetDataOnTemplateTab() {
    // The frame loads and keeps the template itself. accept later goes through it to check and
    // submit changes.
    if (m_pBranch && !m_bMainlineMode) m_branchTemplateFrame->setupFrame(GetClientDoc(), m_strBranch, m_strMainline);
}

// ---------------------------------------------------------------- OK

void CMOXPropertiesBranchDlg::accept() {
    // Checks everything before sending anything, so an early return leaves both the dialog and the
    // server as they were. The four marks decide which requests are made, and with none set the
    // dialog closes without a connection.
    bool commentsChanged = false, securityChanged = false, attributesChanged = false, optionsChanged = false;
    QString comments;
    if (!m_peditComments->isReadOnly() && m_pBranch && m_bChangeAttributesRight) {
        comments = m_peditComments->toPlainText();
        // Left as they showed, the comments are the branch's own.
        if (ShownFieldValue(m_peditComments).Compare(m_pBranch->m_comments, false) != 0) {
            commentsChanged = true;
            // The limit counts UTF-8 bytes, so 2000 characters of three bytes each make 6000 and
            // are refused.
            if (comments.toUtf8().size() > kMaxComment) {
                VRMessageBox(CZQString(Tr("Comments must be less than %1 characters long.")
                                           .arg(kMaxComment + 1)
                                           .toUtf8()
                                           .constData()),
                             this, QMessageBox::NoIcon, nullptr, CZQString(kAppTitle));
                m_peditComments->setFocus();
                return;
            }
        }
    }
    // Starts from the loaded mode, so a request sent for the options alone repeats the present
    // security.
    uint32_t newMode = m_securityMode, initial = 0;
    if (m_bEditSecurityRight) {
        if (m_radioAllBranches->isChecked()) {
            newMode = 0;
            securityChanged = m_securityMode != 0;
        } else if (m_radioOwnSecurity->isChecked()) {
            newMode = 1;
            // A starting point is needed when changing to own security, not when the branch has it
            // already.
            if (m_securityMode != 1) {
                securityChanged = true;
                const QString text = m_comboOwnSecurityInitial->currentText();
                // Matched by text because the box may lack the parent's entry: for a mainline the
                // third text stands at position 1 but must be sent as 2. Without a match the value
                // stays 0.
                for (uint32_t i = 0; i < 3; ++i)
                    if (text == Tr(kInitialSecurity[i])) initial = i;
            }
        } else if (m_radioInherit->isChecked()) {
            newMode = 2;
            securityChanged = m_securityMode != 2;
        }
    }
    // The mask says which flags are to change and values what they become. Freezing sets the bit
    // in both, unfreezing sets it in the mask alone.
    uint32_t mask = 0, values = 0;
    struct Box {
        QCheckBox* box;
        uint32_t bit;
        bool right;
        bool inverted;
    };
    // The inverted mark is for Active, whose flag means the opposite. Unchecking Active on an
    // active branch gives set as true against a clear flag, so kFlagInactive goes into both mask
    // and values.
    const Box boxes[] = {{m_pcheckBoxFrozen, CMOXBranch::kFlagFrozen, m_bFreezeRight, false},
                         {m_pcheckBoxActive, CMOXBranch::kFlagInactive, m_bChangeAttributesRight, true},
                         {m_pcheckBoxCacheOnDemand, CMOXBranch::kFlagCachedOnDemand, m_bChangeAttributesRight, false},
                         {m_pcheckBoxHidden, CMOXBranch::kFlagHidden, m_bChangeAttributesRight, false},
                         {m_checkBoxIndexingOn, CMOXBranch::kFlagIndexingOn, m_bIndexRight, false}};
    for (const Box& b : boxes) {
        // The right is tested apart from the enabled state, because slotToggleActive changes that
        // state as well.
        if (!b.box->isEnabled() || !m_pBranch || !b.right) continue;
        const bool set = b.inverted ? !b.box->isChecked() : b.box->isChecked();
        if (set == bool(m_pBranch->m_flags & b.bit)) continue;
        mask |= b.bit;
        if (set) values |= b.bit;
        attributesChanged = true;
    }
    // Comments travel with the attributes in one request, which may therefore go out with an empty
    // mask.
    if (commentsChanged) attributesChanged = true;
    // Handled outside the table because it goes one way only and asks again. A No returns to the
    // open dialog with nothing sent.
    if (m_pcheckboxCaseSensitive->isEnabled() && m_pBranch && m_pBranch->IsMainline() && m_bChangeAttributesRight &&
        m_pcheckboxCaseSensitive->isChecked() && !(m_pBranch->m_flags & CMOXBranch::kFlagCaseSensitive)) {
        if (!Ask("Changing the case-sensitive filename attribute of a mainline requires that the server reload all "
                 "cached branches for the mainline. During this process the Tavrin server will be inaccessible to "
                 "other users. The time required will depend on the size of the database. It is recommended that "
                 "you perform this action outside of normal business hours.\n\nAre you sure you want to proceed "
                 "with this change?"))
            return;
        mask |= CMOXBranch::kFlagCaseSensitive;
        values |= CMOXBranch::kFlagCaseSensitive;
        attributesChanged = true;
    }
    CMOXMainlineOptions collected;
    // Without the right, or for a branch, the options stay unread and optionsChanged stays false.
    if (m_bMainlineMode && m_bServerOptionsRight) {
        GetMainlineOptionsFromDlg(collected);
        optionsChanged = !collected.IsEqualTo(m_loadedOptions);
    }
    CZQString reason;
    // Tests the text as typed, with the same four separators ExclusionEntriesAsStored splits at.
    if (!CMOXOptions::IsFileExtensionsStringValid(CZQStringFromQString(m_editIgnoreFilesByExtension->text()), &reason,
                                                  CZQString(" :;,"))) {
        // Turns to the page with the field first, so that the focus set below falls on something
        // the user can see. The pointer is null in branch mode.
        if (m_pOptionsPages && m_pOptionsPages->currentWidget() != m_pageFileTypes)
            m_pOptionsPages->SetCurrentPage("File Names/Extensions");
        m_editIgnoreFilesByExtension->setFocus();
        CZQString text("The list of file extensions to exclude during recursive adds is invalid: ");
        text += reason;
        VRMessageBox(text, this, QMessageBox::Critical, nullptr, CZQString(kInfo));
        return;
    }
    bool templateChanged = false;
    // A false result keeps the dialog open. Otherwise templateChanged says whether there is
    // something to submit.
    if (!m_bMainlineMode && !m_branchTemplateFrame->validateAndPromptForChanges(templateChanged)) return;
    if (!attributesChanged && !securityChanged && !optionsChanged && !templateChanged) {
        QDialog::accept();
        return;
    }

    CVRChangeCursor wait(Qt::WaitCursor);
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return;
    CMOXComms* comms = doc->Comms();
    // One connection serves all the requests below and is given back before the dialog closes.
    CMOXConnectionScope connection(doc);
    if (!connection.IsConnected()) return;
    // Each failure shows its own message as it comes; the dialog closes when
    // the last request sent succeeded.
    uint8_t last = kCmdStatusOK;
    if (securityChanged || optionsChanged) {
        // Security and options share one request, and the two marks tell which part counts. It
        // goes through the client cache where there is one, and straight to the server otherwise.
        const uint8_t status =
            doc->ClientCache()
                ? doc->ClientCache()->SetBranchProperties(m_strMainline, m_strBranch, newMode, initial,
                                                          securityChanged, &collected, optionsChanged)
                : comms->SetBranchProperties(m_strMainline, m_strBranch, newMode, initial, securityChanged,
                                             &collected, optionsChanged);
        MOXShowFailure(this, CZQString("Error setting branch info: "), comms->ResultOf(status));
        last = status;
    }
    if (attributesChanged) {
        CVRProgressDlg progress(this, CZQString(kInfo), CZQString("Working..."), false, nullptr, g_ppixmapProperties,
                                true);
        progress.setRange(0, 10);
        progress.setValue(0);
        // Qt shows the progress window only if the work is expected to take longer than two
        // seconds, so a quick change does not flash one up.
        progress.setMinimumDuration(2000);
        const uint8_t status = comms->SetBranchAttributes(m_strMainline, m_strBranch, mask, values, commentsChanged,
                                                          ShownFieldValue(m_peditComments), &progress);
        progress.setValue(10);
        // Hidden before a message is shown, so the two do not overlap.
        progress.hide();
        // This status with Frozen checked gets a plain text of its own; other results go through
        // the general message.
        if (status == kCmdStatusFrozenBranchAction && m_pcheckBoxFrozen->isChecked())
            VRMessageBox(CZQString("Error setting branch info: Branch is already frozen"), this, QMessageBox::Warning,
                         nullptr, CZQString(kAppTitle));
        else
            MOXShowFailure(this, CZQString("Error setting branch info: "), comms->ResultOf(status));
        last = status;
    }
    if (templateChanged) {
        last = m_branchTemplateFrame->submitTemplateChanges();
        // The closing prompts follow a successful submission and appear while the dialog is still
        // open.
        if (last == kCmdStatusOK) m_branchTemplateFrame->showFinalPrompts();
    }
    connection.Release();
    if (last == kCmdStatusOK) QDialog::accept();
}

// ---------------------------------------------------------------- tabs and help

void CMOXPropertiesBranchDlg::slotCurrentTabChanged(int) {
    // Enter opens the selected event on the history tab, and presses OK on the other tabs or with
    // nothing selected. A button that has the focus is left as the default.
    if (m_ptab->currentWidget() == m_tabpageHistory && m_treewidgetHistory->GetSelectedItemsCount() > 0) {
        if (!m_buttonOK->hasFocus() && !m_buttonCancel->hasFocus()) m_buttonDetails->setDefault(true);
    } else if (!m_buttonCancel->hasFocus()) {
        m_buttonOK->setDefault(true);
    }
}

CZQString CMOXPropertiesBranchDlg::GetF1HelpAlias() {
    // Compares the page itself and not its position, because removed tabs shift the positions. The
    // general tab is the fallback.
    QWidget* page = m_ptab->currentWidget();
    if (page == m_tabpageHistory) return CZQString("BranchPropertiesHistory");
    if (page == m_tabpageSecurity) return CZQString("BranchPropertiesSecurity");
    if (page == m_tabpageOptions) return CZQString("BranchPropertiesOptions");
    if (page == m_tabpageTemplate) return CZQString("BranchPropertiesTemplate");
    if (page == m_tabpageIndex) return CZQString("BranchPropertiesIndex");
    return CZQString("BranchPropertiesGeneral");
}
