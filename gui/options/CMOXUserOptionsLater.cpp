// The user options dialog's Integration, Proxy Server, File Manager Settings
// and Plug-ins pages. The proxy list holds the server's proxy servers while
// connected; opened while logged in but disconnected, the Proxy Server page
// connects for the list and lets the connection go again. The Finder box
// shows the desktop services' state and is written only on the final OK.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeWidgetItem>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTemporaryFile>
#include <QVBoxLayout>
#include <algorithm>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRTabViewByListView.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "gui/options/CMOXUserOptionsDlg.h"
#include "gui/options/MOXDesktopServices.h"
#include "gui/plugins/CMOXGuiPlugin.h"
#include "gui/plugins/CMOXXMLPluginParser.h"
#include "foundation/files/ZQFileSystem.h"
#include "records/CMOXPluginFolderCheck.h"
#include "records/CMOXProxyServerItem.h"

namespace {

// Looks the text up under the "UserOptions" translation context and hands back the text itself
// when there is no translation, so a message stays readable in any language setting.
QString Tr(const char* text) { return QCoreApplication::translate("UserOptions", text); }

using Group = CMOXDefaultUserOptions::Group;

// These stay plain literals and go through Tr only when a label is filled, so the translation in
// force at that moment is the one used.
const char kProxyMissing[] = "The specified proxy does not exist on this server.";
const char kProxyUnverified[] =
    "Cannot verify this proxy server exists because you are not connected to the Tavrin MOX Server. Make sure you "
    "are connected and try again.";
const char kProxyFailed[] =
    "An error occurred when trying to connect to the specified proxy server. The current proxy server settings will "
    "be ignored until either the settings are changed or the client is restarted.";

// Walks from the document to its client cache to the comms object and gives null if the document
// or the cache is missing. The pointer refers to an object reached through the cache, so callers
// must not delete it.
CMOXComms* CommsOf(CMOXClientDoc* doc) {
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    return cache ? &cache->GetComms() : nullptr;
}

}  // namespace

std::vector<QAbstractButton*> CMOXUserOptionsDlg::ProxyRadios() const {
    return {m_radioProxyDefault, m_radioProxySpecific, m_radioProxyNone};
}

