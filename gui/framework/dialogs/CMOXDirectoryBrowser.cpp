/*
 * Lets the user walk through folders and pick files, in either a list or a detailed tree.
 * Ui_DirectoryBrowser builds the controls, and CMOXDirectoryBrowser places a file model behind a
 * filtering proxy that both views share, together with one selection. The directory model filters
 * by attributes and name patterns, while the proxy applies the view modes and the repository
 * settings. Each change of folder goes through SetDirectory, which keeps the views, the folder
 * combo and the Up button in step. After construction Init has to run once before the widget is
 * used; saved settings can be restored after that.
 */
#include "gui/framework/dialogs/CMOXDirectoryBrowser.h"

#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/CoreRecordsQt.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CMOXDirectoryComboBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "records/CMOXExtensionFilter.h"

namespace {

void SetPolicy(QWidget* widget, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical) {
    widget->setSizePolicy(horizontal, vertical);
}

// The context DirectoryBrowser is part of the translation lookup and matches the one used for the
// labels, so a different name here would lose the translated texts.
void SetAccessible(QWidget* widget, const char* name, const char* description) {
    widget->setAccessibleName(QCoreApplication::translate("DirectoryBrowser", name));
    widget->setAccessibleDescription(QCoreApplication::translate("DirectoryBrowser", description));
}

// Constructing the layout with the page as parent installs it on that page. The zero margins let
// the single view fill the page to its edges.
QVBoxLayout* PageLayout(QWidget* page, const char* name) {
    auto* layout = new QVBoxLayout(page);
    layout->setObjectName(QLatin1String(name));
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

}  // namespace

// ---------------------------------------------------------------------------
// The form

void Ui_DirectoryBrowser::setupUi(QWidget* widget) {
    // A name that the owner has already given the widget is kept.
    if (widget->objectName().isEmpty()) widget->setObjectName(QStringLiteral("DirectoryBrowser"));
    widget->resize(494, 271);
    dirbrowserlayoutmain = new QGridLayout(widget);
    dirbrowserlayoutmain->setObjectName(QStringLiteral("dirbrowserlayoutmain"));
    dirbrowserlayoutmain->setContentsMargins(0, 0, 0, 0);
    // The row layout starts without a parent; addLayout below hands it to the main grid, which
    // then owns it.
    dirbrowserlayout_2 = new QHBoxLayout();
    dirbrowserlayout_2->setObjectName(QStringLiteral("dirbrowserlayout_2"));
    m_labelLookIn = new QLabel(widget);
    m_labelLookIn->setObjectName(QStringLiteral("m_labelLookIn"));
    SetPolicy(m_labelLookIn, QSizePolicy::Fixed, QSizePolicy::Fixed);
    dirbrowserlayout_2->addWidget(m_labelLookIn);
    m_comboFolderSelect = new CMOXDirectoryComboBox(widget);
    m_comboFolderSelect->setObjectName(QStringLiteral("m_comboFolderSelect"));
    SetPolicy(m_comboFolderSelect, QSizePolicy::Expanding, QSizePolicy::Fixed);
    dirbrowserlayout_2->addWidget(m_comboFolderSelect);
    m_buttonUpFolder = new QPushButton(widget);
    m_buttonUpFolder->setObjectName(QStringLiteral("m_buttonUpFolder"));
    SetPolicy(m_buttonUpFolder, QSizePolicy::Minimum, QSizePolicy::Fixed);
    dirbrowserlayout_2->addWidget(m_buttonUpFolder);
    m_buttonViewSelect = new QPushButton(widget);
    m_buttonViewSelect->setObjectName(QStringLiteral("m_buttonViewSelect"));
    SetPolicy(m_buttonViewSelect, QSizePolicy::Minimum, QSizePolicy::Fixed);
    dirbrowserlayout_2->addWidget(m_buttonViewSelect);
    dirbrowserlayoutmain->addLayout(dirbrowserlayout_2, 0, 0, 1, 2);

    m_stackFileView = new QStackedWidget(widget);
    m_stackFileView->setObjectName(QStringLiteral("m_stackFileView"));
    SetPolicy(m_stackFileView, QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The page is created without a parent and is taken over by the stack in addWidget. The order
    // of the two addWidget calls fixes the page numbers: 0 is the list and 1 is the tree, as
    // ShowPage and the saved settings expect.
    m_pageListView = new QWidget();
    m_pageListView->setObjectName(QStringLiteral("m_pageListView"));
    dirbrowserlayout_3 = PageLayout(m_pageListView, "dirbrowserlayout_3");
    m_listviewDirContents = new QListView(m_pageListView);
    m_listviewDirContents->setObjectName(QStringLiteral("m_listviewDirContents"));
    m_listviewDirContents->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listviewDirContents->setProperty("isWrapping", QVariant(true));
    m_listviewDirContents->setResizeMode(QListView::Adjust);
    dirbrowserlayout_3->addWidget(m_listviewDirContents);
    m_stackFileView->addWidget(m_pageListView);
    m_pageTreeView = new QWidget();
    m_pageTreeView->setObjectName(QStringLiteral("m_pageTreeView"));
    dirbrowserlayout_4 = PageLayout(m_pageTreeView, "dirbrowserlayout_4");
    m_treeviewDirContents = new CMOXTreeView(m_pageTreeView, false);
    m_treeviewDirContents->setObjectName(QStringLiteral("m_treeviewDirContents"));
    m_treeviewDirContents->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The tree serves as a flat table of one folder. Branches cannot be opened in place, and a
    // double click is left free for slotListItemDoubleClicked, which changes the folder.
    m_treeviewDirContents->setRootIsDecorated(false);
    m_treeviewDirContents->setItemsExpandable(false);
    m_treeviewDirContents->setExpandsOnDoubleClick(false);
    dirbrowserlayout_4->addWidget(m_treeviewDirContents);
    m_stackFileView->addWidget(m_pageTreeView);
    // Rows 0 and 1 span both grid columns. Rows 2 and 3 below put a label in column 0 and its
    // field in column 1.
    dirbrowserlayoutmain->addWidget(m_stackFileView, 1, 0, 1, 2);

    m_labelFileName = new QLabel(widget);
    m_labelFileName->setObjectName(QStringLiteral("m_labelFileName"));
    SetPolicy(m_labelFileName, QSizePolicy::Fixed, QSizePolicy::Fixed);
    dirbrowserlayoutmain->addWidget(m_labelFileName, 2, 0);
    m_editFileName = new QLineEdit(widget);
    m_editFileName->setObjectName(QStringLiteral("m_editFileName"));
    dirbrowserlayoutmain->addWidget(m_editFileName, 2, 1);
    m_labelFilesOfType = new QLabel(widget);
    m_labelFilesOfType->setObjectName(QStringLiteral("m_labelFilesOfType"));
    SetPolicy(m_labelFilesOfType, QSizePolicy::Fixed, QSizePolicy::Fixed);
    dirbrowserlayoutmain->addWidget(m_labelFilesOfType, 3, 0);
    m_comboFilesOfType = new CMOXComboBox(widget, true);
    m_comboFilesOfType->setObjectName(QStringLiteral("m_comboFilesOfType"));
    SetPolicy(m_comboFilesOfType, QSizePolicy::Expanding, QSizePolicy::Fixed);
    dirbrowserlayoutmain->addWidget(m_comboFilesOfType, 3, 1);

    // A buddy receives the focus when the label's mnemonic is pressed, so the ampersand in the
    // text of each label acts on the control set here.
    m_labelLookIn->setBuddy(m_comboFolderSelect);
    m_labelFileName->setBuddy(m_editFileName);
    m_labelFilesOfType->setBuddy(m_comboFilesOfType);
    // Each call places the second widget directly after the first, so the pairs have to be given
    // in order from start to end. FixTabOrder links the same controls in the same sequence.
    QWidget::setTabOrder(m_comboFolderSelect, m_buttonUpFolder);
    QWidget::setTabOrder(m_buttonUpFolder, m_buttonViewSelect);
    QWidget::setTabOrder(m_buttonViewSelect, m_listviewDirContents);
    QWidget::setTabOrder(m_listviewDirContents, m_treeviewDirContents);
    QWidget::setTabOrder(m_treeviewDirContents, m_editFileName);
    QWidget::setTabOrder(m_editFileName, m_comboFilesOfType);

    // The texts are set through the control pointers, so this has to come after the last control
    // is created.
    retranslateUi(widget);
    m_stackFileView->setCurrentIndex(0);
    // Automatic connection finds child objects by name, which is why it follows the setObjectName
    // calls.
    QMetaObject::connectSlotsByName(widget);
}

void Ui_DirectoryBrowser::retranslateUi(QWidget* widget) {
    widget->setWindowTitle(QString());
    m_labelLookIn->setText(QCoreApplication::translate("DirectoryBrowser", "&Look in:"));
    SetAccessible(m_comboFolderSelect, "Look in combo box", "Select where to look in");
    SetAccessible(m_buttonUpFolder, "up one level push button", "up one level");
    SetAccessible(m_buttonViewSelect, "view push button", "view");
    m_labelFileName->setText(QCoreApplication::translate("DirectoryBrowser", "File &name:"));
    SetAccessible(m_editFileName, "File name editable text", "Enter the file name");
    m_labelFilesOfType->setText(QCoreApplication::translate("DirectoryBrowser", "&Files of type:"));
    SetAccessible(m_comboFilesOfType, "Files of type combo box", "Select files of type");
}

// ---------------------------------------------------------------------------
// The browser

CMOXDirectoryBrowser::CMOXDirectoryBrowser(QWidget* parent)
    : QWidget(parent),
      m_directoryModel(this),
      m_proxy(this, &m_directoryModel),
      m_actions(this),
      m_viewMenu(this, nullptr) {
    setupUi(this);
    m_listviewDirContents->setViewMode(QListView::ListMode);
    // Both views show the proxy, not the directory model. An index taken from a view must go
    // through mapToSource before the directory model can use it, and a model index through
    // mapFromSource on the way back.
    m_listviewDirContents->setModel(&m_proxy);
    m_treeviewDirContents->setModel(&m_proxy);
    m_treeviewDirContents->Sort(0, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

CMOXDirectoryBrowser::~CMOXDirectoryBrowser() = default;

// Call this once: a second call would connect the signals again and add the file types to the
// combo twice. The document may be null, in which case no file types are loaded and the show
// options start unchecked.
void CMOXDirectoryBrowser::Init(CMOXClientDoc* doc, const CZQString& startFolder) {
    m_pDoc = doc;
    m_proxy.m_pDoc = doc;
    m_proxy.SetTreeView(m_treeviewDirContents);
    InitializeCtrls(startFolder);
}

void CMOXDirectoryBrowser::InitializeCtrls(const CZQString& startFolder) {
    // One selection model serves both views, so a selection survives a switch of page and code can
    // read it from the tree whichever page is showing. The views must already have the proxy as
    // their model, since a view accepts a selection model only for its own model.
    auto* selection = new QItemSelectionModel(&m_proxy, this);
    m_listviewDirContents->setSelectionModel(selection);
    m_treeviewDirContents->setSelectionModel(selection);
    m_directoryModel.setResolveSymlinks(false);
    m_comboFolderSelect->m_resizeOnCommit = false;
    m_comboFilesOfType->m_resizeOnCommit = false;
    m_comboFilesOfType->setMinimumWidth(150);

    // The link and hidden options share a handler because both change just the filter flags of the
    // directory model. Showing all files changes the proxy's modes instead and has its own. The
    // menu is built from these actions, so they come first.
    m_actions.InitializeActionGroup(CMOXActions::AddFiles, {
        MOX_HANDLER(actionViewList, slotactionViewList),
        MOX_HANDLER(actionViewDetails, slotactionViewDetails),
        MOX_HANDLER(actionShowAllFiles, slotactionShowAllFiles),
        MOX_HANDLER(actionShowSymbolicLinks, slotResetFilterOptions),
        MOX_HANDLER(actionShowHiddenFiles, slotResetFilterOptions),
    });
    m_viewMenu.CreateMenu(CMOXPopupMenu::MenuDirectoryBrowser, &m_actions);
    m_actions.actionViewList->setChecked(m_stackFileView->currentIndex() == 0);
    m_actions.actionViewDetails->setChecked(m_stackFileView->currentIndex() == 1);
    // These values hold when there is no document; otherwise the user's saved defaults replace
    // them below.
    m_actions.actionShowAllFiles->setChecked(false);
    m_actions.actionShowSymbolicLinks->setChecked(false);
    m_actions.actionShowHiddenFiles->setChecked(false);
    if (m_pDoc) {
        const CMOXDialogDefaults& defaults = m_pDoc->GetUserOptions().GetDialogDefaults();
        m_actions.actionShowAllFiles->setChecked(defaults.GetFlag(CMOXDialogDefaults::kAddShowAllFiles));
        m_actions.actionShowSymbolicLinks->setChecked(defaults.GetFlag(CMOXDialogDefaults::kAddShowSymLinks));
        m_actions.actionShowHiddenFiles->setChecked(defaults.GetFlag(CMOXDialogDefaults::kAddShowHiddenFiles));
        const CMOXExtensionFilterList& filters = m_pDoc->GetUserOptions().GetExtensionFilters();
        // Positions in the filter list run from 1 to the count inclusive, not from 0.
        for (uint32_t i = 1; i <= filters.GetCount(); ++i) {
            const CMOXExtensionFilter* filter = filters.FetchFilterAt(i);
            if (!filter) continue;
            // A description of Text with the extensions *.txt is shown as Text (*.txt).
            const QString text = ToQString(filter->m_description) + QStringLiteral(" (") +
                                 ToQString(filter->m_fileExtensions) + QLatin1Char(')');
            // The entry carries the bare address of the filter, not a copy, so the filter has to
            // outlive its entry. The const is cast away just to fit a void pointer;
            // slotResetNameFilterOptions reads it back as const.
            m_comboFilesOfType->addItem(text, QVariant::fromValue(static_cast<void*>(const_cast<CMOXExtensionFilter*>(filter))));
        }
    }

    // The icon is a global pointer that may be null; the button then simply has no icon.
    if (g_ppixmapUpFolderMac) m_buttonUpFolder->setIcon(QIcon(*g_ppixmapUpFolderMac));
    m_buttonUpFolder->setToolTip(tr("Up One Level"));
    if (g_ppixmapViewSelect) m_buttonViewSelect->setIcon(QIcon(*g_ppixmapViewSelect));
    m_buttonViewSelect->setIconSize(QSize(32, 16));
    m_buttonViewSelect->setToolTip(tr("Select View"));
    m_buttonUpFolder->setFixedWidth(52);
    m_buttonViewSelect->setFixedWidth(62);

    // The activated signal comes from a choice by the user, not from a change made in code.
    // SetDirectory can therefore update this combo without being called again by it.
    connect(m_comboFolderSelect, QOverload<int>::of(&QComboBox::activated), this,
            &CMOXDirectoryBrowser::slotFolderComboChanged);
    connect(m_listviewDirContents, &QAbstractItemView::doubleClicked, this,
            &CMOXDirectoryBrowser::slotListItemDoubleClicked);
    connect(m_treeviewDirContents, &QAbstractItemView::doubleClicked, this,
            &CMOXDirectoryBrowser::slotListItemDoubleClicked);
    // A single connection covers both views because they share this selection model.
    connect(selection, &QItemSelectionModel::selectionChanged, this, &CMOXDirectoryBrowser::slotSelectionChanged);
    connect(&m_proxy, &CMOXDirectorySortFilterModel::signalViewingWorkingDir, this,
            &CMOXDirectoryBrowser::signalViewingWorkingDir);
    connect(m_buttonUpFolder, &QPushButton::clicked, this, &CMOXDirectoryBrowser::slotUpFolder);
    connect(m_buttonViewSelect, &QPushButton::clicked, this, &CMOXDirectoryBrowser::slotViewSelect);
    connect(m_comboFilesOfType, QOverload<int>::of(&QComboBox::activated), this,
            &CMOXDirectoryBrowser::slotResetNameFilterOptions);
    connect(m_editFileName, &QLineEdit::returnPressed, this, &CMOXDirectoryBrowser::slotResetNameFilterOptions);
    // Pressing Enter is covered by the connection above; the event filter adds the case where the
    // user leaves the field by mouse or Tab.
    m_editFileName->installEventFilter(this);

    // Both filters are set before the start folder is opened, so the first listing is already
    // filtered.
    slotResetFilterOptions();
    slotResetNameFilterOptions();
    SetDirectory(QString::fromUtf8(startFolder.GetSafeStringPtr()));
}

// The event is passed on after the pattern is applied, so the edit field still does its own focus
// handling.
bool CMOXDirectoryBrowser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editFileName && event->type() == QEvent::FocusOut) slotResetNameFilterOptions();
    return QWidget::eventFilter(watched, event);
}

QDir::Filters CMOXDirectoryBrowser::FilterFlags() const {
    // AllDirs keeps folders listed whatever the name patterns say, so a pattern such as *.txt does
    // not hide the folders needed to move on.
    QDir::Filters filters = QDir::Dirs | QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot;
    if (IsChecked(m_actions.actionShowHiddenFiles)) filters |= QDir::Hidden;
    // Checking the links option does two things: it drops NoSymLinks and adds System. On Unix,
    // System also brings in FIFOs, sockets and device files.
    filters |= IsChecked(m_actions.actionShowSymbolicLinks) ? QDir::System : QDir::NoSymLinks;
    return filters;
}

void CMOXDirectoryBrowser::slotResetFilterOptions() {
    const QDir::Filters filters = FilterFlags();
    // Setting the filter makes the model refresh its listing, so an unchanged value is not set
    // again.
    if (m_directoryModel.filter() != filters) m_directoryModel.setFilter(filters);
}

// Collects the typed text and the extensions of the chosen type into one list. A file passes when
// it matches any pattern, so typing read* with a type of *.txt accepts names that fit either. An
// empty list means no restriction by name.
void CMOXDirectoryBrowser::slotResetNameFilterOptions() {
    QStringList patterns;
    if (!m_editFileName->text().isEmpty()) patterns << m_editFileName->text();
    const QVariant data = m_comboFilesOfType->currentData(Qt::UserRole);
    // An empty combo gives an invalid variant, and the conversion test then leaves the patterns as
    // they are.
    if (data.canConvert<void*>()) {
        const auto* filter = static_cast<const CMOXExtensionFilter*>(data.value<void*>());
        if (filter && !filter->m_fileExtensions.IsEmpty()) AppendExtensionsToQStringList(*filter, patterns);
    }
    m_directoryModel.setNameFilters(patterns);
}

// The one place where the shown folder changes. The path goes to the directory model, and the
// resulting index is translated for each view.
void CMOXDirectoryBrowser::SetDirectory(const QString& path) {
    const QModelIndex root = m_directoryModel.setRootPath(path);
    m_treeviewDirContents->setRootIndex(m_proxy.mapFromSource(root));
    m_proxy.invalidate();
    // The root is mapped again instead of reusing the tree's index, because invalidating the proxy
    // can make an index obtained earlier stale.
    m_listviewDirContents->setRootIndex(m_proxy.mapFromSource(root));
    m_proxy.invalidate();
    m_comboFolderSelect->SetPath(path);
    m_buttonUpFolder->setEnabled(!m_directoryModel.rootDirectory().isRoot());
    // Setting a new root does not by itself report a changed selection, so the state is sent out
    // here for the owner.
    slotSelectionChanged();
}

CZQString CMOXDirectoryBrowser::CurrentDirectory() const {
    // The model keeps its path with forward slashes; the caller gets the separators of the
    // platform.
    return CZQStringFromQString(QDir::toNativeSeparators(m_directoryModel.rootPath()));
}

// Inserts the browser's controls between two widgets of the surrounding form. Both neighbours are
// required; with either missing the order is left alone. The chain has nine entries, which gives
// eight links.
void CMOXDirectoryBrowser::FixTabOrder(QWidget* before, QWidget* after) {
    if (!before || !after) return;
    const QList<QWidget*> chain = {before,
                                   m_comboFolderSelect,
                                   m_buttonUpFolder,
                                   m_buttonViewSelect,
                                   m_listviewDirContents,
                                   m_treeviewDirContents,
                                   m_editFileName,
                                   m_comboFilesOfType,
                                   after};
    for (int i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void CMOXDirectoryBrowser::slotFolderComboChanged() { SetDirectory(m_comboFolderSelect->GetPath()); }

void CMOXDirectoryBrowser::slotUpFolder() {
    QDir folder = m_directoryModel.rootDirectory();
    if (folder.isRoot()) {
        SetDirectory(m_directoryModel.myComputer().toString());
        return;
    }
    // From /home/work this leads to /home. When the parent does not exist, cdUp leaves the folder
    // unchanged and the same one is opened again.
    folder.cdUp();
    SetDirectory(folder.absolutePath());
}

void CMOXDirectoryBrowser::slotListItemDoubleClicked(const QModelIndex& index) {
    QFileInfo info(m_directoryModel.filePath(m_proxy.mapToSource(index)));
    // A link to a folder is replaced by its target, so the browser opens the real path: a link
    // docs pointing to /srv/docs opens /srv/docs. A link to a file stays a link and goes out with
    // signalFileDoubleClicked.
    if (info.isSymLink()) {
        const QFileInfo target(info.symLinkTarget());
        if (target.isDir()) info = QFileInfo(target.absoluteFilePath());
    }
    if (info.isDir() && !info.isSymLink())
        SetDirectory(info.filePath());
    else
        emit signalFileDoubleClicked(info);
}

// Enter opens a folder when one of the views has the focus and exactly one index is selected.
// Other keys and cases go to the base class, which lets the event travel on to the parent.
void CMOXDirectoryBrowser::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget* focus = focusWidget();
    if (enter && (focus == m_listviewDirContents || focus == m_treeviewDirContents)) {
        // Reading the tree is right for the list page too, because the selection is shared.
        const QModelIndexList rows = m_treeviewDirContents->selectedIndexes();
        if (rows.size() == 1) {
            const QModelIndex source = m_proxy.mapToSource(rows.first());
            if (source.isValid() && m_directoryModel.isDir(source)) {
                SetDirectory(m_directoryModel.filePath(source));
                // Accepting the event keeps it from the parent; in a QDialog it could otherwise
                // press the default button.
                event->accept();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

void CMOXDirectoryBrowser::slotSelectionChanged() {
    // Nothing is reported while the widget is hidden. That includes the call SetDirectory makes
    // during Init if the browser has not been shown yet.
    if (!isVisible()) return;
    const QModelIndexList rows = m_treeviewDirContents->selectedIndexes();
    emit signalHasValidSelection(!rows.isEmpty());
    bool folder = false;
    for (const QModelIndex& row : rows) {
        const QModelIndex source = m_proxy.mapToSource(row);
        if (!source.isValid()) continue;
        const QFileInfo info = m_directoryModel.fileInfo(source);
        // One real folder among the selected items is enough to set the flag; a link to a folder
        // does not count. With a file and a folder selected, both signals carry true.
        if (info.isDir() && !info.isSymLink()) folder = true;
    }
    emit signalHasDirectoryItemSelected(folder);
}

void CMOXDirectoryBrowser::slotViewSelect() {
    QWidget* parent = m_buttonViewSelect->parentWidget();
    if (!parent) return;
    // The geometry is relative to the button's parent, so the parent does the mapping to the
    // screen. A button at (400, 0) with a height of 24 opens the menu at (400, 24) in the parent,
    // directly under it.
    const QRect button = m_buttonViewSelect->geometry();
    m_viewMenu.popup(parent->mapToGlobal(QPoint(button.x(), button.y() + button.height())));
}

// Switches the page and keeps the two menu check marks in agreement with it. A choice from the
// menu also moves the focus into the view, while RestoreConfiguration passes false so that loading
// settings does not take the focus away.
void CMOXDirectoryBrowser::ShowPage(int page, bool focus) {
    if (!m_stackFileView || !m_actions.actionViewList || !m_actions.actionViewDetails) return;
    m_stackFileView->setCurrentIndex(page);
    if (focus) {
        QWidget* view = page == 0 ? static_cast<QWidget*>(m_listviewDirContents) : m_treeviewDirContents;
        view->setFocus(Qt::OtherFocusReason);
    }
    m_actions.actionViewList->setChecked(page == 0);
    m_actions.actionViewDetails->setChecked(page == 1);
}

void CMOXDirectoryBrowser::slotactionViewList() { ShowPage(0, true); }

void CMOXDirectoryBrowser::slotactionViewDetails() { ShowPage(1, true); }

// The Show All action chooses one of two stored modes for each kind of item, outside and
// controlled. The proxy has to be invalidated because it does not notice a change to its plain
// fields.
void CMOXDirectoryBrowser::ApplyViewModes() {
    const bool showAll = IsChecked(m_actions.actionShowAllFiles);
    m_proxy.m_outsideMode = showAll ? m_outsideWithShowAll : m_outsideWithout;
    m_proxy.m_controlledMode = showAll ? m_controlledWithShowAll : m_controlledWithout;
    m_proxy.invalidate();
}

void CMOXDirectoryBrowser::slotactionShowAllFiles() { ApplyViewModes(); }

void CMOXDirectoryBrowser::SetShowAllOptions(DirectoryBrowserViewMode outsideWithShowAll,
                                             DirectoryBrowserViewMode outsideWithout,
                                             DirectoryBrowserViewMode controlledWithShowAll,
                                             DirectoryBrowserViewMode controlledWithout, const CZQString& repository,
                                             const CZQString& branch, const CAdvDynamicArray* acceptedCodes,
                                             const CMOXMainlineOptions* options) {
    // The comparison has to come before the four assignments, which overwrite the old values.
    const bool changed = outsideWithShowAll != m_outsideWithShowAll || outsideWithout != m_outsideWithout ||
                         controlledWithShowAll != m_controlledWithShowAll || controlledWithout != m_controlledWithout;
    m_outsideWithShowAll = outsideWithShowAll;
    m_outsideWithout = outsideWithout;
    m_controlledWithShowAll = controlledWithShowAll;
    m_controlledWithout = controlledWithout;
    // The pair is taken over just when both names are given, so a call with either one empty keeps
    // the previous repository and branch.
    if (!repository.IsEmpty() && !branch.IsEmpty()) {
        m_proxy.m_repositoryFilter = repository;
        m_proxy.m_branchFilter = branch;
    }
    // Null keeps the codes set earlier, unlike the options below, which are passed on even when
    // null.
    if (acceptedCodes) m_proxy.m_acceptedCodes = *acceptedCodes;
    m_proxy.SetSourceControlledExcludedFilter(options);
    // The proxy is refreshed from here just when one of the four modes differs from before.
    if (changed) ApplyViewModes();
}

// Writes the tree settings first, then page, show all, links and hidden, in the order in which
// RestoreConfiguration takes its arguments. On the list page with show all and hidden checked, the
// last four values are 0, 1, 0 and 1.
void CMOXDirectoryBrowser::AppendConfiguration(CZQString& text) const {
    CMOXDialogConfiguration::AppendCMOXTreeViewConfiguration(m_treeviewDirContents, text);
    // The separator follows each value, including the last, so text that another part appends
    // afterwards starts a segment of its own.
    const auto segment = [&text](int value) {
        text += value;
        text += g_pszSaveFormatSeperatorPipe;
    };
    segment(m_stackFileView ? m_stackFileView->currentIndex() : 0);
    segment(IsChecked(m_actions.actionShowAllFiles) ? 1 : 0);
    segment(IsChecked(m_actions.actionShowSymbolicLinks) ? 1 : 0);
    segment(IsChecked(m_actions.actionShowHiddenFiles) ? 1 : 0);
}

void CMOXDirectoryBrowser::RestoreConfiguration(const CZQString& details, const CZQString& page,
                                                const CZQString& showAll, const CZQString& symbolicLinks,
                                                const CZQString& hidden) {
    CMOXDialogConfiguration::RestoreConfigurationToCMOXTreeView(details, m_treeviewDirContents);
    bool isNumber = false;
    const int pageNumber = ToQString(page).toInt(&isNumber);
    // Text that is not a number, or a page outside the stack, leaves the current page showing.
    // With two pages, 0 and 1 are accepted and 2 is ignored.
    if (isNumber && pageNumber >= 0 && m_stackFileView && pageNumber < m_stackFileView->count())
        ShowPage(pageNumber, false);
    const auto restore = [](QAction* action, const CZQString& segment) {
        if (!action) return false;
        // Anything other than 1, an empty segment included, unchecks the action. The result tells
        // whether the state changed, so the callers below refresh just when needed.
        const bool checked = segment == "1";
        const bool changed = action->isChecked() != checked;
        action->setChecked(checked);
        return changed;
    };
    // The two results are stored first so that both actions are restored. Joining the calls
    // directly with an or would skip the second whenever the first reported a change.
    const bool links = restore(m_actions.actionShowSymbolicLinks, symbolicLinks);
    const bool hiddenChanged = restore(m_actions.actionShowHiddenFiles, hidden);
    if (links || hiddenChanged) slotResetFilterOptions();
    if (restore(m_actions.actionShowAllFiles, showAll)) ApplyViewModes();
}
