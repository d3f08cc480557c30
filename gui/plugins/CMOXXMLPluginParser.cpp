#include "gui/plugins/CMOXXMLPluginParser.h"

#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <ctime>
#include <utility>

#include "foundation/files/ZQFileSystem.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "gui/plugins/CMOXGuiPlugin.h"
#include "gui/plugins/CMOXPluginCommand.h"

const char* const kMOXPluginErrorLogName = "MOXPluginErrorLog.txt";

namespace {

const QString kTrue = QStringLiteral("true");

bool IsTrue(const QString& value) { return value.compare(kTrue, Qt::CaseInsensitive) == 0; }

// A tip of the description (a file from outside) as a line the user reads.
QString ShownLine(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return ToShownQText(bytes.constData(), static_cast<size_t>(bytes.size()), false);
}

// After XML decoding a remaining "&amp;" still stands for "&".
QString NameAttribute(const QDomElement& e) {
    QString name = e.attribute(QStringLiteral("name"));
    name.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return name;
}

bool IsReadableFile(const QString& path) { return !path.isEmpty() && zq_isfile(CZQStringFromQString(path), 'r'); }

// CZQString::AtoI: leading blanks skipped, trailing text ignored, 0 without a number.
int AtoI(const QString& text) { return CZQStringFromQString(text).AtoI(); }

int IntAttribute(const QDomElement& e, const char* name, int absent) {
    const QString n = QString::fromLatin1(name);
    if (!e.hasAttribute(n)) return absent;
    bool ok = false;
    const int v = e.attribute(n).toInt(&ok, 10);
    return ok ? v : 0;
}

// Whether the last entry of the menu came from a plug-in description.
bool EndsWithPluginAction(const QMenu* menu) {
    const QList<QAction*> entries = menu->actions();
    return !entries.isEmpty() && dynamic_cast<CMOXPluginAction*>(entries.last());
}

void SeparateFromBuiltInEntries(QMenu* menu) {
    if (!menu->actions().isEmpty() && !EndsWithPluginAction(menu)) menu->addSeparator();
}

QMenuBar* MenuBarOf(MOXMainWindowHost* window) {
    return window ? qobject_cast<QMenuBar*>(window->HostWindow()->menuWidget()) : nullptr;
}

// Replaces the first "%s" and the first "%n" of the template in one pass.
QString FillTemplate(const QString& text, const char* extra, const QString& name) {
    QString out;
    bool didS = false, didN = false;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('%') && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next == QLatin1Char('s') && !didS && extra) {
                out += QString::fromUtf8(extra);
                didS = true;
                ++i;
                continue;
            }
            if (next == QLatin1Char('n') && !didN && !name.isEmpty()) {
                out += name;
                didN = true;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------- the log

QString MOXPluginErrorLogPath(const QString& defaultPluginFolder, const QString& pluginFilePath) {
    const QString name = QString::fromLatin1(kMOXPluginErrorLogName);
    if (!defaultPluginFolder.isEmpty() && zq_isdir(CZQStringFromQString(defaultPluginFolder), 'r')) {
        const QString inFolder = defaultPluginFolder + QLatin1Char('/') + name;
        // Judged by trying: a folder the client may read but not write
        // sends the log beside the description instead.
        QFile probe(inFolder);
        const bool existed = probe.exists();
        if (probe.open(QIODevice::WriteOnly | QIODevice::Append)) {
            probe.close();
            if (!existed && probe.size() == 0) probe.remove();
            return inFolder;
        }
    }
    const int slash = pluginFilePath.lastIndexOf(QLatin1Char('/'));
    return pluginFilePath.left(slash + 1) + name;
}

QString MOXPluginErrorLogLine(const QString& pluginFilePath, const char* tag, const char* error, const char* extra,
                              const QString& name) {
    char when[129] = {0};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(when, sizeof when - 1, "%c", &local);
    QString line = QString::fromLocal8Bit(when);
    line += QStringLiteral(" - ");
    line += pluginFilePath;
    line += QStringLiteral(" - Error parsing ");
    line += tag ? QStringLiteral("<") + QString::fromUtf8(tag) + QStringLiteral(">") : QStringLiteral("XML");
    line += QStringLiteral(": ");
    if (error) line += FillTemplate(QString::fromUtf8(error), extra, name);
    line += QStringLiteral(".\n");
    return line;
}

bool MOXAppendPluginErrorLogLine(const QString& logPath, const QString& line) {
    QFile file(logPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const QByteArray bytes = line.toUtf8();
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    return written;
}

// ---------------------------------------------------------------- parser

CMOXXMLPluginParser::CMOXXMLPluginParser(CMOXGuiPlugin* plugin, MOXMainWindowHost* window, QBuffer* buffer)
    : CMOXXMLDataParser(window ? window->HostWindow() : nullptr, buffer), m_plugin(plugin), m_window(window) {}

CMOXXMLPluginParser::~CMOXXMLPluginParser() = default;

QString CMOXXMLPluginParser::PluginFilePath() const { return m_plugin ? ToQString(m_plugin->GetPath()) : QString(); }

QString CMOXXMLPluginParser::PluginFolder() const {
    const QString path = PluginFilePath();
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

void CMOXXMLPluginParser::LogErrorMessage(const char* tag, const char* error, const char* extra,
                                          const QString& name) {
    if (!m_plugin) return;
    if (!m_logChosen) {
        m_logChosen = true;
        const QString folder = m_window ? ToQString(m_window->GetDefaultPluginPath()) : QString();
        m_logPath = MOXPluginErrorLogPath(folder, PluginFilePath());
    }
    MOXAppendPluginErrorLogLine(m_logPath, MOXPluginErrorLogLine(PluginFilePath(), tag, error, extra, name));
}

double CMOXXMLPluginParser::LeadingNumber(const QString& text) {
    int i = 0;
    while (i < text.size() && text[i].isSpace()) ++i;
    const int start = i;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
    bool digits = false;
    while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) ++i, digits = true;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) ++i, digits = true;
    }
    if (!digits) return 0.0;
    // An exponent counts only with its digits ("11e-1" is 1.1, "1.1e" 1.1).
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        int e = i + 1;
        if (e < text.size() && (text[e] == QLatin1Char('+') || text[e] == QLatin1Char('-'))) ++e;
        const int exponentDigits = e;
        while (e < text.size() && text[e] >= QLatin1Char('0') && text[e] <= QLatin1Char('9')) ++e;
        if (e > exponentDigits) i = e;
    }
    bool ok = false;
    const double v = text.mid(start, i - start).toDouble(&ok);
    return ok ? v : 0.0;
}

