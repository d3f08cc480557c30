// The container list behind the source list of the add-from-container
// dialog: for one mainline, the committed changelists, the labels and the
// issue-tracker items (defects, requirements, test cases) with attached
// files, each kind fetched when a view first shows it, plus text rows such
// as "<Select>". The model is flat and keeps the order rows were added in;
// a proxy shows one kind at a time.
//
// A kind is fetched at most once: a fetch that fails adds nothing, shows no
// message and still counts as done.
#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/text/CZQString.h"
#include "gui/framework/widgets/models/CVRQAbstractController.h"
#include "gui/framework/widgets/models/CVRQAbstractModel.h"
#include "gui/framework/widgets/models/CVRQAbstractSortFilterProxyModel.h"

class CMOXChangelist;
class CMOXClientDoc;
class CMOXEnhancedLabel;
class QComboBox;

// Roles of the container rows.
enum : int {
    kContainerRoleItem = Qt::UserRole,          // 256: the row itself
    kContainerRoleKind = Qt::UserRole + 1,      // 257
    kContainerRoleRecordID = Qt::UserRole + 2,  // 258
    kContainerRoleItemType = Qt::UserRole + 3,  // 259: tracker item kind code
    kContainerRoleConnection = Qt::UserRole + 4,
    kContainerRoleNumber = Qt::UserRole + 5,
    kContainerRoleAttached = Qt::UserRole + 6,
};

class CMOXContainerListModelItem : public CVRQAbstractModelItem {
public:
    explicit CMOXContainerListModelItem(int kind) : m_kind(kind) {}
    int GetKind() const { return m_kind; }
    bool NeedToShowItem(const CVRQAbstractSortFilterProxyModel* proxy) override;
    int LessThanByColumn(int column, const CVRQAbstractModelItem* other) const override;
    virtual bool IsBrindelType() const { return false; }

protected:
    int m_kind;
};

class CMOXContainerListModelItem_Text : public CMOXContainerListModelItem {
public:
    explicit CMOXContainerListModelItem_Text(const QString& text) : CMOXContainerListModelItem(0), m_text(text) {}
    QVariant Data(int column, int role) const override;

private:
    QString m_text;
};

class CMOXContainerListModelItem_Changelist : public CMOXContainerListModelItem {
public:
    CMOXContainerListModelItem_Changelist();
    ~CMOXContainerListModelItem_Changelist() override;
    QVariant Data(int column, int role) const override;
    // Takes the changelist, deleting the one held.
    void SetItemData(CMOXChangelist* changelist);
    const CMOXChangelist* GetChangelist() const { return m_changelist.get(); }

private:
    std::unique_ptr<CMOXChangelist> m_changelist;
};

class CMOXContainerListModelItem_Label : public CMOXContainerListModelItem {
public:
    CMOXContainerListModelItem_Label();
    ~CMOXContainerListModelItem_Label() override;
    QVariant Data(int column, int role) const override;
    void SetItemData(CMOXEnhancedLabel* label);

private:
    std::unique_ptr<CMOXEnhancedLabel> m_label;
};

class CMOXContainerListModelItem_Brindel : public CMOXContainerListModelItem {
public:
    CMOXContainerListModelItem_Brindel() : CMOXContainerListModelItem(-1) {}
    QVariant Data(int column, int role) const override;
    bool IsBrindelType() const override { return true; }
    // The text is "connection:number" (split at its last colon).
    void SetItemData(uint32_t itemType, const CZQString& text, uint32_t recordID, bool attached);

private:
    uint32_t m_itemType = 0xFFFFFFFFu;
    QString m_text;
    uint32_t m_recordID = 0xFFFFFFFFu;
    QString m_connection;
    uint32_t m_number = 0;
    bool m_attached = false;
};

class CMOXContainerListModel : public CVRQAbstractModel {
    Q_OBJECT

public:
    enum enumContainerType : int {
        kText = 0,
        kChangelist = 1,
        kLabel = 2,
        kDefect = 3,
        kRequirement = 4,
        kTestCase = 5,
    };
    static constexpr uint32_t kDefectCode = 0x64666374u;
    static constexpr uint32_t kRequirementCode = 0x72716d74u;
    static constexpr uint32_t kTestCaseCode = 0x74737463u;
    // -1 for any other code; the code of a tracker kind, else 0.
    static int KindOfItemType(uint32_t itemType);
    static uint32_t ItemTypeOfKind(int kind);

    explicit CMOXContainerListModel(QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void AddTextItemToModel(const QString& text);
    // The model takes the record; null adds nothing.
    void AddChangelistToModel(CMOXChangelist* changelist);
    void AddLabelToModel(CMOXEnhancedLabel* label);
    void AddBrindelItemToModel(uint32_t itemType, const CZQString& text, uint32_t recordID, bool attached);
    CMOXContainerListModelItem* FindModelItem(int kind, uint32_t recordID, const QString& text) const;
    void FindZQRecordIDsFromAttachments(int kind, std::multimap<QString, unsigned>& found) const;
    // -1: every row.
    void ClearType(int kind);
    void EmptyModel();

private:
    void Append(CMOXContainerListModelItem* item);
};

class CMOXContainerListSortFilterProxyModel : public CVRQAbstractSortFilterProxyModel {
    Q_OBJECT

public:
    CMOXContainerListSortFilterProxyModel(QObject* parent, QAbstractItemModel* source);
    QModelIndex GetSourceRootIndex() override { return QModelIndex(); }
    bool AcceptsItemType(int kind) const;
    void SetAcceptedType(int kind);
    int GetAcceptedType() const { return m_acceptedType; }
    void SetShowTextItems(bool show);

private:
    int m_acceptedType = -1;
    bool m_showTextItems = false;
};

class CMOXContainerListController : public CVRQAbstractController {
public:
    explicit CMOXContainerListController(CMOXClientDoc* doc);
    ~CMOXContainerListController() override;

    void SetMainlineName(const CZQString& mainline) { m_mainlineName = mainline; }
    CMOXContainerListModel& GetModel() { return m_model; }

    void RegisterView(QAbstractItemView* view) override;
    void RegisterComboBox(QComboBox* combo);
    QModelIndex UpdateDataForView(QAbstractItemView* view) override;
    // Fetches the kind unless it was fetched, once whatever came of it; a
    // failed fetch adds nothing and shows no message.
    void UpdateDataForType(int kind);
    bool WasFetched(int kind) const;

    void AddTextItem(const QString& text) { m_model.AddTextItemToModel(text); }
    void ClearType(int kind) { m_model.ClearType(kind); }
    // One container inserted, or its row refreshed; the caller keeps its
    // record.
    void UpdateForSingleChangelist(const CMOXChangelist* changelist);
    void UpdateForSingleLabel(const CMOXEnhancedLabel* label);
    void UpdateForSingleBrindelItem(uint32_t itemType, const CZQString& text, uint32_t recordID);
    void FindZQRecordIDsFromAttachments(uint32_t itemType, std::multimap<QString, unsigned>& found) const;

private:
    // True when the server answered.
    bool FetchChangelists();
    bool FetchLabels();
    bool FetchBrindelItems(int kind);

    CMOXClientDoc* m_doc;
    CZQString m_mainlineName;
    CMOXContainerListModel m_model;
    std::vector<int> m_fetched;
};
