#include "gui/operations/CVRRemoveFilesReposDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/MOXItemChanges.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/dialogs/MOXFileOptionForms.h"
#include "gui/operations/MOXConfirmDestroyRepositoryDlg.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

namespace {

constexpr uint8_t kNothingSent = 255;
constexpr uint32_t kNoChangelist = 0xFFFFFFFFu;

QString Tr(const char* text) { return QCoreApplication::translate("RemoveFiles", text); }

CZQString Formatted(const char* format, const CZQString& name, unsigned limit) {
    CZQString text;
    text.SafeFormat(format, name.GetSafeStringPtr());
    text.TruncateAfterByte(limit);
    return text;
}

// The report of a refused item; the user's answer as the item's outcome:
// 0 to go on, 76 to cancel, or the status itself (one item: OK).
uint8_t ReportItemFailure(QWidget* parent, const CMOXFileListObj& item, const CZQString& name,
                          const CMOXResult& failure, bool several, bool cancelAllowed, bool& stopOnErrors) {
    const uint8_t status = failure.status;
    CZQString text;
    if (status == kCmdStatusNoSecurityAccess) {
        text = Formatted(
            item.IsRepository() ? "Error removing repository \"%s\": " : "Error removing file \"%s\": ", name,
            255);
        CZQString detail = failure.text;
        if (detail.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(status, detail);
        text += detail;
    } else if (item.IsRepository()) {
        text = Formatted(
            "A repository that contains files and/or child repositories cannot be removed. Please "
            "remove all files and child repositories before attempting to remove the repository. \n"
            "To force the removal, select the \"Force recursive remove\" option.",
            name, 1048);
    } else {
        text = Formatted(
            "The file \"%s\" is currently checked out and cannot be removed. \nPlease check in the file "
            "or undo the check out before attempting to remove the file again.",
            name, 1048);
    }
    using Box = CVRMessageBox;
    std::unique_ptr<Box> box;
    if (several)
        box = std::make_unique<Box>(text, parent, g_ppixmapRemoveFiles, Box::MBSkip, Box::MBSkipAll,
                                    cancelAllowed ? Box::MBCancel : Box::MBNone);
    else
        box = std::make_unique<Box>(text, parent, g_ppixmapRemoveFiles, Box::MBOK);
    switch (box->exec()) {
        case Box::MBSkip:
            return 0;
        case Box::MBSkipAll:
            stopOnErrors = false;
            return 0;
        case Box::MBCancel:
            return kCmdStatusCancelled;
        default:
            return several ? 0 : status;
    }
}

}  // namespace

void CVRRemoveFilesReposDlg::ItemTexts(const CMOXFileListObj& item, CZQString& repository, CZQString& name) {
    if (!item.IsRepository()) {
        repository = item.m_repositoryPath;
        name = item.m_name;
        return;
    }
    const std::string path = item.m_repositoryPath.GetSafeStringPtr();
    const size_t last = path.find_last_of("/\\");
    std::string parent = last == std::string::npos ? path : path.substr(0, last);
    while (!parent.empty() && (parent.back() == '/' || parent.back() == '\\')) parent.pop_back();
    repository = CZQString(parent.c_str());
    name = path.find('/') != std::string::npos ? CZQString(path.substr(last + 1).c_str()) : CZQString("/");
}

CMOXResult CVRRemoveFilesReposDlg::HandleFileOnRemove(CMOXClientDoc* doc, const CMOXFileListObj* item,
                                                      CMOXChangelistRemoveEvent& event, CMOXProgressDlg* progress) {
    if (!item || !doc) return CMOXResult::Of(kNothingSent);
    ItemTexts(*item, event.m_repository, event.m_name);
    return MOXRemoveItem(*doc->Comms(), event, progress);
}

uint8_t CVRRemoveFilesReposDlg::HandleRemoveFiles(QWidget* parent, CMOXClientDoc* doc,
                                                  const CZQString& branch, const CMOXFileList* items,
                                                  const CMOXRemoveEventOptions& options,
                                                  uint32_t changelistId, CMOXProgressDlg* progress,
                                                  bool* stopOnErrors, bool cancelAllowed,
                                                  CAdvDynamicArray* results, CMOXResult* outcome,
                                                  std::vector<CMOXResult>* itemResults) {
    CMOXResult ended;
    const auto done = [&](uint8_t status) {
        if (outcome) *outcome = status == ended.status ? ended : CMOXResult::Of(status);
        return status;
    };
    std::unique_ptr<CMOXChangelistEventList> events;
    if (changelistId != kNoChangelist) events = std::make_unique<CMOXChangelistEventList>();
    if (!doc || !items || items->GetCount() == 0) return done(kNothingSent);
    CMOXChangelistRemoveEvent event;
    event.m_branch = branch;
    event.m_computer = doc->Comms()->GetClientDescription();
    CZQString comment = options.GetComment();
    comment.TrimRight();
    event.SetComment(comment);
    event.m_destroy = options.m_destroy;
    event.m_forceRecursive = options.m_forceRecursive;
    event.m_isRepository = options.m_isRepository;
    const int count = int(items->GetCount());
    if (progress) progress->setRange(0, count);
    bool reporting = stopOnErrors ? *stopOnErrors : true;
    uint8_t result = 0;
    for (int i = 1; i <= count && result == 0 && !(progress && progress->wasCanceled()); ++i) {
        const CMOXFileListObj* item = items->FetchMOXFileListObjAt(uint32_t(i));
        if (!item) continue;
        if (progress) progress->SetLabelText(ZQShownName(item->m_name));
        QCoreApplication::processEvents();
        CMOXResult removed;
        if (!events) {
            removed = HandleFileOnRemove(doc, item, event, progress);
        } else {
            ItemTexts(*item, event.m_repository, event.m_name);
            events->AddEvent(event.Clone());
        }
        // What the item came to: its real status, also when the run goes on
        // past it.
        const uint8_t status = removed.status;
        uint8_t recorded = status;
        if (!reporting) {
            result = 0;
        } else if (status == kCmdStatusNoSecurityAccess || status == kCmdStatusRepositoryNotEmpty ||
                   status == kCmdStatusRemoveCheckedOutFile) {
            result = ReportItemFailure(progress ? static_cast<QWidget*>(progress) : parent, *item, event.m_name,
                                       removed, count > 1, cancelAllowed, reporting);
            if (result == kCmdStatusCancelled) recorded = result;
            if (!reporting && stopOnErrors) *stopOnErrors = false;
            if (result == status) {
                // Told by the box just shown.
                ended = removed;
                ended.listed = true;
            }
        } else {
            result = status;
            ended = removed;
        }
        if (results) results->AddUInt32(recorded);
        if (itemResults) {
            itemResults->push_back(removed);
            itemResults->back().status = recorded;
        }
        if (progress) progress->setValue(i);
    }
    if (events && result == 0) {
        ended = doc->Comms()->ResultOf(doc->Comms()->AddEventsToChangelist(changelistId, events.get()));
        result = ended.status;
    }
    return done(result);
}

CVRRemoveFilesReposDlg::CVRRemoveFilesReposDlg(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline,
                                               const CZQString& branch, eRemoveType type, bool destroyAllowed,
                                               bool recursiveDefault, bool recursiveEnabled)
    : CMOXDialog(doc, kMOXDialogType_RemoveFilesAndRepos, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mainline(mainline),
      m_branch(branch),
      m_removeType(type),
      m_destroyAllowed(destroyAllowed),
      m_recursiveDefault(recursiveDefault),
      m_recursiveEnabled(recursiveEnabled) {
    setModal(true);
    BuildForm();
    m_changelist.reset(new CMOXChangelistOptionGroup(doc, m_checkCheckInChangelist, m_comboChangelistName,
                                                     m_checkShowPendingChangelistsAfter, m_frameChangelist));
    setWindowTitle(Tr("Remove Files and Repositories"));
}

CVRRemoveFilesReposDlg::~CVRRemoveFilesReposDlg() = default;

void CVRRemoveFilesReposDlg::BuildForm() {
    setObjectName(QStringLiteral("RemoveFiles"));
    setWindowTitle(Tr("Remove Files"));
    setAccessibleName(Tr("Remove files dialog"));
    setAccessibleDescription(Tr("Use this dialog to remove files"));
    resize(544, 350);
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    auto edit = [this](const char* whatsThis, const char* name) {
        auto* field = new QLineEdit(this);
        field->setWhatsThis(Tr(whatsThis));
        field->setAccessibleName(Tr(name));
        field->setReadOnly(true);
        return field;
    };
    m_editBranch = edit("Branch text", "display branch");
    m_editFiles = edit("Files text", "display files");
    m_labelBranch = new QLabel(Tr("Branch:"), this);
    m_labelBranch->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_labelBranch->setBuddy(m_editBranch);
    m_labelFiles = new QLabel(Tr("Files:"), this);
    m_labelFiles->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_labelBranch, 0, 0);
    grid->addWidget(m_editBranch, 0, 1);
    grid->addWidget(m_labelFiles, 1, 0);
    grid->addWidget(m_editFiles, 1, 1);
    m_editComments = new QTextEdit(this);
    m_editComments->setWhatsThis(Tr("Comments editable text"));
    m_editComments->setAccessibleName(Tr("Enter comments"));
    m_editComments->setTabChangesFocus(true);
    m_labelComments = new QLabel(Tr("&Comments:"), this);
    m_labelComments->setBuddy(m_editComments);
    grid->addWidget(m_labelComments, 2, 0, 1, 2);
    grid->addWidget(m_editComments, 3, 0, 1, 2);
    auto* checks = new QHBoxLayout();
    m_checkRecursive = new QCheckBox(Tr("&Force recursive remove"), this);
    m_checkRecursive->setAccessibleName(Tr("force recursive remove check box"));
    m_checkRecursive->setAccessibleDescription(Tr("force recursive remove"));
    m_checkDestroy = new QCheckBox(Tr("&Permanently destroy items"), this);
    m_checkDestroy->setShortcut(QKeySequence(Tr("Alt+S")));
    m_checkDestroy->setAccessibleName(Tr("permanently destroy items check box"));
    m_checkDestroy->setAccessibleDescription(Tr("Permanently destroy items"));
    checks->addWidget(m_checkRecursive);
    checks->addWidget(m_checkDestroy);
    grid->addLayout(checks, 4, 0, 1, 2);

    m_frameChangelist =
        new CMOXProgressiveDisclosureControl(this, "m_frameChangelist", Tr("Changelist options"));
    m_frameChangelist->setFocusPolicy(Qt::TabFocus);
    QGridLayout* changelistGrid = SectionGrid(m_frameChangelist, "gridLayout1");
    changelistGrid->setColumnStretch(1, 1);
    m_checkCheckInChangelist = FormCheckBox(m_frameChangelist, "&Remove as part of the following changelist:",
                                            "remove as part of the following changelist check box",
                                            "Remove as part of the following changelist");
    m_checkCheckInChangelist->setShortcut(QKeySequence(Tr("Alt+R")));
    m_comboChangelistName = WithAccessibleTexts(new QComboBox(m_frameChangelist), "changelist combo box",
                                                "Select changelist");
    m_checkShowPendingChangelistsAfter =
        FormCheckBox(m_frameChangelist, "&View pending changelists after remove",
                     "view pending changelists after remove check box", "View pending changelists after remove");
    m_checkShowPendingChangelistsAfter->setShortcut(QKeySequence(Tr("Alt+V")));
    changelistGrid->addWidget(m_checkCheckInChangelist, 0, 0);
    changelistGrid->addWidget(m_comboChangelistName, 0, 1);
    changelistGrid->addWidget(m_checkShowPendingChangelistsAfter, 1, 0, 1, 2);
    grid->addWidget(m_frameChangelist, 5, 0, 1, 2);
    m_buttonOK = MOXRowButton(this, Tr("OK"), nullptr, Tr("ok push button"), Tr("save changes to remove files"));
    m_buttonOK->setDefault(true);
    m_buttonCancel =
        MOXRowButton(this, Tr("Cancel"), nullptr, Tr("cancel push button"), Tr("cancel changes to remove files"));
    grid->addLayout(MOXButtonRow({m_buttonOK, m_buttonCancel}), 6, 0, 1, 2);
}

void CVRRemoveFilesReposDlg::InitializeCtrls() {
    static const struct {
        const char* title;
        const char* label;
        MOXDialogType type;
    } kTypes[] = {
        {"Remove Files", "Files:", kMOXDialogType_RemoveFiles},
        {"Remove Repository", "Repository:", kMOXDialogType_RemoveRepos},
        {"Remove Files and Repositories", "Items:", kMOXDialogType_RemoveFilesAndRepos},
    };
    const auto& kind =
        kTypes[m_removeType >= kRemoveFiles && m_removeType <= kRemoveFilesAndRepos ? m_removeType : 0];
    setWindowTitle(Tr(kind.title));
    QPixmap* icon = m_removeType == kRemoveFiles ? g_ppixmapRemoveFiles : g_ppixmapRemoveRepo;
    if (icon) setWindowIcon(*icon);
    SetDialogType(kind.type);
    m_labelFiles->setText(Tr(kind.label));
    m_checkRecursive->setVisible(m_removeType != kRemoveFiles);
    if (m_removeType != kRemoveFiles) {
        m_checkRecursive->setChecked(m_recursiveDefault);
        m_checkRecursive->setEnabled(m_recursiveEnabled);
    }
    slotRecursiveToggle(m_checkRecursive->isChecked());
    m_checkDestroy->setEnabled(m_destroyAllowed);
    const QColor background = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_editFiles, background, true);
    SetQtWidgetReadOnly(m_editBranch, background, true);
    m_editBranch->setText(ToShownQString(m_branch));
    m_editComments->setAcceptRichText(false);
    MOXSettleOkCancel(this, m_buttonOK, m_buttonCancel);
    connect(m_checkRecursive, &QCheckBox::toggled, this, &CVRRemoveFilesReposDlg::slotRecursiveToggle);
    m_frameChangelist->Init(Tr("Changelist options"), this);
    if (GetClientDoc()) m_changelist->SetUp(m_mainline);
    connect(m_checkCheckInChangelist, &QCheckBox::toggled, this,
            [this](bool) { slotRemoveChangelistToggled(kMOXNoChangelist); });
    slotRemoveChangelistToggled(GetClientDoc() ? m_changelist->FirstSelection() : kMOXNoChangelist);
}

