#include "integration/operations/CCommandAndControl_zazo.h"

// Not built yet: every operation here answers 11 until its steps land.

uint8_t CCommandAndControl_zazo::GetFiles(CConnectionContext* /*context*/, QWidget* /*parent*/, CZazoGetOptions& /*options*/, const CZQStringList& /*localPaths*/, const CZQString& /*targetDirectory*/) { return 11; }
uint8_t CCommandAndControl_zazo::GetRepository(CConnectionContext* /*context*/, QWidget* /*parent*/, CZazoGetOptions& /*options*/, const CZQStringList& /*localPaths*/) { return 11; }
uint8_t CCommandAndControl_zazo::GetHistoricalFile(CConnectionContext* /*context*/, QWidget* /*parent*/, const CZQString& /*localPath*/, const CZQString& /*version*/, const CZazoGetOptions& /*options*/, const CZQString& /*targetDirectory*/) { return 11; }
