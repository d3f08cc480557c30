// The code review groups: the review list, the files of one review, the
// comments on a reviewed file, and the display options of a review's text
// comparison and of the built-in text viewer. Commands keep the window-wide
// shortcut context unless a row gives one; a context of widget with children
// makes a key work only while the widget carrying the command has focus.
#include <QAction>
#include <QActionGroup>

#include "gui/framework/commands/CMOXActionsGroups.h"
#include "gui/framework/dialogs/MOXIconSet.h"

using namespace MOXActionGroups;

namespace {

// Named so that the tables below can fill a row's context column briefly. The column comes after
// the flags and the key, so a row that wants only a context still has to write 0 or kNoKeys and a
// key of 0 before it, as the comment rows do.
constexpr int kWidget = Qt::WidgetWithChildrenShortcut;

// A row is filled by position: the CMOXActions entry, text, icon, status tip, flags, key, context,
// number, object name and exclusive group. Trailing columns left out take Row's defaults, so a
// value put one column too early changes its meaning. The entry and the icon are given by address,
// so neither has to exist when the table is initialised.
const Row kCodeReviewList[] = {
    {&CMOXActions::actionCRCreateCodeReview, "Create Review...", &g_ppixmapCodeReviewCreate, "Create a new code review"},
    {&CMOXActions::actionCROpenCodeReview, "Open Code Review...", &g_ppixmapCodeReviewOpen, "Open the selected code review"},
    {&CMOXActions::actionCRStartCodeReview, "Start Code Review...", &g_ppixmapCodeReviewStart, "Start a code review"},
    {&CMOXActions::actionCRDelete, "Delete", &g_ppixmapDelete, "Delete the selected items"},
    {&CMOXActions::actionCRAddFiles, "Add Files", &g_ppixmapAddToCodeReview, "Add files to the selected code review"},
};

// Slots pair with rows by position: the fourth, slotDelete(), belongs to the fourth row,
// actionCRDelete. A row that is added, moved or removed needs the same change here, or the
// commands after it reach the wrong handler. The signatures are plain text, so the compiler does
// not notice a renamed slot.
const char* const kCodeReviewListSlots[] = {
    "slotCreateCodeReview()", "slotOpenCodeReview()", "slotStartCodeReview()",
    "slotDelete()",           "slotAddFiles()",
};

// Open is also put on the review window's file list, so Ctrl+O opens the
// selected files while that list has focus.
const Row kCodeReviewFiles[] = {
    {&CMOXActions::actionCRFilesOpenInTabs, "Open", nullptr, "Open code review file", 0, Qt::CTRL + Qt::Key_O, kWidget},
    {&CMOXActions::actionCRFilesOpenInWindow, "Open in New Window", nullptr, "Open code review file in new window"},
    {&CMOXActions::actionCRFilesOpenWithConfigured, "Configured application", nullptr, "Open code review file with configured application"},
    {&CMOXActions::actionCRFilesOpenWithGuiffy, "Guiffy", nullptr, "Open code review file with Guiffy"},
    {&CMOXActions::actionCRFilesOpenWithOther, "Other...", nullptr, "Open code review file with..."},
    {&CMOXActions::actionCRFilesMarkAsComplete, "Mark as Completed", nullptr, "Mark code review as complete for selected files"},
    {&CMOXActions::actionCRFilesUnmarkAsComplete, "Mark as Not Completed", nullptr, "Mark code review as not completed for selected files"},
    {&CMOXActions::actionCRFilesDelete, "Delete", nullptr, "Delete code review file"},
    {&CMOXActions::actionCRFilesGoToFile, "Go to File", nullptr, "Open a source view window with this file selected"},
};

// Read left to right and then down, the nine signatures match the nine rows: slotDeleteFiles() is
// the eighth, for actionCRFilesDelete. The line breaks carry no meaning.
const char* const kCodeReviewFilesSlots[] = {
    "slotOpenFilesInTabs()",     "slotOpenFileInWindow()",   "slotOpenFilesWithConfigured()",
    "slotOpenFilesWithGuiffy()", "slotOpenFilesWithOther()", "slotMarkAsComplete()",
    "slotUnmarkAsComplete()",    "slotDeleteFiles()",        "slotGoToFile()",
};

// The two version commands get their texts from the context menu, which
// finds them by object name.
const Row kCodeReviewComments[] = {
    {&CMOXActions::actionCommentAdd, "Add", nullptr, "Add comment", 0, 0, kWidget},
    {&CMOXActions::actionCommentEdit, "Edit", nullptr, "Edit comment", 0, 0, kWidget},
    {&CMOXActions::actionCommentMove, "Move", nullptr, "Move comment", 0, 0, kWidget},
    {&CMOXActions::actionCommentDelete, "Delete", nullptr, "Delete comment", 0, 0, kWidget},
    {&CMOXActions::actionCommentAddress, "Mark as Addressed", nullptr, "Mark comment as addressed", 0, 0, kWidget},
    {&CMOXActions::actionCommentAddressAll, "Address All", nullptr, "Mark all comments as addressed", 0, 0, kWidget},
    {&CMOXActions::actionCommentFromVersion, nullptr, nullptr, nullptr, kNoKeys, 0, kWidget, -1, "FromVersionAction"},
    {&CMOXActions::actionCommentToVersion, nullptr, nullptr, nullptr, kNoKeys, 0, kWidget, -1, "ToVersionAction"},
};

// The two version commands have slots like the rest although their rows have null texts: the
// seventh and eighth signatures belong to actionCommentFromVersion and actionCommentToVersion.
const char* const kCodeReviewCommentsSlots[] = {
    "slotAddComment()",     "slotEditComment()",        "slotMoveComment()",      "slotDeleteComment()",
    "slotAddressComment()", "slotAddressAllComments()", "slotSetVersionAsFrom()", "slotSetVersionAsTo()",
};

// The three algorithm commands carry their number and reach their handler
// only through their exclusive group's triggered(QAction *).
const Row kCodeReviewDiffOptions[] = {
    {&CMOXActions::actionDiffShowNotInReview, "Show differences for versions not included in review", nullptr, "Show differences for versions not included in review", kCheckable | kToggled},
    {&CMOXActions::actionDiffIgnoreCase, "Ignore case differences", nullptr, "Ignore case differences", kCheckable | kToggled},
    {&CMOXActions::actionDiffIgnoreWS, "Ignore white space", nullptr, "Ignore white space differences", kCheckable | kToggled},
    {&CMOXActions::actionDiffIgnoreWSAmount, "Ignore white space changes", nullptr, "Ignore changes in the amount of whitespace", kCheckable | kToggled},
    {&CMOXActions::actionDiffAlgorithmNormal, "Normal differences", nullptr, "Use the normal differences output", kCheckable, 0, kDefaultContext, 0, nullptr, &CMOXActions::actionGroupDiffAlgorithm},
    {&CMOXActions::actionDiffAlgorithmMinimal, "Minimal differences", nullptr, "Use the minimal differences output to try to find a smaller set of changes", kCheckable, 0, kDefaultContext, 1, nullptr, &CMOXActions::actionGroupDiffAlgorithm},
    {&CMOXActions::actionDiffAlgorithmFast, "Fast differences", nullptr, "Use the fast differences output for large files with scattered changes", kCheckable, 0, kDefaultContext, 2, nullptr, &CMOXActions::actionGroupDiffAlgorithm},
    {&CMOXActions::actionDiffSyntaxHighlighting, "Syntax highlighting", nullptr, "Enable or disable syntax highlighting", kCheckable | kToggled},
    {&CMOXActions::actionDiffSelectFont, "Font...", nullptr, "Select the text font"},
    {&CMOXActions::actionDiffSetTabWidth, "Tab width...", nullptr, "Set the tab width"},
};

// The three null entries keep the places of the algorithm rows, which have no handler of their
// own. Dropping one would move slotSyntaxHighlightToggled(bool) up onto "Fast differences". The
// bool carries the new check state for the kToggled rows; for the font and tab width commands,
// which are not checkable, Qt's triggered(bool) passes false.
const char* const kCodeReviewDiffOptionsSlots[] = {
    "slotShowDifferencesNotInReviewToggled(bool)",
    "slotIgnoreCaseToggled(bool)",
    "slotIgnoreWSToggled(bool)",
    "slotIgnoreWSAmountToggled(bool)",
    nullptr,
    nullptr,
    nullptr,
    "slotSyntaxHighlightToggled(bool)",
    "slotSelectFont(bool)",
    "slotSetTabWidth(bool)",
};

// These entries are separate from the actionDiff ones, although three texts and tips are the same,
// so a text viewer's commands and a comparison's do not overwrite each other. QAction emits
// toggled(bool) on a change made by setChecked() as well as by the user, so code that sets the
// highlighting state after the connection also runs its handler.
const Row kViewEditDisplayOptions[] = {
    {&CMOXActions::actionDisplaySyntaxHighlighting, "Syntax highlighting", nullptr, "Enable or disable syntax highlighting", kCheckable | kToggled},
    {&CMOXActions::actionDisplaySelectFont, "Font...", nullptr, "Select the text font"},
    {&CMOXActions::actionDisplaySetTabWidth, "Tab width...", nullptr, "Set the tab width"},
};

// The highlighting slot is spelled differently from the one in the comparison's table, which has
// slotSyntaxHighlightToggled(bool). A receiver meant to serve both groups needs both spellings.
const char* const kViewEditDisplayOptionsSlots[] = {
    "slotSyntaxHighlightingToggled(bool)",
    "slotSelectFont(bool)",
    "slotSetTabWidth(bool)",
};

// MakeGroup ties a row table to its slots; the number is the index of the sentinel row, the entry
// that tells whether the group has been built already. Here that is actionCRCreateCodeReview.
const Group kCodeReviewListGroup = MakeGroup(kCodeReviewList, 0, kCodeReviewListSlots);
// Index 0 makes the Open command, actionCRFilesOpenInTabs, the sentinel.
const Group kCodeReviewFilesGroup = MakeGroup(kCodeReviewFiles, 0, kCodeReviewFilesSlots);
// The sentinel is actionCommentAdd, a row with a fixed text, not one of the version commands.
const Group kCodeReviewCommentsGroup = MakeGroup(kCodeReviewComments, 0, kCodeReviewCommentsSlots);
// Its owner is the text comparison pane; the commands reach the receiver
// that pane is given.
const Group kCodeReviewDiffOptionsGroup =
    MakeGroup(kCodeReviewDiffOptions, 0, kCodeReviewDiffOptionsSlots, "slotDiffAlgorithmChanged(QAction*)");
// No group handler is given, because no row here joins an exclusive action group.
const Group kViewEditDisplayOptionsGroup =
    MakeGroup(kViewEditDisplayOptions, 0, kViewEditDisplayOptionsSlots);

}  // namespace

