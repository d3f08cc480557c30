// CZazoCheckoutFilesDlg: the check-out dialog a host shows before a
// check-out. It fills the check-out form from the host's
// CZazoCheckoutOptions, adapts it to the host, lets the user pick or make
// the pending changelist the check-out joins (refusing one whose issue
// links clash with the repository's issue-tracker settings) and, when
// accepted, writes the choices back; it checks nothing out itself.
#pragma once

#include <cstdint>

#include "foundation/containers/CZQStringList.h"
#include "gui/operations/CVRCheckoutFilesDlg.h"

class CZazoActionOptions;
class CZazoCheckoutOptions;
class CZazoLocationDataList;

class CZazoCheckoutFilesDlg : public CVRCheckoutFilesDlg {
    Q_OBJECT

public:
    // The longest comment, in characters, white space at its ends not counted.
    static constexpr int kMaxCommentCharacters = 4096;

    CZazoCheckoutFilesDlg(QWidget* parent, CMOXClientDoc* doc, int32_t host, CZazoCheckoutOptions* options,
                          const CZQString& mainline, const CZQString& branch, const CZQStringList* files,
                          const CZQString& filesText);

    // As CZazoGetFilesDlg's: false at once for a set of another class;
    // result 1 accepted, 0 cancelled; true when the choices were copied out.
    static bool PromptForOptions(QWidget* parent, CMOXClientDoc* doc, int32_t host, const CZQString& branch,
                                 const CZQStringList& files, int& result, CZazoActionOptions* options,
                                 bool recursiveEnabled, const CZQString& mainline);
    static bool ZQPromptForOptions(QWidget* parent, CMOXClientDoc* doc, const CZazoLocationDataList& locations,
                                   bool* showOnlyOnShift, int& result, CZazoActionOptions* options);

    virtual bool CopyTo(CZazoActionOptions* options) const;
    uint32_t GetChosenChangelistId() const { return m_changelist->m_chosenId; }
    int32_t GetHost() const { return m_host; }

    QCheckBox* m_checkShowOnlyOnShift = nullptr;

public slots:
    void accept() override;
    void reject() override;
    virtual void slotCheckInChangelistToggled(uint32_t select = kMOXNoChangelist);

protected:
    virtual void InitializeCtrls();
    // The changelist the check-out joins, made first for "<New changelist>";
    // false keeps the dialog open.
    virtual bool ProcessChangeListSelection();

private:
    void ApplyHostRules();
    bool CommentFits();

    int32_t m_host;
    CZazoCheckoutOptions* m_options;
    CZQString m_mainline;
    CZQString m_branch;
    const CZQStringList* m_files;
    CZQString m_filesText;
};
