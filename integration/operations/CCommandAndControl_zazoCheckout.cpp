#include "integration/operations/CCommandAndControl_zazo.h"

// Not built yet: every operation here answers 11 until its steps land.

uint8_t CCommandAndControl_zazo::CheckoutFiles(CConnectionContext* /*context*/, QWidget* /*parent*/, CZazoCheckoutOptions& /*options*/, const CZQStringList& /*localPaths*/, bool /*unused*/, CAdvDynamicArray* /*statuses*/, CMOXAttachActionList* /*attachActions*/, CMOXFixDefectActionList* /*fixActions*/) { return 11; }
uint8_t CCommandAndControl_zazo::CheckinFiles(CConnectionContext* /*context*/, QWidget* /*parent*/, CZazoCheckinOptions& /*options*/, const CZQString& /*mainline*/, const CZQStringList& /*localPaths*/, CAdvDynamicArray* /*statuses*/, CMOXAttachActionList* /*attachActions*/, CMOXFixDefectActionList* /*fixActions*/) { return 11; }
uint8_t CCommandAndControl_zazo::UncheckoutFiles(CConnectionContext* /*context*/, QWidget* /*parent*/, CZazoUndoCheckoutOptions& /*options*/, const CZQStringList& /*localPaths*/, CAdvDynamicArray* /*statuses*/) { return 11; }