// Runs before the setters are of use: it hides what these pages don't show, fills the fixed texts,
// connects the slots and then calls the two enable slots by hand. The proxy list is filled before
// its signals are connected, so filling it here does not run the proxy slots.
void CMOXUserOptionsDlg::InitializeLaterPages() {
    if (m_pages) m_pages->RemoveItemByName("File Manager Settings");
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_frameProxyServerDefault, m_comboCompressFileTransProxyDefault, m_frameFileManagerSettingsDefault,
             m_framePluginDirDefault, m_checkZAZODefault, m_labelZAZODefault, m_checkOfficeAddin,
             m_labelRestartOffice, m_checkExplorerAddin, m_labelRestartWindows})
        w->hide();

    // Plug-ins: the default folder in the text; until the main window lists
    // its plug-ins (SetPluginStatus) the folders keep to the top.
    m_treewidgetPluginStatus->setHeaderLabels({Tr("Plug-in File"), Tr("Status")});
    m_treewidgetPluginStatus->setSelectionMode(QAbstractItemView::NoSelection);
    m_treewidgetPluginStatus->setRootIsDecorated(false);
    m_labelPluginStatusError->hide();
    m_groupPluginStatus->hide();
    // The spacer takes up the spare height below the folders while the status group is hidden. The
    // pointer is kept so that SetPluginStatus can take it out again; with another kind of layout
    // it isn't made here.
    if (auto* column = qobject_cast<QVBoxLayout*>(m_tabPlugins->layout())) {
        m_pluginSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        column->addItem(m_pluginSpacer);
    }
    connect(m_labelPluginStatusError, &QLabel::linkActivated, this,
            &CMOXUserOptionsDlg::slotHandlePluginErrorLinkClicked);
    const QString defaultFolder = m_window ? ToQString(m_window->GetDefaultPluginPath()) : QString();
    const QString folder = !defaultFolder.isEmpty() ? QDir::toNativeSeparators(defaultFolder)
                                                    : Tr("Application Directory") + "/" + "plugins";
    // Only the first "%s" is replaced, by position and two characters long, so percent signs
    // inside the folder name are never read as placeholders. A label text without the marker is
    // left as it is.
    QString text = m_labelPluginDirectories->text();
    const int at = text.indexOf(QLatin1String("%s"));
    if (at >= 0) m_labelPluginDirectories->setText(text.replace(at, 2, folder));
    if (g_ppixmapAdd) m_buttonAddPluginDirectory->setIcon(QIcon(*g_ppixmapAdd));
    if (g_ppixmapDelete) m_buttonDeletePluginDirectory->setIcon(QIcon(*g_ppixmapDelete));
    for (QPushButton* b : {m_buttonAddPluginDirectory, m_buttonDeletePluginDirectory, m_buttonBrowseFileManager})
        SetQtMacSizeFix(b);
    connect(m_buttonAddPluginDirectory, &QPushButton::clicked, this, &CMOXUserOptionsDlg::slotAddPluginDirectory);
    connect(m_buttonDeletePluginDirectory, &QPushButton::clicked, this,
            &CMOXUserOptionsDlg::slotDeletePluginDirectory);
    connect(m_listwidgetPluginDirectories, &QListWidget::itemSelectionChanged, this,
            &CMOXUserOptionsDlg::slotUpdatePluginDirectoryEnables);
    connect(m_buttonBrowseFileManager, &QPushButton::clicked, this, &CMOXUserOptionsDlg::slotBrowseFileManager);

    EnableMacIntegrationOptions();

    m_comboProxySpecific->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_labelProxyError->hide();
    // Without a connection the list stays empty here; slotCurrentPageChanged fills it when the
    // user turns to the proxy page.
    if (CMOXComms* comms = CommsOf(GetClientDoc()); comms && comms->IsConnected()) PopulateProxyServerOptions();
    for (QRadioButton* radio : {m_radioProxyDefault, m_radioProxySpecific, m_radioProxyNone})
        connect(radio, &QRadioButton::toggled, this, &CMOXUserOptionsDlg::slotUpdateProxyEnables);
    connect(m_comboProxySpecific, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXUserOptionsDlg::slotProxySpecificProxyChanged);
    if (m_pages)
        connect(m_pages, &QStackedWidget::currentChanged, this, &CMOXUserOptionsDlg::slotCurrentPageChanged);
    // No signal has fired yet for the starting state, so both slots are called once to bring the
    // buttons and the combo box in line with it.
    slotUpdatePluginDirectoryEnables();
    slotUpdateProxyEnables();
}

// Locks the controls of each settings group that is marked as required. For the proxy group this
// works together with slotUpdateProxyEnables, which returns before its enabling step when the
// group is required; otherwise the next radio change would unlock the controls again.
void CMOXUserOptionsDlg::DisableRequiredLaterPages() {
    if (m_required.Get(Group::kProxyServer))
        for (QWidget* w : std::initializer_list<QWidget*>{m_radioProxyDefault, m_radioProxySpecific, m_radioProxyNone,
                                                          m_comboProxySpecific})
            w->setEnabled(false);
    if (m_required.Get(Group::kCompressProxyTransfers)) m_checkProxyCompress->setEnabled(false);
    if (m_required.Get(Group::kFileManagerSettings))
        for (QWidget* w : std::initializer_list<QWidget*>{m_labelFileManager, m_editFileManagerCommand,
                                                          m_buttonBrowseFileManager, m_labelFileManagerExample})
            w->setEnabled(false);
}

// ---- Integration ----

void CMOXUserOptionsDlg::EnableMacIntegrationOptions() {
    // The protocol box is shown ticked and greyed: it is a statement here, not a choice.
    m_checkTMOXProtocol->setChecked(true);
    m_checkTMOXProtocol->setEnabled(false);
    // m_finderState holds the last state read or successfully written. SetMacIntegrationOptions
    // compares the box with it to see whether there is anything to write. When the services aren't
    // installed the box is disabled, which also keeps that method from writing.
    m_finderState = false;
    if (MOXDesktopServices::IsInstalled()) {
        m_finderState = MOXDesktopServices::ReadEnabled();
        m_checkFinderAddin->setChecked(m_finderState);
    } else {
        m_checkFinderAddin->setChecked(false);
        m_checkFinderAddin->setEnabled(false);
    }
}

