/*
 * Sorts and filters the rows of a CMOXFileListModel for a tree view. Both halves reach a row's
 * item and record through the source model's roles, so they work on borrowed pointers.
 * filterAcceptsRow narrows by repository, cloaking, client-side status rules and last by the
 * filename search, whose expression SetSimpleFilenameSearch swaps under a lock. For sorting,
 * CompareRows checks that both records exist, CompareByColumn picks the comparison, and
 * CompareCustomField takes the columns past the fixed fourteen. BreakTie orders rows that compare
 * equal, and IgnoreCase ties the letter case of names and paths to the container on display.
 */
#include "gui/models/CMOXFileListSortFilterModel.h"

#include <QReadLocker>
#include <QWriteLocker>

#include "foundation/text/CVRComparisonString.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/models/CMOXFileListContainerModelItem.h"
#include "gui/models/CMOXFileListModel.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXRule.h"
#include "records/MOX_Constants.h"

namespace {

// The path is the repository or lies below it ("Main/srcX" is not below
// "Main/src").
bool InRepository(const CZQString& path, const CZQString& repository) {
    if (!path.BeginsWith(repository, false)) return false;
    const uint32_t length = repository.GetLength();
    // The order of the tests keeps the indexing in range: an empty repository path accepts
    // everything before length - 1 is read. For "Main/src" the character at index 8 decides, so
    // "Main/src/a" passes and "Main/srcX" fails. A repository path that itself ends in "/" has
    // already matched its separator, so the next character may be anything.
    return path.GetLength() == length || length == 0 || path.GetSafeStringPtr()[length] == '/' ||
           repository.GetSafeStringPtr()[length - 1] == '/';
}

constexpr int16_t kTypeUTF8Text = 5;
constexpr int16_t kTypeUTF16Text = 6;

// Null when the index is invalid or the model has no value for the role, so callers that can meet
// such rows must test the result.
const CMOXFileListObj* RecordOf(const QModelIndex& index) {
    return static_cast<const CMOXFileListObj*>(index.data(CMOXFileListModel::kRoleRecord).value<void*>());
}

const CMOXFileListModelItem* ItemOf(const QModelIndex& index) {
    return static_cast<const CMOXFileListModelItem*>(index.data(CMOXFileListModel::kRoleItem).value<void*>());
}

// Sort rank of the check-out state: 0 not checked out, 1 plain, 2 exclusive, 3 multiple, and 4 to
// 6 for the same three when checked out by me. Exclusive wins when both kinds are flagged, and
// without kFlagCheckedOut the other flags count for nothing.
int CheckOutOrder(uint32_t flags) {
    int order = 0;
    if (flags & CMOXFileListObj::kFlagCheckedOut) {
        if (flags & CMOXFileListObj::kFlagExclusiveCheckout)
            order = 2;
        else if (flags & CMOXFileListObj::kFlagMultipleCheckouts)
            order = 3;
        else
            order = 1;
        if (flags & CMOXFileListObj::kFlagCheckedOutByMe) order += 3;
    }
    return order;
}

// The bytes from the last "." on; empty without one.
CZQString Extension(const CZQString& name) {
    // "a.tar.gz" has its last dot at 5 of 8 bytes and gives ".gz"; "README" gives an empty string,
    // which makes files without an extension equal to each other here.
    const int dot = name.ReverseFind('.');
    return dot < 0 ? CZQString() : name.Mid(dot, int(name.GetLength()) - dot);
}

// Orders by UTF-8 bytes, independent of locale, and reduces the result to -1, 0 or 1.
int CompareBytes(const QString& a, const QString& b) {
    const int c = a.toUtf8().compare(b.toUtf8());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Orders by UTF-16 code units, so capitals come before small ASCII letters.
int CompareUnits(const QString& a, const QString& b) {
    const int c = QString::compare(a, b, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

typedef CMOXSortFilterProxyModel P;

}  // namespace

CMOXFileListSortFilterModel::CMOXFileListSortFilterModel(QObject* parent, CMOXFileListModel* source,
                                                         CMOXTreeView* view)
    : CMOXSortFilterProxyModel(parent, view), m_sourceModel(source) {
    if (source) setSourceModel(source);
}

CMOXFileListSortFilterModel::~CMOXFileListSortFilterModel() = default;

// Without a source model names compare case-sensitively; with a source that shows no container
// yet, case is ignored.
bool CMOXFileListSortFilterModel::IgnoreCase() const {
    if (!m_sourceModel) return false;
    const CMOXFileListContainerModelItem* container = m_sourceModel->GetCurrentContainer();
    return !(container && container->IsCaseSensitive());
}

std::optional<int> CMOXFileListSortFilterModel::CompareRows(int column, const QModelIndex& left,
                                                            const QModelIndex& right) const {
    // The comparisons below dereference both records unchecked, so rows without one must be turned
    // away here.
    if (!RecordOf(left) || !RecordOf(right)) return std::nullopt;
    return CompareByColumn(column, left, right);
}

// The type column by the extension; the primary column by the name, then
// the repository.
int CMOXFileListSortFilterModel::BreakTie(int column, bool primary, const QModelIndex& left,
                                          const QModelIndex& right) const {
    // Both rows must have a record; CompareRows makes that check, this method does not.
    const CMOXFileListObj& a = *RecordOf(left);
    const CMOXFileListObj& b = *RecordOf(right);
    const bool ignoreCase = IgnoreCase();
    int result = 0;
    // Files with the same type description are grouped by extension, so ".cpp" comes before ".h"
    // whatever the names are. This applies even when the type is not the primary column.
    if (column == CMOXFileListModel::kColumnType)
        result = P::CompareByString(Extension(a.m_name), Extension(b.m_name), true);
    // For a column that is not primary the tie stays 0, apart from the extension step above.
    if (result == 0 && primary) {
        result = P::CompareByString(a.m_name, b.m_name, ignoreCase);
        if (result == 0) result = P::CompareByString(a.m_repositoryPath, b.m_repositoryPath, ignoreCase);
    }
    return result;
}

int CMOXFileListSortFilterModel::CompareByColumn(int column, const QModelIndex& left,
                                                 const QModelIndex& right) const {
    const CMOXFileListObj& a = *RecordOf(left);
    const CMOXFileListObj& b = *RecordOf(right);
    const bool ignoreCase = IgnoreCase();
    auto byNameThenPath = [&]() {
        const int c = P::CompareByString(a.m_name, b.m_name, ignoreCase);
        return c ? c : P::CompareByString(a.m_repositoryPath, b.m_repositoryPath, ignoreCase);
    };
    typedef CMOXFileListModel M;
    switch (column) {
        case M::kColumnIcon: {
            // The lowest rank comes first, so files not checked out lead in ascending order and
            // those checked out by me end the list.
            int c = P::CompareByInteger(CheckOutOrder(a.m_flags), CheckOutOrder(b.m_flags));
            // Shared, then pending, files first.
            if (!c)
                c = P::CompareByInteger(!(a.m_flags & CMOXFileListObj::kFlagShared),
                                        !(b.m_flags & CMOXFileListObj::kFlagShared));
            if (!c)
                c = P::CompareByInteger(!(a.m_flags & CMOXFileListObj::kFlagChangePending),
                                        !(b.m_flags & CMOXFileListObj::kFlagChangePending));
            return c;
        }
        case M::kColumnFilename:
            return P::CompareByString(a.m_name, b.m_name, ignoreCase);
        case M::kColumnVersion:
            // Versions are compared as numbers, so 9 comes before 10. Text that is not a number
            // converts to 0.
            return P::CompareByInteger(ToQString(a.m_version).toInt(), ToQString(b.m_version).toInt());
        case M::kColumnStatus: {
            const CMOXFileListModelItem* x = ItemOf(left);
            const CMOXFileListModelItem* y = ItemOf(right);
            if (!x || !y) return byNameThenPath();
            // Compares the numeric status values: current (1) before missing (2), modified (4),
            // old (8), and so on up to conflict (32).
            return P::CompareByInteger64(x->GetLocalFileStatus(), y->GetLocalFileStatus());
        }
        case M::kColumnSize:
            // Rounds up to whole KB as the size text does, so rows that show the same size tie: 1
            // and 1024 bytes both give 1, 1025 gives 2.
            return P::CompareByUnsignedInteger(uint32_t((a.m_size + 1023) / 1024),
                                               uint32_t((b.m_size + 1023) / 1024));
        case M::kColumnType:
            // This pair has a fixed order, UTF-8 before UTF-16, that does not depend on the
            // descriptions.
            if (a.m_fileType == kTypeUTF8Text && b.m_fileType == kTypeUTF16Text) return -1;
            if (a.m_fileType == kTypeUTF16Text && b.m_fileType == kTypeUTF8Text) return 1;
            return P::CompareByString(GetDescriptionForFileType(enumMOXFileType(a.m_fileType), false),
                                      GetDescriptionForFileType(enumMOXFileType(b.m_fileType), false), true);
        case M::kColumnLastCheckIn:
            return P::CompareByCVRDateTime(a.m_lastCheckin, b.m_lastCheckin, true);
        case M::kColumnCheckedOutBy:
            return P::CompareByString(a.m_checkedOutBy, b.m_checkedOutBy, true);
        case M::kColumnCheckOutLocation:
            return P::CompareByString(a.m_checkoutLocation, b.m_checkoutLocation, true);
        case M::kColumnLastModified:
            return P::CompareByCVRDateTime(a.m_lastModified, b.m_lastModified, true);
        case M::kColumnRepository:
            return P::CompareByString(a.m_repositoryPath, b.m_repositoryPath, ignoreCase);
        case M::kColumnState: {
            const CMOXFileListModelItem* x = ItemOf(left);
            const CMOXFileListModelItem* y = ItemOf(right);
            if (!x || !y) return byNameThenPath();
            // States are first compared without case. Texts that differ only in case are then
            // ordered by code unit, "Open" before "open", so that 0 is left for identical texts.
            const int c = CompareUnits(x->m_workflowStateText.toLower(), y->m_workflowStateText.toLower());
            if (c || x->m_workflowStateText == y->m_workflowStateText) return c;
            return CompareUnits(x->m_workflowStateText, y->m_workflowStateText);
        }
        case M::kColumnCheckOutComputer:
            return P::CompareByString(a.m_checkoutComputer, b.m_checkoutComputer, true);
        case M::kColumnCheckOutDate:
            return P::CompareByCVRDateTime(a.m_checkoutDate, b.m_checkoutDate, true);
        default:
            // CompareCustomField dereferences both value lists and the source model, so all three
            // must exist. Otherwise the displayed texts are compared.
            if (a.GetCustomFieldValues() && b.GetCustomFieldValues() && m_sourceModel)
                return CompareCustomField(column, left, right);
            return CompareBytes(left.data().toString(), right.data().toString());
    }
}

int CMOXFileListSortFilterModel::CompareCustomField(int column, const QModelIndex& left,
                                                    const QModelIndex& right) const {
    const CMOXCustomFieldList* definitions = m_sourceModel->GetCustomFieldDefinitions();
    // Definitions are counted from 1 while the custom columns start at 14: column 14 fetches
    // definition 1, column 15 definition 2.
    const CMOXCustomField* definition =
        definitions ? definitions->FetchCustomFieldAt(uint32_t(column - CMOXFileListModel::kColumnCount + 1))
                    : nullptr;
    if (!definition) return 1;
    const uint32_t id = definition->GetDBRecordID();
    const CMOXCustomFieldValue* x =
        RecordOf(left)->GetCustomFieldValues()->FindCustomFieldValueWithFieldID(id);
    const CMOXCustomFieldValue* y =
        RecordOf(right)->GetCustomFieldValues()->FindCustomFieldValueWithFieldID(id);
    // A file without a value for the field sorts before one that has it.
    if (!x != !y) return x ? 1 : -1;
    // Past the line above x and y are both set or both null, so testing x covers y. Two missing
    // values tie, and so does any pair in which a value's type differs from the definition's,
    // since the getters below are chosen by the definition's type.
    if (!x || x->GetType() != definition->GetType() || y->GetType() != definition->GetType()) return 0;
    switch (definition->GetType()) {
        case kMOXCustomFieldTypeText:
        case kMOXCustomFieldTypeList:
        case kMOXCustomFieldTypeMOXUser:
            return P::CompareByString(x->GetText(), y->GetText(), false);
        case kMOXCustomFieldTypeInteger:
            return P::CompareByInteger(x->GetInteger(), y->GetInteger());
        case kMOXCustomFieldTypeFloat:
            return P::CompareByDouble(x->GetDouble(), y->GetDouble());
        case kMOXCustomFieldTypeDateTime: {
            const auto* field = dynamic_cast<const CMOXCustomDateTimeField*>(definition);
            return P::CompareByCVRDateTime(x->GetDateTime(), y->GetDateTime(),
                                           field && field->IncludesTime());
        }
        case kMOXCustomFieldTypeCheckBox:
            // Unchecked comes before checked.
            return P::CompareByInteger(x->IsChecked(), y->IsChecked());
        default:
            return CompareBytes(left.data().toString(), right.data().toString());
    }
}

bool CMOXFileListSortFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    QAbstractItemModel* source = sourceModel();
    if (!source) return true;
    const QModelIndex index = source->index(sourceRow, 0, sourceParent);
    if (!index.isValid()) return true;
    const CMOXFileListModelItem* item = ItemOf(index);
    const auto* model = qobject_cast<const CMOXFileListModel*>(source);
    if (!model) return false;
    const CMOXFileListContainerModelItem* container = model->GetCurrentContainer();
    if (!container || !container->GetRepoModelItem()) return false;

    // The controller hands out a copy, which is owned here and freed on return. It must outlive
    // reference, which may point into it.
    std::unique_ptr<CMOXFileListObj> selected(model->GetCurrentRepoFromViewController());
    const CMOXFileListObj* reference =
        selected ? selected.get() : container->GetRepoModelItem()->GetRepository();
    if (!reference) return false;
    // A row without an item has nothing to test and stays visible.
    if (!item) return true;
    const CMOXFileListObj* record = item->GetFileObj();
    if (!record || !InRepository(record->m_repositoryPath, reference->m_repositoryPath)) return false;

    const CMOXRepoTreeModelItem* own = item->m_container ? item->m_container->GetRepoModelItem() : nullptr;
    // In a recursive list the files of cloaked repositories are hidden, unless the list was opened
    // on a cloaked repository itself.
    if (own && own->IsCloaked() && model->IsRecursive() && !container->GetRepoModelItem()->IsCloaked())
        return false;

    // The filter comes from the file's own container, which in a recursive list may differ from
    // the one on display.
    const CMOXNamedFilter* filter = item->m_container ? item->m_container->GetNamedFilter() : nullptr;
    if (filter && filter->IsFilterUsingClientSideFiltering()) {
        const int64_t status = item->GetLocalFileStatus();
        const CMOXRuleList& rules = filter->Rules();
        // Rules are counted from 1. Each local status rule must agree for the row to stay; rules
        // of other kinds are skipped here.
        for (uint32_t i = 1; i <= rules.GetCount(); ++i) {
            const auto* rule = dynamic_cast<const CMOXLocalFileStatusRule*>(rules.FetchRuleAt(i));
            if (!rule || rule->GetRuleType() != CMOXRule::kRuleLocalFileStatus) continue;
            // One common bit is enough: an old and modified file (12) is in a set that holds
            // modified (4). The mask keeps the bits 1 to 16, so conflict (32) never counts as in
            // the set and passes only rules with m_isInList false.
            const bool inSet = (status & rule->m_statusSet & 0x1f) != 0;
            if (inSet != rule->m_isInList) return false;
        }
    }

    // Held until return, so the expression cannot be replaced while it is matching.
    QReadLocker lock(&m_searchLock);
    if (!m_searchExp) return true;
    return m_searchExp->IsMatch(record->m_name);
}

// Swaps the expression and does not run the filter again, so rows already filtered keep their
// state until the filter is invalidated. Empty text removes the expression, which lets each name
// pass the search.
void CMOXFileListSortFilterModel::SetSimpleFilenameSearch(const CZQString& text) {
    QWriteLocker lock(&m_searchLock);
    if (text.GetLength() == 0) {
        m_searchExp.reset();
        return;
    }
    // The text may match anywhere in the name: "main" becomes "*main*", which also finds
    // "domain.cpp". It is inserted unescaped.
    m_searchPattern = "*";
    m_searchPattern += text;
    m_searchPattern += "*";
    m_searchExp.reset(new CVRWildcardExp(m_searchPattern, false, true));
}

QModelIndexList CMOXFileListSortFilterModel::match(const QModelIndex& start, int role, const QVariant& value,
                                                   int hits, Qt::MatchFlags flags) const {
    QModelIndex from = start;
    // During a keyboard search the typed text has to be compared with file names, whichever column
    // the current index is in, so the start moves to the filename column of the same row.
    if (m_sourceModel && m_sourceModel->IsKeyboardSearchActive())
        from = index(start.row(), CMOXFileListModel::kColumnFilename, start.parent());
    return QSortFilterProxyModel::match(from, role, value, hits, flags);
}

// Answers from the source, without regard to the filter: a parent whose rows are all filtered out
// still reports children.
bool CMOXFileListSortFilterModel::hasChildren(const QModelIndex& parent) const {
    QAbstractItemModel* source = sourceModel();
    return source && source->hasChildren(mapToSource(parent));
}

// Taken from the source, so custom field columns are counted too.
int CMOXFileListSortFilterModel::columnCount(const QModelIndex& parent) const {
    QAbstractItemModel* source = sourceModel();
    return source ? source->columnCount(mapToSource(parent)) : 0;
}

// Drop actions and, below, mime types come from the source, so the proxy offers the same drag and
// drop as the model behind it.
Qt::DropActions CMOXFileListSortFilterModel::supportedDropActions() const {
    QAbstractItemModel* source = sourceModel();
    return source ? source->supportedDropActions() : QSortFilterProxyModel::supportedDropActions();
}

QStringList CMOXFileListSortFilterModel::mimeTypes() const {
    QAbstractItemModel* source = sourceModel();
    return source ? source->mimeTypes() : QSortFilterProxyModel::mimeTypes();
}
