// The advanced diff and merge dialog: the quick diff against the working
// copy (or its refusal without one), the first side's version choices, the
// Advanced step through the devserver (the historic versions and branched
// copies it offers, each compared through the user's tool), the refusals with
// their texts, the mainline of a path, and a picture.
#include <QCheckBox>
#include <QComboBox>
#include <deque>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidgetItem>
#include <QtTest>

#include <string>
#include <vector>

#include "comms/CMOXAsyncComms.h"
#include "gui/browse/CMOXBranchRepoFileBrowser.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/models/CMOXSourceFileListView.h"
#include "gui/operations/CMOXAdvancedDiffDlg.h"
#include "gui/operations/CMOXCheckoutFilesDlg.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "foundation/datetime/CVRDateTime.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXDiffMergeSettings.h"
#include "gui/operations/CMOXSetWorkingDirectoryDlg.h"
#include "records/MOX_Constants.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "protocol/CMOXRequestDiffDetails.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ScriptTool.h"

namespace {

using Session = tmoxqtest::OperationSession;

const std::vector<std::string> kSeed = {"file Main/a.txt text 1 1000 one\\n", "file Main/a.txt text 2 1000 two\\n",
                                        "file Main/a.txt text 3 1000 three\\n", "branch Dev Main"};

}  // namespace

class CMOXAdvancedDiffDlgTest : public QObject {
    Q_OBJECT

private slots:
    void init() { CMOXAdvancedDiffDlg::RegisterAsAdvancedDiffOpener(); }
    void cleanup() { MOXOpeners::Install<CMOXAdvancedDiffOpener>({}); }

    // The quick diff compares the given version with the working copy
    // through the user's tool, the copy left as it is; without a working
    // directory it refuses with its text and runs nothing.
    void quickDiffAgainstTheWorkingCopy() {
        for (bool withFolder : {true, false}) {
            Session s(kSeed);
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            tmoxqtest::EditFile(s.work, "a.txt", "edited\n");
            const tmoxqtest::ScriptTool tool;
            tmoxqtest::UseTool(s.doc, "*.txt", true, CMOXDiffMergeSettings::kSelectedApplication,
                               tool.Template(" %1 %2"));
            CMOXAdvancedDiffDlg dialog(&s.doc, "Main", "Main/a.txt", "2", false,
                                       withFolder ? CZQString::fromUTF8(s.work.path().c_str()) : CZQString(), false,
                                       kMOXFileTypeText, CZQString(), nullptr);
            QCOMPARE(dialog.m_radioCopyInWorkingDir->isChecked(), withFolder);
            QCOMPARE(dialog.m_radioSelectedFile->isChecked(), !withFolder);
            tmoxqtest::Driver driver({});
            const QStringList shown = driver.Run([&]() { dialog.DoQuickDiff(); });
            if (withFolder) {
                QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
                QVERIFY(tool.Ran());
                const std::vector<std::string> got = tool.Arguments();
                QCOMPARE(got.size(), size_t(2));
                QCOMPARE(got[1], s.work.file("a.txt"));
                QCOMPARE(tool.FileAt(1), std::string("two\n"));
                QVERIFY(tmoxqtest::ToolsEnded(s.doc));
            } else {
                QCOMPARE(shown, QStringList{"Error: Please select a file."});
                QVERIFY(!tool.Ran(200));
            }
            QCOMPARE(tmoxtest::TempDir::read(s.work.file("a.txt")), std::string("edited\n"));
        }
    }