// Returns true when the setting is as the box shows it or there was nothing to write, and false
// after telling the user that the write failed.
bool CMOXUserOptionsDlg::SetMacIntegrationOptions() {
    if (!m_checkFinderAddin->isEnabled() || m_checkFinderAddin->isChecked() == m_finderState) return true;
    QString error;
    if (MOXDesktopServices::WriteEnabled(m_checkFinderAddin->isChecked(), error)) {
        // The remembered state moves on only after a successful write. After a failure it keeps
        // the old value, so a further call still sees a difference and tries again.
        m_finderState = m_checkFinderAddin->isChecked();
        return true;
    }
    VRMessageBox(CZQStringFromQString(Tr("The file manager plug-in setting was not changed.\n") + error), this,
                 QMessageBox::Warning);
    return false;
}

void CMOXUserOptionsDlg::SetOpenHyperlinksInExistingWindow(bool on) {
    if (m_checkOpenHyperlinksInExistingWindow) m_checkOpenHyperlinksInExistingWindow->setChecked(on);
}

// The check box may be absent; the setter then does nothing and this reads as false.
bool CMOXUserOptionsDlg::GetOpenHyperlinksInExistingWindow() const {
    return m_checkOpenHyperlinksInExistingWindow && m_checkOpenHyperlinksInExistingWindow->isChecked();
}

// ---- Proxy Server ----

void CMOXUserOptionsDlg::SetProxyServerUserOption(eProxyUserOption option) {
    m_radioProxyDefault->setChecked(option == kProxyUseDefault);
    m_radioProxySpecific->setChecked(option == kProxyUseNamed);
    m_radioProxyNone->setChecked(option == kProxyUseNone);
}

eProxyUserOption CMOXUserOptionsDlg::GetProxyServerUserOption() const {
    if (m_radioProxyDefault->isChecked()) return kProxyUseDefault;
    if (m_radioProxySpecific->isChecked()) return kProxyUseNamed;
    if (m_radioProxyNone->isChecked()) return kProxyUseNone;
    // With no radio button checked the answer is the default option, so callers always get a valid
    // value.
    return kProxyUseDefault;
}

// Selects the named proxy, adding it when the list doesn't hold it. An empty name changes nothing.
// An unlisted name goes in at index 0 with an error text beside it, and the two slots below rely
// on that: they treat an error text as belonging to entry 0. With entries A and B and the name C,
// the list becomes C, A, B with C selected.
void CMOXUserOptionsDlg::SetSpecificProxyName(const CZQString& name) {
    if (name.IsEmpty()) return;
    m_labelProxyError->hide();
    const int found = FindShownName(*m_comboProxySpecific, name);
    if (found >= 0) {
        m_comboProxySpecific->setCurrentIndex(found);
        return;
    }
    m_comboProxySpecific->insertItem(0, ToShownQString(name));
    // The shown text may differ from the real name, so the name's raw bytes are kept with the
    // entry. CurrentRawName and FindShownName work on entries prepared this way, and a name read
    // back should come from these bytes and not from the visible text.
    m_comboProxySpecific->setItemData(0, RawNameBytes(name), kShownNameRawRole);
    m_comboProxySpecific->setCurrentIndex(0);
    const CMOXComms* comms = CommsOf(GetClientDoc());
    m_labelProxyError->setText(Tr(comms && !comms->IsConnected() ? kProxyUnverified : kProxyMissing));
    // The message concerns the specific proxy only, so it is prepared now but shown only if that
    // radio button is checked. slotUpdateProxyEnables brings it up when the user switches to that
    // button later.
    m_labelProxyError->setVisible(m_radioProxySpecific->isChecked());
}

// Gives the real name of the current entry, not the text the combo box shows.
CZQString CMOXUserOptionsDlg::GetSpecificProxyName() const {
    return CurrentRawName(*m_comboProxySpecific);
}

