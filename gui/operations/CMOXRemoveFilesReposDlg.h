// CMOXRemoveFilesReposDlg: the remove dialog as the client's commands open
// it. OK checks the comment, asks (unless the removal joins a changelist),
// warns about shared files, settles the changelist (a new one is made only
// after every question was answered, so that no answer leaves an empty
// changelist on the server), removes under a progress window, attaches a
// new changelist's issue-tracker items, and reports. Nothing local changes.
#pragma once

#include "gui/operations/CVRRemoveFilesReposDlg.h"

class CMOXRemoveFilesReposDlg : public CVRRemoveFilesReposDlg {
    Q_OBJECT

public:
    CMOXRemoveFilesReposDlg(CMOXClientDoc* doc, const CZQString& branch, const CZQString& mainline, QWidget* parent,
                            eRemoveType type, bool destroyAllowed, bool recursiveChecked, bool recursiveEnabled);
    ~CMOXRemoveFilesReposDlg() override;

    // The items to remove; owns: the dialog deletes them. The mainline
    // becomes the first item's root.
    void SetFilesToRemove(CMOXFileList* items, bool owns);
    void InitializeCtrls() override;

    // The working-directory comparison's Remove on server runs this dialog.
    static void RegisterAsRemoveOnServerOpener();

    // The shared-file warning of OK.
    static const char* const kSharedFilesQuestion;

public slots:
    int exec() override;
    void accept() override;

private:
    void ReleaseItems();
    // Whether a file of the items (or, recursively, of their repositories)
    // is a share but not the share's base; status: a failed listing.
    bool HasSharedFile(uint8_t& status);

    bool m_ownsItems = false;
};