    // A given version hides the version choices; none shows "Current
    // version" checked and the other disabled, until the local versions
    // are given: then both are labelled and the checked-out one chosen.
    void versionChoices() {
        CMOXAdvancedDiffDlg given(nullptr, "Main", "Main/a.txt", "4", false, CZQString(), false, kMOXFileTypeText,
                                  CZQString(), nullptr);
        QVERIFY(given.m_radioVersionCurrent->isHidden());
        QVERIFY(given.m_radioVersionCheckedOut->isHidden());
        QVERIFY(!given.m_editVersion->isHidden());
        QCOMPARE(given.m_editVersion->text(), QString("4"));
        CMOXAdvancedDiffDlg none(nullptr, "Main", "Main/a.txt", CZQString(), false, CZQString(), false,
                                 kMOXFileTypeText, CZQString(), nullptr);
        QVERIFY(!none.m_radioVersionCurrent->isHidden());
        QVERIFY(none.m_radioVersionCurrent->isChecked());
        QVERIFY(!none.m_radioVersionCheckedOut->isEnabled());
        none.enableLocalVersionDiff("12", "10");
        QCOMPARE(none.m_radioVersionCurrent->text(), QString("12 (current)"));
        QCOMPARE(none.m_radioVersionCheckedOut->text(), QString("10 (checked out)"));
        QVERIFY(none.m_radioVersionCheckedOut->isChecked());
        QVERIFY(none.m_radioVersionCheckedOut->isEnabled());
        QVERIFY(none.m_editVersion->isHidden());
    }

    // The file's path shows from its start in a field narrower than it,
    // as the dialog opens and each time the path changes.
    void pathFieldsShowTheirStart() {
        const CZQString path("Main/projects/tavrin/client/source/widgets/a-file-with-a-long-name.txt");
        CMOXAdvancedDiffDlg dialog(nullptr, "Main", path, "4", false, CZQString(), false, kMOXFileTypeText,
                                   CZQString(), nullptr);
        dialog.m_editFile->resize(60, dialog.m_editFile->height());
        QCOMPARE(dialog.m_editFile->text(), ToQString(path));
        QCOMPARE(dialog.m_editFile->cursorPosition(), 0);
        dialog.m_editSpecificFile->setText(ToQString(path));
        QCOMPARE(dialog.m_editSpecificFile->cursorPosition(), 0);
    }

    // The merge's "Auto-merge first" box is offered, checked, for Guiffy
    // alone: the client's own merge window and an outside program leave it
    // unchecked and disabled.
    void autoMergeFirstOnlyForGuiffy() {
        const struct {
            const char* tool;
            int32_t kind;
            bool offered;
        } rows[] = {
            {"Guiffy", CMOXDiffMergeSettings::kGuiffy, true},
            {"the client's own merge", CMOXDiffMergeSettings::kIntegratedText, false},
            {"a program", CMOXDiffMergeSettings::kSelectedApplication, false},
        };
        for (const auto& row : rows) {
            CMOXClientDoc doc(true);
            tmoxqtest::UseTool(doc, "*.txt", false, row.kind, "merge %1 %2", row.kind, "merge %1 %2 %3");
            tmoxtest::TempDir work;
            CMOXAdvancedDiffDlg dialog(&doc, "Main", "Main/a.txt", "2", false,
                                       CZQString::fromUTF8(work.path().c_str()), true, kMOXFileTypeText,
                                       CZQString(), nullptr, true);
            QVERIFY2(dialog.m_checkAutoMergeFirst->isChecked() == row.offered, row.tool);
            QVERIFY2(dialog.m_checkAutoMergeFirst->isEnabled() == row.offered, row.tool);
        }
    }

