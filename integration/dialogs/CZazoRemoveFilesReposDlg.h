// CZazoRemoveFilesReposDlg: the remove dialog a host shows before removing
// files or repositories. It fills the remove form from the host's
// CZazoRemoveOptions and adapts it to the host; OK checks the comment
// against the mainline's rules and asks for confirmation, then writes the
// choices back. It removes nothing itself.
#pragma once

#include <cstdint>

#include "foundation/containers/CZQStringList.h"
#include "gui/operations/CVRRemoveFilesReposDlg.h"

class CZazoActionOptions;
class CZazoRemoveOptions;

class CZazoRemoveFilesReposDlg : public CVRRemoveFilesReposDlg {
    Q_OBJECT

public:
    CZazoRemoveFilesReposDlg(QWidget* parent, CMOXClientDoc* doc, int32_t host, CZazoRemoveOptions* options,
                             const CZQString& mainline, const CZQString& branch, const CZQStringList* files,
                             eRemoveType type, bool destroyAllowed);

    // False at once for a set of another class; result 1 accepted, 0
    // cancelled (a declined confirmation too); true when the choices were
    // copied out.
    static bool PromptForOptions(QWidget* parent, CMOXClientDoc* doc, int32_t host, const CZQString& mainline,
                                 const CZQString& branch, const CZQStringList& files, eRemoveType type,
                                 bool destroyAllowed, int& result, CZazoActionOptions* options);

    // Permanent destruction is stored only where it was allowed (and so
    // asked about).
    virtual bool CopyTo(CZazoActionOptions* options) const;
    void InitializeCtrls() override;
    uint32_t GetChosenChangelistId() const { return m_changelist->m_chosenId; }
    int32_t GetHost() const { return m_host; }

public slots:
    void accept() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyHostRules();

    int32_t m_host;
    CZazoRemoveOptions* m_options;
    const CZQStringList* m_fileNames;
};