void CMOXUserOptionsDlg::SetCompressProxyFileTransfers(bool on) { m_checkProxyCompress->setChecked(on); }
bool CMOXUserOptionsDlg::GetCompressProxyFileTransfers() const { return m_checkProxyCompress->isChecked(); }

// Appends the server's proxies to the combo box without clearing it, so a caller that refills the
// list must clear it first, as slotCurrentPageChanged does. The old error text is dropped at the
// start even when there is no cache to read from.
void CMOXUserOptionsDlg::PopulateProxyServerOptions() {
    m_labelProxyError->setText(QString());
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    if (!cache) return;
    // The list is handed over to this method, and the unique_ptr frees it on leaving. The names
    // are copied out before that.
    std::unique_ptr<CMOXProxyServerItemList> proxies(cache->GetProxyServerList(this));
    if (proxies) {
        std::vector<CZQString> names;
        // These lists count from 1, so the last valid index is GetCount() itself. Entries that
        // come back null are skipped.
        for (uint32_t i = 1; i <= proxies->GetCount(); ++i)
            if (auto* proxy = static_cast<CMOXProxyServerItem*>(proxies->At(i))) names.push_back(proxy->m_proxyName);
        // The order ignores case, and the stable sort keeps names that differ only in case in the
        // order the server gave them.
        std::stable_sort(names.begin(), names.end(), [](const CZQString& a, const CZQString& b) {
            return QString::compare(ToQString(a), ToQString(b), Qt::CaseInsensitive) < 0;
        });
        for (const CZQString& name : names) AddShownName(*m_comboProxySpecific, name);
    }
    if (cache->GetComms().GetProxyErrorOccurred()) {
        m_labelProxyError->setText(Tr(kProxyFailed));
        m_labelProxyError->show();
    }
}

// Brings the error label and the enabled states in line with the radio buttons. It is called on
// every toggle of the three buttons, after the list is refilled and at the end of the set-up.
void CMOXUserOptionsDlg::slotUpdateProxyEnables() {
    if (m_radioProxySpecific->isChecked() && m_comboProxySpecific->currentIndex() == 0 &&
        !m_labelProxyError->text().isEmpty()) {
        // SetSpecificProxyName hides the label first and, finding the name already listed, returns
        // without showing it again. That is why show() has to follow.
        SetSpecificProxyName(CurrentRawName(*m_comboProxySpecific));
        m_labelProxyError->show();
    } else {
        m_labelProxyError->hide();
    }
    if (m_required.Get(Group::kProxyServer)) return;
    m_comboProxySpecific->setEnabled(m_radioProxySpecific->isChecked());
    // The specific choice needs at least one proxy to point to, so its radio button is enabled
    // only while the combo box has entries.
    m_radioProxySpecific->setEnabled(m_comboProxySpecific->count() > 0);
}

void CMOXUserOptionsDlg::slotProxySpecificProxyChanged(int index) {
    // A pending error text goes with entry 0, so moving to another entry hides the message and
    // coming back shows it again. The text itself is kept. An index of -1, as after clearing the
    // box, hides it too.
    m_labelProxyError->setVisible(index == 0 && !m_labelProxyError->text().isEmpty());
}

// Acts only when the proxy page comes up while the user is logged in without a connection. With a
// live connection the list was filled through InitializeLaterPages, and without a login no
// connection is tried.
void CMOXUserOptionsDlg::slotCurrentPageChanged(int index) {
    if (!m_pages || m_pages->widget(index) != m_tabProxy) return;
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    if (!cache || cache->GetComms().IsConnected() || !cache->IsLoggedIn()) return;
    // The selection must be read before the box is cleared, since clearing drops the entry and its
    // raw name.
    const CZQString shown = CurrentRawName(*m_comboProxySpecific);
    // A result of 0 is taken as connected. The old entries are cleared only then, so a failed
    // attempt leaves the list as it was. The disconnect sits in the same branch and ends only a
    // connection that was opened here.
    if (doc->ServerConnect(false) == 0) {
        m_comboProxySpecific->clear();
        PopulateProxyServerOptions();
        cache->GetComms().ServerDisconnect(false);
    }
    // Restores the earlier choice: it is selected if the new list has it and otherwise put back at
    // the top. If nothing was selected before, the name is empty and this call does nothing.
    SetSpecificProxyName(shown);
    slotUpdateProxyEnables();
}