void CVRRemoveFilesReposDlg::slotRemoveChangelistToggled(uint32_t select) {
    if (GetClientDoc()) m_changelist->Load(m_branch, m_mainline, select);
    m_changelist->Toggled(false, CZQString(), this);
}

bool CVRRemoveFilesReposDlg::ProcessChangeListSelection() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms() || !m_checkCheckInChangelist->isChecked()) {
        m_changelist->m_chosenId = kMOXNoChangelist;
        return true;
    }
    CMOXChangelistSettleRules rules;
    rules.mainline = m_mainline;
    rules.branch = m_branch;
    rules.parent = this;
    rules.offerAttach = true;
    rules.files = m_items;
    rules.conflictTitle = "Remove Files";
    for (uint32_t i = 1; m_items && i <= m_items->GetCount(); ++i)
        if (const CMOXFileListObj* item = m_items->FetchMOXFileListObjAt(i))
            rules.integrationRepositories.AddStringToList(item->m_repositoryPath);
    return m_changelist->Settle(rules);
}

bool CVRRemoveFilesReposDlg::event(QEvent* event) {
    if (GetClientDoc() && GetConfiguration() && event->type() == QEvent::Hide && m_changelist)
        m_changelist->Remember();
    return CMOXDialog::event(event);
}

void CVRRemoveFilesReposDlg::slotRecursiveToggle(bool checked) {
    const char* caption = "Permanently destroy files";
    if (m_removeType == kRemoveRepository)
        caption = checked ? "Permanently destroy repository and contents" : "Permanently destroy repository";
    else if (m_removeType == kRemoveFilesAndRepos)
        caption = checked ? "Permanently destroy files, repositories, and contents"
                          : "Permanently destroy files and repositories";
    m_checkDestroy->setText(Tr(caption));
}

