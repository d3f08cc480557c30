// The client document's view of the files the connection's user has
// checked out.
#include "comms/CMOXComms.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXFileListObj.h"

bool CMOXClientDoc::IsFileCheckedOutByMe(const CMOXFileListObj* file) {
    CMOXComms* comms = Comms();
    if (!file || !comms) return false;
    // An empty name is nobody's check-out.
    if (file->m_checkedOutBy.IsEmpty()) return false;
    return file->m_checkedOutBy.Compare(comms->GetUserName(), true) == 0 ||
           comms->GetOldUsernames().IsStringInList(file->m_checkedOutBy, true);
}
