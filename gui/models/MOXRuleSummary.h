// The sentences of rules as the desktop shows them, with the names the
// client document knows: branch names from its branch tree, workflow state
// and security group names from its cache, the server's names for the
// tracker's terms, and a date field's own include-time setting.
#pragma once

#include "foundation/text/CZQString.h"

class CMOXClientDoc;
class CMOXRule;

// The rule's sentence for the field text; without a document the plain
// sentence; empty for a null rule. Only the lists the rule's kind names are
// asked of the cache.
CZQString MOXRuleSummaryText(const CMOXRule* rule, const CZQString& fieldText, CMOXClientDoc* doc, bool withTime);
