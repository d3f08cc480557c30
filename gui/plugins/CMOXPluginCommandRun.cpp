#include "gui/plugins/CMOXPluginCommandRun.h"

#include <QtGlobal>

#include <string>

#include "gui/plugins/CMOXPluginCommand.h"

namespace {

CZQString JoinNames(const CZQStringList& names) {
    CZQString joined;
    for (uint32_t i = 1; i <= names.GetCount(); ++i) {
        if (i > 1) joined += ", ";
        if (const CZQString* name = names.GetStringAt(i)) joined += *name;
    }
    return joined;
}

}  // namespace

const CZQString& CMOXPluginSelection::Get(int field) const {
    static const CZQString kNone;
    return field >= 0 && field < kPluginFieldCount ? m_values[field] : kNone;
}

void CMOXPluginSelection::Set(int field, const CZQString& value) {
    if (field >= 0 && field < kPluginFieldCount) m_values[field] = value;
}

void CMOXPluginSelection::SetFiles(const CZQStringList& names, const CZQStringList& localPaths) {
    const bool one = names.GetCount() == 1;
    m_values[kPluginFieldFile] = one && names.GetStringAt(1) ? *names.GetStringAt(1) : CZQString();
    m_values[kPluginFieldLocalFile] =
        localPaths.GetCount() == 1 && localPaths.GetStringAt(1) ? *localPaths.GetStringAt(1) : CZQString();
    m_values[kPluginFieldNumFiles] = CZQString::fromUInt(names.GetCount());
    m_values[kPluginFieldFileList] = JoinNames(names);
    m_values[kPluginFieldLocalFileList] = JoinNames(localPaths);
}

// The runner is not in this build yet: the command is named and not run.
void MOXRunPluginCommand(const CMOXPluginCommand& command, const CMOXPluginSelection&, CMOXDocWindow*) {
    qWarning("plug-in command not run: %s", command.GetCommandLine().GetSafeStringPtr());
}