int CMOXXMLPluginParser::ParsePluginConfiguration() {
    if (!m_plugin || !m_window || !m_buffer) return kPluginStatusInvalidFormat;
    QDomDocument document;
    QString message;
    if (!document.setContent(m_buffer->data(), false, &message)) {
        const QByteArray text = message.toUtf8();
        LogErrorMessage(nullptr, message.isEmpty() ? "Generic error loading XML" : text.constData(), nullptr,
                        QString());
        return kPluginStatusInvalidFormat;
    }
    QDomElement root = document.documentElement();
    return ParsePluginConfiguration(root);
}

int CMOXXMLPluginParser::ParsePluginConfiguration(QDomElement& root) {
    if (root.isNull() || root.tagName() != QLatin1String("Tavrin-Plugin")) {
        LogErrorMessage(nullptr, "\"<Tavrin-Plugin>\" tags must be the outermost tags", nullptr, QString());
        return kPluginStatusInvalidFormat;
    }
    if (!root.hasAttribute(QStringLiteral("version"))) {
        LogErrorMessage("Tavrin-Plugin", "\"version\" attribute is required", nullptr, QString());
        return kPluginStatusUnsupportedVersion;
    }
    m_version = LeadingNumber(root.attribute(QStringLiteral("version")));
    if (m_version < 1.0 || m_version > 1.1) {
        LogErrorMessage("Tavrin-Plugin", "Unsupported \"version\" value specified", nullptr, QString());
        return kPluginStatusUnsupportedVersion;
    }
    int status = kPluginStatusLoaded;
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        int itemStatus = kPluginStatusLoaded;
        if (child.tagName() == QLatin1String("menu")) {
            CMOXPluginMenu* menu = ParseMenu(child);
            m_plugin->AddPluginMenu(menu);
            itemStatus = menu->GetItemStatus();
        } else if (child.tagName() == QLatin1String("menu-item")) {
            CMOXPluginAction* action = ParseMenuItem(child);
            const QString name = NameAttribute(child);
            if (!action->IsInvalid() && !action->GetCommand()) {
                LogErrorMessage("menu-item", "No action is defined for menu item \"%n\"", nullptr, name);
                action->Invalidate();
            }
            if (!m_window->ValidateContextMenuPluginActions(action))
                LogErrorMessage("menu-item", "Duplicate \"%n\" context menu items defined", nullptr, name);
            if (!m_plugin->ValidateContextMenuPluginActions(action))
                LogErrorMessage("menu-item", "Duplicate \"%n\" context menu items defined", nullptr, name);
            m_plugin->AddPluginAction(action);
            itemStatus = action->GetItemStatus();
            if (action->GetCommand() && action->GetCommand()->IsRunReportAction() && !action->HasIcon() &&
                g_ppixmapReports)
                action->SetOwnedIcon(new QIcon(*g_ppixmapReports));
        } else {
            continue;
        }
        status = qMin(status, itemStatus);
    }
    return status;
}

