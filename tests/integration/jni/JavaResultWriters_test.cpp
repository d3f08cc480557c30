// The writers of the natives' Java answers against the Java classes of the
// integration jar: file status results from status words, the working
// directory's status, get options, history events and annotate blocks.
#include <QtTest>

#include <cstdio>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "foundation/datetime/CVRDateTime.h"
#include "integration/jni/JNIHelpers.h"
#include "integration/jni/JavaResultWriters.h"
#include "integration/options/CZazoCheckinOptions.h"
#include "records/CMOXCheckoutInfo.h"
#include "records/CMOXEvent.h"
#include "records/CMOXState.h"
#include "records/CRepositoryFile.h"
#include "support/qt/QtTestMain.h"
#include "tests/integration/jni/JvmForTests.h"

using namespace tmoxjni;

namespace {

// Takes UTF-8 bytes, so the tests can spell names beyond ASCII as escaped bytes and the text does
// not depend on how the compiler reads this source.
CZQString Text(const char* utf8) { return CZQString::fromUTF8(utf8); }

// The field is looked up by exact name and JNI signature. If either differs from the Java
// declaration, the lookup gives a null ID and leaves an error pending, so the read after it is not
// valid. The class reference can go before the read, since the field ID stays usable while the
// object keeps its class loaded. The returned local reference, null for a null field, is the
// caller's to delete.
jobject ObjectField(JNIEnv* env, jobject object, const char* name, const char* signature) {
    jclass cls = env->GetObjectClass(object);
    jfieldID id = env->GetFieldID(cls, name, signature);
    env->DeleteLocalRef(cls);
    return env->GetObjectField(object, id);
}

// The int counterpart of ObjectField, with the same need for an exact field name. The value is a
// primitive, so the caller has no reference to delete.
int IntField(JNIEnv* env, jobject object, const char* name) {
    jclass cls = env->GetObjectClass(object);
    jfieldID id = env->GetFieldID(cls, name, "I");
    env->DeleteLocalRef(cls);
    return env->GetIntField(object, id);
}

QString StringField(JNIEnv* env, jobject object, const char* name) {
    auto s = static_cast<jstring>(ObjectField(env, object, name, "Ljava/lang/String;"));
    // A null Java string reads as "<null>", so a comparison with "" passes only when the writer
    // really stored an empty string and did not leave the field unset.
    if (!s) return "<null>";
    QString out = QString::fromStdU16String(tmoxjnitest::Units(env, s));
    env->DeleteLocalRef(s);
    return out;
}

// The status constants of the jar's ITMOXFileStatus.
SccStatusConstants JarConstants() {
    // Twelve distinct single bits, so conditions can be joined with | and still be told apart:
    // controlled | modified is 0x0006 and controlled | missing is 0x0402.
    SccStatusConstants c;
    c.notControlled = 0x0001;
    c.controlled = 0x0002;
    c.modified = 0x0004;
    c.old = 0x0008;
    c.checkedOut = 0x0010;
    c.checkedOutMulti = 0x0020;
    c.checkedOutByUser = 0x0040;
    c.checkedOutExclusive = 0x0080;
    c.shared = 0x0100;
    c.deletedFromMOX = 0x0200;
    c.missing = 0x0400;
    c.eclipseUnknown = 0x0800;
    return c;
}

}  // namespace

