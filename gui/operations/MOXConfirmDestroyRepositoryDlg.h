// MOXConfirmDestroyRepositoryDlg: the question before a repository of a
// templated branch is destroyed: destroy it, or destroy it and exclude it
// from the branch's template as well. The answer is the checked radio
// button's code (kDestroy 0x4000, kDestroyAndExclude 0x8000); it shares its
// saved size with the create-directory question.
#pragma once

#include "comms/CMOXResult.h"

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXFileList;
class QGroupBox;
class QPushButton;
class QRadioButton;

class MOXConfirmDestroyRepositoryDlg : public CMOXDialog {
    Q_OBJECT

public:
    static constexpr uint32_t kDestroy = 0x4000;
    static constexpr uint32_t kDestroyAndExclude = 0x8000;

    MOXConfirmDestroyRepositoryDlg(CMOXClientDoc* doc, QWidget* parent);

    virtual void InitializeCtrls();
    uint32_t GetSelectedRadio() const;

    QGroupBox* buttonGroup = nullptr;
    QRadioButton* m_pradioDestroy = nullptr;
    QRadioButton* m_pradioDestroyExclude = nullptr;
    QPushButton* m_pbuttonOK = nullptr;
    QPushButton* m_pbuttonCancel = nullptr;
};

// Whether the branch of the mainline is one with a template (flag 0x40 of
// its record in the shared branch tree); a branch the tree cannot find is not.
bool MOXIsTemplatedBranch(CMOXClientDoc* doc, const CZQString& mainline, const CZQString& branch);

// After the one repository of items was destroyed: it is excluded from the
// branch's template (a branch without one, or a repository it excludes
// already, needs nothing). A root repository of the template cannot be
// excluded: that is told over parent, and the result stays a success.
// Several items exclude nothing. The result of the exchange that failed,
// with the connection's text, for the caller to tell.
CMOXResult MOXExcludeRepositoryFromTemplate(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline,
                                            const CZQString& branch, const CMOXFileList* items);