CMOXPluginMenu* CMOXXMLPluginParser::ParseMenu(QDomElement& element) {
    const QString name = NameAttribute(element);
    const QString path = element.attribute(QStringLiteral("path"));
    auto* menu = new CMOXPluginMenu(name);
    if (name.isEmpty()) {
        LogErrorMessage("menu", "\"name\" attribute is required", nullptr, name);
        return menu;
    }
    SetMainMenuLocationForMenu(path, menu);
    if (menu->GetItemStatus() != kPluginStatusLoaded) return menu;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == QLatin1String("enabling")) {
            ParseEnabling(child, menu);
        } else if (tag == QLatin1String("visibility")) {
            ParseVisibility(child, menu);
        } else {
            const QByteArray t = tag.toUtf8();
            LogErrorMessage(t.constData(), "Invalid sub-tag for tag <%s> in menu \"%n\"", "menu", name);
        }
    }
    return menu;
}

CMOXPluginAction* CMOXXMLPluginParser::ParseMenuItem(QDomElement& element) {
    const QString name = NameAttribute(element);
    QIcon* icon = nullptr;
    if (element.hasAttribute(QStringLiteral("icon"))) {
        const QString value = element.attribute(QStringLiteral("icon"));
        const QString beside = PluginFolder() + value;
        if (IsReadableFile(beside))
            icon = new QIcon(beside);
        else if (IsReadableFile(value))
            icon = new QIcon(value);
        else
            LogErrorMessage("menu-item", "Unable to load icon for menu item \"%n\"", nullptr, name);
    }
    auto* action = new CMOXPluginAction(m_window, name, icon);
    action->setToolTip(ShownLine(element.attribute(QStringLiteral("tooltip"))));
    action->setStatusTip(ShownLine(element.attribute(QStringLiteral("statustip"))));
    if (action->IsInvalid()) {
        if (name.isEmpty()) LogErrorMessage("menu-item", "\"name\" attribute is required", nullptr, name);
        return action;
    }
    for (QDomElement child = element.firstChildElement(); !child.isNull() && !action->IsInvalid();
         child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == QLatin1String("enabling")) {
            ParseEnabling(child, action);
        } else if (tag == QLatin1String("visibility")) {
            ParseVisibility(child, action);
        } else if (tag == QLatin1String("location")) {
            ParseLocation(child, action);
        } else if (tag == QLatin1String("action")) {
            if (action->GetCommand())
                LogErrorMessage("menu-item", "Multiple actions defined for menu item \"%n\"", nullptr, name);
            ParseAction(child, action);
        } else {
            const QByteArray t = tag.toUtf8();
            LogErrorMessage(t.constData(), "Invalid sub-tag for tag <%s> in menu item \"%n\"", "menu-item", name);
        }
    }
    return action;
}

