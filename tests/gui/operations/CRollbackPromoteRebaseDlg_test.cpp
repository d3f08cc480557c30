// The first step of rolling back a promote: the branches it went to, sorted,
// each entry with its text as tool tip; the combo box at least 150 pixels
// wide and as wide as the chosen entry, never wider than its row.
#include "gui/operations/CRollbackPromoteRebaseDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QTextEdit>
#include <QtTest>
#include <algorithm>

#include "gui/framework/dialogs/CMOXComboBox.h"
#include "records/CMOXBranch.h"
#include "records/CMOXUserDetail.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

CMOXBranch* Branch(const char* name, uint32_t id) {
    auto* branch = new CMOXBranch();
    branch->m_name = CZQString(name);
    branch->m_type = 1;
    branch->SetDBRecordID(id);
    return branch;
}

}  // namespace

class CRollbackPromoteRebaseDlgTest : public QObject {
    Q_OBJECT

private slots:
    void theSourceComboFitsTheChosenBranch() {
        auto* branches = new CMOXBranchList();
        const QString longName = QStringLiteral("Release-candidate-of-the-desktop-client-for-the-spring");
        branches->AddMOXBranchToList(Branch(longName.toUtf8().constData(), 5));
        branches->AddMOXBranchToList(Branch("Dev", 6));
        auto* users = new CMOXUserDetailList();
        auto* user = new CMOXUserDetail();
        user->m_userName = "ann";
        users->AddMOXUserDetailToList(user);
        CRollbackPromoteRebaseDlg dialog(nullptr, nullptr, branches, CZQString("Main"), users, 0);
        dialog.resize(700, 300);
        QStringList entries, tips;
        int least = 0, most = 0, hint = -1, room = 0;
        tmoxqtest::Driver driver({tmoxqtest::On<CRollbackPromoteRebaseDlg>([&](CRollbackPromoteRebaseDlg& d) {
            auto* combo = qobject_cast<CMOXComboBox*>(d.m_comboPromoteFrom);
            if (combo) {
                for (int row = 0; row < combo->count(); ++row) {
                    entries << combo->itemText(row);
                    tips << combo->itemData(row, Qt::ToolTipRole).toString();
                }
                // The short entry chosen.
                combo->setCurrentIndex(0);
                least = combo->minimumWidth();
                most = combo->maximumWidth();
                hint = combo->GetWidthHint();
                room = d.m_editComments->width() - d.m_labelPromoteFrom->width();
            }
            d.reject();
        })});
        driver.Run([&] { dialog.exec(); });
        QVERIFY(driver.Done());
        QCOMPARE(entries, (QStringList{"Dev", longName}));
        QCOMPARE(tips, entries);
        QCOMPARE(least, 150);
        // The short entry's width (150 at least), not the long one's.
        QVERIFY2(hint > 0 && hint < room, qPrintable(QStringLiteral("hint %1, room %2").arg(hint).arg(room)));
        QCOMPARE(most, std::max(150, hint));
    }
};

TMOX_QTEST_CLASS(CRollbackPromoteRebaseDlgTest)
#include "CRollbackPromoteRebaseDlg_test.moc"
