// The issue tracker's file references as location records, the list's
// display texts and flags, and its groups by mainline and branch.
#include <QtTest>

#include <memory>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQGrowString.h"
#include "integration/paths/CZazoLocationData.h"
#include "support/qt/QtTestMain.h"

namespace {

QString Q(const CZQString& s) { return QString::fromUtf8(s.GetSafeStringPtr(), static_cast<int>(s.GetLength())); }

// The fields are filled by ParseLocationInfo, so it is called before the record is handed out. The
// caller owns the result: parsing() keeps it in a unique_ptr, and Fill gives it to a list.
CZazoLocationData* Parsed(const char* reference) {
    auto* d = new CZazoLocationData_Brindel(CZQString(reference));
    d->ParseLocationInfo();
    return d;
}

// The list takes over each record it accepts and deletes it when emptied, so nothing is freed
// here. Insertion order matters, as the first record of a branch decides where its group comes.
void Fill(CZazoLocationDataList& list, const QStringList& references) {
    for (const QString& r : references) {
        const QByteArray bytes = r.toUtf8();
        QVERIFY(list.AddZazoLocationDataToList(Parsed(bytes.constData())));
    }
}

// The given references of each group, "|" between groups.
QString Groups(const CZazoLocationDataList& list) {
    CZazoLocationDataGroupedByBranch groups;
    list.GetLocationDataGroupedByBranch(groups);
    QStringList out;
    // Groups and their members are counted from 1 up to and including GetCount(), unlike Qt's
    // containers.
    for (uint32_t g = 1; g <= groups.GetCount(); ++g) {
        QStringList members;
        const CZazoLocationDataListShared* group = groups.FetchZazoLocationDataListAt(g);
        for (uint32_t i = 1; i <= group->GetCount(); ++i)
            members << Q(group->FetchZazoLocationDataAt(i)->GetGivenReference());
        out << members.join(",");
    }
    return out.join("|");
}

}  // namespace

class CZazoLocationDataTest : public QObject {
    Q_OBJECT

private slots:
    void parsing_data() {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QStringList>("fields");  // mainline, branch, repository, file, local path
        // The first "::" ends the branch "Dev" and the second starts the local path. Between them,
        // "Main/src/a.c" splits at its last slash into repository "Main/src" and file "a.c", and
        // its first part is the mainline.
        QTest::newRow("three parts") << "Dev::Main/src/a.c::/home/ann/w/a.c"
                                     << QStringList{"Main", "Dev", "Main/src", "a.c", "/home/ann/w/a.c"};
        // Without a second "::" the mainline stays empty, even though the server path still begins
        // with "Main".
        QTest::newRow("two parts: no mainline") << "Dev::Main/src/a.c"
                                                << QStringList{"", "Dev", "Main/src", "a.c", ""};
        QTest::newRow("backslash before the name") << "Dev::Main/src\\a.c::C:\\w\\a.c"
                                                   << QStringList{"Main", "Dev", "Main/src", "a.c", "C:\\w\\a.c"};
        // The leading slash is skipped when the mainline is taken, giving "Main", but it stays in
        // the repository, "/Main".
        QTest::newRow("leading slash") << "Main::/Main/a.c::x" << QStringList{"Main", "Main", "/Main", "a.c", "x"};
        // Only the first two "::" separate fields, so whatever follows the second belongs to the
        // local path unchanged.
        QTest::newRow("local path keeps its ::") << "B::Main/a.c::/p::q"
                                                 << QStringList{"Main", "B", "Main", "a.c", "/p::q"};
        QTest::newRow("no separator") << "/home/ann/a.c" << QStringList{"", "", "", "", ""};
        QTest::newRow("empty") << "" << QStringList{"", "", "", "", ""};
    }
    void parsing() {
        QFETCH(QString, reference);
        QFETCH(QStringList, fields);
        const QByteArray bytes = reference.toUtf8();
        std::unique_ptr<CZazoLocationData> d(Parsed(bytes.constData()));
        // The reference is kept exactly as given, even when it has no separator and all the other
        // fields stay empty.
        QCOMPARE(Q(d->GetGivenReference()), reference);
        QCOMPARE((QStringList{Q(d->GetMainline()), Q(d->GetBranch()), Q(d->GetRepository()), Q(d->GetFileName()),
                              Q(d->GetLocalPath())}),
                 fields);
    }

