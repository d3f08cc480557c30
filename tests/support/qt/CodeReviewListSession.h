// A devserver session for the code review list tests: Main with three files
// (a.txt in versions 1 and 2, b.txt and c.txt), ann logged in, and reviews
// made through the connection as the tests need them.
#pragma once

#include <QAbstractItemModel>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXAsyncComms.h"
#include "comms/CMOXComms.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/review/CMOXCodeReviewListPane.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXFileListObj.h"
#include "support/qt/OperationSession.h"

namespace tmoxqtest {

constexpr uint32_t kAnnID = 2;
constexpr uint32_t kCarlID = 3;
// The branch file ids the tests give the files they add to reviews.
constexpr uint32_t kFileA = 701;
constexpr uint32_t kFileB = 702;
constexpr uint32_t kFileC = 703;

struct ReviewListSession {
    // faults: more devserver arguments ("--fault", "NAME", ...).
    explicit ReviewListSession(const std::vector<std::string>& more = {}, const std::vector<std::string>& faults = {})
        : session(Lines(more), false, faults) {
        ok = session.ok && LogInToDevServer(session.doc, session.server);
        // As login does: the background queries (a review file's history)
        // use the asynchronous service's connections.
        if (ok) session.doc.AsyncCommsManager()->UpdateAsyncCommsConnectionInfo();
    }
    static std::vector<std::string> Lines(const std::vector<std::string>& more) {
        std::vector<std::string> lines = {"file Main/a.txt text 1 0 one", "file Main/a.txt text 2 0 two",
                                          "file Main/b.txt text 1 0 bee", "file Main/c.txt text 1 0 sea"};
        lines.insert(lines.end(), more.begin(), more.end());
        return lines;
    }
    CMOXComms& Comms() { return *session.doc.Comms(); }

    // A review of Main with its status and authors; its record id.
    uint32_t MakeReview(const char* name, int32_t status, const std::vector<uint32_t>& authors = {kAnnID}) {
        CMOXCodeReview review;
        review.m_name = name;
        review.m_status = status;
        for (uint32_t author : authors) review.m_authors.AddUInt32(author);
        uint32_t id = 0xFFFFFFFFu;
        Comms().CreateCodeReview("Main", review, id);
        return id;
    }
    // Versions of a file of Main (b for b.txt) added to the review.
    bool AddFile(uint32_t review, const char* name, uint32_t branchFile, const std::vector<uint32_t>& versions) {
        CAdvDynamicArray list(4);
        for (uint32_t v : versions) list.AddUInt32(v);
        return Comms().AddFileToCodeReview("Main", review, 0, branchFile, "Main", name, list) == 0;
    }
    // The review names the server holds for Main, sorted.
    QStringList Held() {
        CMOXCodeReviewList* raw = nullptr;
        Comms().GetCodeReviewList("Main", nullptr, raw);
        std::unique_ptr<CMOXCodeReviewList> reviews(raw);
        QStringList names;
        for (uint32_t i = 1; reviews && i <= reviews->GetCount(); ++i)
            names << QString::fromUtf8(reviews->FetchCodeReviewAtNonConst(i)->m_name.GetSafeStringPtr());
        names.sort();
        return names;
    }
    // The names of a review's files on the server, sorted.
    QStringList HeldFiles(uint32_t id) {
        CMOXCodeReview* review = nullptr;
        CMOXCodeReviewFileList* files = nullptr;
        Comms().GetCodeReview("Main", id, review, files);
        std::unique_ptr<CMOXCodeReview> ownedReview(review);
        std::unique_ptr<CMOXCodeReviewFileList> owned(files);
        QStringList names;
        for (uint32_t i = 1; owned && i <= owned->GetCount(); ++i)
            names << QString::fromUtf8(owned->FetchCodeReviewFileAtNonConst(i)->m_fileName.GetSafeStringPtr());
        names.sort();
        return names;
    }

    OperationSession session;
    bool ok = false;
};

// A file of Main as the source view hands it over.
inline std::unique_ptr<CMOXFileListObj> MainFile(const char* name, uint32_t branchFile) {
    std::unique_ptr<CMOXFileListObj> file(new CMOXFileListObj());
    file->m_repositoryPath = "Main";
    file->m_name = name;
    file->m_recordID = branchFile;
    return file;
}

// The shown rows of the tree: top-level names, a file row as "  name".
inline QStringList ShownRows(const CMOXTreeView& tree) {
    QStringList rows;
    const QAbstractItemModel* model = tree.model();
    if (!model) return rows;
    for (int r = 0; r < model->rowCount(tree.rootIndex()); ++r) {
        const QModelIndex review = model->index(r, 0, tree.rootIndex());
        rows << review.data().toString();
        for (int f = 0; f < model->rowCount(review); ++f) rows << "  " + model->index(f, 0, review).data().toString();
    }
    return rows;
}

// The names of the top-level rows, sorted.
inline QStringList TopRows(const CMOXTreeView& tree) {
    QStringList rows;
    const QAbstractItemModel* model = tree.model();
    for (int r = 0; model && r < model->rowCount(tree.rootIndex()); ++r)
        rows << model->index(r, 0, tree.rootIndex()).data().toString();
    rows.sort();
    return rows;
}

// The row of the review (or of its file, when given) in the tree.
inline QModelIndex RowOf(const CMOXTreeView& tree, const QString& review, const QString& file = QString()) {
    const QAbstractItemModel* model = tree.model();
    for (int r = 0; model && r < model->rowCount(tree.rootIndex()); ++r) {
        const QModelIndex row = model->index(r, 0, tree.rootIndex());
        if (row.data().toString() != review) continue;
        if (file.isEmpty()) return row;
        for (int f = 0; f < model->rowCount(row); ++f) {
            const QModelIndex child = model->index(f, 0, row);
            if (child.data().toString().endsWith(file)) return child;
        }
    }
    return QModelIndex();
}

// Selects exactly the rows (review names, or "review/file" for a file row),
// expanding the reviews whose files are named.
inline bool SelectRows(CMOXCodeReviewListPane& pane, const QStringList& rows) {
    CMOXTreeView& tree = *pane.m_treeviewCodeReviews;
    tree.clearSelection();
    for (const QString& row : rows) {
        const int slash = row.indexOf('/');
        QModelIndex index;
        if (slash < 0) {
            index = RowOf(tree, row);
        } else {
            const QModelIndex review = RowOf(tree, row.left(slash));
            if (!review.isValid()) return false;
            tree.expand(review);
            index = RowOf(tree, row.left(slash), row.mid(slash + 1));
        }
        if (!index.isValid()) return false;
        tree.selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    pane.slotSelectionChanged();
    return true;
}

}  // namespace tmoxqtest
