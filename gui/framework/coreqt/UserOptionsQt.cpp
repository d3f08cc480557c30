/*
 * Parses the built-in default font text and adds a typewriter hint for font matching.
 */
#include "gui/framework/coreqt/UserOptionsQt.h"

#include "records/CMOXBaseUserOptions.h"

QFont MOXDefaultViewerEditorFont() {
    QFont font;
    font.fromString(QString::fromLatin1(CMOXBaseUserOptions::kDefaultViewerEditorFont));
    font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    return font;
}
