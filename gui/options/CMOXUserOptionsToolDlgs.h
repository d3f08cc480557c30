// The small dialogs the user options open from their Add and Edit buttons,
// each on one row of a list:
// - CMOXUserOptionsDiffMergeDlg, "Diff/Merge Settings": the tool that
//   compares, or the two tools that merge, one group of file types;
// - CMOXUserOptionsViewEditDlg, "View/Edit Settings": the application that
//   views or edits one group of file types;
// - CMOXUserOptionsFilterExtensionsDlg, "File Extension Settings": one
//   add-file filter.
// Each works on its own copy or its own new row: the caller's row changes
// only after OK (an edit in place, a new row handed over), a cancelled add
// frees the new row, and no dialog ever deletes a caller's row. Every
// refusal keeps the dialog open with the user's input.
//
// Browse puts the chosen program's path in double quotes before the file
// placeholders; a path that itself holds a double quote could not be read
// back as one argument of the command, so it is refused and the command is
// left as it was.
#pragma once

#include <memory>
#include <vector>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "records/CMOXDiffMergeSettings.h"
#include "records/CMOXExtensionFilter.h"
#include "records/CMOXViewEditSettings.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The program path quoted with the placeholders after it ("%1" "%2" ...);
// false, with the refusal shown over parent, when the path holds a double
// quote.
bool MOXQuoteToolCommand(const QString& path, int placeholders, QWidget* parent, QString& command);

class CMOXUserOptionsDiffMergeDlg : public CMOXDialog {
    Q_OBJECT

public:
    // row null: a new row. defaultOptions: the server's default user options
    // (the no-tool entry reads "<no default>").
    CMOXUserOptionsDiffMergeDlg(CMOXClientDoc* doc, const CMOXDiffMergeSettings* row, QWidget* parent,
                                const CMOXDiffMergeSettingsList* list, bool defaultOptions);
    ~CMOXUserOptionsDiffMergeDlg() override;

    // The edited copy; the caller copies it after OK.
    const CMOXDiffMergeSettings& GetSettings() const { return *m_row; }

    QLineEdit* m_editFileExtensions = nullptr;
    QComboBox* m_comboDiffMerge = nullptr;
    QLabel* m_label2Way = nullptr;
    QComboBox* m_combo2Way = nullptr;
    QLineEdit* m_edit2WayApp = nullptr;
    QPushButton* m_button2WayBrowse = nullptr;
    QLabel* m_label3Way = nullptr;
    QComboBox* m_combo3Way = nullptr;
    QLabel* m_label3WayApp = nullptr;
    QLineEdit* m_edit3WayApp = nullptr;
    QPushButton* m_button3WayBrowse = nullptr;
    QLabel* m_label3WayExample = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void slotBrowse2WaySelectedApp();
    void slotBrowse3WaySelectedApp();
    void slotChangeDiffMerge();
    void slotChange2Way();
    void slotChange3Way();
    void accept() override;

protected:
    CZQString GetF1HelpAlias() override { return CZQString("DiffMergeSettings"); }

private:
    void InitializeControls();
    void UpdateControls();
    void UpdateButtonEnables();
    void FillToolList(QComboBox* combo, bool threeWay);
    void handleBrowseSelectedApp(QLineEdit* edit, bool threeWay);

    std::unique_ptr<CMOXDiffMergeSettings> m_row;
    const CMOXDiffMergeSettingsList* m_list;
    bool m_editing;
    bool m_defaultOptions;
    CZQString m_typesAtOpening;
    bool m_diffAtOpening = true;
};

class CMOXUserOptionsViewEditDlg : public CMOXDialog {
    Q_OBJECT

public:
    // row null: a new row, owned by the dialog until TakeNewRow.
    CMOXUserOptionsViewEditDlg(CMOXClientDoc* doc, CMOXViewEditSettings* row, QWidget* parent,
                               const CMOXViewEditSettingsList* list, bool defaultOptions);
    ~CMOXUserOptionsViewEditDlg() override;

    const CMOXViewEditSettings& GetSettings() const { return *m_row; }
    // After OK on an add: the new row, now the caller's (null otherwise).
    CMOXViewEditSettings* TakeNewRow() { return m_owned.release(); }

    QLineEdit* m_editFileExtensions = nullptr;
    QComboBox* m_comboViewEdit = nullptr;
    QComboBox* m_comboOpenWith = nullptr;
    QLabel* m_labelSelectedApp = nullptr;
    QLineEdit* m_editSelectedApp = nullptr;
    QPushButton* m_buttonBrowse = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void slotBrowseSelectedApp();
    void slotSetEnables();
    void accept() override;

protected:
    CZQString GetF1HelpAlias() override { return CZQString("ViewEditSettings"); }

private:
    void InitializeControls();

    CMOXViewEditSettings* m_row;
    std::unique_ptr<CMOXViewEditSettings> m_owned;
    const CMOXViewEditSettingsList* m_list;
    bool m_editing;
    bool m_defaultOptions;
    CZQString m_typesAtOpening;
    bool m_viewerAtOpening = true;
};

class CMOXUserOptionsFilterExtensionsDlg : public CMOXDialog {
    Q_OBJECT

public:
    // filter null: a new filter, which the dialog owns; the caller copies it
    // after OK.
    CMOXUserOptionsFilterExtensionsDlg(CMOXClientDoc* doc, CMOXExtensionFilter* filter, QWidget* parent,
                                       const CMOXExtensionFilterList* list);
    ~CMOXUserOptionsFilterExtensionsDlg() override;

    const CMOXExtensionFilter& GetFilter() const { return *m_filter; }

    QLineEdit* m_editDescription = nullptr;
    QLineEdit* m_editFileExtensions = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void accept() override;

protected:
    CZQString GetF1HelpAlias() override { return CZQString("FileExtensionSettings"); }

private:
    CMOXExtensionFilter* m_filter;
    std::unique_ptr<CMOXExtensionFilter> m_owned;
};
