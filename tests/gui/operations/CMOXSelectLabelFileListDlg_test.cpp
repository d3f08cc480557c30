// The select labelled files dialog through the devserver: a label's files
// fetched page by page (the server answers 202 while more follow), every
// page in the tree in sorted order, the count text, and copies of the
// picked versions in the caller's list.
#include "gui/operations/CMOXSelectLabelFileListDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "gui/framework/widgets/CMOXTreeWidget.h"
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "protocol/CMOXRequestLabelQuery.h"
#include "records/CMOXEnhancedLabel.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;

// count files, all labelled Rel.
std::vector<std::string> Seed(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        const std::string path = "Main/f" + std::to_string(1000 + count - i) + ".txt";
        lines.push_back("file " + path + " text 1 0 x");
        lines.push_back("label Rel " + path + " 1");
    }
    return lines;
}

// The seeded label Rel as the labels list gives it.
std::unique_ptr<CMOXEnhancedLabel> Rel(Session& s) {
    CMOXEnhancedLabelList* raw = nullptr;
    bool pending = false;
    s.doc.Comms()->GetEnhancedLabelList(raw, pending, "Main", "Main", CZQString());
    std::unique_ptr<CMOXEnhancedLabelList> labels(raw);
    std::unique_ptr<CMOXEnhancedLabel> rel;
    for (uint32_t i = 1; labels && i <= labels->GetCount(); ++i)
        if (labels->FetchMOXLabelAt(i)->m_name == "Rel") rel.reset(labels->FetchMOXLabelAt(i)->Clone());
    if (labels) labels->EmptyListAndDeleteContents();
    return rel;
}

}  // namespace

class CMOXSelectLabelFileListDlgTest : public QObject {
    Q_OBJECT

private slots:
    // One page, exactly a page, and pages past it: every file in the tree.
    void pages() {
        const struct Row {
            int files;
            int requests;
        } rows[] = {{10, 1}, {50, 1}, {51, 2}, {120, 3}};
        for (const Row& row : rows) {
            Session s(Seed(row.files));
            QVERIFY(s.ok);
            std::unique_ptr<CMOXEnhancedLabel> rel = Rel(s);
            QVERIFY(rel);
            CMOXEnhancedLabelFileList picked;
            std::unique_ptr<CMOXSelectLabelFileListDlg> dialog;
            const QStringList shown = tmoxqtest::MessagesDuring([&] {
                dialog.reset(new CMOXSelectLabelFileListDlg(&s.doc, nullptr, rel.get(), picked, 0));
            });
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QCOMPARE(dialog->m_treewidgetFiles->topLevelItemCount(), row.files);
            QCOMPARE(int(s.record.Count(CMOXRequestGetLabelFiles::kType)), row.requests);
            QCOMPARE(dialog->m_treewidgetFiles->topLevelItem(0)->text(2), QString("f1001.txt"));
            QCOMPARE(dialog->windowTitle(), QString("Select Files to Attach"));
            QCOMPARE(dialog->m_labelFileCounts->text(), QString("0 of %1 files selected").arg(row.files));
            QVERIFY(!dialog->m_buttonSelect->isEnabled());
            for (int i = 0; i < 3; ++i) dialog->m_treewidgetFiles->topLevelItem(i)->setSelected(true);
            QCOMPARE(dialog->m_labelFileCounts->text(), QString("3 of %1 files selected").arg(row.files));
            dialog->accept();
            QCOMPARE(int(picked.GetCount()), 3);
            picked.EmptyListAndDeleteContents();
        }
    }

    // No label: nothing fetched, 0 of 0, Select disabled.
    void noLabel() {
        CMOXEnhancedLabelFileList picked;
        CMOXSelectLabelFileListDlg dialog(nullptr, nullptr, nullptr, picked, 2);
        QCOMPARE(dialog.m_labelFileCounts->text(), QString("0 of 0 files selected"));
        QVERIFY(!dialog.m_buttonSelect->isEnabled());
        QCOMPARE(dialog.m_buttonSelect->text(), QString("Add to Code Review"));
    }

    // Every control is found by its name and tells a screen reader what it is.
    void controlsAreNamedAndDescribed() {
        CMOXEnhancedLabelFileList picked;
        CMOXSelectLabelFileListDlg dialog(nullptr, nullptr, nullptr, picked, 0);
        for (const char* name :
             {"m_labelName", "m_editName", "m_labelDescription", "m_editDescription", "m_treewidgetFiles",
              "m_labelFileCounts", "m_buttonSelect", "m_buttonCancel"}) {
            const QWidget* control = dialog.findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY2(control, name);
            QVERIFY2(!control->accessibleName().isEmpty(), name);
            QVERIFY2(!control->accessibleDescription().isEmpty(), name);
        }
    }
};

TMOX_QTEST_CLASS(CMOXSelectLabelFileListDlgTest)
#include "CMOXSelectLabelFileListDlg_test.moc"