// ---- File Manager Settings ----

void CMOXUserOptionsDlg::SetFileManagerCommand(const CZQString& command) {
    m_editFileManagerCommand->setText(ToQString(command));
}

CZQString CMOXUserOptionsDlg::GetFileManagerCommand() const {
    return CZQStringFromQString(m_editFileManagerCommand->text());
}

void CMOXUserOptionsDlg::slotBrowseFileManager() {
    const QString path = QFileDialog::getOpenFileName(this, Tr("Select a file manager"), QStringLiteral("."),
                                                      QStringLiteral("*"));
    // An empty path means the user cancelled, and the command typed before stays.
    if (!path.isEmpty()) m_editFileManagerCommand->setText(QDir::toNativeSeparators(path));
}

// ---- Plug-ins ----

void CMOXUserOptionsDlg::SetPluginStatus(const QList<CMOXGuiPlugin*>& plugins) {
    m_treewidgetPluginStatus->clear();
    if (plugins.isEmpty()) return;
    if (m_pluginSpacer) {
        // removeItem gives the spacer back to the caller without deleting it, so the delete below
        // is needed. Clearing the pointer makes a second call skip this step.
        if (auto* column = qobject_cast<QVBoxLayout*>(m_tabPlugins->layout())) column->removeItem(m_pluginSpacer);
        delete m_pluginSpacer;
        m_pluginSpacer = nullptr;
    }
    m_groupPluginStatus->show();
    m_groupPluginDirectories->setMaximumHeight(200);
    QString fallbackLog;
    bool failed = false;
    const QString logName = QString::fromLatin1(kMOXPluginErrorLogName);
    for (CMOXGuiPlugin* plugin : plugins) {
        if (!plugin) continue;
        // The status is reset before the row reads its text and before it is compared, so both
        // reflect the same state.
        plugin->ResetStatus();
        const QString path = ToQString(plugin->GetPath());
        // Building the row with the tree as parent adds it there, and the tree then owns it;
        // clear() at the next call deletes it.
        auto* row = new QTreeWidgetItem(m_treewidgetPluginStatus,
                                        {ToShownQText(plugin->GetPath(), false), plugin->GetStatusText()});
        if (plugin->GetStatus() == kPluginStatusLoaded) continue;
        for (int column = 0; column < 2; ++column) row->setForeground(column, QBrush(Qt::red));
        // The folder of the first plug-in that failed is the second place to look for the log. A
        // path such as /a/b/x gives /a/b/ followed by the log name, because the slash itself is
        // kept by the + 1.
        if (!failed) fallbackLog = path.left(path.lastIndexOf(QLatin1Char('/')) + 1) + logName;
        failed = true;
    }
    for (int column = 0; column < 2; ++column) m_treewidgetPluginStatus->resizeColumnToContents(column);
    // Sorts by the column in use, or by the first one when no sort column is set and sortColumn()
    // is negative.
    m_treewidgetPluginStatus->sortItems(m_treewidgetPluginStatus->sortColumn() < 0 ? 0
                                                                                    : m_treewidgetPluginStatus->sortColumn(),
                                        m_treewidgetPluginStatus->header()->sortIndicatorOrder());
    if (!failed || !m_window) {
        m_labelPluginStatusError->hide();
        return;
    }
    QString log = ToQString(m_window->GetDefaultPluginPath()) + QLatin1Char('/') + logName;
    // The default plug-in folder comes first. The fallback is used only if the default log can't
    // be read and the fallback can; when neither can, the link keeps the default path and
    // slotHandlePluginErrorLinkClicked explains the problem on a click.
    if (!zq_isfile(CZQStringFromQString(log), 'r') && zq_isfile(CZQStringFromQString(fallbackLog), 'r'))
        log = fallbackLog;
    // The path goes into the link as an attribute value: quotes and markup
    // in a folder name stay text.
    QString text = Tr("Errors were encountered while loading plug-ins. Review the <a href=\"%s\">plug-in startup "
                      "log</a> for information.");
    text.replace(text.indexOf(QLatin1String("%s")), 2, log.toHtmlEscaped());
    m_labelPluginStatusError->setTextFormat(Qt::RichText);
    m_labelPluginStatusError->setText(text);
    m_labelPluginStatusError->show();
}

