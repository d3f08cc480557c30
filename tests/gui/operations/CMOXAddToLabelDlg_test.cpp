// The add to label dialog through the devserver: one label request per
// repository of the selection (sorted, the last after the walk), a
// repository item as its parent and its own name or the mainline root as
// "/", the history and changelist forms, the comment limit, an empty
// selection refused, the label entries offered with and without a branch,
// and how a run ends in its box (labelled, the server stopped, the
// connection dropped), with no line of its own in the Activity Log.
#include "gui/operations/CMOXAddToLabelDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "foundation/records/CZQDropdownData.h"
#include "foundation/text/CZQGrowString.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXServerOutage.h"
#include "protocol/CMOXRequestLabel.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXFileListObj.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;

std::string S(const CZQString& text) { return text.GetSafeStringPtr(); }

CMOXFileListObj* Item(const char* repository, const char* name, bool isRepository = false) {
    auto* item = new CMOXFileListObj();
    item->m_repositoryPath = CZQString(repository);
    item->m_name = CZQString(name);
    if (isRepository) item->m_flags |= CMOXFileListObj::kFlagRepository;
    return item;
}

CMOXFileList* List(std::initializer_list<CMOXFileListObj*> items) {
    auto* list = new CMOXFileList();
    for (CMOXFileListObj* item : items) list->AddMOXFileListObjToList(item, false, false);
    return list;
}

const std::vector<std::string> kSeed = {
    "mainlineoptions Main",         "file Main/a/one.txt text 1 0 1",   "file Main/a/two.txt text 1 0 2",
    "file Main/b/three.txt text 1 0 3", "file Main/c/four.txt text 1 0 4", "label Rel Main/a/one.txt 1",
};

// Every label request recorded: repository, items joined by ",", recursive.
std::vector<std::string> LabelRequests(const Session& s) {
    std::vector<std::string> out;
    for (const std::string& hex : s.record.All(CMOXRequestLabelFileOrDirectory::kType)) {
        CMOXRequestLabelFileOrDirectory request;
        if (!tmoxtest::RequestRecord::ReadHex(hex, request)) {
            out.push_back("unreadable");
            continue;
        }
        std::string items;
        for (uint32_t i = 1; i <= request.m_items.GetCount(); ++i)
            items += (i > 1 ? "," : "") + S(*request.m_items.GetStringAt(i));
        out.push_back(S(request.m_repository) + " " + items + " " + S(request.m_label) +
                      (request.m_recursive ? " r" : ""));
    }
    return out;
}

void ChooseLabel(CMOXAddToLabelDlg& dialog, const char* name) {
    dialog.m_comboLabel->setCurrentIndex(dialog.m_comboLabel->findText(name));
}

}  // namespace

class CMOXAddToLabelDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Selections as a table: one request per repository in sorted order,
    // a sub-repository as its parent and name, the mainline root as "/".
    void selections() {
        const struct Row {
            const char* name;
            std::function<CMOXFileList*()> items;
            bool filesMode;
            std::vector<std::string> sent;
        } rows[] = {
            {"three repositories",
             [] {
                 return List({Item("Main/c", "four.txt"), Item("Main/a", "two.txt"), Item("Main/b", "three.txt"),
                              Item("Main/a", "one.txt")});
             },
             true,
             {"Main/a one.txt,two.txt Rel", "Main/b three.txt Rel", "Main/c four.txt Rel"}},
            {"sub-repository", [] { return List({Item("Main/b", "", true)}); }, false, {"Main b Rel r"}},
            {"mainline root", [] { return List({Item("Main", "", true)}); }, false, {"Main / Rel r"}},
        };
        for (const Row& row : rows) {
            Session s(kSeed);
            QVERIFY(s.ok);
            CMOXAddToLabelDlg dialog(&s.doc, "Main", "Main", nullptr, row.filesMode);
            dialog.SetFilesToLabel(row.items());
            dialog.InitializeCtrls();
            QCOMPARE(dialog.m_checkRecursive->isChecked(), !row.filesMode);
            ChooseLabel(dialog, "Rel");
            QVERIFY2(dialog.m_comboLabel->currentText() == "Rel", row.name);
            const QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.accept(); });
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QCOMPARE(dialog.result(), 1);
            QVERIFY2(LabelRequests(s) == row.sent, row.name);
        }
    }

    // History mode labels one version; changelist mode sends the id lists.
    void fixedTargets() {
        Session s(kSeed);
        QVERIFY(s.ok);
        {
            CMOXAddToLabelDlg dialog(&s.doc, "Main", "Main/a/one.txt", "1", nullptr);
            dialog.InitializeCtrls();
            QVERIFY(dialog.m_groupFileVersion->isHidden());
            QCOMPARE(dialog.m_editFileRepo->text(), QString("Main/a/one.txt"));
            ChooseLabel(dialog, "Rel");
            const QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.accept(); });
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            CMOXRequestLabelFileOrDirectory request;
            QVERIFY(s.record.ReadLast(CMOXRequestLabelFileOrDirectory::kType, request));
            QCOMPARE(S(request.m_repository), std::string("Main/a"));
            QCOMPARE(S(request.m_version), std::string("1"));
            QCOMPARE(request.m_versions, std::vector<int32_t>{1});
        }
        {
            CMOXFileList* raw = nullptr;
            QCOMPARE(int(s.doc.Comms()->GetFileList(CMOXFileListQuery("Main/a", "Main"), raw)), 0);
            std::unique_ptr<CMOXFileList> files(raw);
            const CMOXFileListObj* two = files->FindMOXFileListObj("Main/a", "two.txt", true);
            QVERIFY(two);
            const int32_t id = static_cast<int32_t>(two->m_archiveID);
            files->EmptyListAndDeleteContents();
            CZQStringList names;
            names.AddStringToList(CZQString("two.txt"));
            CMOXAddToLabelDlg dialog(&s.doc, {id}, {1}, names, CZQString(), "Main", nullptr);
            dialog.InitializeCtrls();
            QVERIFY(dialog.m_editBranch->isHidden());
            QCOMPARE(dialog.m_editFileRepo->text(), QString("two.txt"));
            ChooseLabel(dialog, "Rel");
            const QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.accept(); });
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            CMOXRequestLabelFileOrDirectory request;
            QVERIFY(s.record.ReadLast(CMOXRequestLabelFileOrDirectory::kType, request));
            QCOMPARE(request.m_fileIds, std::vector<int32_t>{id});
            QCOMPARE(request.m_versions, std::vector<int32_t>{1});
        }
    }

    // 4,096 bytes of comment pass; one more is refused with the comment
    // check's own message, nothing sent, the dialog open. No items: refused.
    void refusals() {
        const struct Row {
            const char* name;
            int length;
            bool items;
            QStringList shown;
        } rows[] = {
            {"4096", 4096, true, {}},
            {"4097", 4097, true, {"Comments must be less than 4097 characters long."}},
            {"no items", 1, false, {"You must select at least one file or repository before proceeding"}},
        };
        for (const Row& row : rows) {
            Session s(kSeed);
            QVERIFY(s.ok);
            CMOXAddToLabelDlg dialog(&s.doc, "Main", "Main", nullptr, true);
            if (row.items) dialog.SetFilesToLabel(List({Item("Main/a", "one.txt")}));
            dialog.InitializeCtrls();
            ChooseLabel(dialog, "Rel");
            dialog.m_editComments->setPlainText(QString(row.length, 'c'));
            QCOMPARE(tmoxqtest::MessagesDuring([&] { dialog.accept(); }), row.shown);
            const bool sent = row.shown.isEmpty();
            QVERIFY2(int(s.record.Count(CMOXRequestLabelFileOrDirectory::kType)) == (sent ? 1 : 0), row.name);
            QCOMPARE(dialog.result(), sent ? 1 : 0);
        }
    }

    // How a run ends: labelled, nothing boxed; the server stopped, the
    // connect box with the server's address and port, which tells the
    // outage; the connection dropped at the label request, the failure in
    // the box. The dialog closes each time, and the activity log gets no
    // line of the labelling.
    void runsEndInTheBox() {
        const struct Row {
            const char* name;
            bool stop;
            std::vector<std::string> faults;
            const char* box;  // null: none
        } rows[] = {
            {"labelled", false, {}, nullptr},
            {"server stopped",
             true,
             {},
             "A connection to the Tavrin MOX Server could not be established.\nPlease verify that the Tavrin "
             "MOX "
             "Server at address 127.0.0.1 and port %1 is running."},
            {"connection dropped",
             false,
             {"--fault", "drop-type=" + std::to_string(CMOXRequestLabelFileOrDirectory::kType) + ":0"},
             "Error labeling files / repository: Socket closed."},
        };
        for (const Row& row : rows) {
            CMOXServerOutage::Instance().End();
            Session s(kSeed, false, row.faults);
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            const int port = s.server.port();
            CMOXAddToLabelDlg dialog(&s.doc, "Main", "Main", nullptr, true);
            dialog.SetFilesToLabel(List({Item("Main/a", "one.txt")}));
            dialog.InitializeCtrls();
            ChooseLabel(dialog, "Rel");
            if (row.stop) {
                // The comment rule read while the server answered, as an
                // earlier command of the session leaves it.
                QVERIFY(s.doc.ClientCache()->GetMainlineOptions(CZQString("Main"), false, nullptr));
                s.server.Stop();
                s.doc.Comms()->ServerDisconnect(true);
            }
            const CZQString logBefore(s.doc.GetActivityLog());
            const QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.accept(); });
            const QStringList expected = row.box ? QStringList{QString::fromUtf8(row.box).arg(port)} : QStringList();
            QVERIFY2(shown == expected, qPrintable(QString(row.name) + ": " + shown.join("|")));
            QCOMPARE(dialog.result(), 1);
            QVERIFY2(CZQString(s.doc.GetActivityLog()) == logBefore, row.name);
            // A box of the outage was its telling: its next failure shows none.
            if (row.box && row.stop)
                QVERIFY2(!CMOXServerOutage::Instance().ShouldTell(kCmdStatusServerNotFound), row.name);
            CMOXServerOutage::Instance().End();
        }
    }

    // The working folder's versions of a repository without files: the
    // nested run over its empty list labels nothing and answers false.
    void aRepositoryWithoutFilesInItsFolderLabelsNothing() {
        Session s({"mainlineoptions Main", "repo Main/empty"});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        CMOXAddToLabelDlg dialog(&s.doc, "Main", "Main", nullptr, false);
        dialog.SetFilesToLabel(List({Item("Main/empty", "", true)}));
        dialog.InitializeCtrls();
        ChooseLabel(dialog, "Rel");
        dialog.m_radioWorkingDirVersion->setChecked(true);
        CMOXProgressDlg progress(nullptr, "Add to Label", false);
        QVERIFY(!dialog.LabelFiles(progress, nullptr));
        QVERIFY(LabelRequests(s).empty());
    }

    // Without a branch only labels global to the mainline are offered.
    void labelEntries() {
        auto labels = [] {
            auto* list = new CMOXEnhancedLabelList();
            const struct {
                uint32_t id;
                const char* name;
                uint32_t branch;
                bool hidden;
            } rows[] = {{1, "Global", CMOXEnhancedLabel::kGlobalBranchID, false},
                        {2, "OnBranch", 7, false},
                        {3, "Hidden", CMOXEnhancedLabel::kGlobalBranchID, true}};
            for (const auto& row : rows) {
                auto* label = new CMOXEnhancedLabel();
                label->SetDBRecordID(row.id);
                label->m_name = CZQString(row.name);
                label->m_branchID = row.branch;
                label->m_hidden = row.hidden;
                list->AddItemToTrack(label);
            }
            return list;
        };
        for (const char* branch : {"Main", ""}) {
            CMOXAddToLabelDlg dialog(nullptr, {1}, {1}, CZQStringList(), CZQString(branch), "Main", nullptr);
            dialog.SetLabelList(labels());
            dialog.InitializeCtrls();
            QStringList texts;
            for (int i = 0; i < dialog.m_comboLabel->count(); ++i) texts << dialog.m_comboLabel->itemText(i);
            const QStringList expected = *branch ? QStringList{"<New label>", "Global", "OnBranch"}
                                                 : QStringList{"<New label>", "Global"};
            QCOMPARE(texts, expected);
            QCOMPARE(dialog.AddHiddenLabelToCombo("hidden"), uint32_t(*branch ? 4 : 3));
        }
    }

    // The labels dialog changed the labels: its own list comes back and is
    // shown as it is, without asking the server again (this dialog has no
    // document, so only the handed-back list can show the new label).
    void theLabelsDialogsListIsTakenBack() {
        MOXOpeners::Install<CMOXLabelSelector>(
            [](CMOXClientDoc*, QWidget*, const CZQString&, const CZQString&, CMOXEnhancedLabelList* copy) {
                if (copy) copy->EmptyListAndDeleteContents();
                delete copy;
                auto* list = new CMOXEnhancedLabelList();
                for (const char* name : {"Global", "Fresh"}) {
                    auto* label = new CMOXEnhancedLabel();
                    label->SetDBRecordID(list->GetCount() + 1);
                    label->m_name = CZQString(name);
                    label->m_branchID = CMOXEnhancedLabel::kGlobalBranchID;
                    list->AddItemToTrack(label);
                }
                CMOXLabelChoice choice;
                choice.changed = true;
                choice.labels.reset(list, [](const CMOXEnhancedLabelList* l) {
                    const_cast<CMOXEnhancedLabelList*>(l)->EmptyListAndDeleteContents();
                    delete l;
                });
                return choice;
            });
        CMOXAddToLabelDlg dialog(nullptr, {1}, {1}, CZQStringList(), CZQString("Main"), "Main", nullptr);
        auto* start = new CMOXEnhancedLabelList();
        auto* global = new CMOXEnhancedLabel();
        global->SetDBRecordID(1);
        global->m_name = CZQString("Global");
        global->m_branchID = CMOXEnhancedLabel::kGlobalBranchID;
        start->AddItemToTrack(global);
        dialog.SetLabelList(start);
        dialog.InitializeCtrls();
        dialog.slotBrowseLabels();
        MOXOpeners::Install<CMOXLabelSelector>({});
        QStringList texts;
        for (int i = 0; i < dialog.m_comboLabel->count(); ++i) texts << dialog.m_comboLabel->itemText(i);
        QCOMPARE(texts, (QStringList{"<New label>", "Fresh", "Global"}));
    }

    // A picture of the dialog when TMOX_SCREENSHOT_DIR is set.
    void picture() {
        const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
        if (folder.isEmpty()) QSKIP("TMOX_SCREENSHOT_DIR not set");
        CMOXAddToLabelDlg dialog(nullptr, "Main", "Main", nullptr, true);
        dialog.SetFilesToLabel(List({Item("Main/a", "one.txt"), Item("Main/b", "three.txt")}));
        dialog.InitializeCtrls();
        dialog.show();
        QVERIFY(dialog.grab().save(QDir(folder).filePath("add-to-label.png")));
    }
};

TMOX_QTEST_CLASS(CMOXAddToLabelDlgTest)
#include "CMOXAddToLabelDlg_test.moc"