void CMOXXMLPluginParser::ParseLocation(QDomElement& element, CMOXPluginAction* action) {
    if (!action) return;
    const QString type = element.attribute(QStringLiteral("type"));
    const QString path = element.attribute(QStringLiteral("path"));
    if (type == QLatin1String("mainmenu")) {
        SetMainMenuLocationForAction(path, action);
    } else if (type == QLatin1String("contextbranch")) {
        action->SetAllowBranchContext();
    } else if (type == QLatin1String("contextrepository")) {
        action->SetAllowRepositoryContext();
    } else if (type == QLatin1String("contextfile")) {
        action->SetAllowFileContext();
    } else {
        const QByteArray t = type.toUtf8();
        LogErrorMessage("location", "Invalid location \"%s\" specified for menu item \"%n\"", t.constData(),
                        action->text());
    }
}

void CMOXXMLPluginParser::RemoveMnemonics(QString& text) {
    if (!text.contains(QLatin1Char('&'))) return;
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
            out += QLatin1Char('&');
            ++i;
        }
    }
    text = out;
}

QMenu* CMOXXMLPluginParser::FindMenuForPathValue(const QString& path) const {
    QMenuBar* bar = MenuBarOf(m_window);
    if (!bar || path.isEmpty()) return nullptr;
    const QStringList components = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (components.isEmpty()) return nullptr;
    QList<QAction*> entries = bar->actions();
    QMenu* found = nullptr;
    for (const QString& component : components) {
        // The component is taken as written; only the entries' titles lose
        // their mnemonics.
        found = nullptr;
        for (QAction* entry : entries) {
            if (!entry->menu()) continue;
            QString text = entry->text();
            RemoveMnemonics(text);
            if (text.compare(component, Qt::CaseInsensitive) == 0) {
                found = entry->menu();
                break;
            }
        }
        if (!found) return nullptr;
        entries = found->actions();
    }
    return found;
}

void CMOXXMLPluginParser::SetMainMenuLocationForMenu(const QString& path, CMOXPluginMenu* menu) {
    if (!menu) return;
    const QString name = menu->title();
    if (!path.isEmpty()) {
        QMenu* target = FindMenuForPathValue(path);
        if (!target) {
            LogErrorMessage("menu", "Unable to find specified menu path for menu \"%n\"", nullptr, name);
            menu->SetItemStatus(kPluginStatusLoadedWithErrors);
            return;
        }
        SeparateFromBuiltInEntries(target);
        target->addMenu(menu);
        return;
    }
    QMenuBar* bar = MenuBarOf(m_window);
    if (!bar) return;
    QString plain = name;
    RemoveMnemonics(plain);
    const QList<QAction*> entries = bar->actions();
    for (QAction* entry : entries) {
        QString text = entry->text();
        RemoveMnemonics(text);
        if (text == plain) {
            LogErrorMessage("menu", "Duplicate \"%n\" menu specified on the menu bar", nullptr, name);
            menu->SetItemStatus(kPluginStatusLoadedWithErrors);
            return;
        }
    }
    QAction* added = entries.isEmpty() ? bar->addMenu(menu) : bar->insertMenu(entries.last(), menu);
    if (!added) {
        LogErrorMessage("menu", "Generic error adding \"%n\" menu to the menu bar", nullptr, name);
        menu->SetItemStatus(kPluginStatusLoadedWithErrors);
    }
}

void CMOXXMLPluginParser::SetMainMenuLocationForAction(const QString& path, CMOXPluginAction* action) {
    if (!action) return;
    QMenu* target = FindMenuForPathValue(path);
    if (!target) {
        LogErrorMessage("location", "Unable to find specified menu path for menu item \"%n\"", nullptr,
                        action->text());
        action->SetItemStatus(kPluginStatusLoadedWithErrors);
        return;
    }
    SeparateFromBuiltInEntries(target);
    action->AddActionToMenu(target);
}

// ---------------------------------------------------------------- rules

bool CMOXXMLPluginParser::ParseValueText(const QString& text, QList<int>& values, int& lower, int& upper) {
    const int dash = text.indexOf(QLatin1Char('-'));
    if (dash >= 0) {
        const QString before = text.left(dash);
        const QString after = text.mid(dash + 1);
        lower = before.isEmpty() ? kNoLowerBound : AtoI(before);
        upper = after.isEmpty() ? kNoUpperBound : AtoI(after);
        return false;
    }
    for (const QString& piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) values.append(AtoI(piece));
    return true;
}

