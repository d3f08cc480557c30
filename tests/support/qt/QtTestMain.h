// The main of every QTest program: test classes register themselves, and the
// program runs one of them by name (CTest runs one process per class).
//
//   PROGRAM --list-classes          the registered class names, one a line
//   PROGRAM CLASS [QTest args...]   runs that class
//   PROGRAM                         runs every class
//
// Each run gets a QApplication (or the program's own application class, see
// TMOX_QTEST_APPLICATION) and a temporary HOME (and XDG folders), removed
// at exit, so settings files written by the code under test land there.
// Running every class, the HOME is emptied and the client's pictures
// unloaded before each class after the first, so that each starts as it
// does alone.
#pragma once

#include <QApplication>
#include <QObject>
#include <QString>

namespace tmoxqtest {

using Factory = QObject* (*)();
// Registers a test class; returns a dummy for static initialisation.
int Register(const char* name, Factory factory);
using AppFactory = QApplication* (*)(int& argc, char** argv);
// Makes the program create its application object with the factory; returns
// a dummy for static initialisation.
int RegisterApplication(AppFactory factory);
// The temporary HOME of this run.
const char* TempHomePath();
// A path under the build folder's test-output/ (made when missing), for
// pictures and files that stay after the run.
QString TestOutputPath(const QString& name);

}  // namespace tmoxqtest

// After the class definition (a class in a _test.cpp ends its file with
// #include "NAME_test.moc").
#define TMOX_QTEST_CLASS(Class)                                                                   \
    static const int tmoxqtest_registered_##Class =                                               \
        ::tmoxqtest::Register(#Class, []() -> QObject* { return new Class; });

// Once per program, in one _test.cpp: the application class every test class
// of the program runs under (a subclass of QApplication).
#define TMOX_QTEST_APPLICATION(AppClass)                                                          \
    static const int tmoxqtest_application_registered = ::tmoxqtest::RegisterApplication(         \
        [](int& argc, char** argv) -> QApplication* { return new AppClass(argc, argv); });
