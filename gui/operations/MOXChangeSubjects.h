// The subjects whose changes the track and duplicate changes dialogs follow,
// listed into their value box from one branch: the branch's changelists
// (newest first), the tracker's defects attached to it, and its labels.
// A failed or short reply lists nothing.
#pragma once

#include <QString>
#include <map>
#include <memory>

#include "foundation/text/CZQString.h"

class CMOXComms;
class CMOXEnhancedLabelList;
class QComboBox;

// Tracker database name -> item record ids of the defects listed.
using MOXDefectItemIds = std::multimap<QString, unsigned>;

void MOXListChangelistSubjects(QComboBox& box, CMOXComms& comms, const CZQString& mainline, const CZQString& branch);
// Each entry's text is the tracker's "NAME:NUMBER" and its data the number.
void MOXListDefectSubjects(QComboBox& box, CMOXComms& comms, const CZQString& mainline, const CZQString& branch,
                           MOXDefectItemIds& itemIds);
// Each entry's data is the label's record id; the list read is returned for
// the caller's lookups (null after a failure).
std::unique_ptr<CMOXEnhancedLabelList> MOXListLabelSubjects(QComboBox& box, CMOXComms& comms,
                                                            const CZQString& mainline, const CZQString& branch,
                                                            bool includeHidden);
