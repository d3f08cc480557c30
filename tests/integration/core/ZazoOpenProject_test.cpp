// The open project remembered across contexts (a later context without
// project data takes it, one with its own keeps it; closing forgets it) and
// the host tests on a context's caller name.
#include <QtTest>

#include "integration/core/CConnectionContext.h"
#include "integration/core/ZazoOpenProject.h"
#include "support/qt/QtTestMain.h"

namespace {
// Follows one remembered project through opening, filling in later contexts and closing, then runs
// the three caller tests over a table of host names. The open project is state shared by the
// functions of ZazoOpenProject and outlives a single context, so the first slot clears it before
// it starts and closes it before it ends. Q turns the library's string into a QString by its
// stored length, so that QCOMPARE can print it.
QString Q(const CZQString& s) { return QString::fromUtf8(s.GetSafeStringPtr(), static_cast<int>(s.GetLength())); }
}  // namespace

class ZazoOpenProjectTest : public QObject {
    Q_OBJECT

private slots:
    void aLaterContextTakesTheOpenProject() {
        using namespace ZazoOpenProject;
        // Opening with a null context leaves no project open, which gives the test a known start.
        ProjectOpened(nullptr);
        QVERIFY(!IsProjectOpen());
        CConnectionContext opener(CZQString("Eclipse"), true);
        opener.SetProjectName(CZQString("Web"));
        opener.SetLocalProjPath(CZQString("/home/ann/web"));
        ProjectOpened(&opener);
        QVERIFY(IsProjectOpen());

        CConnectionContext later(CZQString("Eclipse"), true);
        SetToOpenProjectInfoIfNeeded(&later);
        QCOMPARE(Q(later.GetProjectName()), QStringLiteral("Web"));
        QCOMPARE(Q(later.GetLocalProjPath()), QStringLiteral("/home/ann/web"));

        CConnectionContext own(CZQString("Eclipse"), true);
        own.SetProjectName(CZQString("Docs"));
        SetToOpenProjectInfoIfNeeded(&own);
        QCOMPARE(Q(own.GetProjectName()), QStringLiteral("Docs"));
        // Name and path are filled in one by one: this context keeps its own name "Docs" but had
        // no path, so it takes the open project's.
        QCOMPARE(Q(own.GetLocalProjPath()), QStringLiteral("/home/ann/web"));

        ProjectClosed();
        QVERIFY(!IsProjectOpen());
        CConnectionContext afterClose(CZQString("Eclipse"), true);
        SetToOpenProjectInfoIfNeeded(&afterClose);
        QCOMPARE(Q(afterClose.GetProjectName()), QString());
        SetToOpenProjectInfoIfNeeded(nullptr);
    }

    void hostTests() {
        using namespace ZazoOpenProject;
        const struct {
            const char* host;
            bool visualStudio, delphi, access;
        } rows[] = {
            {"Microsoft Visual C++", true, false, false},
            {"VsScc", true, false, false},
            {"VssProvider", true, false, false},
            {"vsscc", false, false, false},
            {"Microsoft Visual C++ 6", false, false, false},
            {"Borland tsccprovider 7", false, true, false},
            {"MICROSOFT ACCESS 2010", false, false, true},
            {"Eclipse", false, false, false},
        };
        for (const auto& row : rows) {
            CConnectionContext context{CZQString(row.host), true};
            // The host name is the failure message, since all rows share one loop.
            QVERIFY2(IsCallerVisualStudio(&context) == row.visualStudio, row.host);
            QVERIFY2(IsCallerDelphi(&context) == row.delphi, row.host);
            QVERIFY2(IsCallerMSAccess(&context) == row.access, row.host);
        }
        // Without a context each of the three tests answers false.
        QVERIFY(!IsCallerVisualStudio(nullptr) && !IsCallerDelphi(nullptr) && !IsCallerMSAccess(nullptr));
    }
};

TMOX_QTEST_CLASS(ZazoOpenProjectTest)
#include "ZazoOpenProject_test.moc"
