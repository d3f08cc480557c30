// The project a host has open, remembered for the whole process: the family
// entry points note it when a host opens or closes a project, and a context
// made later without project data of its own takes it over. And the host
// tests the entry points ask of a context's caller name.
#pragma once

class CConnectionContext;

namespace ZazoOpenProject {

// Remembers the context's project name and local project path (no context:
// nothing changes).
void ProjectOpened(const CConnectionContext* context);
// Forgets the open project.
void ProjectClosed();
// While a project is open, gives the context the remembered name and path,
// each only where its own is empty.
void SetToOpenProjectInfoIfNeeded(CConnectionContext* context);
bool IsProjectOpen();

// The host names equal "Microsoft Visual C++", "VsScc" or "VssProvider".
bool IsCallerVisualStudio(const CConnectionContext* context);
// The host name contains "TSCCProvider", ignoring case.
bool IsCallerDelphi(const CConnectionContext* context);
// The host name contains "Microsoft Access", ignoring case.
bool IsCallerMSAccess(const CConnectionContext* context);

}  // namespace ZazoOpenProject