void CMOXXMLPluginParser::ParseRules(QDomElement& element, CMOXPluginItem* item, bool enabling) {
    if (!item || element.isNull()) return;
    const bool isMenu = dynamic_cast<CMOXPluginMenu*>(item) != nullptr;
    const char* own = enabling ? "enabling" : "visibility";
    if (element.tagName() != QLatin1String(own)) return;
    using Reader = void (CMOXXMLPluginParser::*)(QDomElement&, CMOXPluginItem*, bool);
    static const std::pair<const char*, Reader> kReaders[] = {
        {"branch-selection", &CMOXXMLPluginParser::ParseBranchSelection},
        {"repository-selection", &CMOXXMLPluginParser::ParseRepositorySelection},
        {"file-selection", &CMOXXMLPluginParser::ParseFileSelection},
        {"server-name", &CMOXXMLPluginParser::ParseServerName},
        {"mainline-name", &CMOXXMLPluginParser::ParseMainlineName},
        {"branch-name", &CMOXXMLPluginParser::ParseBranchName},
        {"repository-name", &CMOXXMLPluginParser::ParseRepositoryName},
        {"file-name", &CMOXXMLPluginParser::ParseFileName},
    };
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        Reader reader = nullptr;
        for (const auto& entry : kReaders)
            if (tag == QLatin1String(entry.first)) reader = entry.second;
        if (reader) {
            (this->*reader)(child, item, enabling);
            continue;
        }
        const QByteArray t = tag.toUtf8();
        LogErrorMessage(t.constData(),
                        isMenu ? "Invalid sub-tag for tag <%s> in menu \"%n\""
                               : "Invalid sub-tag for tag <%s> in menu item \"%n\"",
                        own, item->displayText());
    }
}

namespace {

// The rule set an element of that tag changes: null when the element is
// missing, has another tag, or there is no item.
CMOXPluginRuleSet* RulesFor(const QDomElement& element, const char* tag, CMOXPluginItem* item,
                            bool enabling) {
    if (!item || element.isNull() || element.tagName() != QLatin1String(tag)) return nullptr;
    return &item->GetRules(enabling);
}

// A "required" attribute, when present, sets the flag.
void ReadRequired(const QDomElement& element, bool& flag) {
    const QString required = QStringLiteral("required");
    if (element.hasAttribute(required)) flag = IsTrue(element.attribute(required));
}

// A non-empty "value" joins the patterns.
void ReadPattern(const QDomElement& element, CVRComparisonStringList& patterns) {
    const QString value = element.attribute(QStringLiteral("value"));
    if (!value.isEmpty()) patterns.AddComparisonString(CZQStringFromQString(value), true);
}

}  // namespace

void CMOXXMLPluginParser::ParseBranchSelection(QDomElement& element, CMOXPluginItem* item, bool enabling) {
    if (CMOXPluginRuleSet* rules = RulesFor(element, "branch-selection", item, enabling))
        ReadRequired(element, rules->m_branchRequired);
}

void CMOXXMLPluginParser::ParseRepositorySelection(QDomElement& element, CMOXPluginItem* item,
                                                   bool enabling) {
    if (CMOXPluginRuleSet* rules = RulesFor(element, "repository-selection", item, enabling))
        ReadRequired(element, rules->m_repositoryRequired);
}

