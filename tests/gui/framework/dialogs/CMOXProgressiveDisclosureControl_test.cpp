// The dialog's disclosure section: the icon set's arrows whatever the form
// passes, one connection however often Init runs, and the dialog growing and
// shrinking by the section's height (a fixed height kept fixed).
#include <QCheckBox>
#include <QVBoxLayout>
#include <QtTest>

#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "support/qt/QtTestMain.h"

namespace {

// Shows a dialog with a collapsible section and checks that toggling the section changes the
// dialog's height by the amount the control itself reports. SectionDialog puts one check box above
// the control and four inside it, so the section has real height to gain and lose. The main test
// reads the height difference before each toggle, toggles, lets the event loop run and then
// compares heights. Solid red pixmaps passed as arrows act as a marker: a red pixel in a grab of
// the control would mean they were drawn.
class SectionDialog : public CMOXDialog {
public:
    SectionDialog(CMOXClientDoc* doc, bool fixedHeight, bool resizeFlag) : CMOXDialog(doc, kMOXDialogType_None) {
        // Both flags are members inherited from CMOXDialog; with m_fixedHeight set, the test
        // expects minimum and maximum height to be equal after the resize.
        m_fixedHeight = fixedHeight;
        m_disclosureResize = resizeFlag;
        auto* outer = new QVBoxLayout(this);
        outer->addWidget(new QCheckBox("above", this));
        QPixmap red(16, 16);
        red.fill(Qt::red);
        control = new CMOXProgressiveDisclosureControl(this, nullptr, QString(), red, red);
        auto* inner = new QVBoxLayout(control);
        for (int i = 0; i < 4; ++i) inner->addWidget(new QCheckBox(QString("option %1").arg(i), control));
        outer->addWidget(control);
        outer->addStretch();
    }
    CMOXProgressiveDisclosureControl* control;
};

// The match is exact, so a blended shade of red does not count; an empty image gives false because
// the loops never run.
bool HasRed(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(Qt::red)) return true;
    return false;
}

}  // namespace

class CMOXProgressiveDisclosureControlTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    void theDialogFollowsTheSection_data() {
        QTest::addColumn<bool>("fixedHeight");
        QTest::addColumn<bool>("resizeFlag");
        QTest::addColumn<int>("inits");
        QTest::newRow("connected once by one Init") << false << true << 1;
        // A doubled connection would apply the growth twice, giving before + 2 * difference
        // instead of before + difference.
        QTest::newRow("Init twice connects once") << false << true << 2;
        QTest::newRow("fixed height") << true << true << 1;
    }
    void theDialogFollowsTheSection() {
        QFETCH(bool, fixedHeight);
        QFETCH(bool, resizeFlag);
        QFETCH(int, inits);
        CMOXClientDoc doc;
        SectionDialog dialog(&doc, fixedHeight, resizeFlag);
        for (int i = 0; i < inits; ++i) dialog.control->Init("Changelist options", &dialog);
        QCOMPARE(dialog.control->GetLabelText(), QString("Changelist options"));
        dialog.control->Init(QString(), &dialog);
        QCOMPARE(dialog.control->GetLabelText(), QString("Changelist options"));
        dialog.resize(300, 120);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(!dialog.control->IsExpanded());
        QVERIFY(!HasRed(dialog.control->grab().toImage()));
        const int before = dialog.height();
        // Has to be read while still collapsed, since it describes the coming change.
        const int difference = dialog.control->ExpandedCollapsedHeightDifferential();
        QVERIFY(difference > 0);
        dialog.control->SetExpanded(true);
        // Layout and resize events are posted, so the height is compared only after they have been
        // delivered.
        QCoreApplication::processEvents();
        QCOMPARE(dialog.height(), resizeFlag ? before + difference : before);
        if (fixedHeight) QCOMPARE(dialog.minimumHeight(), dialog.maximumHeight());
        const int collapse = dialog.control->ExpandedCollapsedHeightDifferential();
        const int expanded = dialog.height();
        dialog.control->SetExpanded(false);
        QCoreApplication::processEvents();
        QCOMPARE(dialog.height(), resizeFlag ? expanded - collapse : before);
        QVERIFY(!HasRed(dialog.control->grab().toImage()));
    }

    // A plain disclosure control's signals do not resize a dialog.
    void onlyTheDialogsOwnControlsResizeIt() {
        CMOXClientDoc doc;
        SectionDialog dialog(&doc, false, true);
        auto* plain = new CVRQProgressiveDisclosureControl(&dialog, "plain", "x", QPixmap(), QPixmap(), false);
        connect(plain, &CVRQProgressiveDisclosureControl::aboutToExpand, &dialog,
                &CMOXDialog::slotProgressiveDisclosureAboutToExpand);
        dialog.layout()->addWidget(plain);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const int before = dialog.height();
        // Called directly and not through a signal, so QObject::sender() is null inside the slot;
        // the height must stay as it was.
        dialog.slotProgressiveDisclosureAboutToExpand();
        QCOMPARE(dialog.height(), before);
        // Passing no dialog has to be tolerated; reaching the end of the test is the check.
        dialog.control->ConnectSignalsToCMOXDialog(nullptr);
    }
};

TMOX_QTEST_CLASS(CMOXProgressiveDisclosureControlTest)
#include "CMOXProgressiveDisclosureControl_test.moc"
