/*
 * Builds a report options dialog, fills it from the version lists and the stored client settings,
 * and writes the choices back on OK. Construction runs in a fixed order: setupUi creates the
 * widgets, InitializeCtrls picks file or branch mode and disables choices that have no versions to
 * compare, and ReadSettings then lays the stored choices over that. The widgets themselves hold
 * the state: the getters parse the text fields when called and the setters write into them. Cancel
 * goes straight to reject, so nothing is stored on that path.
 */
#include "gui/panes/history/CMOXDifferenceReportDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/files/CZQRegistry.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/MOXIconSet.h"

namespace {

constexpr Qt::WindowFlags kWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// ReadSettings and accept meet only through these strings. Changing one makes the value stored
// under the old name unreachable, and the control then starts from its built-in state.
const char kSelectedKey[] = "DifReportSelVerRadio";
const char kPreviousKey[] = "DifReportPreVerRadio";
const char kAllKey[] = "DifReportAllVerRadio";
const char kIgnoreCaseKey[] = "DifReportIgnoreCase";
const char kIgnoreAllSpaceKey[] = "DifReportIgnoreAllSpace";
const char kIgnoreSpaceChangeKey[] = "DifReportIgnoreSpaceChange";
const char kIgnoreBlankLineKey[] = "DifReportIgnoreBlankLine";
const char kHeaderKey[] = "DifReportReportHeader";
const char kMaxDiffCheckKey[] = "DifReportMaxDiffCheck";
const char kMaxDiffLineKey[] = "DifReportMaxDiffLine";
const char kContextLinesKey[] = "DifReportContextLines";
const char kUnifiedKey[] = "DifReportUniRadio";
const char kContextKey[] = "DifReportContextRadio";

// Works for any widget class with a (text, parent) constructor. For QLineEdit the text is the
// initial contents, so "100" and "3" below are starting values, not captions. The parent owns the
// result, which is why nothing here is deleted. Null accessible strings leave those properties
// unset, as the plain labels need.
template <typename T>
T* Named(QWidget* parent, const char* name, const char* text, const char* accessible, const char* description) {
    auto* widget = new T(QString::fromUtf8(text), parent);
    widget->setObjectName(QString::fromLatin1(name));
    if (accessible) widget->setAccessibleName(QString::fromUtf8(accessible));
    if (description) widget->setAccessibleDescription(QString::fromUtf8(description));
    return widget;
}

// Version "3" of branch "main" becomes "3 in <main>"; Pair joins two of these into "2 in <main> to
// 3 in <main>".
QString Side(const CZQString& version, const CZQString& branch) {
    return ToShownQString(version) + QStringLiteral(" in <") + ToShownQString(branch) + QLatin1Char('>');
}

QString Pair(const CMOXVersionBranch& a, const CMOXVersionBranch& b) {
    return Side(a.version, a.branch) + QStringLiteral(" to ") + Side(b.version, b.branch);
}

// A version number alone does not identify an entry, since branches number their versions
// separately; version and branch must both match. An empty list gives false.
bool Holds(const CMOXVersionBranchList& list, const CZQString& version, const CZQString& branch) {
    for (const CMOXVersionBranch& entry : list)
        if (entry.version.Compare(version, false) == 0 && entry.branch.Compare(branch, false) == 0) return true;
    return false;
}

// Opens the settings anew for each key. A key that is not there gives an empty string, which
// equals neither "true" nor "false", so callers that test for "true" treat a missing flag as not
// set.
CZQString Read(const char* key) {
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    CZQString value;
    if (!settings.GetProperty(key, value, 0)) value = "";
    return value;
}

}  // namespace

