#include "gui/plugins/CMOXGuiPlugin.h"

#include <QBuffer>
#include <QFile>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "gui/plugins/CMOXPluginCommand.h"
#include "gui/plugins/CMOXXMLPluginParser.h"

// ---------------------------------------------------------------- menu

CMOXPluginMenu::CMOXPluginMenu(const QString& title) : QMenu(title) {
    if (title.isEmpty()) {
        SetInvalid();
        SetItemStatus(kPluginStatusLoadedWithErrors);
    }
}

CMOXPluginMenu::~CMOXPluginMenu() = default;

void CMOXPluginMenu::ShowItem(bool show) { menuAction()->setVisible(show); }

void CMOXPluginMenu::EnableItem(bool enable) { setEnabled(enable); }

// ---------------------------------------------------------------- action

CMOXPluginAction::CMOXPluginAction(MOXMainWindowHost* window, const QString& text, QIcon* icon)
    : QAction(text, window ? window->HostWindow() : nullptr), m_window(window), m_icon(icon) {
    if (m_icon) setIcon(*m_icon);
    SetItemStatus(kPluginStatusLoadedWithErrors);
    if (text.isEmpty()) {
        SetInvalid();
        setVisible(false);
    }
    connect(this, &QAction::triggered, this, &CMOXPluginAction::slotActionTriggered);
}

CMOXPluginAction::~CMOXPluginAction() {
    delete m_command;
    if (m_icon) {
        setIcon(QIcon());
        delete m_icon;
    }
}

void CMOXPluginAction::ShowItem(bool show) {
    if (!IsInvalid()) setVisible(show);
}

void CMOXPluginAction::EnableItem(bool enable) {
    if (!IsInvalid()) setEnabled(enable);
}

void CMOXPluginAction::SetOwnedIcon(QIcon* icon) {
    if (m_icon) delete m_icon;
    m_icon = icon;
    setIcon(m_icon ? *m_icon : QIcon());
}

void CMOXPluginAction::AddActionToMenu(QMenu* menu) {
    if (!menu) return;
    menu->addAction(this);
    m_inMainMenu = true;
    ResetStatus();
}

bool CMOXPluginAction::SetCommand(CMOXPluginCommand* command) {
    if (!command) return false;
    if (m_command) {
        // The entry stays where it is; its rules no longer show, hide,
        // enable or disable it, and choosing it runs nothing.
        SetInvalid();
        ResetStatus();
        return false;
    }
    m_command = command;
    ResetStatus();
    return true;
}

bool CMOXPluginAction::IsPlaced() const {
    return m_inMainMenu || IsOfferedInBranchContext() || IsOfferedInRepositoryContext() ||
           IsOfferedInFileContext();
}

void CMOXPluginAction::ResetStatus() {
    SetItemStatus(!IsInvalid() && m_command && IsPlaced() ? m_command->GetStatus()
                                                          : kPluginStatusLoadedWithErrors);
}

void CMOXPluginAction::Invalidate() {
    SetInvalid();
    setVisible(false);
    ResetStatus();
}

void CMOXPluginAction::slotActionTriggered() {
    if (!IsInvalid() && m_command) m_command->Exec(m_window);
    ResetStatus();
}

// ---------------------------------------------------------------- plug-in

CMOXGuiPlugin::CMOXGuiPlugin(MOXMainWindowHost* window, const CZQString& path) : m_path(path) {
    QFile file(ToQString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        m_status = kPluginStatusInvalidFormat;
        return;
    }
    QByteArray bytes = file.readAll();
    file.close();
    if (bytes.isEmpty()) {
        m_status = kPluginStatusInvalidFormat;
        return;
    }
    QBuffer buffer(&bytes);
    {
        CMOXXMLPluginParser parser(this, window, &buffer);
        m_status = parser.ParsePluginConfiguration();
    }
    // A menu held by a parent object and left without entries goes from it
    // (the parser keeps its menus parentless, so this does nothing today).
    for (CMOXPluginMenu* menu : m_menus) {
        QWidget* parent = menu->parentWidget();
        if (parent && menu->actions().isEmpty()) parent->removeAction(menu->menuAction());
    }
}

CMOXGuiPlugin::~CMOXGuiPlugin() {
    qDeleteAll(m_actions);
    m_actions.clear();
    qDeleteAll(m_menus);
    m_menus.clear();
}

