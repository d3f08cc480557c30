// The web editor's own menu commands: history, properties, differences,
// changelists, annotate and the launch of the desktop client, each with the
// test that tells the editor whether to offer it for the selection.
#include "integration/webeditor/CCommandAndControl_mdw.h"

#include <QWidget>


#include <string>

#include "integration/core/CConnectionContext.h"
#include "integration/core/ZazoClientProgram.h"
#include "integration/options/CZazoActionOptions.h"

namespace {

// Deletes the dialog parent on each way out of a menu command, early returns included; a null
// widget is harmless to delete. Keep it a local that is not copied, because a copy would delete
// the same widget a second time.
struct ParentWidget {
    QWidget* widget = nullptr;
    ~ParentWidget() { delete widget; }
};

}  // namespace

// Works on slot 0 of the local array alone, which fits VR_canHistory offering the command for
// exactly one item. What History reports through changed is dropped: the editor gets just the
// status byte.
uint8_t CCommandAndControl_mdw::VR_History(CConnectionContext* context, const char*, const char* local, int) {
    if (!context) return 71;
    ParentWidget parent{MakeParentWidget(context)};
    CZazoHistoryOptions options{CZQString("")};
    bool changed = false;
    return History(context, parent.widget, Slot(local, 0), options, &changed, true);
}

uint8_t CCommandAndControl_mdw::VR_Properties(CConnectionContext* context, const char*, const char* local, int) {
    if (!context) return 71;
    ParentWidget parent{MakeParentWidget(context)};
    CZazoPropertiesOptions options{CZQString("")};
    bool changed = false;
    return Properties(context, parent.widget, Slot(local, 0), options, &changed, true);
}

uint8_t CCommandAndControl_mdw::VR_Differences(CConnectionContext* context, const char*, const char* local, int) {
    if (!context) return 71;
    ParentWidget parent{MakeParentWidget(context)};
    CZazoDifferencesOptions options{CZQString("")};
    return Differences(context, parent.widget, Slot(local, 0), options, CZQString(""), CZQString(""), nullptr, false);
}

uint8_t CCommandAndControl_mdw::VR_Changelists(CConnectionContext* context, const char*, const char* local, int) {
    if (!context) return 71;
    ParentWidget parent{MakeParentWidget(context)};
    const CZQString first = Slot(local, 0);
    // Cuts the file name off so that the folder is shown: "C:/site/css/main.css" becomes
    // "C:/site/css". Without a '/' ReverseFind gives a negative index and an empty path is passed.
    const int slash = first.ReverseFind('/');
    bool changed = false;
    return ShowChangelists(context, parent.widget, slash >= 0 ? first.Left(slash) : CZQString(""), &changed, true);
}

uint8_t CCommandAndControl_mdw::VR_Annotate(CConnectionContext* context, const char*, const char* local, int) {
    if (!context) return 71;
    ParentWidget parent{MakeParentWidget(context)};
    return Annotate(context, parent.widget, Slot(local, 0));
}

uint8_t CCommandAndControl_mdw::VR_LaunchTavrinMOX(CConnectionContext* context, const char*, const char*, int) {
    if (!context) return 71;
    const CZQString command = ZazoClientLaunchCommand(context->GetSettings().applicationDirectoryPath);
    // An empty launch command means there is nothing to start; the editor still gets 0, so no
    // error appears.
    if (command.IsEmpty()) return 0;
    const CZQString none;
    context->LaunchExternalApp(command, none, none, none, none, none, none, none);
    return 0;
}

bool CCommandAndControl_mdw::VR_canHistory(CConnectionContext*, const char*, const char*, int count) {
    return count == 1;
}

bool CCommandAndControl_mdw::VR_canProperties(CConnectionContext*, const char*, const char*, int count) {
    return count == 1;
}

// The count is tested first, so slot 0 is read just for a single selection. The dot is searched in
// the whole path text: "C:/site/index.html" passes, "C:/site/css" does not.
bool CCommandAndControl_mdw::VR_canDifferences(CConnectionContext*, const char*, const char* local, int count) {
    return count == 1 && Slot(local, 0).Find(CZQString("."), 0) >= 0;
}

// Shares the rule of the differences test, so a change there also changes when annotate is
// offered.
bool CCommandAndControl_mdw::VR_canAnnotate(CConnectionContext* context, const char* remote, const char* local,
                                            int count) {
    return VR_canDifferences(context, remote, local, count);
}

// Looks at the remote pointer alone, neither at the paths behind it nor at the count.
bool CCommandAndControl_mdw::VR_canChangelists(CConnectionContext*, const char* remote, const char*, int) {
    return remote != nullptr;
}

bool CCommandAndControl_mdw::VR_canLaunchTavrinMOX(CConnectionContext*, const char*, const char*, int) { return true; }
