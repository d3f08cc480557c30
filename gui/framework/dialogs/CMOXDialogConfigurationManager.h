// The dialogs settings file (~/.corvane/vrmoxdialogs.conf): one layout text
// per dialog type, under the type's key. The file is read once at
// construction; every stored value rewrites it whole.
#pragma once

#include "foundation/files/CZQRegistry.h"
#include "gui/framework/dialogs/MOXDialogTypes.h"

class CMOXDialog;
class CMOXDialogConfiguration;
class CVRMDIWindow;

class CMOXDialogConfigurationManager : public CZQRegistry {
public:
    CMOXDialogConfigurationManager();
    ~CMOXDialogConfigurationManager() override;

    // The key of a type 1 to 226; the empty string for any other value.
    static const CZQString& LookupKeyForMOXDialogType(int32_t type);
    // The stored value, else the type's built-in default, else empty.
    CZQString GetSavedConfiguration(int32_t type) const;
    static void GetDefaultConfiguration(int32_t type, CZQString& out);
    // False without writing for an empty key or value; false (and the key
    // dropped again) when the file could not be written.
    bool SetSavedConfiguration(int32_t type, const CZQString& value);

    // A new layout object for the owner's type, owned by the caller, or null.
    // A dialog of a type with a layout of its own gets the layout of the
    // parts it declares (CMOXDialog::DeclareLayoutParts), the size-only
    // layout while it declares nothing beyond its size. A document window
    // gets the layout of the parts it declares (CVRMDIWindow::
    // DeclareLayoutParts), none while it declares nothing. No dialog or
    // window registers anything for that.
    static CMOXDialogConfiguration* BuildConfigurationObjForDialog(CMOXDialog* dialog);
    static CMOXDialogConfiguration* BuildConfigurationObjForWindow(CVRMDIWindow* window);

    // A layout class other than the declared parts, by type: a dialog maker
    // replaces the declared parts of its type, a window maker those of its
    // window type.
    using DialogMaker = CMOXDialogConfiguration* (*)(CMOXDialog*);
    using WindowMaker = CMOXDialogConfiguration* (*)(CVRMDIWindow*);
    // False for a type of another kind (a dialog maker for a window type,
    // a maker for a pane or an unassigned number).
    static bool RegisterDialogMaker(int32_t type, DialogMaker maker);
    static bool RegisterWindowMaker(int32_t type, WindowMaker maker);
};