QString CMOXGuiPlugin::StatusText(int status) {
    switch (status) {
    case kPluginStatusUnsupportedVersion:
        return QStringLiteral("Failure loading: Unsupported plug-in version");
    case kPluginStatusInvalidFormat:
        return QStringLiteral("Failure loading: Invalid plug-in format");
    case kPluginStatusLoadedWithErrors:
        return QStringLiteral("Loaded with errors: Invalid plug-in format");
    case kPluginStatusMissingScript:
        return QStringLiteral("Loaded with errors: Missing script file");
    case kPluginStatusScriptPermissions:
        return QStringLiteral("Loaded with errors: Invalid script permissions");
    default:
        return QStringLiteral("Loaded successfully");
    }
}

QString CMOXGuiPlugin::GetStatusText() const { return StatusText(m_status); }

void CMOXGuiPlugin::AddPluginMenu(CMOXPluginMenu* menu) {
    if (!menu) return;
    m_menus.append(menu);
    ResetStatus();
}

void CMOXGuiPlugin::AddPluginAction(CMOXPluginAction* action) {
    if (!action) return;
    m_actions.append(action);
    ResetStatus();
}

void CMOXGuiPlugin::ResetStatus() {
    if (m_status == kPluginStatusUnsupportedVersion || m_status == kPluginStatusInvalidFormat) return;
    int lowest = kPluginStatusLoaded;
    for (const CMOXPluginMenu* m : m_menus) lowest = qMin(lowest, m->GetItemStatus());
    for (const CMOXPluginAction* a : m_actions) lowest = qMin(lowest, a->GetItemStatus());
    if (lowest < m_status || lowest == kPluginStatusLoaded) m_status = lowest;
}

void CMOXGuiPlugin::UpdateEnablingAndVisibility(CMOXPluginEnvironment& snapshot) {
    for (CMOXPluginAction* a : m_actions) a->UpdateEnablingAndVisibility(snapshot);
    for (CMOXPluginMenu* m : m_menus) m->UpdateEnablingAndVisibility(snapshot);
}

bool CMOXGuiPlugin::ValidateContextMenuPluginActions(CMOXPluginAction* candidate) {
    if (!candidate || !candidate->IsAllowedInAnyContext()) return true;
    bool marked = false;
    for (CMOXPluginAction* a : m_actions) {
        if (a == candidate || a->text() != candidate->text()) continue;
        if (a->IsAllowedInBranchContext() && candidate->IsAllowedInBranchContext()) {
            a->SetIsDuplicateInBranchContext();
            candidate->SetIsDuplicateInBranchContext();
            marked = true;
        }
        if (a->IsAllowedInRepositoryContext() && candidate->IsAllowedInRepositoryContext()) {
            a->SetIsDuplicateInRepositoryContext();
            candidate->SetIsDuplicateInRepositoryContext();
            marked = true;
        }
        if (a->IsAllowedInFileContext() && candidate->IsAllowedInFileContext()) {
            a->SetIsDuplicateInFileContext();
            candidate->SetIsDuplicateInFileContext();
            marked = true;
        }
    }
    return !marked;
}

namespace {

template <typename Offered>
CMOXPluginAction* FindOffered(const QList<CMOXPluginAction*>& actions, const CZQString& text, Offered offered) {
    const QByteArray wanted(text.GetSafeStringPtr(), static_cast<int>(text.GetLength()));
    for (CMOXPluginAction* a : actions)
        if (offered(a) && a->text().toUtf8() == wanted) return a;
    return nullptr;
}

}  // namespace

CMOXPluginAction* CMOXGuiPlugin::FindBranchContextMenuPluginAction(const CZQString& text) const {
    return FindOffered(m_actions, text, [](const CMOXPluginAction* a) { return a->IsOfferedInBranchContext(); });
}

CMOXPluginAction* CMOXGuiPlugin::FindRepositoryContextMenuPluginAction(const CZQString& text) const {
    return FindOffered(m_actions, text,
                       [](const CMOXPluginAction* a) { return a->IsOfferedInRepositoryContext(); });
}

CMOXPluginAction* CMOXGuiPlugin::FindFileContextMenuPluginAction(const CZQString& text) const {
    return FindOffered(m_actions, text, [](const CMOXPluginAction* a) { return a->IsOfferedInFileContext(); });
}