// The parent given to each radio button matters as much as its place in the layout: Qt makes radio
// buttons exclusive among siblings. The three version choices share one group box and the two
// formats another, so picking a format does not clear the version choice.
void Ui_DifferenceReport::setupUi(QDialog* dialog) {
    dialog->setObjectName(QStringLiteral("DifferenceReport"));
    auto* outer = new QVBoxLayout(dialog);
    m_pgroupVersions = new QGroupBox(QStringLiteral("Versions to Include"), dialog);
    m_pgroupVersions->setObjectName(QStringLiteral("m_pgroupVersions"));
    auto* versions = new QVBoxLayout(m_pgroupVersions);
    m_pradioToSelectedVersion =
        Named<QRadioButton>(m_pgroupVersions, "m_pradioToSelectedVersion", "Selected version to &selected version",
                            "selected version to selected version radiobutton", "Selected version to selected version");
    m_plabelToSelectedVersion = Named<QLabel>(m_pgroupVersions, "m_plabelToSelectedVersion", "", nullptr, nullptr);
    m_pradioToPreviousVersion = Named<QRadioButton>(
        m_pgroupVersions, "m_pradioToPreviousVersion", "Selected version to &previous version",
        "selected version to previous version radio button", "selected version to previous version");
    m_plabelToPreviousVersion = Named<QLabel>(m_pgroupVersions, "m_plabelToPreviousVersion", "", nullptr, nullptr);
    m_pradioAllVersions =
        Named<QRadioButton>(m_pgroupVersions, "m_pradioAllVersions", "&All versions in this branch",
                            "all versions in this branch radio button", "all versions in this branch");
    m_plabelAllVersions = Named<QLabel>(m_pgroupVersions, "m_plabelAllVersions", "", nullptr, nullptr);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_pradioToSelectedVersion, m_plabelToSelectedVersion,
                                                           m_pradioToPreviousVersion, m_plabelToPreviousVersion,
                                                           m_pradioAllVersions, m_plabelAllVersions})
        versions->addWidget(widget);
    // The label texts carry the branch name in angle brackets. With Qt's automatic format
    // detection, "<main>" could be taken for a markup tag and vanish from the label, so plain text
    // is forced. The left margin sets each label in under its radio button.
    for (QLabel* label : {m_plabelToSelectedVersion, m_plabelToPreviousVersion, m_plabelAllVersions}) {
        label->setTextFormat(Qt::PlainText);
        label->setContentsMargins(20, 0, 0, 0);
    }
    m_pradioToSelectedVersion->setChecked(true);
    outer->addWidget(m_pgroupVersions);

    m_pgroupOptions = new QGroupBox(QStringLiteral("Options"), dialog);
    m_pgroupOptions->setObjectName(QStringLiteral("m_pgroupOptions"));
    auto* options = new QGridLayout(m_pgroupOptions);
    m_pcheckIgnoreCase =
        Named<QCheckBox>(m_pgroupOptions, "m_pcheckIgnoreCase", "Ignore case &differences in file contents",
                         "ignore case differences in file contents check box", "Ignore case differences in file contents");
    m_pcheckIgnoreAllSpace = Named<QCheckBox>(m_pgroupOptions, "m_pcheckIgnoreAllSpace", "Ignore &whitespace",
                                              "ignore whitespace check box", "ignore whitespace");
    m_pcheckIgnoreSpaceChange = Named<QCheckBox>(
        m_pgroupOptions, "m_pcheckIgnoreSpaceChange", "Ignore changes in the a&mount of whitespace",
        "ignore changes in the amount of whitespace check box", "ignore changes in the amount of whitespace");
    m_pcheckIgnoreBlankLine = Named<QCheckBox>(m_pgroupOptions, "m_pcheckIgnoreBlankLine", "Ignore &blank lines",
                                               "ignore blank lines check box", "ignore blank lines");
    m_pcheckReportHeader =
        Named<QCheckBox>(m_pgroupOptions, "m_pcheckReportHeader", "Include report &header information",
                         "include report header information check box", "include report header information");
    m_pcheckMaximumDifferences = Named<QCheckBox>(
        m_pgroupOptions, "m_pcheckMaximumDifferences", "&Limit number of differences to maximum of",
        "limit number of differences to maximum of check box", "limit number of differences to maximum");
    m_pcheckMaximumDifferences->setChecked(true);
    m_plineMaximumDifferences =
        Named<QLineEdit>(m_pgroupOptions, "m_plineMaximumDifferences", "100",
                         "Limit number of differences to maximum of editable text", "Enter number of differences ");
    m_plineMaximumDifferences->setMaximumWidth(80);
    m_plabelSpacer = Named<QLabel>(m_pgroupOptions, "m_plabelSpacer", "", nullptr, nullptr);
    // The five check boxes take rows 0 to 4 across all three columns, which leaves row at 5 for
    // the limit check box, its number field and the spacer label side by side.
    int row = 0;
    for (QWidget* widget : std::initializer_list<QWidget*>{m_pcheckIgnoreCase, m_pcheckIgnoreAllSpace,
                                                           m_pcheckIgnoreSpaceChange, m_pcheckIgnoreBlankLine,
                                                           m_pcheckReportHeader})
        options->addWidget(widget, row++, 0, 1, 3);
    options->addWidget(m_pcheckMaximumDifferences, row, 0);
    options->addWidget(m_plineMaximumDifferences, row, 1);
    options->addWidget(m_plabelSpacer, row, 2);
    outer->addWidget(m_pgroupOptions);

    m_pgroupOutputFormat = new QGroupBox(QStringLiteral("Output Format"), dialog);
    m_pgroupOutputFormat->setObjectName(QStringLiteral("m_pgroupOutputFormat"));
    auto* format = new QGridLayout(m_pgroupOutputFormat);
    textLabel1 = Named<QLabel>(m_pgroupOutputFormat, "textLabel1", "&Output lines of context:", nullptr, nullptr);
    m_plineContextLines = Named<QLineEdit>(m_pgroupOutputFormat, "m_plineContextLines", "3",
                                           "Output lines of context editable text", "Enter Output lines of context");
    m_plineContextLines->setMaximumWidth(60);
    // The buddy link makes the label's Alt+O mnemonic move the focus to the number field, as a
    // label cannot take it itself.
    textLabel1->setBuddy(m_plineContextLines);
    m_pradioUnified = Named<QRadioButton>(m_pgroupOutputFormat, "m_pradioUnified", "&Unified format",
                                          "unified format radio button", "unified format");
    m_pradioContext = Named<QRadioButton>(m_pgroupOutputFormat, "m_pradioContext", "Conte&xt format",
                                          "context format radio button", "context format");
    m_pradioUnified->setChecked(true);
    format->addWidget(textLabel1, 0, 0);
    format->addWidget(m_plineContextLines, 0, 1);
    format->addWidget(m_pradioUnified, 1, 0, 1, 2);
    format->addWidget(m_pradioContext, 2, 0, 1, 2);
    outer->addWidget(m_pgroupOutputFormat);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ppushOK = Named<QPushButton>(dialog, "m_ppushOK", "OK", "OK push button",
                                   "Save changes to generate file differences report");
    m_ppushCancel = Named<QPushButton>(dialog, "m_ppushCancel", "Cancel", "Cancel push button",
                                       "cancel changes to Generate File Differences Report");
    m_ppushOK->setDefault(true);
    buttons->addWidget(m_ppushCancel);
    buttons->addWidget(m_ppushOK);
    outer->addLayout(buttons);
}

