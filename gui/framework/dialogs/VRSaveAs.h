// Asking for a Save As file in one of the list-export formats, with
// overwrite confirmation, and for a folder into a line edit.
#pragma once

#include <QFileDialog>

#include "foundation/text/CZQString.h"

class QLineEdit;

// Bit flags of the export formats, also the chosen one.
enum MOXOutputFormat { kOutputTabDelimited = 1, kOutputHTML = 2, kOutputCommaSeparated = 4 };

// Asks until a new file is chosen, an existing one may be overwritten, or the
// user cancels; a name without a dot gets the chosen format's extension.
// True when a path was chosen.
bool VRAskForSaveAsFile(QWidget* parent, CZQString& outputPath, int allowedFormats, int* chosenFormat,
                        QFileDialog::Options options);
// The folder chosen with the line edit's text as the start, written into it.
bool VRBrowseForFolderIntoLineEdit(QWidget* parent, QLineEdit& edit);
