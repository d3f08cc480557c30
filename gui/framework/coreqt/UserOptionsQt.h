// The Qt side of the user options: the viewer and editor font of the
// built-in defaults as a Qt font.
#pragma once

#include <QFont>

// Courier, 10 points, as a typewriter face (the options' default text).
QFont MOXDefaultViewerEditorFont();
