// The document's services through the devserver: a rollback the server asks
// about (Continue sends it again confirmed, Cancel stops with 76 and sends
// nothing more), the differences of a code review file and their failure
// text (under a progress dialog without a window icon), the mainline's conflicting workflow data and custom fields, and a
// file's custom field values, each as the server answers them.
#include <QEvent>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "protocol/CMOXRequestProperty.h"
#include "protocol/CMOXRequestRollbackChange.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXContentDifference.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXGenerateEdScript.h"
#include "records/CMOXRollbackChangePreview.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkflow.h"
#include "records/CRepositoryFile.h"
#include "records/CRepositoryObj.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;

// The latest version of Main/a.txt on the server; empty when not listed.
QString LatestVersion(Session& s) {
    CMOXFileList* raw = nullptr;
    s.doc.Comms()->GetFile("Main", "Main", "a.txt", raw, nullptr, CZQString(), false, nullptr, 0);
    std::unique_ptr<CMOXFileList> list(raw);
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
        const CMOXFileListObj* entry = list->FetchMOXFileListObjAt(i);
        if (entry && !entry->IsRepository()) return ToQString(entry->m_version);
    }
    return QString();
}

// The first committed changelist the server previews a rollback of.
uint32_t CommittedChangelist(Session& s) {
    for (uint32_t id = 1; id < 1000; ++id) {
        CMOXRollbackChangePreviewList* preview = nullptr;
        const uint8_t status = s.doc.Comms()->GetRollbackChangePreviewList("Main", id, preview);
        delete preview;
        if (status == 0) return id;
    }
    return 0;
}

// The progress dialogs shown while it lives: each one's label, and
// " (icon)" after it when the dialog has a window icon.
class ProgressDialogsShown : public QObject {
public:
    ProgressDialogsShown() { qApp->installEventFilter(this); }
    ~ProgressDialogsShown() override { qApp->removeEventFilter(this); }
    QStringList shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = event->type() == QEvent::Show ? dynamic_cast<CVRProgressDlg*>(watched) : nullptr;
        if (dialog) shown << dialog->labelText() + (dialog->windowIcon().isNull() ? "" : " (icon)");
        return false;
    }
};

}  // namespace

