// The desktop client's removal of files and repositories from a branch, the
// engine every caller runs with a prepared item list (the remove dialogs,
// the working folder synchronisation and the integration): one delete
// request per item, or one remove event per item added to a pending
// changelist in one request. Removal is a server operation only: no working
// file is touched.
//
// Per-item refusals 5, 69 and 70 are reported while stop-on-errors is on;
// Skip and Skip All go on with the next item, Skip All turning the reports
// off. The result list always records each item's real status, so a skipped
// item is never taken for a removed one.
#pragma once

#include <cstdint>
#include <vector>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"

class CAdvDynamicArray;
class CMOXChangelistRemoveEvent;
class CMOXClientDoc;
class CMOXFileList;
class CMOXFileListObj;
class CMOXProgressDlg;
class CMOXRemoveEventOptions;
class QWidget;

// progress: the caller's, shown; stopOnErrors: in-out, null for on;
// results: one status per visited item is appended. 255 without a
// document, its connection or items. outcome, when given, receives the status returned
// with the text of the removal or changelist step that failed (listed
// when an item's refusal box already told it); itemResults, when given,
// receives the same visited items' results (a refusal with the server's
// text of it).
uint8_t MOXDesktopRemove(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch, const CMOXFileList* items,
                         const CMOXRemoveEventOptions& options, uint32_t changelistId, CMOXProgressDlg* progress,
                         bool* stopOnErrors, bool cancelAllowed, CAdvDynamicArray* results,
                         CMOXResult* outcome = nullptr, std::vector<CMOXResult>* itemResults = nullptr);
// Removes one item as event describes it (its repository and name set
// from the item); status 255 without an item, a document or its connection.
CMOXResult MOXDesktopRemoveOne(CMOXClientDoc* doc, const CMOXFileListObj* item, CMOXChangelistRemoveEvent& event,
                               CMOXProgressDlg* progress);
// The repository (text 2) and name (text 3) an item is removed as.
void MOXRemoveItemTexts(const CMOXFileListObj& item, CZQString& repository, CZQString& name);

