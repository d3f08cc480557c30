#include "integration/operations/CCommandAndControl_zazo.h"

// Not built yet: every operation here answers 11 until its steps land.

CCommandAndControl_zazo::~CCommandAndControl_zazo() = default;

CCommandAndControl_msscci::CCommandAndControl_msscci() = default;
CCommandAndControl_msscci::~CCommandAndControl_msscci() = default;

uint8_t CCommandAndControl_zazo::Uninitialize(CConnectionContext*& /*context*/) { return 11; }
uint8_t CCommandAndControl_zazo::CloseProject(CConnectionContext* /*context*/) { return 11; }
uint8_t CCommandAndControl_zazo::AddFiles(CConnectionContext* /*context*/, QWidget* /*parent*/, CZazoAddOptions& /*options*/, const CZQString& /*mainline*/, const CZQStringList& /*localPaths*/, CMOXAttachActionList* /*attachActions*/, CMOXFixDefectActionList* /*fixActions*/) { return 11; }
uint8_t CCommandAndControl_zazo::AddFiles(CConnectionContext* /*context*/, QWidget* /*parent*/, CZazoAddOptions& /*options*/, const CZQString& /*mainline*/, const CZQString& /*branch*/, const CZQStringList& /*repositories*/, const CZQStringList& /*localPaths*/, const CZQStringList& /*fileNames*/, CMOXAttachActionList* /*attachActions*/, CMOXFixDefectActionList* /*fixActions*/) { return 11; }
uint8_t CCommandAndControl_zazo::AddRepositories(CConnectionContext* /*context*/, QWidget* /*parent*/, CZazoAddOptions& /*options*/, const CZQString& /*branch*/, const CZQStringList& /*repositoryPaths*/, const CZQStringList& /*entries*/) { return 11; }
