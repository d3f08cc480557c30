#include "gui/framework/dialogs/VRQtLaunchUtils.h"

#include <sys/stat.h>
#include <syslog.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "platform/qt/QtDesktopHandler.h"

bool VRLaunchAssociatedApplication(const CZQString& target, CZQString* error) {
    QString reason;
    const bool started = QtOpenWithDesktopHandler(ToQString(target), &reason);
    if (started) return true;
    if (error) *error = CZQStringFromQString(reason);
    syslog(LOG_ERR, "Corvane browser error encountered: err = %d (%s) while trying to invoke \"%s\"", -1,
           reason.toUtf8().constData(), target.GetSafeStringPtr());
    return false;
}

bool VREditWithAssociatedApplication(const CZQString& path, CZQString* error) {
    return VRLaunchAssociatedApplication(path, error);
}

namespace {

QString BundleProgram(const QString& bundle);
bool IsRunnableFile(const QString& program);

}  // namespace

bool VRApplicationLaunchArguments(const CZQString& application, const CZQString& document1,
                                  const CZQString& document2, const CZQString& document3, CZQString& program,
                                  CZQStringList& arguments) {
    arguments.EmptyListAndDeleteContents();
    QString path = ToQString(application);
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    const QString runnable = QFileInfo(path).isDir() ? BundleProgram(path) : path;
    if (runnable.isEmpty() || !IsRunnableFile(runnable)) return false;
    program = CZQStringFromQString(runnable);
    for (const CZQString* document : {&document1, &document2, &document3}) {
        if (document->IsEmpty()) continue;
        CZQString argument = *document;
        if (argument.GetSafeStringPtr()[0] == '-') {
            argument = "./";
            argument.Append(*document);
        }
        arguments.AddStringToList(argument);
    }
    return true;
}

bool VRLaunchApplicationWithDocuments(const CZQString& application, const CZQString& document1,
                                      const CZQString& document2, const CZQString& document3, CZQString* error) {
    CZQString program;
    CZQStringList arguments;
    QString reason;
    if (!VRApplicationLaunchArguments(application, document1, document2, document3, program, arguments)) {
        reason = QStringLiteral("The application has no program that can be started.");
    } else {
        QStringList list;
        for (uint32_t i = 1; i <= arguments.GetCount(); ++i) list << ToQString(*arguments.GetStringAt(i));
        QProcess process;
        process.setProgram(ToQString(program));
        process.setArguments(list);
        if (process.startDetached()) return true;
        reason = process.errorString();
    }
    if (error) *error = CZQStringFromQString(reason);
    syslog(LOG_ERR, "Corvane error encountered: err = %d (%s) while trying to invoke \"%s\"", -1,
           reason.toUtf8().constData(), application.GetSafeStringPtr());
    return false;
}

bool VRLaunchApplicationWithDocuments(const CZQString& application, const CZQString& document1,
                                      const CZQString& document2, CZQString* error) {
    return VRLaunchApplicationWithDocuments(application, document1, document2, CZQString(), error);
}

bool VRLaunchApplicationWithDocuments(const CZQString& application, const CZQString& document1, CZQString* error) {
    return VRLaunchApplicationWithDocuments(application, document1, CZQString(), CZQString(), error);
}

