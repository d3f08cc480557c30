// The rollback results dialog's Info: the file properties dialog through the
// operation dialogs' opener, on a one-file list of its own.
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "records/CMOXFileListObj.h"

bool MOXOpenRollbackFileProperties(CMOXClientDoc* doc, const CMOXFileListObj& file, const CZQString& branch,
                                   QWidget* parent) {
    CMOXFileList items;
    items.AddMOXFileListObjToList(file.Clone(), true, true);
    CMOXPropertiesRequest request;
    request.doc = doc;
    request.object = &file;
    request.branch = branch;
    request.parent = parent;
    request.items = &items;
    return MOXOpeners::Ask<CMOXPropertiesOpener>(request);
}