// The slots hand a real Java result object to a writer and read its fields back through JNI. No
// Java method returns between them to release local references, so the slots delete most of theirs
// by hand. A pending Java exception makes most further JNI calls invalid, so several slots check
// for one before they read the fields.
class JavaResultWritersTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before the other slots and skips them when it fails, which is why they use
    // Env() without checking it again.
    void initTestCase() { QVERIFY(tmoxjnitest::Env()); }

    // Checks the translation from a status word to the Java constants. The two use different bit
    // layouts: bit 0x0001 of the word yields controlled, which is 0x0002 on the Java side, while a
    // word without that bit yields notControlled, 0x0001.
    void statusWordsCombineTheClassConstants() {
        const SccStatusConstants c = JarConstants();
        struct Row {
            const char* name;
            std::uint64_t word;
            bool readable;
            int value;
        };
        // Word 0x0801 appears twice, because the result also depends on the local file: 0x0006
        // when it is readable and 0x0402 when it is not, so missing takes the place of modified.
        // In 0x0007 two different bits lead to the same checkedOut, which is added once.
        const Row rows[] = {
            {"nothing set", 0x0000, true, c.notControlled},
            {"controlled", 0x0001, true, c.controlled},
            {"modified, the file readable", 0x0801, true, c.controlled | c.modified},
            {"modified, the file gone", 0x0801, false, c.controlled | c.missing},
            {"checked out twice over", 0x0007, true, c.controlled | c.checkedOut},
            {"old, multiple, exclusive, by the user", 0x1039, true,
             c.controlled | c.old | c.checkedOutMulti | c.checkedOutExclusive | c.checkedOutByUser},
            {"shared, deleted, unknown to Eclipse", 0x4241, true,
             c.controlled | c.shared | c.deletedFromMOX | c.eclipseUnknown},
            {"bits the status interface does not name", 0x8180, true, c.notControlled},
        };
        // Traced for the word 0x1039: its bits 0x0001, 0x0008, 0x0010, 0x0020 and 0x1000 give
        // controlled, old, multiple, exclusive and by the user, which is 0x02 | 0x08 | 0x20 | 0x80
        // | 0x40 = 0xEA. The word 0x8180 has no bit that counts, so it ends as notControlled just
        // like 0x0000.
        for (const Row& row : rows) QVERIFY2(CombinedStatus(row.word, row.readable, c) == row.value, row.name);
        // A class without the constants: every condition adds nothing.
        QCOMPARE(CombinedStatus(0x1fff, true, SccStatusConstants()), 0);
    }

    // One status object per listed file, the entries' "\" made "/" in the
    // list too; a readable local file is modified, a missing one missing.
    void fileStatusResultsFromTheWords() {
        JNIEnv* env = tmoxjnitest::Env();
        // The process ID in the name keeps test runs going on at the same time from sharing, or
        // removing, one another's file.
        const QString here = QDir::temp().filePath("tmox-jni-status-%1.txt").arg(QCoreApplication::applicationPid());
        QFile local(here);
        // Opening for writing and closing at once leaves an empty file. Its content does not
        // matter, only that it exists and can be read when the statuses are worked out.
        QVERIFY(local.open(QIODevice::WriteOnly));
        local.close();
        CZQStringList files;
        files.AddStringToList(Text("C:\\w\\a.txt"));
        files.AddStringToList(CZQString::fromUTF8(here.toUtf8().constData()));
        files.AddStringToList(Text("/w/\xE6\x97\xA5\xE6\x9C\xAC/gone.txt"));
        // The words run parallel to the list of files. The second and third are equal on purpose:
        // only the presence of the file on disk makes one modified and the other missing.
        const std::int64_t words[] = {0x0000, 0x0801, 0x0801};
        jobject result = jni_AllocateObject(env, "com/corvane/tavrinmox/TMOXFileStatusResult");
        jstring statusClass = tmoxjnitest::NewString(env, u"com/corvane/tavrinmox/TMOXFileStatus");
        jniZazoPopulateFileStatusResult(env, statusClass, result, files, words);
        QVERIFY(!env->ExceptionCheck());
        // The list counts from 1, so this is the first path added. The writer changes the caller's
        // list itself: the entry went in as C:\w\a.txt and is read here with forward slashes.
        QCOMPARE(QString(files.GetStringAt(1)->GetSafeStringPtr()), QString("C:/w/a.txt"));

        auto array = static_cast<jobjectArray>(
            ObjectField(env, result, "m_afilestatus", "[Lcom/corvane/tavrinmox/ITMOXFileStatus;"));
        QVERIFY(array);
        QCOMPARE(env->GetArrayLength(array), 3);
        const SccStatusConstants c = JarConstants();
        const QString names[] = {"C:/w/a.txt", here, QString::fromUtf8("/w/\xE6\x97\xA5\xE6\x9C\xAC/gone.txt")};
        // In numbers these are 0x0001, 0x0006 and 0x0402, in the order the files were added. The
        // Java array counts from 0 while the list counts from 1, so element i belongs to list
        // entry i + 1.
        const int values[] = {c.notControlled, c.controlled | c.modified, c.controlled | c.missing};
        for (int i = 0; i < 3; ++i) {
            jobject status = env->GetObjectArrayElement(array, i);
            QVERIFY(status);
            QCOMPARE(StringField(env, status, "m_strFilename"), names[i]);
            QCOMPARE(IntField(env, status, "m_iStatus"), values[i]);
            env->DeleteLocalRef(status);
        }
        env->DeleteLocalRef(array);

        // A status class the host got wrong: the slots stay empty, nothing is left pending.
        jstring wrong = tmoxjnitest::NewString(env, u"com/corvane/tavrinmox/NoSuchStatus");
        jobject other = jni_AllocateObject(env, "com/corvane/tavrinmox/TMOXFileStatusResult");
        // The failed class lookup is reported on standard output, so the call runs under a
        // capture. The list already holds the converted paths from the first call, which makes no
        // difference here because no status object gets built.
        const std::string out =
            tmoxjnitest::CapturedStdout([&] { jniZazoPopulateFileStatusResult(env, wrong, other, files, words); });
        QVERIFY(!env->ExceptionCheck());
        QVERIFY(QString::fromStdString(out).contains("Tavrin JNI Exception - com/corvane/tavrinmox/NoSuchStatus"));
        array = static_cast<jobjectArray>(
            ObjectField(env, other, "m_afilestatus", "[Lcom/corvane/tavrinmox/ITMOXFileStatus;"));
        // The array still has its full length, so a Java caller that walks it by file index stays
        // within bounds but has to expect null elements.
        QCOMPARE(env->GetArrayLength(array), 3);
        QVERIFY(!env->GetObjectArrayElement(array, 0));
        env->DeleteLocalRef(array);
        env->DeleteLocalRef(other);
        env->DeleteLocalRef(wrong);
        env->DeleteLocalRef(statusClass);
        env->DeleteLocalRef(result);
        QFile::remove(here);
    }

    // Only 0 and 1 have a status of their own. Other values, tried here on both sides with 2 and
    // -1, give 0x1000, a bit that none of the twelve constants in JarConstants uses.
    void workingDirectoryStatus() {
        JNIEnv* env = tmoxjnitest::Env();
        QCOMPARE(WorkingDirectoryFileStatus(env, 0), 0x0001);
        QCOMPARE(WorkingDirectoryFileStatus(env, 1), 0x0002);
        QCOMPARE(WorkingDirectoryFileStatus(env, 2), 0x1000);
        QCOMPARE(WorkingDirectoryFileStatus(env, -1), 0x1000);
    }

    void getOptionsWithTheirNames() {
        JNIEnv* env = tmoxjnitest::Env();
        CZQStringList dates;
        dates.AddStringToList(Text("Current"));
        dates.AddStringToList(Text("Modification"));
        dates.AddStringToList(Text("Check In"));
        CZQStringList operations;
        operations.AddStringToList(Text("Ask"));
        operations.AddStringToList(Text("Replace"));
        jobject result = jni_AllocateObject(env, "com/corvane/tavrinmox/TMOXGetOptionsResult");
        // The two lists differ in length (3 and 2) and the two selected values differ (2 and 1),
        // so a writer that swapped the dates with the file operations would fail the checks below.
        WriteGetOptions(env, result, true, false, dates, 2, operations, 1);
        QVERIFY(!env->ExceptionCheck());
        auto dateNames = static_cast<jobjectArray>(ObjectField(env, result, "m_astrFileDateEnum", "[Ljava/lang/String;"));
        QCOMPARE(env->GetArrayLength(dateNames), 3);
        // Element 2 of the Java array is the third string added, so the copy keeps the order of
        // the list while moving from positions that start at 1 to positions that start at 0.
        auto third = static_cast<jstring>(env->GetObjectArrayElement(dateNames, 2));
        QVERIFY(tmoxjnitest::Units(env, third) == u"Check In");
        auto opNames = static_cast<jobjectArray>(
            ObjectField(env, result, "m_astrWritableFileOperationEnum", "[Ljava/lang/String;"));
        QCOMPARE(env->GetArrayLength(opNames), 2);
        QCOMPARE(IntField(env, result, "fileDate"), 2);
        QCOMPARE(IntField(env, result, "writableFileOperation"), 1);
        env->DeleteLocalRef(third);
        env->DeleteLocalRef(opNames);
        env->DeleteLocalRef(dateNames);
        env->DeleteLocalRef(result);
    }

    // Events in a revision history by index: the time in milliseconds (one
    // second before 1970 is -1000), no operating on removed or destroyed
    // versions.
    void historyEventsByIndexAndByVersion() {
        JNIEnv* env = tmoxjnitest::Env();
        jobject result = jni_AllocateObject(env, "com/corvane/tavrinmox/TMOXRevisionHistoryResult");
        jclass cls = env->GetObjectClass(result);
        QVERIFY(jni_CallVoidMethod(env, result, cls, std::int32_t(3), "initializeResult", "(I)V"));
        struct Row {
            MOXEventType type;
            long seconds;
            const char* version;
            bool canOperate;
        };
        // The times cover a negative value, zero and a present-day one. In milliseconds the last
        // is 1700000000000, which does not fit 32 bits, so the Java field has to be a long.
        const Row rows[] = {
            {kMOXEventDeleted, -1, "2", false},
            {kMOXEventFileDestroyed, 0, "3", false},
            {static_cast<MOXEventType>(2), 1700000000, "4", true},
        };
        for (int i = 0; i < 3; ++i) {
            CVRDateTime when;
            when.SetDateTimeFromSeconds(rows[i].seconds);
            // The user name has a two-byte UTF-8 character and the comment a four-byte one. The
            // latter needs a surrogate pair in a Java string, and JNI's NewStringUTF expects a
            // modified UTF-8 that encodes such characters differently, so plain UTF-8 bytes cannot
            // simply be passed to it.
            CMOXEvent event(rows[i].type, Text("J\xC3\xBCrgen"), 7, Text("fix \xF0\x9F\x90\x9B"), &when,
                            Text(rows[i].version), Text("Rel-1"));
            QVERIFY(WriteEventOutToRevisionInfo(env, result, cls, i, event, nullptr));
        }
        auto events = static_cast<jobjectArray>(
            ObjectField(env, result, "m_events", "[Lcom/corvane/tavrinmox/TMOXFileHistoryEvent;"));
        for (int i = 0; i < 3; ++i) {
            jobject e = env->GetObjectArrayElement(events, i);
            QVERIFY(e);
            QCOMPARE(StringField(env, e, "m_strVersion"), QString(rows[i].version));
            QCOMPARE(StringField(env, e, "m_strUser"), QString::fromUtf8("J\xC3\xBCrgen"));
            QCOMPARE(StringField(env, e, "m_strComments"), QString::fromStdU16String(u"fix \U0001F41B"));
            QCOMPARE(StringField(env, e, "m_strLabel"), QString("Rel-1"));
            // The expected action comes from the same function that describes event types, so this
            // checks that the text arrives whole and does not fix its wording.
            QCOMPARE(StringField(env, e, "m_strAction"),
                     QString(CMOXEvent::GetBasicDescription(rows[i].type, false)));
            jclass ec = env->GetObjectClass(e);
            // The seconds are widened before the multiplication. Where long has 32 bits,
            // 1700000000 * 1000 would overflow if it were done in the row's own type.
            QCOMPARE(static_cast<long long>(env->GetLongField(e, env->GetFieldID(ec, "m_lTimestamp", "J"))),
                     static_cast<long long>(rows[i].seconds) * 1000);
            QCOMPARE(static_cast<bool>(env->GetBooleanField(e, env->GetFieldID(ec, "m_fCanOperateOn", "Z"))),
                     rows[i].canOperate);
            env->DeleteLocalRef(ec);
            env->DeleteLocalRef(e);
        }
        env->DeleteLocalRef(events);
        env->DeleteLocalRef(cls);
        env->DeleteLocalRef(result);

        // By version, into an annotate result; a result class without the
        // method adds nothing and says so.
        jobject annotate = jni_AllocateObject(env, "com/corvane/tavrinmox/TMOXAnnotateResult");
        jclass ac = env->GetObjectClass(annotate);
        CVRDateTime when;
        when.SetDateTimeFromSeconds(1700000000);
        CMOXEvent event(static_cast<MOXEventType>(2), Text("ann"), 1, Text(""), &when, Text("5"), Text(""));
        QVERIFY(WriteEventOutForAnnotateResult(env, annotate, ac, event));
        jobject plain = jni_AllocateObject(env, "com/corvane/tavrinmox/TMOXCommandResult");
        jclass pc = env->GetObjectClass(plain);
        // A QVERIFY inside the lambda returns only from the lambda. A failure there is still
        // recorded, but the slot itself carries on with the lines below.
        const std::string out =
            tmoxjnitest::CapturedStdout([&] { QVERIFY(!WriteEventOutForAnnotateResult(env, plain, pc, event)); });
        // The whole output is compared, so the missing method must be reported in exactly one
        // line. The check after it makes sure the error raised by the failed method lookup was
        // cleared.
        QCOMPARE(QString::fromStdString(out), QString("Tavrin JNI Exception - addHistoryEvent\n"));
        QVERIFY(!env->ExceptionCheck());
        env->DeleteLocalRef(pc);
        env->DeleteLocalRef(plain);
        env->DeleteLocalRef(ac);
        env->DeleteLocalRef(annotate);
    }

    // A revision history result: its size and the local version first,
    // then each event at its own position; a position the list cannot
    // return an event for stays empty, and the next event keeps its own.
    void revisionHistoryKeepsEachEventsPosition() {
        JNIEnv* env = tmoxjnitest::Env();
        CMOXEventList events;
        CVRDateTime when;
        when.SetDateTimeFromSeconds(1700000000);
        for (const char* version : {"1", "2", "3"})
            events.AddMOXEventToList(new CMOXEvent(static_cast<MOXEventType>(2), Text("ann"), 7, Text(""), &when,
                                                   Text(version), Text("")),
                                     false);
        // The second slot holds no event.
        delete events.FetchMOXEventAt(2);
        // The event was deleted just above, so the slot must be emptied before the list is used
        // again, or the writer would follow a pointer to freed memory. Position 2 is the middle
        // event, since this list counts from 1.
        events.AtPut(2, nullptr);
        jobject result = jni_AllocateObject(env, "com/corvane/tavrinmox/TMOXRevisionHistoryResult");
        WriteRevisionHistoryResult(env, result, events, Text("7"), nullptr);
        QVERIFY(!env->ExceptionCheck());
        QCOMPARE(StringField(env, result, "m_strLocalVersion"), QString("7"));
        auto array = static_cast<jobjectArray>(
            ObjectField(env, result, "m_events", "[Lcom/corvane/tavrinmox/TMOXFileHistoryEvent;"));
        QCOMPARE(int(env->GetArrayLength(array)), 3);
        QStringList versions;
        for (int i = 0; i < 3; ++i) {
            jobject e = env->GetObjectArrayElement(array, i);
            versions << (e ? StringField(env, e, "m_strVersion") : QString("<none>"));
            if (e) env->DeleteLocalRef(e);
        }
        QCOMPARE(versions, QStringList({"1", "<none>", "3"}));
        env->DeleteLocalRef(array);
        env->DeleteLocalRef(result);
    }

    // The tables go past both ends of the known file types (0, 1 and 12) and include 7, which lies
    // inside the range but has no text. Unknown values answer with an empty string and never a
    // null pointer. Both sides become QString so that the contents are compared and not the
    // addresses.
    void typeAndKeywordTexts() {
        const std::pair<int, const char*> types[] = {{2, "Text"}, {3, "Binary"}, {4, "Mac Binary"}, {5, "UTF-8 Text"},
                                                     {6, "UTF-16 Text"}, {7, ""}, {8, "Text (CR/LF)"},
                                                     {9, "Text (LF)"}, {10, "UTF-8 Text (CR/LF)"},
                                                     {11, "UTF-8 Text (LF)"}, {0, ""}, {1, ""}, {12, ""}};
        for (const auto& [type, text] : types) QCOMPARE(QString(FileTypeText(type)), QString(text));
        const std::pair<int, const char*> options[] = {{0, "Server Default"}, {1, "Off"}, {2, "On"}, {3, ""}};
        for (const auto& [option, text] : options) QCOMPARE(QString(KeywordExpansionText(option)), QString(text));
    }

    // The properties object: a 5 GB file of a type without a text, its
    // state by name; shares and check-outs only when the record has them.
    void filePropertiesOfARecord() {
        JNIEnv* env = tmoxjnitest::Env();
        CMOXStateList states;
        // The ID 4 is the one the record below carries as its state. The name is found only
        // through this list, so the row that passes no list expects "<unknown>".
        states.AddState(new CMOXState(4, Text("In Review")));
        struct Row {
            const char* name;
            bool shared;
            bool checkedOut;
            const CMOXStateList* states;
            const char* state;
        };
        // Shares and check-outs are switched on together in one row and off in the others, so the
        // same checks show both that the arrays are filled and that they are left null.
        const Row rows[] = {
            {"plain", false, false, &states, "In Review"},
            {"shared and checked out", true, true, &states, "In Review"},
            {"no state list", false, false, nullptr, "<unknown>"},
        };
        for (const Row& row : rows) {
            CRepositoryFile file;
            file.m_name = Text("big.iso");
            // Five billion is more than an unsigned 32-bit integer can hold (4294967295), so a
            // size cut to 32 bits on its way to the text would show up.
            file.m_size = 5000000000LL;
            // File type 7 and keyword expansion 3 are both values without a text, so their
            // properties must come back as empty strings, not as null.
            file.m_fileType = 7;
            file.m_keywordExpansion = 3;
            file.m_currentVersion = Text("12");
            file.m_stateID = 4;
            if (row.shared) {
                // The flag and the list of shared files are separate parts of the record. The flag
                // is what m_blnSharedBase is compared with below, and the two paths are what
                // should fill the array of shares.
                file.m_fileFlags |= CRepositoryFile::kFlagShareBase;
                file.AddToSharedFileList(Text("Demo/a/big.iso"));
                file.AddToSharedFileList(Text("Demo/\xE6\x97\xA5/big.iso"));
            }
            if (row.checkedOut) {
                auto* info = new CMOXCheckoutInfo;
                info->m_user = Text("carl");
                info->m_directory = Text("/home/carl");
                info->m_computer = Text("ws1");
                info->m_version = Text("11");
                info->m_comments = Text("tuning");
                info->m_flags = CMOXCheckoutInfo::kFlagExclusive;
                file.AddCheckoutInfo(info);
            }
            jobject result = jni_AllocateObject(env, "com/corvane/tavrinmox/TMOXFilePropertiesResult");
            const std::string out = tmoxjnitest::CapturedStdout([&] {
                WriteFileProperties(env, result, file, Text("Demo"), Text("Demo/a"), Text("/w/a/big.iso"),
                                    row.states);
            });
            // The writers print a line when a Java class or member cannot be found, so empty
            // output means that no such lookup was reported while the properties were written.
            QCOMPARE(QString::fromStdString(out), QString());
            jobject p = ObjectField(env, result, "m_properties", "Lcom/corvane/tavrinmox/TMOXFileProperties;");
            QVERIFY2(p, row.name);
            QCOMPARE(StringField(env, p, "m_strBranch"), QString("Demo"));
            QCOMPARE(StringField(env, p, "m_strRepository"), QString("Demo/a"));
            QCOMPARE(StringField(env, p, "m_strLocal"), QString("/w/a/big.iso"));
            QCOMPARE(StringField(env, p, "m_strComments"), QString(""));
            QCOMPARE(StringField(env, p, "m_strSize"), QString("5000000000"));
            QCOMPARE(StringField(env, p, "m_strType"), QString(""));
            QCOMPARE(StringField(env, p, "m_strKeywordExpansion"), QString(""));
            QCOMPARE(StringField(env, p, "m_strLatestVersion"), QString("12"));
            QCOMPARE(StringField(env, p, "m_strState"), QString(row.state));
            auto shares = static_cast<jobjectArray>(ObjectField(env, p, "m_strShares", "[Ljava/lang/String;"));
            auto checkouts = static_cast<jobjectArray>(
                ObjectField(env, p, "m_fileCheckoutInfo", "[Lcom/corvane/tavrinmox/TMOXFileCheckoutInfo;"));
            jclass pc = env->GetObjectClass(p);
            const bool sharedBase = env->GetBooleanField(p, env->GetFieldID(pc, "m_blnSharedBase", "Z"));
            env->DeleteLocalRef(pc);
            QCOMPARE(sharedBase, row.shared);
            // With nothing to list, the field stays null instead of holding an empty array, and
            // Java code reading it has to test for that.
            QCOMPARE(shares != nullptr, row.shared);
            QCOMPARE(checkouts != nullptr, row.checkedOut);
            if (shares) {
                QCOMPARE(env->GetArrayLength(shares), 2);
                auto second = static_cast<jstring>(env->GetObjectArrayElement(shares, 1));
                // The second share has a character of three UTF-8 bytes that becomes the single
                // UTF-16 unit U+65E5, so a byte-by-byte copy would fail here.
                QVERIFY(tmoxjnitest::Units(env, second) == u"Demo/\u65E5/big.iso");
                env->DeleteLocalRef(second);
                env->DeleteLocalRef(shares);
            }
            if (checkouts) {
                QCOMPARE(env->GetArrayLength(checkouts), 1);
                jobject c = env->GetObjectArrayElement(checkouts, 0);
                QCOMPARE(StringField(env, c, "m_strUser"), QString("carl"));
                QCOMPARE(StringField(env, c, "m_strCheckOutLoc"), QString("/home/carl"));
                QCOMPARE(StringField(env, c, "m_strCheckOutComp"), QString("ws1"));
                QCOMPARE(StringField(env, c, "m_strVersion"), QString("11"));
                // The exclusive flag reaches Java as the word "yes", not as a boolean.
                QCOMPARE(StringField(env, c, "m_strExclusive"), QString("yes"));
                QCOMPARE(StringField(env, c, "m_strComments"), QString("tuning"));
                env->DeleteLocalRef(c);
                env->DeleteLocalRef(checkouts);
            }
            env->DeleteLocalRef(p);
            env->DeleteLocalRef(result);
        }
    }

    // The advanced check-in members from the options text the Java hosts
    // send: the local-file handling read back as given, the changelist and
    // state only when used.
    void advancedCheckinMembers() {
        JNIEnv* env = tmoxjnitest::Env();
        struct Row {
            const char* text;
            int handler;
            bool changelist;
            bool state;
        };
        // prompt; replace label; skip merge; update version; writable;
        // overwrite removed; change state[; id]; use changelist[; id];
        // show pending; local handling; label
        const Row rows[] = {
            {"1;1;0;1;0;1;0;0;1;1;Rel 1;", 1, false, false},
            {"0;0;1;0;1;0;1;7;1;42;0;2;;", 2, true, true},
            {"0;1;0;0;0;0;0;0;0;3;x;", 3, false, false},
            {"0;1;0;0;0;0;0;0;0;4;x;", 4, false, false},
        };
        // An ID is present only when the flag before it is 1, so later fields shift. In the second
        // row, change state 1 is followed by 7 and use changelist 1 by 42, then come show pending
        // 0, local handling 2 and an empty label. In the first row both flags are 0 and no IDs
        // follow them.
        for (const Row& row : rows) {
            CZazoCheckinOptions options(CZQString::fromUTF8(row.text), true);
            jobject result = jni_AllocateObject(env, "com/corvane/tavrinmox/TMOXAdvancedCheckinResult");
            jclass cls = env->GetObjectClass(result);
            // Sentinels that show what was left unwritten.
            env->SetIntField(result, env->GetFieldID(cls, "changeListId", "I"), -5);
            // The two markers differ from each other and from the IDs 7 and 42, so a value written
            // to the wrong field, or written when its flag is off, is noticed.
            env->SetIntField(result, env->GetFieldID(cls, "newStateId", "I"), -6);
            WriteAdvancedCheckinMembers(env, result, options);
            QVERIFY(!env->ExceptionCheck());
            // The lambda looks fields up through cls, so it can be used only until that reference
            // is deleted at the end of the loop.
            auto flag = [&](const char* name) {
                return static_cast<bool>(env->GetBooleanField(result, env->GetFieldID(cls, name, "Z")));
            };
            QCOMPARE(IntField(env, result, "localFileHandler"), row.handler);
            QCOMPARE(flag("checkInUsingChangeList"), row.changelist);
            QCOMPARE(IntField(env, result, "changeListId"), row.changelist ? 42 : -5);
            QCOMPARE(flag("changeState"), row.state);
            QCOMPARE(IntField(env, result, "newStateId"), row.state ? 7 : -6);
            // The local handling number also identifies the row. Handlers 3 and 4 share their
            // remaining expected values, so most checks need only tell row 1 or row 2 from the
            // others.
            const bool first = row.handler == 1;
            QCOMPARE(flag("promptForCorvaneIntegration"), first);
            QCOMPARE(flag("replaceIfLabelExists"), row.handler != 2);
            QCOMPARE(flag("skipServerAutoMerge"), row.handler == 2);
            QCOMPARE(flag("updateVersionEvenIfNoChangeIsMade"), first);
            QCOMPARE(flag("makeFilesWritable"), row.handler == 2);
            QCOMPARE(flag("overwriteIfFoundRemoved"), first);
            QCOMPARE(flag("showPendingChangeList"), first);
            // Row 2 ends in two semicolons, which is an empty label and must arrive as "", not as
            // null.
            QCOMPARE(StringField(env, result, "label"),
                     QString(first ? "Rel 1" : row.handler == 2 ? "" : "x"));
            env->DeleteLocalRef(cls);
            env->DeleteLocalRef(result);
        }
    }

    void annotateBlocksOfConsecutiveLines() {
        using Lines = std::vector<std::optional<int>>;
        using Blocks = std::vector<AnnotateBlock>;
        struct Row {
            const char* name;
            Lines lines;
            Blocks blocks;
        };
        const std::optional<int> gone;
        // A block is a revision, its first line counted from 0, and the line after its last. For
        // 5, 5, 7, 5 the blocks are 5 over [0, 2), 7 over [2, 3) and 5 over [3, 4): the returning
        // revision starts a new block. A line without a revision belongs to no block and also ends
        // the run, so 5, gone, 5 gives two blocks.
        const Row rows[] = {
            {"5, 5, 7, 5", {5, 5, 7, 5}, {{5, 0, 2}, {7, 2, 3}, {5, 3, 4}}},
            {"a single line", {9}, {{9, 0, 1}}},
            {"no lines", {}, {}},
            {"one revision throughout", {3, 3, 3}, {{3, 0, 3}}},
            {"a line missing between", {5, gone, 5}, {{5, 0, 1}, {5, 2, 3}}},
            {"the last line missing", {5, 7, gone}, {{5, 0, 1}, {7, 1, 2}}},
            {"the first line missing", {gone, 4}, {{4, 1, 2}}},
        };
        for (const Row& row : rows) QVERIFY2(AnnotateBlocks(row.lines) == row.blocks, row.name);

        JNIEnv* env = tmoxjnitest::Env();
        jobject result = jni_AllocateObject(env, "com/corvane/tavrinmox/TMOXAnnotateResult");
        jclass cls = env->GetObjectClass(result);
        // The blocks are added one call at a time, and the Java list must keep that order, since a
        // block is found below only by its position.
        for (const AnnotateBlock& b : AnnotateBlocks({5, 5, 7, 5}))
            QVERIFY(WriteAnnotateBlockForAnnotateResult(env, result, cls, b));
        jobject blocks = ObjectField(env, result, "m_blocks", "Ljava/util/List;");
        jclass listClass = env->GetObjectClass(blocks);
        const int size = env->CallIntMethod(blocks, env->GetMethodID(listClass, "size", "()I"));
        QVERIFY(!env->ExceptionCheck());
        QCOMPARE(size, 3);
        // Index 1 is the second block, the one for revision 7 over [2, 3). Its three values all
        // differ, so swapped fields cannot pass.
        jobject second = env->CallObjectMethod(blocks, env->GetMethodID(listClass, "get", "(I)Ljava/lang/Object;"), 1);
        QVERIFY(!env->ExceptionCheck());
        QCOMPARE(IntField(env, second, "revision"), 7);
        QCOMPARE(IntField(env, second, "startLine"), 2);
        QCOMPARE(IntField(env, second, "endLine"), 3);
        env->DeleteLocalRef(second);
        env->DeleteLocalRef(listClass);
        env->DeleteLocalRef(blocks);
        env->DeleteLocalRef(cls);
        env->DeleteLocalRef(result);
    }
};

// The class uses Q_OBJECT inside a source file, so its generated moc code has to be included here,
// after the class definition, for the slots to be found and linked.
TMOX_QTEST_CLASS(JavaResultWritersTest)
#include "JavaResultWriters_test.moc"
