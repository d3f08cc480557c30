// The document's parts that the desktop client's floors build, installed
// once by every program that makes documents, before its first one: the
// desktop client's start, the integration library's, the test programs'.
#pragma once

// A second call changes nothing.
void MOXInstallDocumentParts();