CMOXDifferenceReportDlg::CMOXDifferenceReportDlg(CMOXClientDoc* doc, QWidget* parent, const CZQString* branch,
                                                 const CZQStringList* versions, const CMOXVersionBranchList* selected,
                                                 const CMOXVersionBranchList* all)
    : CMOXDialog(doc, kMOXDialogType_DifferenceReportDlg, parent, kWindowFlags) {
    // setupUi comes first because InitializeCtrls uses the widget pointers, which are null until
    // then. The four context pointers are read only during construction and are not kept, so the
    // caller's lists need not outlive this call.
    setupUi(this);
    setModal(true);
    InitializeCtrls(branch, versions, selected, all);
}

CMOXDifferenceReportDlg::~CMOXDifferenceReportDlg() = default;

void CMOXDifferenceReportDlg::InitializeCtrls(const CZQString* branch, const CZQStringList* versions,
                                              const CMOXVersionBranchList* selected,
                                              const CMOXVersionBranchList* all) {
    setWindowTitle(QStringLiteral("Generate File Differences Report"));
    setAccessibleName(QStringLiteral("Generate File Differences Report dialog"));
    setAccessibleDescription(QStringLiteral("use this dialog to Generate File Differences Report"));
    if (g_ppixmapDiffReport) setWindowIcon(QIcon(*g_ppixmapDiffReport));
    // One missing pointer is enough for branch mode. The file branch below dereferences all four
    // without further checks and depends on this test.
    m_fileMode = branch && versions && selected && all;
    if (!m_fileMode) {
        setWindowTitle(QStringLiteral("Generate Branch Differences Report"));
        m_pgroupVersions->hide();
        m_pcheckReportHeader->hide();
    } else {
        // The limit on the number of differences is not offered in file mode. The three version
        // labels start hidden and are shown again below only when there is a pair to name in them.
        for (QWidget* widget : std::initializer_list<QWidget*>{m_pcheckMaximumDifferences, m_plineMaximumDifferences,
                                                               m_plabelSpacer, m_plabelToSelectedVersion,
                                                               m_plabelToPreviousVersion, m_plabelAllVersions})
            widget->hide();
        const QString from = QStringLiteral("From version ");
        // Selected to selected.
        if (selected->size() > 1) {
            // The label names at most two pairs, each selected version with the next. For selected
            // versions 5, 4, 3 and 2 it reads 5 to 4, then 4 to 3, then ", ..." for the rest.
            QString text = from + Pair((*selected)[0], (*selected)[1]);
            if (selected->size() > 2) text += QStringLiteral(", ") + Pair((*selected)[1], (*selected)[2]);
            if (selected->size() > 3) text += QStringLiteral(", ...");
            m_plabelToSelectedVersion->setText(text);
            m_plabelToSelectedVersion->show();
        } else {
            // Fewer than two selected versions make no pair. Disabling the button also keeps
            // ReadSettings from restoring this choice, since it tests isEnabled first.
            m_pradioToSelectedVersion->setEnabled(false);
            m_pradioToPreviousVersion->setChecked(true);
        }
        // Selected to previous.
        QStringList pairs;
        bool more = false;
        // Looks for the version one below each selected one in the same branch. Version 3 of
        // "main" needs version 2 of "main" in the full list, and gives "2 in <main> to 3 in
        // <main>". Version 1 has no predecessor, and an entry whose predecessor is not in the list
        // is passed over. The search stops at two pairs, as the label has room for no more.
        for (size_t i = 0; i < selected->size(); ++i) {
            const CMOXVersionBranch& entry = (*selected)[i];
            if (entry.version == "1") continue;
            CZQString previous;
            previous.Format(16, "%d", entry.version.AtoI() - 1);
            if (!Holds(*all, previous, entry.branch)) continue;
            pairs << Pair({previous, entry.branch}, entry);
            if (pairs.size() == 2) {
                // Any selected pair after the second is only hinted at.
                more = i + 1 < selected->size();
                break;
            }
        }
        if (!pairs.isEmpty()) {
            m_plabelToPreviousVersion->setText(from + pairs.join(QStringLiteral(", ")) +
                                               (more ? QStringLiteral(", ...") : QString()));
            m_plabelToPreviousVersion->show();
        } else {
            m_pradioToPreviousVersion->setEnabled(false);
            m_pradioAllVersions->setChecked(true);
        }
        // All versions.
        const uint32_t count = versions->GetCount();
        if (count > 1) {
            // Positions in the string list count from 1, unlike the vectors above. With three
            // versions the text pairs positions 1 and 2, then 2 and 3; a fourth adds ", ...". The
            // lambda dereferences the entry, so index must lie within count.
            const auto side = [&](uint32_t index) { return Side(*versions->GetStringAt(index), *branch); };
            QString text = from + side(1) + QStringLiteral(" to ") + side(2);
            if (count > 2) text += QStringLiteral(", ") + side(2) + QStringLiteral(" to ") + side(3);
            if (count > 3) text += QStringLiteral(", ...");
            m_plabelAllVersions->setText(text);
            m_plabelAllVersions->show();
        } else {
            m_pradioAllVersions->setEnabled(false);
        }
    }
    // The validators belong to the dialog through their parent. They limit typing to 0 to 100
    // lines of context and 1 to 65535 differences; setText, used by ReadSettings and the setters,
    // is not checked by a QLineEdit validator.
    m_contextValidator = new CVRLineEditNumericRangeValidator(this, 0, 100);
    m_maximumValidator = new CVRLineEditNumericRangeValidator(this, 1, 65535);
    m_plineContextLines->setValidator(m_contextValidator);
    m_plineMaximumDifferences->setValidator(m_maximumValidator);
    for (QPushButton* button : {m_ppushOK, m_ppushCancel}) button->setMinimumWidth(button->sizeHint().width());
    connect(m_ppushOK, &QPushButton::clicked, this, &CMOXDifferenceReportDlg::accept);
    connect(m_ppushCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pcheckMaximumDifferences, &QCheckBox::toggled, this, &CMOXDifferenceReportDlg::slotToggleLimitedNum);
    ReadSettings();
    // toggled is emitted only when the state changes. The limit box is already checked by setupUi,
    // so restoring "true" emits nothing, and this direct call is what brings the number field into
    // step with the box.
    slotToggleLimitedNum(m_pcheckMaximumDifferences->isChecked());
}

