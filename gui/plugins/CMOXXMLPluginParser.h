// CMOXXMLPluginParser: reads one GUI plug-in description into its plug-in:
// the root "Tavrin-Plugin" (version 1.0 to 1.1), top-level "menu" elements
// placed on the menu bar or below a menu path, "menu-item" elements with
// their "location", "enabling", "visibility" and "action" (with "return"
// and "output") children. Element and attribute names compare with case.
//
// Every problem is one line in "MOXPluginErrorLog.txt": in the client's
// "plugins" folder when the client may write there, else beside the
// description file. Lines are appended, never truncated.
#pragma once

#include <QDomElement>
#include <QList>
#include <QObject>
#include <QString>

#include "foundation/text/CZQString.h"
#include "gui/issues/CMOXXMLDataParser.h"

class MOXMainWindowHost;
class CMOXGuiPlugin;
class CMOXPluginAction;
class CMOXPluginCommand;
class CMOXPluginCommandResponse;
class CMOXPluginItem;
class CMOXPluginMenu;
class QBuffer;
class QMenu;

extern const char* const kMOXPluginErrorLogName;  // "MOXPluginErrorLog.txt"

// The log file for a description: "plugins folder/MOXPluginErrorLog.txt"
// when that folder is a readable folder the client may create and append
// the log in, else the description file's folder and the name.
QString MOXPluginErrorLogPath(const QString& defaultPluginFolder, const QString& pluginFilePath);
// One log line: the local time ("%c"), " - ", the file's path,
// " - Error parsing <tag>: " (XML without a tag), the error text with its
// first "%s" and "%n" filled (inserted text is not looked at again), ".".
QString MOXPluginErrorLogLine(const QString& pluginFilePath, const char* tag, const char* error, const char* extra,
                              const QString& name);
// Appends the line (the file created 0666 when missing); false when the
// file cannot be opened.
bool MOXAppendPluginErrorLogLine(const QString& logPath, const QString& line);

class CMOXXMLPluginParser : public CMOXXMLDataParser {
    Q_OBJECT

public:
    static constexpr int kNoLowerBound = -2147483647;
    static constexpr int kNoUpperBound = 2147483647;

    CMOXXMLPluginParser(CMOXGuiPlugin* plugin, MOXMainWindowHost* window, QBuffer* buffer);
    ~CMOXXMLPluginParser() override;

    // The load status (0 to 5).
    int ParsePluginConfiguration();
    int ParsePluginConfiguration(QDomElement& root);
    double GetVersion() const { return m_version; }

    CMOXPluginMenu* ParseMenu(QDomElement& element);
    CMOXPluginAction* ParseMenuItem(QDomElement& element);
    void ParseLocation(QDomElement& element, CMOXPluginAction* action);
    void SetMainMenuLocationForMenu(const QString& path, CMOXPluginMenu* menu);
    void SetMainMenuLocationForAction(const QString& path, CMOXPluginAction* action);
    // The menu the path names: components split at "/" (empty ones skipped),
    // each, as written, matched against the entries holding a submenu,
    // their text without mnemonics, ignoring case; the first match wins.
    QMenu* FindMenuForPathValue(const QString& path) const;
    static void RemoveMnemonics(QString& text);

    void ParseEnabling(QDomElement& element, CMOXPluginItem* item) { ParseRules(element, item, true); }
    void ParseVisibility(QDomElement& element, CMOXPluginItem* item) { ParseRules(element, item, false); }
    // One rule element each, into the item's enabling (true) or visibility
    // (false) rules; nothing for a null element, another tag or no item.
    void ParseBranchSelection(QDomElement& element, CMOXPluginItem* item, bool enabling);
    void ParseRepositorySelection(QDomElement& element, CMOXPluginItem* item, bool enabling);
    void ParseFileSelection(QDomElement& element, CMOXPluginItem* item, bool enabling);
    void ParseServerName(QDomElement& element, CMOXPluginItem* item, bool enabling);
    void ParseMainlineName(QDomElement& element, CMOXPluginItem* item, bool enabling);
    void ParseBranchName(QDomElement& element, CMOXPluginItem* item, bool enabling);
    void ParseRepositoryName(QDomElement& element, CMOXPluginItem* item, bool enabling);
    void ParseFileName(QDomElement& element, CMOXPluginItem* item, bool enabling);
    void ParseAction(QDomElement& element, CMOXPluginAction* action);
    void ParseReturn(QDomElement& element, CMOXPluginCommand* command);
    void ParseReturnOutput(QDomElement& element, CMOXPluginCommandResponse* response);

    // A value text: with "-" a range split at its first "-" (an empty side is
    // no bound), else a "," list of numbers; false for a range.
    static bool ParseValueText(const QString& text, QList<int>& values, int& lower, int& upper);
    // C's atof: the leading decimal number, 0 when there is none.
    static double LeadingNumber(const QString& text);

    virtual void LogErrorMessage(const char* tag, const char* error, const char* extra, const QString& name);

private:
    void ParseRules(QDomElement& element, CMOXPluginItem* item, bool enabling);
    // The program's command line and the part named in messages.
    void ResolveProgram(const QString& path, QString& commandLine, QString& programPart) const;
    bool IsReadableProgram(const QString& head, QString& resolved) const;
    QString PluginFolder() const;
    QString PluginFilePath() const;

    double m_version = 1.0;
    CMOXGuiPlugin* m_plugin;
    MOXMainWindowHost* m_window;
    QString m_logPath;
    bool m_logChosen = false;
};
