// CMOXAnalyzeRiskModel: the files of one risk analysis as a flat model, one
// row per file under the root, with fourteen fixed columns and one column
// per custom field definition (column 14 + n shows definition n + 1).
//
// Each row owns its copy of the file's risk record and carries the local
// status of the file, computed when the row is made from the user's working
// directory of the file's repository. The model keeps the scores of the last
// analysis by the file's record id, so that a plain refresh (unscored files)
// shows them again until the cache is cleared.
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/widgets/models/CVRQAbstractModel.h"
#include "records/CMOXBranch.h"

class CMOXAnalyzeRiskFileList;
class CMOXAnalyzeRiskFileListObj;
class CMOXAnalyzeRiskSortFilterProxyModel;
class CMOXCachedClientHiddenFile;
class CMOXClientDoc;
class CMOXCustomFieldList;
class CMOXFileListShared;
class QAbstractItemModel;
class QPixmap;

enum {
    ANALYZERISKCOL_ICON = 0,
    ANALYZERISKCOL_SCORE = 1,
    ANALYZERISKCOL_FILENAME = 2,
    ANALYZERISKCOL_VERSION = 3,
    ANALYZERISKCOL_STATUS = 4,
    ANALYZERISKCOL_SIZE = 5,
    ANALYZERISKCOL_TYPE = 6,
    ANALYZERISKCOL_LASTCHECKIN = 7,
    ANALYZERISKCOL_LOCKEDBY = 8,
    ANALYZERISKCOL_CHECKOUTLOCATION = 9,
    ANALYZERISKCOL_LASTMODIFIED = 10,
    ANALYZERISKCOL_REPOSITORY = 11,
    ANALYZERISKCOL_STATE = 12,
    ANALYZERISKCOL_CHECKOUTMACHINE = 13,
    ANALYZERISKCOL_FIXEDCOUNT = 14
};

class CMOXAnalyzeRiskModel : public CVRQAbstractModel {
    Q_OBJECT

public:
    // A bit set: the low five bits are those of the local file status rule.
    enum enumFileStatus {
        eStatusCurrent = 1,
        eStatusMissing = 2,
        eStatusModified = 4,
        eStatusOld = 8,
        eStatusOldModified = 12,
        eStatusUnknown = 16,
        eStatusWorkingDirConflict = 32
    };
    // Roles of a cell: the row's item and its record, as opaque pointers.
    static constexpr int kRoleItem = Qt::UserRole;
    static constexpr int kRoleRecord = Qt::UserRole + 1;

    explicit CMOXAnalyzeRiskModel(QObject* parent = nullptr);
    ~CMOXAnalyzeRiskModel() override;

    // A copy of the list replaces the held definitions (an empty list for null).
    void SetCustomFieldList(const CMOXCustomFieldList* fields);
    const CMOXCustomFieldList* GetCustomFieldList() const { return m_customFields.get(); }
    void SetMainlineUniqueID(const CZQString& id) { m_mainlineUniqueID = id; }
    const CZQString& GetMainlineUniqueID() const { return m_mainlineUniqueID; }
    void SetBranch(const CMOXBranch& branch) { m_branch.CopyFrom(branch); }
    const CMOXBranch& GetBranch() const { return m_branch; }

    // Removes every row; the score cache stays.
    void EmptyModel();
    // Empties the score cache, then removes every row.
    void EmptyModelAndCache();
    // Forgets every score: the cache is emptied and the rows become unscored.
    void ClearScores();
    // One row per item of the list (the items are cloned); the document is
    // required. Returns the invalid index.
    QModelIndex AddAnalyzeRiskObjectsToModel(CMOXAnalyzeRiskFileList& list, CMOXClientDoc* doc);
    // The local status of one file against the record's version.
    static int GetFileStatus(const CZQString& fullPath, const CZQString& version, CMOXCachedClientHiddenFile* metadata,
                             CMOXClientDoc* doc);
    // The status of a code of CMOXClientDoc::GetFileDifferences.
    static int StatusForDifference(int32_t code);
    static QString StatusText(int status);
    static QString TypeText(int fileType);
    int CachedScoreCount() const { return m_scoreCache.size(); }

    // For a risk proxy (any other model: -1): the first custom field column
    // whose header carries the record id; the record id of a column's
    // header (0 for a fixed column).
    static int GetHeaderColumnForCustomField(const QAbstractItemModel* model, uint32_t recordID);
    static uint32_t GetCustomFieldRecordIDForColumn(const QAbstractItemModel* model, int column);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    static QString FixedHeaderText(int column);

private:
    CZQString m_mainlineUniqueID;
    CMOXBranch m_branch;
    std::unique_ptr<CMOXCustomFieldList> m_customFields;
    QHash<uint32_t, double> m_scoreCache;
};

class CMOXAnalyzeRiskModelItem : public CVRQAbstractModelItem {
public:
    // Takes the record over (the caller's pointer is cleared) and appends
    // itself to the parent; the definitions are borrowed.
    CMOXAnalyzeRiskModelItem(CVRQAbstractModelItem* parent, CMOXAnalyzeRiskFileListObj*& record,
                             const CMOXCustomFieldList* customFields);
    ~CMOXAnalyzeRiskModelItem() override;

    QVariant Data(int column, int role) const override;
    bool NeedToShowItem(const CVRQAbstractSortFilterProxyModel* proxy) override;
    int LessThanByColumn(int column, const CVRQAbstractModelItem* other) const override;

    void SetFileStatus(int status);
    int GetFileStatus() const { return m_fileStatus; }
    void SetTypeText();
    void SetStateText(const QString& text) { m_stateText = text; }
    void ClearScore();
    const QPixmap* GetFileIcon() const;
    CMOXAnalyzeRiskFileListObj* GetRecord() const { return m_record; }
    // Sorted insert of the record, refusing a file the list already holds.
    void AddObjToSharedList(CMOXFileListShared& list) const;
    // The display text of a column; empty when the cell has none.
    QString DisplayText(int column) const;
    // One output line for the columns given, in their order.
    void AppendOutputAsCSV(QString& text, const QList<int>& columns) const;
    void AppendOutputAsText(QString& text, const QList<int>& columns) const;
    void AppendOutputAsHTML(QString& text, const QList<int>& columns) const;

private:
    const class CMOXCustomFieldValue* CustomValue(int column, const class CMOXCustomField** definition) const;

    CMOXAnalyzeRiskFileListObj* m_record = nullptr;
    const CMOXCustomFieldList* m_customFields;
    int m_fileStatus = CMOXAnalyzeRiskModel::eStatusUnknown;
    QString m_typeText;
    QString m_statusText;
    QString m_stateText;
};
