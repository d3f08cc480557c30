// The check-in options a document management host asks for with the
// integration's check-in dialog alone: without a connection context nothing
// is asked; a closed dialog or a missing path leaves every output as it
// was; an accepted one hands back the comment, the changelist and the
// linked tracker items.
#include <QtTest>

#include <QApplication>
#include <QTextEdit>

#include "foundation/containers/CZQStringList.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "integration/dialogs/CZazoCheckInDlg.h"
#include "integration/jni/CCommandAndControl_jni.h"
#include "records/CMOXAttachAction.h"
#include "support/RunProgram.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

struct Outputs {
    uint32_t changelist = 7;
    CZQString tracker{"t"}, defects{"d"}, testCases{"c"}, others{"o"}, comment{"m"};

    bool Ask(CCommandAndControl_jni& adapter, const CZQStringList& paths) {
        return adapter.jniCmisGetCheckInOptions(CZQString("Demo"), paths, changelist, tracker, defects, testCases,
                                                others, comment);
    }
    bool Untouched() const {
        return changelist == 7 && tracker == CZQString("t") && defects == CZQString("d") &&
               testCases == CZQString("c") && others == CZQString("o") && comment == CZQString("m");
    }
};

struct Paths {
    CZQStringList list;
    explicit Paths(const char* first) {
        if (first) list.AddStringToList(CZQString(first));
    }
    operator const CZQStringList&() const { return list; }
};

}  // namespace

class CmisCheckInOptionsTest : public QObject {
    Q_OBJECT
private slots:
    void withoutContextAsksNothing() {
        CCommandAndControl_jni adapter;
        Outputs out;
        QVERIFY(out.Ask(adapter, Paths("Demo/src")));
        QVERIFY(out.Untouched());
    }

    void closedOrPathlessLeavesOutputs() {
        CCommandAndControl_jni adapter;
        QVERIFY(adapter.jniZazoInitialize("IntelliJ IDEA", 0, 0));
        Outputs out;
        QVERIFY(!out.Ask(adapter, Paths(nullptr)));
        QVERIFY(out.Untouched());
        bool shown = false;
        tmoxqtest::Driver driver({[&](QWidget* modal) {
            if (qstrcmp(modal->metaObject()->className(), "CZazoCheckInDlg") != 0) return false;
            shown = true;
            QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
            return true;
        }});
        bool accepted = true;
        driver.Run([&] { accepted = out.Ask(adapter, Paths("Demo/src")); });
        QVERIFY(shown);
        QVERIFY(!accepted);
        QVERIFY(out.Untouched());
    }

    void acceptedGivesCommentAndChangelist() {
        CCommandAndControl_jni adapter;
        QVERIFY(adapter.jniZazoInitialize("IntelliJ IDEA", 0, 0));
        Outputs out;
        bool shown = false;
        tmoxqtest::Driver driver({[&](QWidget* modal) {
            if (qstrcmp(modal->metaObject()->className(), "CZazoCheckInDlg") != 0) return false;
            shown = true;
            const QList<QTextEdit*> edits = modal->findChildren<QTextEdit*>();
            for (QTextEdit* edit : edits) edit->setPlainText(QStringLiteral("for the archive"));
            QMetaObject::invokeMethod(modal, "accept", Qt::QueuedConnection);
            return true;
        }});
        bool accepted = false;
        driver.Run([&] { accepted = out.Ask(adapter, Paths("Demo/src")); });
        QVERIFY(shown);
        QVERIFY(accepted);
        QCOMPARE(out.comment, CZQString("for the archive"));
        QCOMPARE(out.changelist, uint32_t(0xFFFFFFFFu));
        // No links chosen: the item lists are empty, the tracker name untouched.
        QVERIFY(out.defects.IsEmpty() && out.testCases.IsEmpty() && out.others.IsEmpty());
        QCOMPARE(out.tracker, CZQString("t"));
    }

    // The tracker items the user linked in the dialog come back by kind, in
    // the order linked, ";" between them; the tracker is the first link's
    // connection name.
    void linkedTrackerItemsByKind() {
        CCommandAndControl_jni adapter;
        QVERIFY(adapter.jniZazoInitialize("IntelliJ IDEA", 0, 0));
        struct Link {
            uint32_t kind;
            int32_t number;
            const char* tracker;
        };
        const Link links[] = {
            {CMOXAttachAction::kItemKindDefect, 5, "Tracker A"},
            {CMOXAttachAction::kItemKindTestCase, 7, "Tracker B"},
            {CMOXAttachAction::kItemKindDefect, 3, "Tracker A"},
            {CMOXAttachAction::kItemKindRequirement, 9, "Tracker A"},
            {CMOXAttachAction::kItemKindDefect, 12, "Tracker A"},
        };
        tmoxqtest::Driver driver({[&](QWidget* modal) {
            auto* dialog = qobject_cast<CZazoCheckInDlg*>(modal);
            if (!dialog) return false;
            // What the attach dialog leaves after the user's choice.
            for (const Link& link : links) {
                auto* action = new CMOXAttachAction();
                action->m_itemKind = link.kind;
                action->m_itemNumber = link.number;
                action->m_trackerDatabase.SetConnectionName(CZQString(link.tracker));
                // The tracker's project has a name of its own: not the one given back.
                action->m_trackerDatabase.SetZQDatabaseName(CZQString("Tracker Project"));
                dialog->m_attach->AttachActions().AddAttachActionToList(action);
            }
            QMetaObject::invokeMethod(modal, "accept", Qt::QueuedConnection);
            return true;
        }});
        Outputs out;
        bool accepted = false;
        driver.Run([&] { accepted = out.Ask(adapter, Paths("Demo/src")); });
        QVERIFY(accepted);
        QCOMPARE(out.tracker, CZQString("Tracker A"));
        QCOMPARE(out.defects, CZQString("5;3;12"));
        QCOMPARE(out.testCases, CZQString("7"));
        QCOMPARE(out.others, CZQString("9"));
    }

    // A host of the Eclipse family keeps no Qt application of its own
    // between calls: with the bridge's application, and with none once the
    // host has ended the bridge, the call has one for its dialog, which is
    // answered, and the options come back (the host program is ended if it
    // shows nothing for a while).
    void anEclipseHostIsAskedInAnApplication_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("between");
        QTest::newRow("bridge running") << "running" << "yes";
        QTest::newRow("bridge ended") << "ended" << "no";
    }
    void anEclipseHostIsAskedInAnApplication() {
        QFETCH(QString, mode);
        QFETCH(QString, between);
        const tmoxtest::ProgramResult run = tmoxtest::RunProgram(TMOX_CMIS_HOST, {mode.toStdString()});
        const QString out = QString::fromStdString(run.out);
        QVERIFY2(run.exitCode == 0, (run.out + run.err).c_str());
        QVERIFY2(out.contains("application between calls: " + between +
                              "\naccepted: yes\ncomment: from the host\n"),
                 run.out.c_str());
    }
};

TMOX_QTEST_CLASS(CmisCheckInOptionsTest)
#include "CmisCheckInOptions_test.moc"
