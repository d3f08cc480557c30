#include "gui/framework/coreqt/UserOptionsQt.h"

#include "gui/framework/coreqt/CZQStringQt.h"
#include "records/CMOXUserOptions.h"

QFont MOXDefaultViewerEditorFont() {
    QFont font(QStringLiteral("Courier"), 10);
    font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    return font;
}

void ZQInstallQtViewerEditorFontDefault() {
    CZQString description;
    Assign(description, MOXDefaultViewerEditorFont().toString());
    CMOXUserOptions::SetDefaultViewerEditorFont(description);
}