namespace {

// The CFBundleExecutable value of the bundle's property list, or empty.
QString BundleExecutableName(const QString& bundle) {
    QFile plist(bundle + QStringLiteral("/Contents/Info.plist"));
    if (!plist.open(QIODevice::ReadOnly) || plist.size() > (1 << 20)) return QString();
    const QString text = QString::fromUtf8(plist.readAll());
    static const QRegularExpression key(
        QStringLiteral("<key>\\s*CFBundleExecutable\\s*</key>\\s*<string>([^<]*)</string>"));
    const QRegularExpressionMatch match = key.match(text);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

// The program of a bundle: the one Contents/Info.plist names, else
// Contents/MacOS/ and the bundle's name without ".app".
QString BundleProgram(const QString& bundle) {
    QString name = BundleExecutableName(bundle);
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String("..") || name == QLatin1String("."))
        name = QFileInfo(bundle).completeBaseName();
    return bundle + QStringLiteral("/Contents/MacOS/") + name;
}

// A regular, executable file (a link is not followed).
bool IsRunnableFile(const QString& program) {
    struct stat info;
    const QByteArray local = QFile::encodeName(program);
    return ::lstat(local.constData(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IXUSR);
}

}  // namespace

bool launchAppBundleWithNSTask(const char* bundlePath) {
    if (!bundlePath) return false;
    QString bundle = QString::fromUtf8(bundlePath);
    while (bundle.size() > 1 && bundle.endsWith(QLatin1Char('/'))) bundle.chop(1);
    const QString program = BundleProgram(bundle);
    if (!IsRunnableFile(program)) return false;
    return QProcess::startDetached(program, QStringList(), bundle);
}

// ---------------------------------------------------------------- Araxis Merge

namespace {

AraxisScriptRunner& ScriptRunner() {
    static AraxisScriptRunner runner;
    return runner;
}

bool RunScript(const CZQString& script, CZQString& result) {
    result = "";
    return ScriptRunner() && ScriptRunner()(script, result);
}

CZQString Joined(const QStringList& lines) { return CZQStringFromQString(lines.join(QLatin1Char('\n'))); }

QString Literal(const char* path) { return ToQString(AraxisEscapedPath(path)); }

QStringList CompareScriptLines(const QStringList& paths, bool waitForClose) {
    QStringList quoted;
    for (const QString& path : paths) quoted << path;
    QStringList lines{QStringLiteral("set _result to 0"), QStringLiteral("tell application \"Araxis Merge\""),
                      QStringLiteral("  launch"),
                      QStringLiteral("  set _document to compare {\"") + quoted.join(QStringLiteral("\",\"")) +
                          QStringLiteral("\"}"),
                      QStringLiteral("activate"), QStringLiteral("set theWindows to windows"),
                      QStringLiteral("set win1 to item 1 of theWindows"), QStringLiteral("tell win1"),
                      QStringLiteral("set index to 1"), QStringLiteral("set visible to false"),
                      QStringLiteral("set visible to true"), QStringLiteral("end tell")};
    if (waitForClose)
        lines << QStringLiteral("repeat while exists _document") << QStringLiteral("delay 1")
              << QStringLiteral("end repeat");
    lines << QStringLiteral("end tell");
    return lines;
}

}  // namespace

void SetAraxisScriptRunner(AraxisScriptRunner runner) { ScriptRunner() = std::move(runner); }

CZQString AraxisEscapedPath(const char* path) {
    QString text = QString::fromUtf8(path ? path : "");
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"')) out += QLatin1Char('\\');
        out += c;
    }
    return CZQStringFromQString(out);
}

CZQString AraxisInstalledCheckScript() {
    return Joined({QStringLiteral("set c to 0"), QStringLiteral("tell application \"Araxis Merge\""),
                   QStringLiteral("try"), QStringLiteral("set c to version"), QStringLiteral("on error"),
                   QStringLiteral("end try"), QStringLiteral("end tell"), QStringLiteral("return c")});
}

CZQString AraxisTwoWayCompareScript(const char* left, const char* right) {
    return Joined(CompareScriptLines({Literal(left), Literal(right)}, false));
}

CZQString AraxisThreeWayCompareScript(const char* first, const char* second, const char* third) {
    return Joined(CompareScriptLines({Literal(first), Literal(second), Literal(third)}, true));
}

bool isAraxisInstalledOSX() {
    CZQString version;
    return RunScript(AraxisInstalledCheckScript(), version) && version.GetLength() > 1;
}

bool twoWayCompare(const char* left, const char* right) {
    if (!left || !right) return false;
    CZQString result;
    return RunScript(AraxisTwoWayCompareScript(left, right), result);
}

bool threeWayCompare(const char* first, const char* second, const char* third) {
    if (!first || !second || !third) return false;
    CZQString result;
    return RunScript(AraxisThreeWayCompareScript(first, second, third), result);
}

void AraxisWorker::doTwoWayCompare(const char* left, const char* right) {
    m_result = twoWayCompare(left, right);
    emit signalCompareDone();
}

void AraxisWorker::doThreeWayCompare(const char* first, const char* second, const char* third) {
    m_result = threeWayCompare(first, second, third);
    emit signalCompareDone();
}

AraxisMacWrapper::~AraxisMacWrapper() {
    m_thread.quit();
    m_thread.wait();
}

AraxisWorker* AraxisMacWrapper::StartWorker() {
    auto* worker = new AraxisWorker();
    worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &AraxisWorker::signalCompareDone, &m_loop, &QEventLoop::quit, Qt::QueuedConnection);
    return worker;
}

bool AraxisMacWrapper::TwoWayCompare(const char* left, const char* right) {
    AraxisWorker* worker = StartWorker();
    connect(this, &AraxisMacWrapper::signalPerformTwoWayCompare, worker, &AraxisWorker::doTwoWayCompare);
    m_thread.start(QThread::InheritPriority);
    emit signalPerformTwoWayCompare(left, right);
    m_loop.exec(QEventLoop::ExcludeUserInputEvents);
    return worker->m_result;
}

bool AraxisMacWrapper::ThreeWayCompare(const char* first, const char* second, const char* third) {
    AraxisWorker* worker = StartWorker();
    connect(this, &AraxisMacWrapper::signalPerformThreeWayCompare, worker, &AraxisWorker::doThreeWayCompare);
    m_thread.start(QThread::InheritPriority);
    emit signalPerformThreeWayCompare(first, second, third);
    m_loop.exec(QEventLoop::ExcludeUserInputEvents);
    return worker->m_result;
}
