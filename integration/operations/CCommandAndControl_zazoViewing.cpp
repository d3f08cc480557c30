#include "integration/operations/CCommandAndControl_zazo.h"

// Not built yet: every operation here answers 11 until its steps land.

uint8_t CCommandAndControl_zazo::Annotate(CConnectionContext* /*context*/, QWidget* /*parent*/, const CZQString& /*localPath*/) { return 11; }
uint8_t CCommandAndControl_zazo::History(CConnectionContext* /*context*/, QWidget* /*parent*/, const CZQString& /*localPath*/, CZazoHistoryOptions& /*options*/, bool* /*changed*/, bool /*isFolder*/) { return 11; }
uint8_t CCommandAndControl_zazo::ShowHistory(CConnectionContext* /*context*/, QWidget* /*parent*/, bool* /*changed*/, const CZQString& /*branch*/, const CZQString& /*repository*/, const CZQString& /*fileName*/) { return 11; }
uint8_t CCommandAndControl_zazo::Properties(CConnectionContext* /*context*/, QWidget* /*parent*/, const CZQString& /*localPath*/, CZazoPropertiesOptions& /*options*/, bool* /*changed*/, bool /*isFolder*/) { return 11; }
uint8_t CCommandAndControl_zazo::ShowProperties(CConnectionContext* /*context*/, QWidget* /*parent*/, bool* /*changed*/, const CZQString& /*branch*/, const CZQString& /*repository*/, const CZQString& /*fileName*/) { return 11; }
uint8_t CCommandAndControl_zazo::ShowChangelists(CConnectionContext* /*context*/, QWidget* /*parent*/, const CZQString& /*localPath*/, bool* /*changed*/, bool /*useProjectData*/) { return 11; }
uint8_t CCommandAndControl_zazo::Differences(CConnectionContext* /*context*/, QWidget* /*parent*/, const CZQString& /*localPath*/, CZazoDifferencesOptions& /*options*/, const CZQString& /*firstVersion*/, const CZQString& /*secondVersion*/, int* /*returnCode*/, bool /*isFolder*/) { return 11; }
uint8_t CCommandAndControl_zazo::SilentlyDiffFile(CConnectionContext* /*context*/, QWidget* /*parent*/, const CZQString& /*localPath*/, bool* /*timeDiffers*/, bool* /*contentsDiffer*/) { return 11; }