    void anEmptyList() {
        CZazoLocationDataList list;
        QCOMPARE(Q(list.GetUniqueMainlineName()), QString());
        // With no records there is no single branch or path to name, so these two give their
        // placeholders, while the mainline is simply empty.
        QCOMPARE(Q(list.GetBranchNameForDisplay()), QString("<Multiple branches>"));
        QCOMPARE(Q(list.GetLocalPathForDisplay()), QString("<Working directories>"));
        // Starts with old text to show that the call replaces the target's content even when there
        // is nothing to write.
        CZQGrowString text("junk");
        list.GetServerPathsForDisplay(text);
        QCOMPARE(Q(text), QString());
        QCOMPARE(Groups(list), QString());
        QVERIFY(!list.AddZazoLocationDataToList(nullptr));
        QCOMPARE(list.FetchZazoLocationDataAt(1), static_cast<CZazoLocationData*>(nullptr));
    }

    // Display texts and groups over a table of request lists.
    void listsAndGroups_data() {
        QTest::addColumn<QStringList>("references");
        QTest::addColumn<QString>("mainline");
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QString>("localPath");
        QTest::addColumn<QString>("serverPaths");
        QTest::addColumn<QString>("groups");
        QTest::newRow("one branch, two local paths")
            << QStringList{"Dev::Main/a.c::/w1/a.c", "Dev::Main/b.c::/w2/b.c"} << "Main" << "Dev"
            << "<Working directories>" << "Main/a.c, Main/b.c" << "Dev::Main/a.c::/w1/a.c,Dev::Main/b.c::/w2/b.c";
        // Empty values count as equal: both local paths are "", so the display is empty too and
        // not the "<Working directories>" placeholder.
        QTest::newRow("two-part references agree, no mainline")
            << QStringList{"Dev::Main/a.c", "Dev::Main/b.c"} << "" << "Dev" << "" << "Main/a.c, Main/b.c"
            << "Dev::Main/a.c,Dev::Main/b.c";
        // Branch names are compared with case, so "Dev" and "dev" form two groups. The third
        // record joins the first group although another lies between them; groups come in the
        // order of their first record.
        QTest::newRow("branches differing in case")
            << QStringList{"Dev::Main/a.c::/w", "dev::Main/b.c::/w", "Dev::Main/c.c::/w"} << "Main"
            << "<Multiple branches>" << "/w" << "Main/a.c, Main/b.c, Main/c.c"
            << "Dev::Main/a.c::/w,Dev::Main/c.c::/w|dev::Main/b.c::/w";
        // All three records say branch "A", yet the display is "<Multiple branches>": the same
        // name under "One" and "Two" means two different branches, and two groups.
        QTest::newRow("two mainlines")
            << QStringList{"A::One/a.c::/w", "A::Two/b.c::/w", "A::One/c.c::/w"} << "" << "<Multiple branches>"
            << "/w" << "One/a.c, Two/b.c, One/c.c" << "A::One/a.c::/w,A::One/c.c::/w|A::Two/b.c::/w";
        // The first record has no branch, so its group has no key yet. "Dev" joins it and gives it
        // one, "Rel" then needs a second group, and the last "Dev" finds the first again. The
        // empty server path is left out of the text.
        QTest::newRow("an unparsed first record opens a group the next one keys")
            << QStringList{"/home/a.c", "Dev::Main/b.c::/w", "Rel::Main/c.c::/w", "Dev::Main/d.c::/w"} << ""
            << "<Multiple branches>" << "<Working directories>" << "Main/b.c, Main/c.c, Main/d.c"
            << "/home/a.c,Dev::Main/b.c::/w,Dev::Main/d.c::/w|Rel::Main/c.c::/w";
    }
    void listsAndGroups() {
        QFETCH(QStringList, references);
        QFETCH(QString, mainline);
        QFETCH(QString, branch);
        QFETCH(QString, localPath);
        QFETCH(QString, serverPaths);
        QFETCH(QString, groups);
        CZazoLocationDataList list;
        Fill(list, references);
        QCOMPARE(Q(list.GetUniqueMainlineName()), mainline);
        QCOMPARE(Q(list.GetBranchNameForDisplay()), branch);
        QCOMPARE(Q(list.GetLocalPathForDisplay()), localPath);
        CZQGrowString text;
        list.GetServerPathsForDisplay(text);
        QCOMPARE(Q(text), serverPaths);
        QCOMPARE(Groups(list), groups);
        CZQStringList original;
        original.AddStringToList("junk");
        list.GetOriginalFilenameList(original);
        QCOMPARE(original.GetCount(), static_cast<uint32_t>(references.size()));
        // Unparsed references must come back too, in the order they were added; the + 1 turns Qt's
        // index into the list's.
        for (int i = 0; i < references.size(); ++i) QCOMPARE(Q(*original.GetStringAt(uint32_t(i) + 1)), references[i]);
    }

