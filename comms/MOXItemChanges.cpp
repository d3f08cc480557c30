// The requests of the item changes (MOXItemChanges.h).
#include "comms/MOXItemChanges.h"

#include "comms/CMOXComms.h"
#include "protocol/CMOXRequestChangeCustomFieldDefinition.h"

CMOXResult MOXSetCustomFieldValuesBulk(CMOXComms& comms, const CZQString& branch, const CZQStringList& items,
                                       bool repository, bool recursive, const CMOXBulkCustomFieldValueList& values,
                                       CMOXProgressTarget* progress) {
    CMOXRequestSetCustomFieldValues request;
    CMOXComms::PrepareSetCustomFieldValuesBulk(request, branch, items, repository, recursive, &values);
    return comms.ResultOf(comms.SetCustomFieldValuesBulk(request, progress));
}