void CMOXDifferenceReportDlg::ReadSettings() {
    const struct {
        QCheckBox* box;
        const char* key;
    } boxes[] = {{m_pcheckIgnoreCase, kIgnoreCaseKey},       {m_pcheckIgnoreAllSpace, kIgnoreAllSpaceKey},
                 {m_pcheckIgnoreSpaceChange, kIgnoreSpaceChangeKey}, {m_pcheckIgnoreBlankLine, kIgnoreBlankLineKey},
                 {m_pcheckReportHeader, kHeaderKey},           {m_pcheckMaximumDifferences, kMaxDiffCheckKey}};
    // Only a stored "true" acts here; for other values the box keeps the state it had before.
    for (const auto& entry : boxes)
        if (Read(entry.key) == "true") entry.box->setChecked(true);
    m_plineMaximumDifferences->setText(ToQString(Read(kMaxDiffLineKey)));
    // The three flags describe one choice, so the first enabled button stored as "true" wins. If
    // the stored choice is disabled for the present versions, no button is touched and the one
    // picked by InitializeCtrls stays. With "previous" stored but no previous version at hand, for
    // example, the preselected button remains.
    if (m_pradioToSelectedVersion->isEnabled() && Read(kSelectedKey) == "true")
        m_pradioToSelectedVersion->setChecked(true);
    else if (m_pradioToPreviousVersion->isEnabled() && Read(kPreviousKey) == "true")
        m_pradioToPreviousVersion->setChecked(true);
    else if (m_pradioAllVersions->isEnabled() && Read(kAllKey) == "true")
        m_pradioAllVersions->setChecked(true);
    const CZQString context = Read(kContextLinesKey);
    m_plineContextLines->setText(context == "false" ? QStringLiteral("3") : ToQString(context));
    if (Read(kUnifiedKey) == "true") m_pradioUnified->setChecked(true);
    if (Read(kContextKey) == "true") m_pradioContext->setChecked(true);
}

