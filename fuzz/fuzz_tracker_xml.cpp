// The issue tracker's XML as the desktop client reads it from the server:
// a form package (built into a dialog) and an item's data (its values
// written into that dialog's controls). Input: two bytes (little-endian)
// the package's length, the package, the rest the item data.
#include <QBuffer>
#include <QByteArray>
#include <QVBoxLayout>
#include <QWidget>

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzQtApplication.h"
#include "gui/issues/CMOXXMLViewDefectDataParser.h"
#include "gui/issues/CMOXXMLZQProUIParser.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzqt::Application("fuzz_tracker_xml");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > (1u << 16)) return 0;
    const size_t packageLength = data[0] | data[1] << 8;
    if (packageLength > size - 2) return 0;
    const char* at = reinterpret_cast<const char*>(data) + 2;
    QByteArray package(at, static_cast<int>(packageLength));
    QByteArray item(at + packageLength, static_cast<int>(size - 2 - packageLength));

    QWidget dialog;
    new QVBoxLayout(&dialog);
    QBuffer packageBuffer(&package);
    packageBuffer.open(QIODevice::ReadOnly);
    CMOXXMLZQProUIParser forms(&dialog, &packageBuffer);
    forms.ParseVUDurUserInterface();  // builds the forms it read

    QBuffer itemBuffer(&item);
    itemBuffer.open(QIODevice::ReadOnly);
    CMOXXMLViewDefectDataParser values(&dialog, nullptr, &itemBuffer);
    values.ParseDataToVUDurUserInterface();
    return 0;
}
