#include "gui/framework/document/CMOXClientDoc.h"

bool CMOXClientDoc::OnF1HelpByAlias(const CZQString&, const CZQString&, QWidget*) { return false; }
