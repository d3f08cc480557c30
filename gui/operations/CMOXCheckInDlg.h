// CMOXCheckInDlg: the desktop client's check-in engine. The transfer engine
// (CMOXComms::CheckinFiles) lists the checked-out files, sends check-ins and
// undone check-outs of unchanged files in bundles of 30, puts the returned
// versions in place and records them; this layer adds per-file statuses and
// versions, the client's questions and reports, progress, the activity log,
// and a changelist check-in sent as one event call:
//
//   every listed file starts at 231 (skipped)
//     -> a checked-in file gets its status (0, or 90 with the server's
//        message shown) and new version; an unchanged one whose check-out
//        was undone gets 0
//     -> a refused file gets the server's status: 147 asks to skip it or
//        cancel the rest, 24 asks the same (the server's merge failed), any
//        other is shown with "Error checking in files: " and makes the run 18
//     -> 83 (the metadata file could not be written) counts as success.
//
// Everything runs on the GUI thread through the document's connection.
#pragma once

#include <cstdint>
#include <vector>

#include "comms/CMOXTransferEngine.h"
#include "foundation/text/CZQString.h"

class CMOXClientDoc;
class CMOXProgressDlg;
class QWidget;

extern const char* const kMOXCheckInTitle;          // "Check In Files"
extern const char* const kMOXCheckInErrorPrefix;    // "Error checking in files: "
extern const char* const kMOXCannotCheckInText;     // "The following file cannot be checked in: \n%s\n%s"
extern const char* const kMOXAutoMergeFailedText;   // the automatic-merge question, %1 the server path

class CMOXCheckInDlg {
public:
    // Checks in every item, named as the transfer engine takes them below
    // the options' repository: a file's name ("a.txt", "src/b.c") is one
    // position of statuses and versions (sized to the items, 231 and empty
    // at the start); a folder item ("/") checks in its checked-out files
    // without a position. With a changelist id other than 0xFFFFFFFF every
    // check-in becomes an event of that pending changelist, all sent in one
    // call at the end. Returns 0, 76 when cancelled, 18 when a refused file
    // was reported, or the run's failure with its text in errorText.
    static uint8_t CheckinFiles(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg* progress,
                                const std::vector<CZQString>& items, CMOXCheckinOptions options,
                                uint32_t changelistId, std::vector<uint8_t>& statuses,
                                std::vector<CZQString>& versions, CZQString& errorText);
};
