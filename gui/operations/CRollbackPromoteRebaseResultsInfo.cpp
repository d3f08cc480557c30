// The rollback results dialog's Info: the properties dialog of a file or
// repository through the operation dialogs' opener, on a list of its own.
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "records/CMOXFileListObj.h"

bool MOXOpenRollbackFileProperties(CMOXClientDoc* doc, const CMOXFileListObj& file, const CZQString& branch,
                                   QWidget* parent, bool* logoff) {
    CMOXFileList items;
    items.AddMOXFileListObjToList(file.Clone(), true, true);
    CMOXPropertiesRequest request;
    request.doc = doc;
    request.object = &file;
    request.branch = branch;
    request.parent = parent;
    request.items = &items;
    // A repository opens its own properties; a file's may end the session.
    request.repository = file.IsRepository();
    if (!request.repository) request.forceLogoff = logoff;
    return MOXOpeners::Ask<CMOXPropertiesOpener>(request);
}
