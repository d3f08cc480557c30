// The history details dialog on its own: the bare form (nothing to edit), and
// a custom field change whose long value, cut by its column, is shown whole
// in the row's tool tip.
#include "gui/panes/history/CMOXHistoryDetailsDlg.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include "HistoryServer.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXEventKinds.h"
#include "support/qt/QtTestMain.h"

class CMOXHistoryDetailsDlgTest : public QObject {
    Q_OBJECT

private slots:
    void theBareFormEditsNothing() {
        CMOXHistoryDetailsDlg dialog;
        QVERIFY(dialog.m_buttonEditOK);
        QVERIFY(!dialog.m_buttonEditOK->isEnabled());
        QVERIFY(dialog.m_peditComments->isReadOnly());
    }

    void aCutCustomFieldValueShowsWholeInItsToolTip() {
        HistoryServer server("author Main/a.txt 1 ann one\n",
                             {"file Main/a.txt text 1 86400 one\\n", "customfield 8 1 1 R Reviewer"});
        QVERIFY2(server.ok, server.error().c_str());
        const QString longText(300, QLatin1Char('w'));
        CMOXEventCustomFieldChanged event;
        auto* now = new CMOXCustomFieldValueList;
        auto* value = new CMOXCustomFieldValue(kMOXCustomFieldTypeText, 8);
        value->SetText(CZQString(longText.toUtf8().constData()));
        now->AddCustomFieldValue(value);
        event.SetNewValues(now);
        CMOXHistoryDetailsDlg dialog(&server.doc, nullptr, nullptr);
        dialog.SetDetails(&event, CZQString("Main"), CZQString("Main/a.txt"));
        dialog.resize(500, 400);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.m_treeCustomFields->topLevelItemCount(), 1);
        QTreeWidgetItem* row = dialog.m_treeCustomFields->topLevelItem(0);
        QVERIFY(dynamic_cast<CMOXTreeWidgetItem*>(row));
        QCOMPARE(row->text(0), QStringLiteral("Reviewer"));
        dialog.m_treeCustomFields->header()->resizeSection(1, 60);
        QVERIFY(row->data(1, Qt::ToolTipRole).toString().contains(longText));
        // A name that fits its column has no tool tip.
        QVERIFY(!row->data(0, Qt::ToolTipRole).toString().contains(QStringLiteral("Reviewer")));
    }
};

TMOX_QTEST_CLASS(CMOXHistoryDetailsDlgTest)
#include "CMOXHistoryDetailsDlg_test.moc"