void CMOXXMLPluginParser::ParseFileSelection(QDomElement& element, CMOXPluginItem* item, bool enabling) {
    CMOXPluginRuleSet* rules = RulesFor(element, "file-selection", item, enabling);
    if (!rules) return;
    if (element.hasAttribute(QStringLiteral("required"))) {
        ReadRequired(element, rules->m_fileRequired);
    } else if (element.hasAttribute(QStringLiteral("value"))) {
        QList<int> counts;
        int lower = kNoLowerBound, upper = kNoUpperBound;
        if (!ParseValueText(element.attribute(QStringLiteral("value")), counts, lower, upper)) {
            rules->m_greaterThan = lower;
            rules->m_lessThan = upper;
        } else if (counts.isEmpty()) {
            rules->m_greaterThan = kNoLowerBound;
            rules->m_lessThan = kNoUpperBound;
        } else if (enabling) {
            item->AddFileSelectionCountValueListToEnable(counts);
        } else {
            item->AddFileSelectionCountValueListToShow(counts);
        }
    } else {
        rules->m_greaterThan = IntAttribute(element, "greater-than", kNoLowerBound);
        rules->m_lessThan = IntAttribute(element, "less-than", kNoUpperBound);
    }
}

void CMOXXMLPluginParser::ParseServerName(QDomElement& element, CMOXPluginItem* item, bool enabling) {
    if (CMOXPluginRuleSet* rules = RulesFor(element, "server-name", item, enabling))
        ReadPattern(element, rules->m_serverNames);
}

void CMOXXMLPluginParser::ParseMainlineName(QDomElement& element, CMOXPluginItem* item, bool enabling) {
    if (CMOXPluginRuleSet* rules = RulesFor(element, "mainline-name", item, enabling))
        ReadPattern(element, rules->m_mainlineNames);
}

void CMOXXMLPluginParser::ParseBranchName(QDomElement& element, CMOXPluginItem* item, bool enabling) {
    if (CMOXPluginRuleSet* rules = RulesFor(element, "branch-name", item, enabling))
        ReadPattern(element, rules->m_branchNames);
}

void CMOXXMLPluginParser::ParseRepositoryName(QDomElement& element, CMOXPluginItem* item, bool enabling) {
    if (CMOXPluginRuleSet* rules = RulesFor(element, "repository-name", item, enabling))
        ReadPattern(element, rules->m_repositoryNames);
}

void CMOXXMLPluginParser::ParseFileName(QDomElement& element, CMOXPluginItem* item, bool enabling) {
    if (CMOXPluginRuleSet* rules = RulesFor(element, "file-name", item, enabling))
        ReadPattern(element, rules->m_fileNames);
}

// ---------------------------------------------------------------- actions

bool CMOXXMLPluginParser::IsReadableProgram(const QString& head, QString& resolved) const {
    // A relative program is sought in the description's folder only, never
    // in whatever folder the client happens to run in.
    resolved = QDir::isAbsolutePath(head) ? head : PluginFolder() + head;
    return IsReadableFile(resolved);
}

void CMOXXMLPluginParser::ResolveProgram(const QString& path, QString& commandLine, QString& programPart) const {
    const QChar quote = QLatin1Char('"');
    QString resolved;
    for (int i = path.indexOf(QLatin1Char(' '), 1); i > 0; i = path.indexOf(QLatin1Char(' '), i + 1)) {
        const QString head = path.left(i);
        if (IsReadableProgram(head, resolved)) {
            commandLine = quote + resolved + quote + QLatin1Char(' ') + path.mid(i + 1);
            programPart = head;
            return;
        }
    }
    if (IsReadableProgram(path, resolved)) {
        commandLine = quote + resolved + quote;
        programPart = path;
        return;
    }
    const int blank = path.indexOf(QLatin1Char(' '));
    const QString head = blank < 0 ? path : path.left(blank);
    const QString tail = blank < 0 ? QString() : path.mid(blank + 1);
    IsReadableProgram(head, resolved);
    commandLine = quote + resolved + quote;
    if (!tail.isEmpty()) commandLine += QLatin1Char(' ') + tail;
    programPart = head;
}