// Receives the link's target, which SetPluginStatus made the path of the log. An existing path is
// opened through the document, and nothing opens without one; otherwise a message says whether the
// log is simply missing or its folder can't be written.
void CMOXUserOptionsDlg::slotHandlePluginErrorLinkClicked(const QString& path) {
    if (path.isEmpty()) return;
    const QFileInfo info(path);
    if (info.exists()) {
        if (CMOXClientDoc* doc = GetClientDoc())
            doc->OpenLocalTextFile(CZQStringFromQString(path), CZQStringFromQString(path), true, this);
        return;
    }
    QString message = Tr("Cannot find the plug-in startup log: ") + path;
    // Keeps the trailing slash, so /logs/x.log gives /logs/ and the probe name can be appended
    // directly. A path without a slash gives an empty folder and skips the probe.
    const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (!folder.isEmpty() && zq_isdir(CZQStringFromQString(folder), 'r')) {
        // The probe is a new file of a name of its own, removed again when
        // it goes: a file already in the folder (a probe left behind, or
        // the user's own) is neither touched nor taken for a folder that
        // cannot be written.
        QTemporaryFile probe(folder + QStringLiteral("_temp_XXXXXX.log"));
        // Only the attempt to create the file counts; nothing is written to it. The probe goes out
        // of scope before the message box opens, so it doesn't linger while the user reads.
        if (!probe.open())
            message = Tr("Cannot find the plug-in startup log. The log directory is read only: ") + folder;
    }
    VRMessageBox(CZQStringFromQString(message), this, QMessageBox::Warning);
}

namespace {

// Marks the list's entries for the server's folders that were not taken: they
// are shown, never chosen, and never become folders of the options.
constexpr int kRefusedFolderRole = Qt::UserRole + 1;

// Entries that never had this role set return an invalid value, which reads as false, so only the
// refused entries need the mark.
bool IsRefusedFolderEntry(const QListWidgetItem* entry) { return entry->data(kRefusedFolderRole).toBool(); }

// Turns a list entry back into a folder from its data: the raw path bytes and the required mark.
// It must not be used on refused entries, which carry neither.
CMOXPluginDirectory EntryFolder(const QListWidgetItem* entry) {
    CMOXPluginDirectory folder(RawNameOf(entry));
    folder.m_required = entry->data(Qt::UserRole).toBool();
    return folder;
}

}  // namespace

// Takes over a copy of the given folders and redraws the list. The own list is emptied first, so
// the argument must not be m_pluginDirs itself.
void CMOXUserOptionsDlg::SetPluginDirectories(const CMOXPluginDirectoryList& list) {
    m_pluginDirs.EmptyListAndDeleteContents();
    if (list.GetCount() != 0) m_pluginDirs.CopyFrom(list);
    PopulatePluginDirectories();
}

// Redraws the widget from m_pluginDirs, with the refused folders after all the others.
// slotAddPluginDirectory depends on that order when it looks for the place of a new entry.
void CMOXUserOptionsDlg::PopulatePluginDirectories() {
    m_listwidgetPluginDirectories->clear();
    for (uint32_t i = 1; i <= m_pluginDirs.GetCount(); ++i) {
        const CMOXPluginDirectory* folder = m_pluginDirs.FetchPluginDirAtNonConst(i);
        if (!folder) continue;
        // Each entry shows its folder's path and keeps the path's bytes and
        // the required mark as its data; a required folder can be neither
        // chosen nor deleted.
        auto* entry = new QListWidgetItem(ToShownQText(folder->m_path, false), m_listwidgetPluginDirectories);
        entry->setData(kShownNameRawRole, RawNameBytes(folder->m_path));
        entry->setData(Qt::UserRole, folder->m_required);
        // Without flags the entry can't be selected, so the delete loop, which goes by selection,
        // never reaches it.
        if (folder->m_required) entry->setFlags(Qt::NoItemFlags);
    }
    // The server's folders that were not taken, shown with why (never chosen).
    for (const CZQString& folder : MOXRefusedServerPluginFolders()) {
        auto* entry = new QListWidgetItem(
            ToShownQText(folder, false) + Tr(" (not taken: the server names it outside the client's plug-in folder)"),
            m_listwidgetPluginDirectories);
        entry->setData(kRefusedFolderRole, true);
        entry->setFlags(Qt::NoItemFlags);
    }
    slotUpdatePluginDirectoryEnables();
}

