/*
 * Keeps one record of the open project for the process and copies it into contexts that lack such
 * data. A single mutex guards the flag and both texts, so a reader cannot get the name of one
 * project with the path of another. The caller tests at the end use none of that state.
 */
#include "integration/core/ZazoOpenProject.h"

#include <mutex>

#include "integration/core/CConnectionContext.h"
#include "integration/core/ZazoHostKinds.h"

namespace ZazoOpenProject {
namespace {

struct OpenProject {
    std::mutex lock;
    bool open = false;
    CZQString name;
    CZQString path;
};

// The static is built on first use, which C++ makes safe between threads, so the mutex exists
// before anyone locks it.
OpenProject& Remembered() {
    static OpenProject project;
    return project;
}

}  // namespace

void ProjectOpened(const CConnectionContext* context) {
    if (!context) return;
    OpenProject& project = Remembered();
    std::lock_guard<std::mutex> hold(project.lock);
    project.open = true;
    project.name = context->GetProjectName();
    project.path = context->GetLocalProjPath();
}

void ProjectClosed() {
    OpenProject& project = Remembered();
    std::lock_guard<std::mutex> hold(project.lock);
    project.open = false;
    project.name = CZQString();
    project.path = CZQString();
}

void SetToOpenProjectInfoIfNeeded(CConnectionContext* context) {
    if (!context) return;
    OpenProject& project = Remembered();
    std::lock_guard<std::mutex> hold(project.lock);
    if (!project.open) return;
    // Name and path are tested apart: a context with a name but no path keeps its name and gets
    // the remembered path.
    if (context->GetProjectName().IsEmpty()) context->SetProjectName(project.name);
    if (context->GetLocalProjPath().IsEmpty()) context->SetLocalProjPath(project.path);
}

bool IsProjectOpen() {
    OpenProject& project = Remembered();
    std::lock_guard<std::mutex> hold(project.lock);
    return project.open;
}

bool IsCallerVisualStudio(const CConnectionContext* context) {
    return context && ZazoHostName::IsMicrosoftHost(context->GetCallerApp());
}

bool IsCallerDelphi(const CConnectionContext* context) {
    return context && ZazoHostName::Contains(context->GetCallerApp(), "TSCCProvider");
}

bool IsCallerMSAccess(const CConnectionContext* context) {
    return context && ZazoHostName::Contains(context->GetCallerApp(), "Microsoft Access");
}

}  // namespace ZazoOpenProject
