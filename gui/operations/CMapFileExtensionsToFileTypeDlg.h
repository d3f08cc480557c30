// CMapFileExtensionsToFileTypeDlg: edits the extensions of one file type in
// a map from extensions to file types (the server's or a mainline's
// options). The extensions show as one line of "*.ext" entries; OK checks
// the line, refuses an extension mapped to another type, and only then
// writes the type's extensions back into the caller's map. Cancel leaves
// the map exactly as it was. Types 0 (Unknown) and 1 (Auto Detect) have no
// extensions to edit: exec returns 0 without showing anything.
//
// MOXMapFileExtensionsToFileType is the opener the file-type lists of the
// branch properties and server options dialogs call.
#pragma once

#include <cstdint>

#include "gui/framework/dialogs/CMOXDialog.h"

class CFileExtensionToFileTypeList;
class CVRLineEditValidator;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QHBoxLayout;

namespace Ui {
class MapFileExtensionsToFileType {
public:
    QVBoxLayout* vboxLayout = nullptr;
    QLabel* mlblLabel = nullptr;
    QLineEdit* meditFileExtensions = nullptr;
    QLabel* mlblExample = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QPushButton* mbtnOK = nullptr;
    QPushButton* mbtnCancel = nullptr;
    void setupUi(QDialog* dialog);
};
}  // namespace Ui

class CMapFileExtensionsToFileTypeDlg : public CMOXDialog, public Ui::MapFileExtensionsToFileType {
    Q_OBJECT

public:
    CMapFileExtensionsToFileTypeDlg(QWidget* parent, CMOXClientDoc* doc, CFileExtensionToFileTypeList& map,
                                    int32_t fileType);
    ~CMapFileExtensionsToFileTypeDlg() override;

    // The label's text for a file type.
    static QString LabelForFileType(int32_t fileType);

public slots:
    int exec() override;
    void accept() override;

private:
    void InitializeControls();

    int32_t m_fileType;
    CFileExtensionToFileTypeList& m_map;
    CVRLineEditValidator* m_validator;
};

// Runs the dialog over the map for the file type; QDialog::Accepted when
// the map was changed.
int MOXMapFileExtensionsToFileType(QWidget* parent, CMOXClientDoc* doc, CFileExtensionToFileTypeList& map,
                                   int32_t fileType);
