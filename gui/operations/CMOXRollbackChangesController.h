// CMOXRollbackChangesController: the rollback preview of one committed
// changelist and the rollbacks made from it. It owns the preview model and
// gives each registered tree view a proxy of its own; a refresh asks the
// server for the preview. A rollback sends one request per event, in the
// order given, under a progress dialog whose Stop ends the run after the
// request in flight; an event a trigger refused asks whether to skip it or
// cancel the rest, any other failure ends the run. A run that ran to its end
// takes the preview its last request brought back; a stopped run asks for
// the preview again.
#pragma once

#include <QList>
#include <QModelIndex>
#include <cstdint>

#include "foundation/text/CZQString.h"
#include "gui/framework/widgets/models/CVRQAbstractController.h"
#include "gui/operations/CMOXRollbackChangesPreviewModel.h"

class CMOXChangelistEvent;
class CMOXClientDoc;
class QWidget;

class CMOXRollbackChangesController : public CVRQAbstractController {
public:
    // The document is not owned and may be null.
    explicit CMOXRollbackChangesController(CMOXClientDoc* doc);
    ~CMOXRollbackChangesController() override;

    // Only a CMOXTreeView: it gets a proxy of its own over the model.
    void RegisterView(QAbstractItemView* view) override;
    // Reloads the preview from the server; the root (invalid index).
    QModelIndex UpdateDataForView(QAbstractItemView* view) override;

    void SetChangelist(const CZQString& mainline, uint32_t changelistId);
    const CZQString& GetMainline() const { return m_mainline; }
    uint32_t GetChangelistID() const { return m_changelistId; }
    CMOXRollbackChangesPreviewModel& GetModel() { return m_model; }

    void RollbackChangesByIndex(QWidget* parent, const QList<QModelIndex>& rows, const CZQString& comment);
    void RollbackChangeWithMergeByIndex(QWidget* parent, const QModelIndex& row, const CZQString& comment);
    void RollbackChangeToVersionByIndex(QWidget* parent, const QList<QModelIndex>& rows,
                                        const CZQString& comment);
    // Every row of status 0 that can be rolled back as a change.
    void RollbackAll(QWidget* parent, const CZQString& comment);
    bool ModelHasItemsForRollbackAll() const;

    // The row's event (the model keeps it); null for an invalid index or a
    // row without record.
    CMOXChangelistEvent* GetChangelistEventForIndex(const QModelIndex& index) const;
    // The row's item name and repository as they are now; both left as they
    // were without a record.
    void GetCurrentNameRepositoryForIndex(const QModelIndex& index, CZQString& name,
                                          CZQString& repository) const;

    // The record behind an index of the proxy or the model; null when none.
    static const CMOXRollbackChangePreview* RecordOf(const QModelIndex& index);

private:
    enum class Kind { kChange, kToVersion };
    void RunRollbacks(QWidget* parent, const QList<QModelIndex>& rows, const CZQString& comment, Kind kind);
    // The preview again from the server; the model keeps its rows when it
    // cannot be had.
    void ReloadQuietly();

    CMOXRollbackChangesPreviewModel m_model;
    CMOXClientDoc* m_doc;
    CZQString m_mainline;
    uint32_t m_changelistId = 0xFFFFFFFFu;
};