// Finds the constant description of a code review group by its enumerator. The result points to an
// object with static lifetime, so the caller may keep it and must not delete it. Null means that
// the group does not belong to this family, not that building it failed.
const Group* MOXActionGroups::CodeReviewGroup(CMOXActions::MOXActionGroup group) {
    switch (group) {
        case CMOXActions::CodeReviewList:
            return &kCodeReviewListGroup;
        case CMOXActions::CodeReviewFiles:
            return &kCodeReviewFilesGroup;
        case CMOXActions::CodeReviewComments:
            return &kCodeReviewCommentsGroup;
        case CMOXActions::CodeReviewDiffOptions:
            return &kCodeReviewDiffOptionsGroup;
        case CMOXActions::ViewEditDisplayOptions:
            return &kViewEditDisplayOptionsGroup;
        // With a default label, compilers usually do not warn about an enumerator without a case.
        // A new group therefore has to be added by hand: its Initialize method would work without
        // a case, since it names its constant directly, but this lookup would return null.
        default:
            return nullptr;
    }
}

// The receiver has to offer the slots named in kCodeReviewListSlots; the result is BuildGroup's
// own.
bool CMOXActions::InitializeCodeReviewListGroup(QObject* receiver) {
    return BuildGroup(kCodeReviewListGroup, {}, receiver);
}

// The Open command built here carries Ctrl+O in the widget context, so the key needs the command
// to be added to a widget.
bool CMOXActions::InitializeCodeReviewFilesGroup(QObject* receiver) {
    return BuildGroup(kCodeReviewFilesGroup, {}, receiver);
}

// After this call the two version commands still have no text.
bool CMOXActions::InitializeCodeReviewCommentsGroup(QObject* receiver) {
    return BuildGroup(kCodeReviewCommentsGroup, {}, receiver);
}

// Besides the slots in its table, the receiver needs slotDiffAlgorithmChanged(QAction*), which
// gets the chosen command and can read its number, 0, 1 or 2, from it.
bool CMOXActions::InitializeCodeReviewDiffOptionsGroup(QObject* receiver) {
    return BuildGroup(kCodeReviewDiffOptionsGroup, {}, receiver);
}

// The receiver needs the three slots of kViewEditDisplayOptionsSlots, two of which have the same
// signatures as in the comparison's group.
bool CMOXActions::InitializeViewEditDisplayOptionsGroup(QObject* receiver) {
    return BuildGroup(kViewEditDisplayOptionsGroup, {}, receiver);
}
