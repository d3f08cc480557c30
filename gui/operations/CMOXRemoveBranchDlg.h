// CMOXRemoveBaseRepoDlg and CMOXRemoveBranchDlg: the confirmations that
// remove a mainline branch (with all of its branches, repositories and files)
// or one branch of a mainline, which the user may also destroy for good when
// allowed. Each takes a comment on the files-and-comments form, checks it
// against the mainline's rule for branch actions, asks once, sends one request
// and closes when the server accepts it; a refusal keeps the dialog open for
// another try. Nothing local changes; the openers refresh their views.
#pragma once

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/run/CGenericFilesCommentsDlg.h"

class CMOXRemoveBaseRepoDlg : public CMOXDialog, public Ui::GenericFilesComments {
    Q_OBJECT

public:
    CMOXRemoveBaseRepoDlg(CMOXClientDoc* doc, const CZQString& mainline, QWidget* parent);
    ~CMOXRemoveBaseRepoDlg() override;

    static const char* const kQuestion;

public slots:
    void accept() override;

protected:
    virtual void InitializeCtrls();

private:
    CZQString m_mainline;
};

class CMOXRemoveBranchDlg : public CMOXDialog, public Ui::GenericFilesComments {
    Q_OBJECT

public:
    // mainline: the mainline's name, or a repository path whose first
    // component is the mainline.
    CMOXRemoveBranchDlg(CMOXClientDoc* doc, const CZQString& branch, const CZQString& mainline, QWidget* parent,
                        bool destroyAllowed);
    ~CMOXRemoveBranchDlg() override;

    static const char* const kRemoveQuestion;
    static const char* const kDestroyQuestion;

public slots:
    void accept() override;

protected:
    virtual void InitializeCtrls();

private:
    CZQString m_branch;
    CZQString m_mainline;
    bool m_destroyAllowed;
};