class CMOXClientDocServicesTest : public QObject {
    Q_OBJECT

private slots:
    // The check-in rolled back is version 2 of 3: the server asks first.
    // Continue: the second request is confirmed and the server makes version
    // 4; Cancel: 76 after the one request, nothing made.
    void rollbackQuestion() {
        const struct Row {
            const char* answer;
            uint8_t status;
            size_t requests;
            const char* latest;
        } rows[] = {
            {"Continue", 0, 2, "4"},
            {"Cancel", 76, 1, "3"},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/a.txt text 2 1000 two\\n",
                       "file Main/a.txt text 3 1000 three\\n", "changelist Main - ann committed 1000 fixes",
                       "changelistaction checkin Main/a.txt version=2"});
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            const uint32_t id = CommittedChangelist(s);
            QVERIFY(id != 0);
            CMOXRollbackChangePreviewList* preview = nullptr;
            uint8_t status = 0xEE;
            tmoxqtest::Driver driver({tmoxqtest::Answer(QString::fromUtf8(row.answer))});
            const QStringList shown =
                driver.Run([&] { status = s.doc.RollbackChanges(nullptr, "Main", id, 1, "undo", preview, true); });
            delete preview;
            QVERIFY2(driver.Done(), qPrintable(shown.join("|") + " " + QString::number(status)));
            QCOMPARE(shown, QStringList{"The change is not the latest version of a.txt. Roll it back anyway?"});
            QCOMPARE(status, row.status);
            const std::vector<std::string> sent = s.record.All(CMOXRequestRollbackChange::kType);
            QCOMPARE(sent.size(), row.requests);
            for (size_t i = 0; i < sent.size(); ++i) {
                CMOXRequestRollbackChange request;
                QVERIFY(tmoxtest::RequestRecord::ReadHex(sent[i], request));
                QCOMPARE(int(request.m_confirmed), i == 0 ? 0 : 1);
                QCOMPARE(request.m_eventId, 1u);
            }
            QCOMPARE(LatestVersion(s), QString::fromUtf8(row.latest));
        }
    }

    // Versions 1 and 2 of a.txt in a review: their differences come back;
    // a review file the server does not hold gives the server's text after
    // "Error getting differences: " and nothing.
    void reviewFileDifferences() {
        MOXLoadAllResources();  // false when already loaded
        QVERIFY(g_ppixmapMain);
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/a.txt text 2 1000 one\\ntwo\\n"});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        CMOXComms& comms = *s.doc.Comms();
        CMOXCodeReview made;
        made.m_name = "check";
        made.m_authors.AddUInt32(2);
        uint32_t reviewId = 0xFFFFFFFFu;
        QCOMPARE(int(comms.CreateCodeReview("Main", made, reviewId)), 0);
        CAdvDynamicArray versions(4);
        versions.AddUInt32(1);
        versions.AddUInt32(2);
        QCOMPARE(int(comms.AddFileToCodeReview("Main", reviewId, 0, 701, "Main", "a.txt", versions)), 0);
        CMOXCodeReview* review = nullptr;
        CMOXCodeReviewFileList* files = nullptr;
        QCOMPARE(int(comms.GetCodeReview("Main", reviewId, review, files)), 0);
        std::unique_ptr<CMOXCodeReview> ownedReview(review);
        std::unique_ptr<CMOXCodeReviewFileList> ownedFiles(files);
        QVERIFY(ownedFiles && ownedFiles->GetCount() == 1);
        const CMOXCodeReviewFile& file = *ownedFiles->FetchCodeReviewFileAtNonConst(1);

        const structEdScriptGenOptions options;
        CMOXContentDifferenceList* differences = nullptr;
        tmoxqtest::Driver found({});
        bool ok = false;
        auto progress = std::make_unique<ProgressDialogsShown>();
        QStringList shown = found.Run([&] {
            ok = s.doc.GetDifferencesInfoForReviewFile(nullptr, "Main", file, differences, "1", "2", options);
        });
        std::unique_ptr<CMOXContentDifferenceList> owned(differences);
        QVERIFY(ok);
        QCOMPARE(shown, QStringList());
        QCOMPARE(progress->shown, QStringList{"Getting file differences..."});
        QVERIFY(owned && owned->GetCount() == 1);

        std::unique_ptr<CMOXCodeReviewFile> missing(file.Clone());
        missing->SetDBRecordID(file.GetDBRecordID() + 100);
        differences = nullptr;
        tmoxqtest::Driver refused({});
        progress = std::make_unique<ProgressDialogsShown>();
        shown = refused.Run([&] {
            ok = s.doc.GetDifferencesInfoForReviewFile(nullptr, "Main", *missing, differences, "1", "2", options);
        });
        QVERIFY(!ok);
        QVERIFY(!differences);
        QCOMPARE(shown, QStringList{"Error getting differences: Review file not found."});
        QCOMPARE(progress->shown, QStringList{"Getting file differences..."});
    }

    // The mainline's conflicts as the server names them: none for Main,
    // a state, a workflow or a custom field for the mainlines that have one,
    // the server's refusal for a mainline it does not hold.
    void conflictingWorkflowsAndFields() {
        Session s({"mainline StateConflictA SC-1", "mainline WorkflowConflictB WC-1", "mainline FieldConflictC FC-1"});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        const struct Row {
            const char* mainline;
            bool ok;
            const char* state;
            const char* workflow;
            const char* field;
        } rows[] = {
            {"Main", true, nullptr, nullptr, nullptr},
            {"StateConflictA", true, "Review", nullptr, nullptr},
            {"WorkflowConflictB", true, nullptr, "Review flow", nullptr},
            {"FieldConflictC", true, nullptr, nullptr, "Reviewer Notes"},
            {"Nowhere", false, nullptr, nullptr, nullptr},
        };
        for (const Row& row : rows) {
            CMOXStateList* states = nullptr;
            CMOXWorkflowList* workflows = nullptr;
            const uint8_t status =
                s.doc.GetConflictingStatesAndWorkflowsForMainline(states, workflows, row.mainline, true);
            std::unique_ptr<CMOXStateList> ownedStates(states);
            std::unique_ptr<CMOXWorkflowList> ownedWorkflows(workflows);
            QVERIFY2((status == 0) == row.ok, row.mainline);
            QCOMPARE(ownedStates && ownedStates->GetCount() == 1 ? ToQString(ownedStates->FetchStateAt(1)->GetName())
                                                                : QString(),
                     QString::fromUtf8(row.state ? row.state : ""));
            QCOMPARE(ownedWorkflows && ownedWorkflows->GetCount() == 1
                         ? ToQString(ownedWorkflows->FetchWorkflowAt(1)->GetName())
                         : QString(),
                     QString::fromUtf8(row.workflow ? row.workflow : ""));
            CMOXCustomFieldList* fields = nullptr;
            const uint8_t fieldStatus = s.doc.GetConflictingCustomFieldsForMainline(fields, row.mainline, true);
            std::unique_ptr<CMOXCustomFieldList> ownedFields(fields);
            QVERIFY2((fieldStatus == 0) == row.ok, row.mainline);
            QCOMPARE(ownedFields && ownedFields->GetCount() == 1
                         ? ToQString(ownedFields->FetchCustomFieldAt(1)->GetName())
                         : QString(),
                     QString::fromUtf8(row.field ? row.field : ""));
        }
    }

    // A file's custom field values go to the server, which keeps them for
    // the file (its properties show them); a value past the field's limit
    // and a file the server does not hold are refused and change nothing.
    void customFieldValues() {
        Session s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        const auto held = [&s]() {
            CMOXRequestProperty request;
            request.m_location = "Main";
            request.m_branch = "Main";
            request.m_itemName = "a.txt";
            CZQRequestResponse* raw = nullptr;
            const uint8_t status = s.doc.Comms()->GetOrSetProperties(request, raw);
            std::unique_ptr<CZQRequestResponse> reply(raw);
            auto* properties = dynamic_cast<CMOXRequestPropertyResp*>(reply.get());
            const CRepositoryFile* file = status == 0 && properties ? properties->GetFile() : nullptr;
            const CMOXCustomFieldValueList* values = file ? file->GetCustomFieldValues() : nullptr;
            const CMOXCustomFieldValue* estimate = values ? values->FindCustomFieldValueWithFieldID(2) : nullptr;
            return estimate ? estimate->GetInteger() : -1;
        };
        const struct Row {
            const char* path;
            int32_t estimate;
            bool ok;
            int32_t held;
        } rows[] = {
            {"Main/a.txt", 1000, true, 1000},
            {"Main/a.txt", 1001, false, 1000},
            {"Main/nothere.txt", 5, false, 1000},
        };
        for (const Row& row : rows) {
            CMOXCustomFieldValueList values;
            auto* value = new CMOXCustomFieldValue(kMOXCustomFieldTypeInteger, 2);
            value->SetInteger(row.estimate);
            values.AddCustomFieldValue(value);
            const uint8_t status = s.doc.SetCustomFieldValues("Main", row.path, &values);
            QVERIFY2((status == 0) == row.ok, row.path);
            QCOMPARE(held(), row.held);
        }
    }
};

TMOX_QTEST_CLASS(CMOXClientDocServicesTest)
#include "CMOXClientDocServices_test.moc"
