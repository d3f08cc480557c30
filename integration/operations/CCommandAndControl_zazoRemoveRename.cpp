#include "integration/operations/CCommandAndControl_zazo.h"

// Not built yet: every operation here answers 11 until its steps land.

uint8_t CCommandAndControl_zazo::RemoveFiles(CConnectionContext* /*context*/, QWidget* /*parent*/, CZazoRemoveOptions& /*options*/, const CZQString& /*mainline*/, const CZQStringList& /*localPaths*/) { return 11; }
uint8_t CCommandAndControl_zazo::RemoveFiles(CConnectionContext* /*context*/, QWidget* /*parent*/, CZazoRemoveOptions& /*options*/, const CZQString& /*mainline*/, const CZQString& /*branch*/, const CZQStringList& /*repositoryFilePaths*/) { return 11; }
uint8_t CCommandAndControl_zazo::RemoveRepository(CConnectionContext* /*context*/, QWidget* /*parent*/, CZazoRemoveOptions& /*options*/, const CZQString& /*mainline*/, const CZQString& /*branch*/, const CZQString& /*repositoryPath*/) { return 11; }
uint8_t CCommandAndControl_zazo::RenameLocalFile(CConnectionContext* /*context*/, QWidget* /*parent*/, const CZQString& /*localPath*/, CZQString& /*newLocalPath*/, const CZQString& /*comment*/) { return 11; }
uint8_t CCommandAndControl_zazo::RenameFileRepository(CConnectionContext* /*context*/, QWidget* /*parent*/, const CZQString& /*branch*/, const CZQString& /*repositoryPath*/, CZQString& /*newName*/, const CZQString& /*comment*/, bool /*isRepository*/) { return 11; }
