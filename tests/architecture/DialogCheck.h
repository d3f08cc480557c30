// Finds the dialog and window classes of the desktop client that no product
// code constructs: a class declared in a header below gui/ that derives,
// directly or through other classes of the tree, from QDialog, QMainWindow or
// QWizard, and that no product source (comments and texts left out) makes
// with new, std::make_unique/make_shared or the main window's
// MOXRunHeldDialogCommand, or declares as an object
// ("CMOXFooDlg dialog(...)", "CMOXFooDlg m_dialog;"). A class counts as made
// when one of its subclasses is.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace tmoxdialogs {

struct Findings {
    std::set<std::string> classes;        // every dialog and window class found
    std::set<std::string> unconstructed;  // those no product code makes
};

// The top-level folders whose sources are read for constructions.
const std::vector<std::string>& ProductFolders();

// The dialog and window classes below root/gui, and which of them no product
// code constructs.
Findings FindDialogs(const std::filesystem::path& root);

// The findings against the list of classes known to be unconstructed: each
// unconstructed class not on the list, and each listed class that is now
// constructed or no longer a dialog class of the tree (so the list only
// shrinks). Messages ready to print, sorted by class.
std::vector<std::string> CompareWithKnown(const Findings& found, const std::set<std::string>& known);

// Exposed for the tests: the text with comments, string and character
// literals blanked (line breaks kept).
std::string StripCommentsAndTexts(const std::string& text);

}  // namespace tmoxdialogs