void CMOXXMLPluginParser::ParseAction(QDomElement& element, CMOXPluginAction* action) {
    if (!action || element.isNull() || element.tagName() != QLatin1String("action")) return;
    const QString pathName = QStringLiteral("path"), idName = QStringLiteral("id"),
                  reportName = QStringLiteral("runreport");
    const bool hasPath = element.hasAttribute(pathName);
    const QString path = element.attribute(pathName);
    QString commandLine;
    QString programPart;
    if ((element.hasAttribute(idName) && path == QLatin1String("runreport")) ||
        (element.hasAttribute(reportName) && !hasPath)) {
        commandLine = QStringLiteral("runreport=") +
                      (element.hasAttribute(idName) ? element.attribute(idName) : element.attribute(reportName));
    } else if (hasPath) {
        ResolveProgram(path, commandLine, programPart);
    }
    const bool wait = IsTrue(element.attribute(QStringLiteral("wait-for-completion")));
    unsigned int timeout = 0;
    if (element.hasAttribute(QStringLiteral("timeout"))) {
        bool ok = false;
        timeout = element.attribute(QStringLiteral("timeout")).toUInt(&ok, 10);
        if (!ok) timeout = 0;
    }
    auto* command = new CMOXPluginCommand(CZQStringFromQString(commandLine), wait, timeout);
    const QString name = action->text();
    if (wait) {
        for (QDomElement child = element.firstChildElement(); !child.isNull() && !action->IsInvalid();
             child = child.nextSiblingElement()) {
            if (child.tagName() == QLatin1String("return")) {
                ParseReturn(child, command);
            } else {
                const QByteArray t = child.tagName().toUtf8();
                LogErrorMessage(t.constData(), "Invalid sub-tag for tag <%s> in menu item \"%n\"", "action", name);
            }
        }
    }
    const int status = command->GetStatus();
    if (!action->SetCommand(command)) delete command;
    const QByteArray program = programPart.toUtf8();
    if (status == kPluginStatusScriptPermissions)
        LogErrorMessage("action", "Unable to access file \"%s\" for menu item \"%n\"", program.constData(), name);
    else if (status == kPluginStatusMissingScript)
        LogErrorMessage("action", "Unable to locate file \"%s\" for menu item \"%n\"", program.constData(), name);
}

void CMOXXMLPluginParser::ParseReturn(QDomElement& element, CMOXPluginCommand* command) {
    if (!command || element.isNull() || element.tagName() != QLatin1String("return")) return;
    QList<int> values;
    int lower = kNoLowerBound, upper = kNoUpperBound;
    if (!element.hasAttribute(QStringLiteral("value"))) {
        lower = IntAttribute(element, "greater-than", kNoLowerBound);
        upper = IntAttribute(element, "less-than", kNoUpperBound);
    } else {
        ParseValueText(element.attribute(QStringLiteral("value")), values, lower, upper);
    }
    if (command->IsReturnValueAlreadyHandled(values, lower, upper)) {
        const QByteArray line = ToQString(command->GetCommandLine()).toUtf8();
        LogErrorMessage("return", "Return value is already handled for action \"%s\"", line.constData(), QString());
        command->SetStatus(kPluginStatusLoadedWithErrors);
        return;
    }
    auto* response = values.isEmpty() ? new CMOXPluginCommandResponse(lower, upper) : new CMOXPluginCommandResponse(values);
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("output")) {
            ParseReturnOutput(child, response);
        } else if (child.tagName() == QLatin1String("force-refresh")) {
            response->m_forceRefresh = true;
        } else {
            const QByteArray t = child.tagName().toUtf8();
            LogErrorMessage(t.constData(), "Invalid sub-tag for tag <%s>", "return", QString());
        }
    }
    command->GetResponses().Append(response);
}

void CMOXXMLPluginParser::ParseReturnOutput(QDomElement& element, CMOXPluginCommandResponse* response) {
    if (!response || element.isNull() || element.tagName() != QLatin1String("output")) return;
    const QString locationName = QStringLiteral("location");
    if (!element.hasAttribute(locationName)) return;
    const QString location = element.attribute(locationName);
    ResponseLocation where;
    if (location.compare(QLatin1String("messagebox"), Qt::CaseInsensitive) == 0) {
        where = kResponseMessageBox;
    } else if (location.compare(QLatin1String("activitylog"), Qt::CaseInsensitive) == 0) {
        where = kResponseActivityLog;
    } else {
        const QByteArray t = location.toUtf8();
        LogErrorMessage("output", "Invalid output location \"%s\" specified for menu item", t.constData(), QString());
        return;
    }
    const QString content = element.attribute(QStringLiteral("content"));
    if (!content.isEmpty()) response->AddResponseOutput(where, CZQStringFromQString(content));
}