// Carries neither the version choice nor the report header box; these have no place in the options
// filled here and are read from the widgets, which are public members of the Ui class.
void CMOXDifferenceReportDlg::GetReportOptions(structDiffReportOptions& options) const {
    options.ignoreCase = m_pcheckIgnoreCase->isChecked();
    options.ignoreWhitespace = m_pcheckIgnoreAllSpace->isChecked();
    options.ignoreWhitespaceAmount = m_pcheckIgnoreSpaceChange->isChecked();
    options.ignoreBlankLines = m_pcheckIgnoreBlankLine->isChecked();
    options.limitDifferences = m_pcheckMaximumDifferences->isChecked();
    options.maxDifferences = GetMaxDiffNum();
    options.contextLines = static_cast<int32_t>(GetContextLines());
    options.unifiedFormat = m_pradioUnified->isChecked();
}

void CMOXDifferenceReportDlg::SetReportOptions(const structDiffReportOptions& options) {
    m_pcheckIgnoreCase->setChecked(options.ignoreCase);
    m_pcheckIgnoreAllSpace->setChecked(options.ignoreWhitespace);
    m_pcheckIgnoreSpaceChange->setChecked(options.ignoreWhitespaceAmount);
    m_pcheckIgnoreBlankLine->setChecked(options.ignoreBlankLines);
    m_pcheckMaximumDifferences->setChecked(options.limitDifferences);
    SetMaxDiffNum(static_cast<unsigned long>(options.maxDifferences));
    // A negative count would turn into a huge number when cast to unsigned, so it is shown as 0.
    SetContextLines(options.contextLines < 0 ? 0u : static_cast<unsigned>(options.contextLines));
    if (options.unifiedFormat)
        m_pradioUnified->setChecked(true);
    else
        m_pradioContext->setChecked(true);
}

