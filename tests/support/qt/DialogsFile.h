// The dialogs settings file of the test's temporary HOME.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "support/qt/QtTestMain.h"

inline QString DialogsFile() {
    return QDir(QString::fromLocal8Bit(tmoxqtest::TempHomePath())).filePath(QStringLiteral(".corvane/vrmoxdialogs.conf"));
}

// No saved layouts, and the client's settings folder as it is once the client
// has run.
inline void ResetDialogsFile() {
    QFile::remove(DialogsFile());
    QDir().mkpath(QFileInfo(DialogsFile()).path());
}