void CMOXUserOptionsDlg::slotAddPluginDirectory() {
    QString folder = QFileDialog::getExistingDirectory(this, Tr("Browse For Plug-in Directory:"), QString(),
                                                       QFileDialog::ShowDirsOnly);
    if (folder.isEmpty()) {
        slotUpdatePluginDirectoryEnables();
        return;
    }
    folder = QDir::toNativeSeparators(folder);
    const CZQString path = CZQStringFromQString(folder);
    // A folder that is already in the list is not added twice; the method ends without a message.
    if (m_pluginDirs.FindPluginDirectoryNonConst(path)) return;
    // The list keeps the new object and frees it in EmptyListAndDeleteContents, so it is not
    // deleted here.
    m_pluginDirs.AddPluginDir(new CMOXPluginDirectory(path));
    // A chosen folder goes after the other chosen ones, before the server's
    // folders that were not taken.
    int row = m_listwidgetPluginDirectories->count();
    while (row > 0 && IsRefusedFolderEntry(m_listwidgetPluginDirectories->item(row - 1))) --row;
    // The entry is made without a parent, because a parent would append it at the very end, behind
    // the refused folders. With two chosen folders and one refused, the count is 3, the loop steps
    // back once and the new entry goes in at row 2. insertItem passes it to the widget.
    auto* entry = new QListWidgetItem(ToShownQText(path, false));
    m_listwidgetPluginDirectories->insertItem(row, entry);
    entry->setData(kShownNameRawRole, RawNameBytes(path));
    entry->setData(Qt::UserRole, false);
    slotUpdatePluginDirectoryEnables();
}

// Deletes the selected entries from the widget after a confirmation and then rebuilds m_pluginDirs
// from what remains, so the two stay in step. On a No, neither changes.
void CMOXUserOptionsDlg::slotDeletePluginDirectory() {
    if (VRMessageBoxYesNo(CZQString("Are you sure you want to delete the selected plug-in directories?\n"
                                    "There is no undo available."),
                          this, true)) {
        // Goes from the last row to the first, since taking a row out shifts the later ones up.
        // With rows 1 and 2 selected, a forward loop would remove row 1 and then miss the old row
        // 2. takeItem releases the entry, so it has to be deleted here.
        for (int row = m_listwidgetPluginDirectories->count() - 1; row >= 0; --row)
            if (m_listwidgetPluginDirectories->item(row)->isSelected())
                delete m_listwidgetPluginDirectories->takeItem(row);
        m_pluginDirs.EmptyListAndDeleteContents();
        for (int row = 0; row < m_listwidgetPluginDirectories->count(); ++row) {
            const QListWidgetItem* entry = m_listwidgetPluginDirectories->item(row);
            // Refused folders stay visible but must not enter the options, so the rebuild passes
            // them over. EntryFolder carries the required mark across, which would otherwise be
            // lost.
            if (!IsRefusedFolderEntry(entry)) m_pluginDirs.AddPluginDir(new CMOXPluginDirectory(EntryFolder(entry)));
        }
    }
    slotUpdatePluginDirectoryEnables();
}

// Deleting is possible with at least one entry selected and no required one among them. Required
// entries can't normally be selected, so the second test is a further guard.
void CMOXUserOptionsDlg::slotUpdatePluginDirectoryEnables() {
    bool any = false, required = false;
    for (QListWidgetItem* entry : m_listwidgetPluginDirectories->selectedItems()) {
        any = true;
        required = required || entry->data(Qt::UserRole).toBool();
    }
    m_buttonDeletePluginDirectory->setEnabled(any && !required);
}