// An empty or non-numeric field gives 0, which lies below the validator's range of 1 to 65535 and
// so cannot be mistaken for a number the user may enter. GetContextLines falls back to 0 as well,
// but there 0 is also a valid entry.
unsigned long CMOXDifferenceReportDlg::GetMaxDiffNum() const {
    bool ok = false;
    const unsigned long value = m_plineMaximumDifferences->text().toULong(&ok);
    return ok ? value : 0;
}

unsigned CMOXDifferenceReportDlg::GetContextLines() const {
    bool ok = false;
    const unsigned value = m_plineContextLines->text().toUInt(&ok);
    return ok ? value : 0;
}

void CMOXDifferenceReportDlg::SetMaxDiffNum(unsigned long count) {
    m_plineMaximumDifferences->setText(QString::number(count));
}

void CMOXDifferenceReportDlg::SetContextLines(unsigned lines) { m_plineContextLines->setText(QString::number(lines)); }

void CMOXDifferenceReportDlg::slotToggleLimitedNum(bool on) { m_plineMaximumDifferences->setEnabled(on); }

// Stores every choice before the base class closes the dialog. The OK button is connected to this
// method, so options set through SetReportOptions are stored too once the user confirms them.
void CMOXDifferenceReportDlg::accept() {
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    const auto flag = [](bool on) { return on ? "true" : "false"; };
    // All three radio states are written each time, so choosing one button also stores "false" for
    // the other two and no earlier "true" is left to compete in ReadSettings.
    settings.SetProperty(kSelectedKey, flag(m_pradioToSelectedVersion->isChecked()), 0);
    settings.SetProperty(kPreviousKey, flag(m_pradioToPreviousVersion->isChecked()), 0);
    settings.SetProperty(kAllKey, flag(m_pradioAllVersions->isChecked()), 0);
    settings.SetProperty(kIgnoreCaseKey, flag(m_pcheckIgnoreCase->isChecked()), 0);
    settings.SetProperty(kIgnoreAllSpaceKey, flag(m_pcheckIgnoreAllSpace->isChecked()), 0);
    settings.SetProperty(kIgnoreSpaceChangeKey, flag(m_pcheckIgnoreSpaceChange->isChecked()), 0);
    settings.SetProperty(kIgnoreBlankLineKey, flag(m_pcheckIgnoreBlankLine->isChecked()), 0);
    settings.SetProperty(kHeaderKey, flag(m_pcheckReportHeader->isChecked()), 0);
    settings.SetProperty(kMaxDiffCheckKey, flag(m_pcheckMaximumDifferences->isChecked()), 0);
    // The byte array made by toUtf8 lives until the end of the full statement, so the pointer
    // stays valid for the call. It must not be kept in a variable beyond it.
    settings.SetProperty(kMaxDiffLineKey, m_plineMaximumDifferences->text().toUtf8().constData(), 0);
    settings.SetProperty(kContextLinesKey, m_plineContextLines->text().toUtf8().constData(), 0);
    settings.SetProperty(kUnifiedKey, flag(m_pradioUnified->isChecked()), 0);
    settings.SetProperty(kContextKey, flag(m_pradioContext->isChecked()), 0);
    CMOXDialog::accept();
}
