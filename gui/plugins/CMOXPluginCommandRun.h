// Running a plug-in command with the values of the current selection and
// connection: a stored report, or an external program whose argument
// templates receive the selection through placeholders and whose environment
// receives it through TMOX_* variables.
#pragma once

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

class CMOXDocWindow;
class CMOXPluginCommand;

// The fields a command receives, in the order of their placeholders.
enum EMOXPluginField {
    kPluginFieldUser = 0,
    kPluginFieldClientMachine,
    kPluginFieldMainline,
    kPluginFieldBranch,
    kPluginFieldBranchType,
    kPluginFieldRepository,
    kPluginFieldFile,
    kPluginFieldFileVersion,
    kPluginFieldFileLink,
    kPluginFieldLocalFile,
    kPluginFieldNumFiles,
    kPluginFieldFileList,
    kPluginFieldLocalFileList,
    kPluginFieldCount
};

// The values of the current selection and connection for one run.
class CMOXPluginSelection {
public:
    const CZQString& Get(int field) const;
    void Set(int field, const CZQString& value);
    // The selected files (server names and local paths, in the same order):
    // the file and local file only when exactly one is selected, the count in
    // decimal (0 when none), and the names joined by ", ".
    void SetFiles(const CZQStringList& names, const CZQStringList& localPaths);

private:
    CZQString m_values[kPluginFieldCount];
};

// Runs the command for the main window with the selection's values.
void MOXRunPluginCommand(const CMOXPluginCommand& command, const CMOXPluginSelection& selection,
                         CMOXDocWindow* window);
