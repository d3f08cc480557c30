// The Qt side of the user options: the viewer and editor font of the
// built-in defaults, described as Qt describes fonts.
#pragma once

#include <QFont>

// Courier, 10 points, as a typewriter face.
QFont MOXDefaultViewerEditorFont();
// Makes that font the user options' built-in default (at the client's start).
void ZQInstallQtViewerEditorFontDefault();
