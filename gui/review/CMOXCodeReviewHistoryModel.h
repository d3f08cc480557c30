// The shared model of code review histories: under the root one container
// per review (mainline name, compared case-sensitively, and record id), and
// under it one row per history event the server reported. The history
// controller (CMOXCodeReviewControllers.h) fills it; every view shows one
// review through its own CMOXCodeReviewHistorySortFilterProxyModel, whose
// owner names the review.
//
// A fetch only adds the events a container lacks: rows already shown stay
// as they are. Event rows are added without row notifications; whoever
// merges invalidates the proxies afterwards (the controller's refresh does).
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/widgets/models/CVRQAbstractModel.h"
#include "gui/framework/widgets/models/CVRQAbstractSortFilterProxyModel.h"

class CMOXCodeReviewEvent;
class CMOXCodeReviewEventList;

class CMOXCodeReviewHistoryModelItem_Base : public CVRQAbstractModelItem {
public:
    enum enumCodeReviewHistoryModelItemType : int32_t { kItemContainer = 0, kItemEvent = 1 };

    CMOXCodeReviewHistoryModelItem_Base(CVRQAbstractModelItem* parent, enumCodeReviewHistoryModelItemType type)
        : CVRQAbstractModelItem(parent), m_itemType(type) {}

    enumCodeReviewHistoryModelItemType GetItemType() const { return m_itemType; }

private:
    enumCodeReviewHistoryModelItemType m_itemType;
};

class CMOXCodeReviewEventModelItem;

class CMOXCodeReviewEventContainerModelItem : public CMOXCodeReviewHistoryModelItem_Base {
public:
    CMOXCodeReviewEventContainerModelItem(CVRQAbstractModelItem* parent, const CZQString& mainline, uint32_t reviewID)
        : CMOXCodeReviewHistoryModelItem_Base(parent, kItemContainer), m_mainlineName(mainline), m_reviewID(reviewID) {}

    QVariant Data(int, int) const override { return QVariant(); }
    bool NeedToShowItem(const CVRQAbstractSortFilterProxyModel*) override { return true; }
    int LessThanByColumn(int, const CVRQAbstractModelItem*) const override { return 0; }

    // Adds the events the container lacks (by record id), taking them out
    // of the list; those already shown stay in it. Null entries are skipped.
    void UpdateCodeReviewEvents(CMOXCodeReviewEventList& events);
    // The first child holding an event with the same record id.
    CMOXCodeReviewEventModelItem* FindCodeReviewEventModelItem(const CMOXCodeReviewEvent& event) const;

    bool IsFor(const CZQString& mainline, uint32_t reviewID) const;
    const CZQString& GetMainlineName() const { return m_mainlineName; }
    uint32_t GetCodeReviewID() const { return m_reviewID; }

private:
    CZQString m_mainlineName;
    uint32_t m_reviewID;
};

class CMOXCodeReviewEventModelItem : public CMOXCodeReviewHistoryModelItem_Base {
public:
    // Appends itself to the parent and takes the event (null allowed).
    CMOXCodeReviewEventModelItem(CVRQAbstractModelItem* parent, CMOXCodeReviewEvent* event);
    ~CMOXCodeReviewEventModelItem() override;

    QVariant Data(int column, int role) const override;
    bool NeedToShowItem(const CVRQAbstractSortFilterProxyModel*) override { return true; }
    int LessThanByColumn(int column, const CVRQAbstractModelItem* other) const override;

    // Takes the event, freeing the previous one, and computes the texts.
    void SetEventObject(CMOXCodeReviewEvent* event);
    const CMOXCodeReviewEvent* GetEvent() const { return m_event.get(); }
    const QString& GetNotesText() const { return m_notesText; }
    const QString& GetNotesToolTip() const { return m_notesToolTip; }

private:
    std::unique_ptr<CMOXCodeReviewEvent> m_event;
    QString m_timeText;
    QString m_dueDateText;
    // The first line of the notes; an ellipsis marks a cut.
    QString m_notesText;
    // The whole notes when they were cut; else empty.
    QString m_notesToolTip;
};

class CMOXCodeReviewHistoryModel : public CVRQAbstractModel {
    Q_OBJECT

public:
    enum Column : int { kColTimestamp = 0, kColUser, kColAction, kColDueDate, kColNotes, kColumnCount };

    explicit CMOXCodeReviewHistoryModel(QObject* parent = nullptr) : CVRQAbstractModel(parent) {}

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    int columnCount(const QModelIndex& = QModelIndex()) const override { return kColumnCount; }

    // The review's container under the root; invalid when there is none.
    QModelIndex GetRootIndexForCodeReview(const CZQString& mainline, uint32_t reviewID) const;
    CMOXCodeReviewEventContainerModelItem* FindContainerModelItem(const CZQString& mainline, uint32_t reviewID) const;
    // Merges the events into the review's container (made when missing),
    // taking those it keeps out of the list; the container's index.
    QModelIndex UpdateHistoryForCodeReview(const CZQString& mainline, uint32_t reviewID,
                                           CMOXCodeReviewEventList& events);
    // Removes the review's container; the index it had, or invalid.
    QModelIndex ClearHistoryForCodeReview(const CZQString& mainline, uint32_t reviewID);
};

// One view's window on the history model: the events of one review.
class CMOXCodeReviewHistorySortFilterProxyModel : public CVRQTreeViewSortFilterProxyModel {
    Q_OBJECT

public:
    static constexpr uint32_t kNoReview = 0xFFFFFFFFu;

    CMOXCodeReviewHistorySortFilterProxyModel(QObject* parent, QAbstractItemModel* source, QTreeView* view)
        : CVRQTreeViewSortFilterProxyModel(parent, source, view) {}

    // The container of (mainline, review id); invalid when none is loaded.
    QModelIndex GetSourceRootIndex() override;

    // The review shown, set by the view's owner.
    CZQString m_mainlineName;
    uint32_t m_reviewID = kNoReview;

protected:
    // No rows at all without a review.
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};