    // Opened through the file dialogs' opener for the Dev copy: Advanced
    // asks the server and offers the mainline's versions (the second one
    // chosen) and the mainline's copy; each choice compares that server
    // version (left) with the first file (right) and the dialog stays open.
    void advancedSecondSides() {
        struct Row {
            const char* name;
            bool historic;
            const char* left;
        };
        const Row rows[] = {{"historic version", true, "two\n"}, {"branched file", false, "three\n"}};
        for (const Row& row : rows) {
            Session s(kSeed);
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            const tmoxqtest::ScriptTool tool;
            tmoxqtest::UseTool(s.doc, "*.txt", true, CMOXDiffMergeSettings::kSelectedApplication,
                               tool.Template(" %1 %2"));
            CMOXAdvancedDiffRequest request;
            request.doc = &s.doc;
            request.branch = "Dev";
            request.path = "Main/a.txt";
            request.version = "1";
            request.fileType = kMOXFileTypeText;
            bool offered = false, open = false;
            int type = 0;
            QStringList versions, branched;
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXAdvancedDiffDlg>([&](CMOXAdvancedDiffDlg& d) {
                d.m_buttonAdvanced->click();
                type = int(d.GetDialogType());
                for (int i = 0; i < d.m_comboHistoricVersion->count(); ++i)
                    versions << d.m_comboHistoricVersion->itemText(i);
                for (int i = 0; i < d.m_listBranchedFile->topLevelItemCount(); ++i) {
                    const QTreeWidgetItem* item = d.m_listBranchedFile->topLevelItem(i);
                    branched << item->text(0) + "," + item->text(1) + "," + item->text(2);
                    if (!dynamic_cast<const CMOXTreeWidgetItem*>(item)) branched << "a plain row";
                }
                offered = d.m_frameAdvancedButton->isHidden() && !d.m_frameAdvanced->isHidden() &&
                          d.m_comboHistoricVersion->currentText() == "2";
                (row.historic ? d.m_radioHistoricVersion : d.m_radioBranchedFile)->click();
                if (d.m_buttonDiff->isEnabled()) d.m_buttonDiff->click();
                open = d.isVisible();
                d.reject();
            })});
            const QStringList shown = driver.Run([&]() { MOXOpeners::Ask<CMOXAdvancedDiffOpener>(request); });
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QVERIFY2(offered, row.name);
            QCOMPARE(type, 20);
            QCOMPARE(versions, (QStringList{"1", "2", "3"}));
            QCOMPARE(branched, QStringList{"Main,3,Main/a.txt"});
            QVERIFY2(open, row.name);
            QVERIFY2(tool.Ran(), row.name);
            QCOMPARE(tool.Arguments().size(), size_t(2));
            QCOMPARE(tool.FileAt(1), std::string(row.left));
            QCOMPARE(tool.FileAt(2), std::string("one\n"));
            QVERIFY(tmoxqtest::ToolsEnded(s.doc));
        }
    }

    // The unrelated file is picked on the server (Differences stays off
    // until one is), shown as its branch and path, and compared (left) with
    // the first file (right).
    void unrelatedFile() {
        std::vector<std::string> seed = kSeed;
        seed.push_back("file Main/b.txt text 1 1000 bee\\n");
        Session s(seed);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        s.doc.AsyncCommsManager()->UpdateAsyncCommsConnectionInfo();
        s.doc.ClientCache()->Part<CMOXBranchRepoFileModelManager>().SetForceSynchronousFetch(true);
        const tmoxqtest::ScriptTool tool;
        tmoxqtest::UseTool(s.doc, "*.txt", true, CMOXDiffMergeSettings::kSelectedApplication,
                           tool.Template(" %1 %2"));
        CMOXAdvancedDiffDlg dialog(&s.doc, "Main", "Main/a.txt", "1", false, CZQString(), false, kMOXFileTypeText,
                                   CZQString(), nullptr);
        bool offBefore = false, onAfter = false;
        QString shownPath, specific;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXAdvancedDiffDlg>([&](CMOXAdvancedDiffDlg& d) {
                                      d.m_buttonAdvanced->click();
                                      d.m_radioUnrelatedFile->click();
                                      offBefore = !d.m_buttonDiff->isEnabled();
                                      d.m_buttonBrowseUnrelated->click();
                                      onAfter = d.m_buttonDiff->isEnabled();
                                      shownPath = d.m_editUnrelatedFilePath->text();
                                      specific = d.m_editSpecificBranch->text() + "|" +
                                                 d.m_editSpecificFile->text() + "|" +
                                                 d.m_editSpecificVersion->text();
                                      if (onAfter) d.m_buttonDiff->click();
                                      d.reject();
                                  }),
                                  tmoxqtest::On<CMOXBranchRepoFileBrowser>([](CMOXBranchRepoFileBrowser& picker) {
                                      picker.SetCurrentBranch("Main", "Main");
                                      picker.SetCurrentRepository("Main");
                                      picker.SetCurrentFile("b.txt");
                                      picker.accept();
                                  })});
        const QStringList shown = driver.Run([&]() { dialog.exec(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QVERIFY(offBefore);
        QVERIFY(onAfter);
        QCOMPARE(shownPath, QString("Main::Main/b.txt"));
        QCOMPARE(specific, QString("Main|Main/b.txt|1"));
        QVERIFY(tool.Ran());
        QCOMPARE(tool.FileAt(1), std::string("bee\n"));
        QCOMPARE(tool.FileAt(2), std::string("one\n"));
        QVERIFY(tmoxqtest::ToolsEnded(s.doc));
    }

    // The unrelated-file picker opened with no branch to preset (a file
    // given without one): OK is enabled before anything is selected and
    // closes the picker at once with no file, and the differences dialog
    // keeps no file and Differences off.
    void unrelatedFilePickerAcceptedWithNothingSelected() {
        Session s(kSeed);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        s.doc.AsyncCommsManager()->UpdateAsyncCommsConnectionInfo();
        CMOXAdvancedDiffDlg dialog(&s.doc, CZQString(), "Main/a.txt", "1", false, CZQString(), false,
                                   kMOXFileTypeText, CZQString(), nullptr);
        bool okEnabled = false, accepted = false, diffOff = false;
        QString shownPath = "unset";
        size_t listsBefore = 0, listsAfter = 0;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXAdvancedDiffDlg>([&](CMOXAdvancedDiffDlg& d) {
                                      d.m_buttonAdvanced->click();
                                      d.m_radioUnrelatedFile->click();
                                      d.m_buttonBrowseUnrelated->click();
                                      diffOff = !d.m_buttonDiff->isEnabled();
                                      shownPath = d.m_editUnrelatedFilePath->text();
                                      d.reject();
                                  }),
                                  tmoxqtest::On<CMOXBranchRepoFileBrowser>([&](CMOXBranchRepoFileBrowser& picker) {
                                      okEnabled = picker.GetOKButton()->isEnabled();
                                      listsBefore = s.record.Count(CMOXRequestGetFileList::kType);
                                      picker.GetOKButton()->click();
                                      listsAfter = s.record.Count(CMOXRequestGetFileList::kType);
                                      accepted = picker.result() == QDialog::Accepted;
                                  })});
        const QStringList shown = driver.Run([&]() { dialog.exec(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QVERIFY(okEnabled);
        QVERIFY(accepted);
        QCOMPARE(listsAfter, listsBefore);
        QVERIFY(diffOff);
        QCOMPARE(shownPath, QString());
    }

    // The unrelated-file picker's file list keeps its columns from one use
    // to the next, taken or cancelled, also from a new dialog.
    void unrelatedFilePickerKeepsItsColumns() {
        Session s(kSeed);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        s.doc.ClientCache()->Part<CMOXBranchRepoFileModelManager>().SetForceSynchronousFetch(true);
        QVERIFY(s.doc.GetFileBrowserColumnSettings().IsEmpty());
        const int column = 2;
        QList<bool> hiddenOnOpen;
        CZQString left;
        for (int use = 0; use < 3; ++use) {
            CMOXAdvancedDiffDlg dialog(&s.doc, "Main", "Main/a.txt", "1", false, CZQString(), false,
                                       kMOXFileTypeText, CZQString(), nullptr);
            const auto pick = tmoxqtest::On<CMOXBranchRepoFileBrowser>([&](CMOXBranchRepoFileBrowser& picker) {
                QHeaderView* header = picker.GetFileListView()->GetDetailsView()->header();
                hiddenOnOpen << header->isSectionHidden(column);
                // The first use hides the column and cancels.
                if (hiddenOnOpen.size() == 1) {
                    header->hideSection(column);
                    left = picker.GetDefaultFileListColumnSettings();
                }
                picker.reject();
            });
            std::deque<tmoxqtest::Step> steps{tmoxqtest::On<CMOXAdvancedDiffDlg>([&](CMOXAdvancedDiffDlg& d) {
                                                  d.m_buttonAdvanced->click();
                                                  d.m_radioUnrelatedFile->click();
                                                  d.m_buttonBrowseUnrelated->click();
                                                  if (use == 0) d.m_buttonBrowseUnrelated->click();
                                                  d.reject();
                                              }),
                                              pick};
            if (use == 0) steps.push_back(pick);
            tmoxqtest::Driver driver(steps);
            const QStringList shown = driver.Run([&]() { dialog.exec(); });
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        }
        // Two uses in the first dialog, one in each later one.
        QCOMPARE(hiddenOnOpen, (QList<bool>{false, true, true, true}));
        QVERIFY(!left.IsEmpty());
        QCOMPARE(ToQString(s.doc.GetFileBrowserColumnSettings()), ToQString(left));
    }

    // A merge into a file already checked out by the user: "Copy on server"
    // and a historic version newer than the base run the three-way tool with
    // the base as ancestor; a historic version not newer than the base runs
    // the two-way tool. The dialog closes accepted, no prompt follows and no
    // change is marked.
    void mergeIntoACheckedOutFile() {
        struct Row {
            const char* name;
            const char* base;
            bool historic;
            bool threeWay;
            std::vector<std::string> files;  // the server versions the tool read, in argument order (the other side before the ancestor)
        };
        const Row rows[] = {
            {"copy on server", "3", false, true, {"three\n", "three\n"}},
            {"historic newer than base", "1", true, true, {"two\n", "one\n"}},
            {"historic not newer", "3", true, false, {"two\n"}},
        };
        for (const Row& row : rows) {
            Session s(kSeed);
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            {
                CMOXClientHiddenFile hidden(CZQString::fromUTF8(s.work.path().c_str()));
                uint64_t checksum = 0;
                CVRDateTime modified;
                QVERIFY(hidden.GetMOXFileInfo("a.txt", checksum, &modified));
                const CZQString base(row.base);
                QVERIFY(hidden.UpdateServerFileInfo("a.txt", checksum, modified, &base));
            }
            const tmoxqtest::ScriptTool two, three;
            tmoxqtest::UseMergeTools(s.doc, two, three, true);
            CMOXAdvancedDiffDlg dialog(&s.doc, "Main", "Main/a.txt", "3", false,
                                       CZQString::fromUTF8(s.work.path().c_str()), true, kMOXFileTypeText,
                                       CZQString(), nullptr, true);
            QCOMPARE(ToQString(dialog.BaseVersion()), QString(row.base));
            int result = -1;
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXAdvancedDiffDlg>([&](CMOXAdvancedDiffDlg& d) {
                if (row.historic) {
                    d.m_buttonAdvanced->click();
                    d.m_radioHistoricVersion->click();
                }
                d.m_buttonMerge->click();
                result = d.result();
                if (d.isVisible()) d.reject();
            })});
            const QStringList shown = driver.Run([&]() { dialog.exec(); });
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QCOMPARE(result, int(QDialog::Accepted));
            QVERIFY(!dialog.m_bChangesMade);
            const tmoxqtest::ScriptTool& ran = row.threeWay ? three : two;
            QVERIFY2(ran.Ran(), row.name);
            QVERIFY2(!(row.threeWay ? two : three).Ran(100), row.name);
            const std::vector<std::string> args = ran.Arguments();
            QCOMPARE(args.size(), row.files.size() + 1);
            std::vector<std::string> read;
            for (size_t i = 1; i <= args.size(); ++i)
                if (args[i - 1] != s.work.file("a.txt")) read.push_back(ran.FileAt(int(i)));
            std::string got;
            for (const std::string& text : read) got += "[" + text + "]";
            QVERIFY2(read == row.files, (std::string(row.name) + ": " + got).c_str());
            QCOMPARE(tmoxtest::TempDir::read(s.work.file("a.txt")), std::string("merged by the tool\n"));
            QVERIFY(tmoxqtest::ToolsEnded(s.doc));
        }
    }

    // A merge into a file nobody has checked out goes through the check-out
    // dialog first; a merge that leaves the file as the server has it offers
    // to undo that check-out: No keeps it, Yes undoes it; both mark the
    // change.
    void mergeChecksOutFirstAndOffersTheUndo() {
        for (bool undo : {false, true}) {
            Session s({"file Main/c.txt text 1 1000 merged by the tool\\n"});
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            const tmoxqtest::ScriptTool two, three;
            tmoxqtest::UseMergeTools(s.doc, two, three, true);
            CMOXAdvancedDiffDlg dialog(&s.doc, "Main", "Main/c.txt", "1", false,
                                       CZQString::fromUTF8(s.work.path().c_str()), true, kMOXFileTypeText,
                                       CZQString(), nullptr, false);
            int result = -1;
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXAdvancedDiffDlg>([&](CMOXAdvancedDiffDlg& d) {
                                          d.m_buttonMerge->click();
                                          result = d.result();
                                          if (d.isVisible()) d.reject();
                                      }),
                                      tmoxqtest::On<CMOXCheckoutFilesDlg>(
                                          [](CMOXCheckoutFilesDlg& d) { d.m_buttonOK->click(); }),
                                      tmoxqtest::Answer(undo ? "&Yes" : "&No")});
            const QStringList shown = driver.Run([&]() { dialog.exec(); });
            QVERIFY2(shown.contains("No changes were merged.\nDo you want to cancel the check out?"),
                     qPrintable(shown.join("|")));
            QCOMPARE(result, int(QDialog::Accepted));
            QVERIFY(dialog.m_bChangesMade);
            QVERIFY(two.Ran());
            QVERIFY2(s.CheckedOutBy("c.txt") == (undo ? "" : "ann"), qPrintable(shown.join("|") + " by " + QString::fromStdString(s.CheckedOutBy("c.txt"))));
            QVERIFY(tmoxqtest::ToolsEnded(s.doc));
        }
    }

    // A merge of a file whose repository has no working folder goes through
    // the document's offer to set one: No, or Yes with the set working
    // directory dialog cancelled, abandons the merge (rejected, no tool run,
    // no error shown).
    void mergeWithoutAWorkingFolder() {
        for (bool yes : {false, true}) {
            Session s({"mainline Other MID-2", "file Other/c.txt text 1 1000 x\\n"});
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            const tmoxqtest::ScriptTool two, three;
            tmoxqtest::UseMergeTools(s.doc, two, three, true);
            CMOXAdvancedDiffDlg dialog(&s.doc, "Other", "Other/c.txt", "1", false, CZQString(), true,
                                       kMOXFileTypeText, CZQString(), nullptr, false);
            int result = -1;
            bool offered = false;
            std::deque<tmoxqtest::Step> steps{tmoxqtest::On<CMOXAdvancedDiffDlg>([&](CMOXAdvancedDiffDlg& d) {
                d.m_radioCopyInWorkingDir->setEnabled(true);
                d.m_radioCopyInWorkingDir->setChecked(true);
                d.m_buttonMerge->click();
                result = d.result();
                if (d.isVisible()) d.reject();
            })};
            steps.push_back(tmoxqtest::Answer(yes ? "&Yes" : "&No"));
            if (yes)
                steps.push_back(tmoxqtest::On<CMOXSetWorkingDirectoryDlg>([&](CMOXSetWorkingDirectoryDlg& d) {
                    offered = d.m_editRepository->text() == "Other";
                    d.reject();
                }));
            tmoxqtest::Driver driver(std::move(steps));
            const QStringList shown = driver.Run([&]() { dialog.exec(); });
            QCOMPARE(shown, QStringList{"No working directory is set for path \"Other\".  Would you like to set one now?"});
            QCOMPARE(offered, yes);
            QCOMPARE(result, int(QDialog::Rejected));
            QVERIFY(!two.Ran() && !three.Ran());
            QVERIFY(!dialog.m_bChangesMade);
        }
    }

    // Yes with a folder set in the set working directory dialog goes on with
    // the merge there: the file is checked out into the new folder first and
    // the tool merges it (the server lists the mapping for this computer).
    void mergeAfterSettingAWorkingFolder() {
        Session s({"clientcomputer tests", "mainline Other MID-2", "file Other/c.txt text 1 1000 merged by the tool\\n"});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        const tmoxqtest::ScriptTool two, three;
        tmoxqtest::UseMergeTools(s.doc, two, three, true);
        const std::string folder = s.work.path() + "/other";
        CMOXAdvancedDiffDlg dialog(&s.doc, "Other", "Other/c.txt", "1", false, CZQString(), true, kMOXFileTypeText,
                                   CZQString(), nullptr, false);
        int result = -1;
        tmoxqtest::Driver driver(
            {tmoxqtest::On<CMOXAdvancedDiffDlg>([&](CMOXAdvancedDiffDlg& d) {
                 d.m_radioCopyInWorkingDir->setEnabled(true);
                 d.m_radioCopyInWorkingDir->setChecked(true);
                 d.m_buttonMerge->click();
                 result = d.result();
                 if (d.isVisible()) d.reject();
             }),
             tmoxqtest::Answer("&Yes"),
             tmoxqtest::On<CMOXSetWorkingDirectoryDlg>([&](CMOXSetWorkingDirectoryDlg& d) {
                 d.m_editWorkingDir->setText(QString::fromStdString(folder));
                 d.m_buttonOK->click();
             }),
             tmoxqtest::Answer("&Yes"),
             tmoxqtest::On<CMOXCheckoutFilesDlg>([](CMOXCheckoutFilesDlg& d) { d.m_buttonOK->click(); }),
             tmoxqtest::Answer("&No")});
        const QStringList shown = driver.Run([&]() { dialog.exec(); });
        QVERIFY2(shown.size() == 3, qPrintable(shown.join("|")));
        QCOMPARE(shown[0], QString("No working directory is set for path \"Other\".  Would you like to set one now?"));
        QCOMPARE(shown[2], QString("No changes were merged.\nDo you want to cancel the check out?"));
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(two.Ran());
        const std::string by = s.CheckedOutBy("c.txt", "Other");
        QVERIFY2(by == "ann", by.c_str());
        QCOMPARE(tmoxtest::TempDir::read(folder + "/c.txt"), std::string("merged by the tool\n"));
        QVERIFY(tmoxqtest::ToolsEnded(s.doc));
    }

    // Each refusal with its text: Advanced without a document (the choices
    // stay hidden and cannot be asked for again), a selected file left
    // empty, a branched row without a file.
    void refusals() {
        CMOXAdvancedDiffDlg dialog(nullptr, "Main", "Main/a.txt", "1", false, CZQString(), false, kMOXFileTypeText,
                                   CZQString(), nullptr);
        tmoxqtest::Driver advanced({});
        QStringList shown = advanced.Run([&]() { dialog.m_buttonAdvanced->click(); });
        // Without a document: status 255's own text.
        QCOMPARE(shown, QStringList{"Error getting file information: Unknown error: cmdStat=255."});
        QVERIFY(dialog.m_frameAdvanced->isHidden());
        QVERIFY(!dialog.m_buttonAdvanced->isEnabled());
        QCOMPARE(int(dialog.GetDialogType()), 20);

        dialog.m_radioSelectedFile->click();
        dialog.m_editSelectedFile->clear();
        tmoxqtest::Driver selected({});
        shown = selected.Run([&]() { dialog.m_buttonDiff->click(); });
        QCOMPARE(shown, QStringList{"Error: Please select a file."});

        auto* item = new QTreeWidgetItem(dialog.m_listBranchedFile);
        item->setText(0, "Dev");
        item->setText(1, "2");
        dialog.m_radioBranchedFile->setEnabled(true);
        dialog.m_radioBranchedFile->click();
        QVERIFY(item->isSelected());
        QVERIFY(dialog.m_buttonDiff->isEnabled());
        tmoxqtest::Driver branched({});
        shown = branched.Run([&]() { dialog.m_buttonDiff->click(); });
        QCOMPARE(shown, QStringList{"Error, please select a branch."});
    }

    // Advanced with the diff-details request refused by the server with a
    // text of its own (or the session ended): the box gives the status's own
    // text, the choices stay hidden and Advanced is not offered again.
    void advancedRefusedByTheServer() {
        const struct Row {
            const char* status;
            QString shown;
        } rows[] = {{"16", "Error getting file information: General error."},
                    {"17", "Error getting file information: Not logged in."}};
        for (const Row& row : rows) {
            Session s(kSeed, false,
                      {"--fault", "error-type=" + std::to_string(CMOXRequestDiffDetails::kType), "--fault",
                       std::string("error-status=") + row.status});
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            CMOXAdvancedDiffRequest request;
            request.doc = &s.doc;
            request.branch = "Dev";
            request.path = "Main/a.txt";
            request.version = "1";
            request.fileType = kMOXFileTypeText;
            bool hidden = false, offeredAgain = true;
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXAdvancedDiffDlg>([&](CMOXAdvancedDiffDlg& d) {
                d.m_buttonAdvanced->click();
                hidden = d.m_frameAdvanced->isHidden();
                offeredAgain = d.m_buttonAdvanced->isEnabled();
                d.reject();
            })});
            const QStringList shown = driver.Run([&]() { MOXOpeners::Ask<CMOXAdvancedDiffOpener>(request); });
            QCOMPARE(shown, QStringList{row.shown});
            QVERIFY(hidden);
            QVERIFY(!offeredAgain);
        }
    }

    // The saved layout: written as version 1 with the size and the branched
    // list's columns; version 1 needs both segments, version 0 the size
    // alone; another version or segment count restores nothing.
    void savedLayout() {
        struct Row {
            const char* value;
            bool size;
            bool columns;
        };
        const Row rows[] = {
            {"1|700,500|0,90;1,40;2,200;|", true, true}, {"0|700,500|", true, false},
            {"1|700,500|", false, false},                {"0|700,500|0,90;1,40;2,200;|", false, false},
            {"2|700,500|0,90;1,40;2,200;|", false, false},
        };
        for (const Row& row : rows) {
            CMOXAdvancedDiffDlg dialog(nullptr, "Main", "Main/a.txt", "1", false, CZQString(), false,
                                       kMOXFileTypeText, CZQString(), nullptr);
            dialog.m_frameAdvanced->show();
            dialog.resize(400, 300);
            for (int column = 0; column < 3; ++column) dialog.m_listBranchedFile->setColumnWidth(column, 70);
            CMOXDialogConfiguration_Parts layout(&dialog);
            QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQString(row.value)));
            QVERIFY2((dialog.width() == 700 && dialog.height() == 500) == row.size, row.value);
            QVERIFY2((dialog.m_listBranchedFile->columnWidth(0) == 90) == row.columns, row.value);
        }
        CMOXAdvancedDiffDlg dialog(nullptr, "Main", "Main/a.txt", "1", false, CZQString(), false, kMOXFileTypeText,
                                   CZQString(), nullptr);
        dialog.m_frameAdvanced->show();
        dialog.setMinimumSize(0, 0);
        dialog.resize(620, 410);
        const int widths[] = {150, 60, 300};
        for (int column = 0; column < 3; ++column) dialog.m_listBranchedFile->setColumnWidth(column, widths[column]);
        CMOXDialogConfiguration_Parts layout(&dialog);
        QCOMPARE(QString(layout.BuildCurrentConfiguration().GetSafeStringPtr()),
                 QString("1|620,410|0,150;1,60;2,300;|"));
    }

    // The mainline of a repository path: the first component of its folder.
    void baseMainlineName() {
        struct Row {
            const char* path;
            const char* mainline;
        };
        const Row rows[] = {{"Main/sub/a.txt", "Main"}, {"Main\\sub\\a.txt", "Main"}, {"Main/a.txt", "Main"},
                            {"a.txt", ""},          {"/Main/a.txt", ""}};
        for (const Row& row : rows)
            QCOMPARE(QString(CMOXAdvancedDiffDlg::getBaseMainlineName(row.path).GetSafeStringPtr()),
                     QString(row.mainline));
    }

    // A picture of the dialog when TMOX_SCREENSHOT_DIR is set.
    void picture() {
        const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
        if (folder.isEmpty()) QSKIP("TMOX_SCREENSHOT_DIR not set");
        Session s(kSeed);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        CMOXAdvancedDiffDlg dialog(&s.doc, "Dev", "Main/a.txt", "1", false, CZQString(), false, kMOXFileTypeText,
                                   CZQString(), nullptr);
        dialog.slotAdvanced();
        dialog.show();
        QVERIFY(dialog.grab().save(QDir(folder).filePath("advanced-diff.png")));
    }
};

TMOX_QTEST_CLASS(CMOXAdvancedDiffDlgTest)
#include "CMOXAdvancedDiffDlg_test.moc"
