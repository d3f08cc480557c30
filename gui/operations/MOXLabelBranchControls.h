// What the create and edit label dialogs share: the text limits of a label's
// name and description, the refusal of an empty name, and the branch scope
// controls (the combo bound to the connection's branch tree and the branch
// browser, both limited to the label's mainline; hidden branches shown,
// snapshots kept).
#pragma once

#include <memory>

#include "foundation/text/CZQString.h"

class CMOXBranchBrowser;
class CMOXBranchComboBox;
class CMOXClientDoc;
class CMOXCommonBranchRepoFileViewController;
class QWidget;

// Characters a label's name and description may hold.
constexpr int kMOXLabelTextMaxLength = 255;
// Shown when OK finds the name empty.
extern const char kMOXLabelNeedsName[];

// The combo's controller over the document's branch tree; null without a document.
std::unique_ptr<CMOXCommonBranchRepoFileViewController> MOXBindLabelBranchCombo(CMOXClientDoc* doc,
                                                                                CMOXBranchComboBox* combo,
                                                                                const CZQString& mainline);
// A child dialog of parent, reused by every Browse.
CMOXBranchBrowser* MOXMakeLabelBranchBrowser(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline);
// Runs the browser on the combo's branch (nothing without one); when it is
// accepted with a branch the combo selects that branch, whose name goes to
// chosen. True when the browser was accepted.
bool MOXBrowseLabelBranch(CMOXBranchBrowser* browser, CMOXBranchComboBox* combo, CZQString* chosen);
