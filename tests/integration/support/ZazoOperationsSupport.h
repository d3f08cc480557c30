// What the tests of the integration's operations share: a login saved for a
// devserver, working-directory metadata files, a host text output that
// records what the operations write, and the test adapter, a subclass of the
// operations object as each host family's adapter is.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "integration/core/CConnectionContext.h"
#include "integration/operations/CCommandAndControl_zazo.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "integration/support/SavedDevServerLogin.h"
#include "support/DevServer.h"
#include "support/qt/ClientDocSupport.h"

namespace zazotest {

inline QString Q(const CZQString& s) {
    return QString::fromUtf8(s.GetSafeStringPtr(), static_cast<int>(s.GetLength()));
}
inline CZQString Z(const QString& s) { return CZQString::fromUTF8(s.toUtf8().constData()); }

// Fills out (emptied first) with the items.
inline void FillList(CZQStringList& out, const QStringList& items) {
    out.EmptyListAndDeleteContents();
    for (const QString& item : items) out.AddStringToList(Z(item));
}

// The devserver as the one saved connection, with this user's login kept,
// so a context connects without a prompt.
inline void SaveLogin(const tmoxtest::DevServer& server, const char* user, const char* password) {
    QVERIFY(SaveDevServerLogin(server.port(), user, password));
}

// Makes folder a working directory of branch and repository.
inline bool MakeWorkingDirectory(const QString& folder, const char* branch, const char* repository,
                                 const char* mainlineId = "") {
    CMOXClientHiddenFile metadata{Z(folder)};
    return metadata.CreateHiddenFile(CZQString(branch), CZQString(repository), CZQString(mainlineId),
                                     CMOXClientHiddenFile::kNoId);
}

// The host's text output: every line the operations write, with its kind.
// One recorder per process (the callback is a plain function).
struct TextOutRecorder {
    static std::vector<std::pair<long, QString>>& Lines() {
        static std::vector<std::pair<long, QString>> lines;
        return lines;
    }
    static long Write(const char* text, long kind) {
        Lines().emplace_back(kind, QString::fromUtf8(text ? text : ""));
        return 0;
    }
    static void Attach(CConnectionContext& context) {
        Lines().clear();
        context.SetTextOutFunction(&TextOutRecorder::Write);
    }
    static QStringList OfKind(long kind) {
        QStringList out;
        for (const auto& line : Lines())
            if (line.first == kind) out << line.second;
        return out;
    }
};

// The test adapter: the operations object as a host family derives it.
class TestAdapter : public CCommandAndControl_zazo {};

// Whether the server lists the name (a file or a repository) in the
// repository of Main, asked through a context of the saved login.
inline bool ServerListsName(const char* repository, const char* name) {
    CConnectionContext context(CZQString("Dreamweaver"), false);
    if (context.Connect(nullptr, false, false) != 0) return false;
    CMOXFileList* raw = nullptr;
    const uint8_t status = context.Comms()->GetFileList(CMOXFileListQuery(CZQString(repository), CZQString("Main")), raw);
    std::unique_ptr<CMOXFileList> list(raw);
    context.Disconnect(true);
    for (uint32_t i = 1; status == 0 && list && i <= list->GetCount(); ++i)
        if (list->FetchMOXFileListObjAt(i)->m_name == name) return true;
    return false;
}

// The showings of the add's "Adding files" progress dialog while it lives.
struct AddProgressShowings : QObject {
    int count = 0;
    AddProgressShowings() { qApp->installEventFilter(this); }
    ~AddProgressShowings() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show && object->inherits("QProgressDialog") &&
            static_cast<QWidget*>(object)->windowTitle() == QLatin1String("Adding files"))
            ++count;
        return false;
    }
};

}  // namespace zazotest