int CVRRemoveFilesReposDlg::Confirm(bool destroy) {
    static const char* const kQuestions[2][3] = {
        {"Are you sure you want to remove the selected files?",
         "Are you sure you want to remove the selected repository?",
         "Are you sure you want to remove the selected items?"},
        {"Are you sure you want to destroy the selected files?",
         "Are you sure you want to destroy the selected repository?",
         "Are you sure you want to destroy the selected items?"},
    };
    static const char* const kTitles[2][2] = {{"Remove Files", "Remove Repository"},
                                              {"Destroy Files", "Destroy Repository"}};
    const int type = m_removeType >= kRemoveFiles && m_removeType <= kRemoveFilesAndRepos ? m_removeType : 0;
    const CZQString title = type == kRemoveFilesAndRepos ? CZQStringFromQString(windowTitle())
                                                         : CZQString(kTitles[destroy ? 1 : 0][type]);
    // A repository's destruction on a branch with a template asks whether
    // to exclude it from the template too.
    if (destroy && m_removeType == kRemoveRepository && MOXIsTemplatedBranch(GetClientDoc(), m_mainline, m_branch)) {
        MOXConfirmDestroyRepositoryDlg question(GetClientDoc(), this);
        return question.exec() == QDialog::Accepted ? static_cast<int>(question.GetSelectedRadio()) : kConfirmCancel;
    }
    const int answer = VRAskBox(CZQString(kQuestions[destroy ? 1 : 0][type]), this, QMessageBox::Warning,
                                destroy ? "&Destroy" : "&Remove", "&Cancel", nullptr, title, 0, 1);
    return answer == 0 ? kConfirmYes : kConfirmCancel;
}

CZQString CVRRemoveFilesReposDlg::GetF1HelpAlias() {
    return GetDialogType() == kMOXDialogType_RemoveFilesAndRepos ? CZQString("Remove Files")
                                                                 : CMOXDialog::GetF1HelpAlias();
}
