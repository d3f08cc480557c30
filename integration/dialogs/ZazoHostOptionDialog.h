// What the host option dialogs (get, check-out, undo check-out, remove)
// share: the host kinds they adapt to, the host's own controls (a hidden
// Cancel, a title bar without its close button, the shortened changelist
// box), the "Only show dialog if Shift key pressed" box placed after a
// control of the form, and the modal run of an entry function:
//
//   option set of the dialog's class?  -> no: false, nothing shown
//     -> build (controls from the set, host rules) -> centre, run
//     -> result out -> accepted: CopyTo into the set.
//
// A dialog only collects options; the command-and-control layer runs the
// operation with them.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"

class CZazoActionOptions;
class CZazoLocationDataList;
class CZQStringList;
class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ZazoHostOptionDialog {

// The host kinds the option dialogs tell apart (ConnectedApp and the host
// bindings' own values).
enum : int32_t {
    kHostOther = 0,
    kHostBrindel = 1,
    kHostHalvex = 2,
    kHostMicrosoft = 3,
    kHostJBuilder = 4,
    kHostEclipse = 5,
    kHostDreamweaver = 6,
    kHostCodeWarrior = 7,
    kHostFinder = 9,
    kHostJavaCheckOut = 10,
};

extern const char* const kShiftOnlyText;  // "Only show dialog if Shift key pressed"

// The changelist list is hidden and the host picks the changelist later.
inline bool ChoosesChangelistLater(int32_t host) { return host == kHostHalvex || host == kHostMicrosoft; }

// Hides Cancel and unhooks it from reject.
void RemoveCancel(QDialog* dialog, QPushButton* cancel);
// The title bar without its close button.
void RemoveCloseButton(QDialog* dialog);
// "... the following changelist:" becomes "... a changelist".
void RewordChangelistBox(QCheckBox* box);
// A new check box in the layout row after anchor's (the rows below move
// down one), checked as the preference says.
QCheckBox* AddShiftOnlyBox(QDialog* dialog, QWidget* anchor, const bool* showOnlyOnShift);
// The branch, or no branch row when it is empty.
void ShowBranch(QLabel* label, QLineEdit* edit, const CZQString& branch);
// The files text, or the file list joined by ", " and cut to fit.
void ShowFiles(QDialog* dialog, QLineEdit* edit, const CZQString& filesText, const CZQStringList* files);
// The server paths of the locations joined by ", ".
CZQString FilesTextOf(const CZazoLocationDataList& locations);
// A three-entry option list (texts: values 0, 1, 2) read and set by the
// entries' texts: an unknown text reads as 0, an unknown value selects 0.
int32_t ChoiceOfText(const QComboBox* combo, const char* const* texts);
void SelectChoice(QComboBox* combo, const char* const* texts, int32_t value);
// Centres the dialog over its parent's window and runs it; the result code.
int Run(QDialog* dialog);

// True when options is a set of class T.
template <class T>
bool IsSetOf(const CZazoActionOptions* options) {
    return options && dynamic_cast<const T*>(options) != nullptr;
}

}  // namespace ZazoHostOptionDialog
