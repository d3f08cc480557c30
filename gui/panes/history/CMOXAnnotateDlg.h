// CMOXAnnotateDlg: what to annotate in a file: the version (the latest, a
// historic version, the version at a time, in a label or the latest in a
// workflow state) and the point to show changes since (a historic version,
// "All" from the first, a time, a label or a state). OK checks that the two
// make a range, asks before annotating every version of a large file, and
// opens the results through the document.
#pragma once

#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXAnnotationParameterData;
class CMOXAnnotationParameters;
class CMOXEnhancedLabelList;
class CMOXFileListObj;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

class CMOXAnnotateDlg : public CMOXDialog {
    Q_OBJECT

public:
    // The most versions the historic lists hold. A version number past it
    // comes from a damaged reply: it is refused with a message rather than
    // listed version by version.
    static constexpr uint32_t kMostListedVersions = 100000;

    // fixedVersion: the version to annotate, fixed by the caller (0: none).
    CMOXAnnotateDlg(CMOXClientDoc* doc, const CMOXFileListObj* file, const CZQString& branch, QWidget* parent,
                    uint32_t fixedVersion, bool launchResults);
    ~CMOXAnnotateDlg() override;

    CZQString GetFullFilePath() const;
    const CMOXAnnotationParameters* GetParameters() const { return m_parameters.get(); }
    // Builds the parameters from the choices; false (after a message or a
    // refused question) when they make no range.
    bool BuildAndValidateAnnotationParameters();

    QLineEdit* m_editBranch = nullptr;
    QLineEdit* m_editFile = nullptr;
    QComboBox* m_comboAnnotatedVersion = nullptr;
    QStackedWidget* m_stackAnnotatedVersion = nullptr;
    QComboBox* m_comboAnnotatedHistoric = nullptr;
    QDateTimeEdit* m_dtAnnotatedTimestamp = nullptr;
    QComboBox* m_comboAnnotatedLabel = nullptr;
    QPushButton* m_buttonAnnotatedSelectLabel = nullptr;
    QComboBox* m_comboAnnotatedState = nullptr;
    QComboBox* m_comboStartingVersion = nullptr;
    QStackedWidget* m_stackStartingVersion = nullptr;
    QComboBox* m_comboStartingHistoric = nullptr;
    QDateTimeEdit* m_dtStartingTimestamp = nullptr;
    QComboBox* m_comboStartingLabel = nullptr;
    QPushButton* m_buttonStartingSelectLabel = nullptr;
    QComboBox* m_comboStartingState = nullptr;
    QPushButton* m_buttonAnnotate = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    // Refuses, with its message and without showing, a file whose version
    // is past the most listed.
    int exec() override;
    void accept() override;
    void slotAnnotatedTypeChanged(int index);
    void slotStartingTypeChanged(int index);
    void slotSelectAnnotatedLabel();
    void slotSelectStartingLabel();

private:
    void BuildForm();
    void InitializeCtrls();
    void PopulateHistoricVersions();
    void PopulateStates();
    bool PopulateLabels();
    void UpdateButtonEnables();
    void SelectLabelInto(QComboBox* combo);
    CMOXAnnotationParameterData* DataFor(int kind, QComboBox* historic, QDateTimeEdit* when, QComboBox* label,
                                         QComboBox* state, bool starting) const;

    // The refusal of a version past the most listed; false (and nothing
    // shown) otherwise.
    bool TellVersionPastTheMost();

    bool m_launchResults;
    uint32_t m_fixedVersion;
    // The version number past the most listed, or 0.
    int64_t m_versionPastTheMost = 0;
    std::unique_ptr<CMOXFileListObj> m_file;
    std::unique_ptr<CMOXAnnotationParameters> m_parameters;
    bool m_statesLoaded = false;
    CZQString m_mainline;
    CZQString m_branch;
    std::unique_ptr<CMOXEnhancedLabelList> m_labels;
};
