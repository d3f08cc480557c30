// The desktop client's undo check-out, run by the undo check-out dialog, the
// other desktop commands that undo check-outs and the integration. The work
// (bundles of 31 undo requests, the local files got back or left with their
// metadata lines written again) is the transfer engine's, over the files
// this layer hands it one by one (CMOXUncheckoutOptions::nextFile); this
// layer adds
//
//   which items are the user's own check-outs
//     -> the questions about another computer or working directory, and
//        about local changes (Yes All / No All answers kept for the run and
//        handed back to the caller; No leaves that file checked out with
//        its edited copy, and the run goes on with the next)
//     -> the progress dialog "Undoing Check Out Files..." with its Stop
//     -> one error box per file the server refused, and the results.
//
// GUI thread only; one connection for the run.
#pragma once

#include <cstdint>
#include <vector>

#include "comms/CMOXResult.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/text/CZQString.h"
#include "records/MOXOptionEnums.h"

class CAdvDynamicArray;
class CMOXCachedClientHiddenFile;
class CMOXClientDoc;
class CMOXFileList;
class CZQStringList;
class QWidget;

extern const char* const kMOXUndoOtherComputerAndFolderQuestion;
extern const char* const kMOXUndoOtherComputerQuestion;
extern const char* const kMOXUndoOtherFolderQuestion;
extern const char* const kMOXUndoNoWorkingDirectoryQuestion;
extern const char* const kMOXUndoLocalChangesQuestion;
extern const char* const kMOXUndoErrorPrefix;  // "Error with undo check out: "

// Undoes the check-outs of the user's own files of the list (branch i
// for file i; a file past the branch list takes the last one used) and
// puts each local file back as overwrite says. makeWritable: replaced
// files stay writable. checkLocal: a changed local copy is asked about
// first (localAnswer, when given, holds the standing Yes All / No All
// answer in and out); a copy the user keeps stays as it is while its
// check-out is undone. listOwnsItems: duplicates of shared files that
// the run drops are deleted. getFlag is handed back unchanged;
// askLocations (in and out) asks about files with another working
// directory. allowCancel offers Cancel in the questions.
// removeFromChangelist: the files also leave their pending changelists.
// results, when given, receives one entry per item, in list order, up
// to where the run stopped: the server's status for a file sent, else
// 0; itemResults, when given, the same entries as results (a refused
// file's status with the server's text of its refusal). The caller's
// metadata cache is let go of (deleted, null).
// 0; 16 without a document, list or branch; 18 when the server refused
// a file (shown); 76 after Cancel in a question; else the failing
// status of the connect, an exchange or a get.
uint8_t MOXDesktopUndoCheckout(QWidget* parent, CMOXClientDoc* doc, const CZQStringList& branches,
                               CMOXFileList* files, CMOXCachedClientHiddenFile*& cache, const CZQString& mainlineId,
                               FileOverwriteOperation overwrite, bool makeWritable, bool checkLocal,
                               bool listOwnsItems, bool* getFlag, bool* askLocations, bool allowCancel,
                               CAdvDynamicArray* results, WritableFileOperation* localAnswer,
                               bool removeFromChangelist, std::vector<CMOXResult>* itemResults = nullptr);

// Undoes the check-outs of the engine's reports of checked-out files,
// leaving the local files as they are (the cancel of a check-out
// bundle's question, CMOXDesktopCheckout::CancelledBundle).
void MOXDesktopUndoCheckouts(QWidget* parent, CMOXClientDoc* doc, const std::vector<CMOXTransferEvent>& checkedOut,
                             const CZQString& mainlineId);

// The server's answers to one sent undo bundle: each status goes to
// its file's place in results (by the file's index, from 1), and each
// refused file gets one error box. 18 when any was refused, else 0.
uint8_t MOXDesktopUndoAnswers(QWidget* parent, CMOXClientDoc* doc, const std::vector<CMOXUndoAnswer>& answers,
                              std::vector<int64_t>* results);
