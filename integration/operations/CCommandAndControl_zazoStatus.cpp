#include "integration/operations/CCommandAndControl_zazo.h"

// Not built yet: every operation here answers 11 until its steps land.

uint8_t CCommandAndControl_zazo::QueryFileStatus(CConnectionContext* /*context*/, QWidget* /*parent*/, const CZQStringList& /*localPaths*/, int64_t* /*statuses*/, bool /*viaCache*/) { return 11; }
uint8_t CCommandAndControl_zazo::QueryDirStatus(CConnectionContext* /*context*/, QWidget* /*parent*/, const CZQStringList& /*folders*/, int64_t* /*statuses*/, bool /*last*/) { return 11; }