    void serverPathsSkipEmptyOnes() {
        CZazoLocationDataList list;
        // The empty reference is still a record in the list, but it has no server path. It must
        // yield neither an empty entry nor a stray ", " in the text.
        Fill(list, {"", "Dev::Main/a.c"});
        CZQStringList paths;
        paths.AddStringToList("junk");
        list.GetServerPathsList(paths);
        QCOMPARE(paths.GetCount(), 1u);
        QCOMPARE(Q(*paths.GetStringAt(1)), QString("Main/a.c"));
        CZQGrowString text;
        list.GetServerPathsForDisplay(text);
        QCOMPARE(Q(text), QString("Main/a.c"));
    }

    // A cleared flag stays cleared until the list is emptied; groups leave
    // the records to the list they came from.
    void emptyingAndOwnership() {
        CZazoLocationDataList list;
        Fill(list, {"A::M/a.c::/w", "B::M/b.c::/w", "A::M/c.c::/w"});
        QVERIFY(!list.IsSameBranch());
        {
            // This scope ends before the list is checked again. If the groups deleted their
            // records on destruction, the list would be left with dangling pointers.
            CZazoLocationDataGroupedByBranch groups;
            list.GetLocationDataGroupedByBranch(groups);
            QCOMPARE(groups.GetCount(), 2u);
            QCOMPARE(groups.FetchZazoLocationDataListAt(3), static_cast<CZazoLocationDataListShared*>(nullptr));
            // A second grouping into the same target replaces the first.
            list.GetLocationDataGroupedByBranch(groups);
            QCOMPARE(groups.GetCount(), 2u);
        }
        QCOMPARE(list.GetCount(), 3u);
        QCOMPARE(Q(list.FetchZazoLocationDataAt(2)->GetBranch()), QString("B"));
        list.EmptyListAndDeleteContents();
        QCOMPARE(list.GetCount(), 0u);
        // Emptying sets all three flags back to true, since no record disagrees with another any
        // more.
        QVERIFY(list.IsSameMainline() && list.IsSameBranch() && list.IsSameLocalPath());
        // Branch "B" had cleared the flag earlier. Showing "A" now, and not the placeholder,
        // proves that the old state does not affect newly added records.
        Fill(list, {"A::M/a.c::/w"});
        QCOMPARE(Q(list.GetBranchNameForDisplay()), QString("A"));
    }
};

TMOX_QTEST_CLASS(CZazoLocationDataTest)
#include "CZazoLocationData_test.moc"
