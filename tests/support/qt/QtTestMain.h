// The main of every QTest program: test classes register themselves, and the
// program runs one of them by name (CTest runs one process per class).
//
//   PROGRAM --list-classes          the registered class names, one a line
//   PROGRAM CLASS [QTest args...]   runs that class
//   PROGRAM                         runs every class
//
// Each run gets a QApplication and a temporary HOME (and XDG folders), removed
// at exit, so settings files written by the code under test land there.
#pragma once

#include <QObject>

namespace tmoxqtest {

using Factory = QObject* (*)();
// Registers a test class; returns a dummy for static initialisation.
int Register(const char* name, Factory factory);
// The temporary HOME of this run.
const char* TempHomePath();

}  // namespace tmoxqtest

// After the class definition (a class in a _test.cpp ends its file with
// #include "NAME_test.moc").
#define TMOX_QTEST_CLASS(Class)                                                                   \
    static const int tmoxqtest_registered_##Class =                                               \
        ::tmoxqtest::Register(#Class, []() -> QObject* { return new Class; });
