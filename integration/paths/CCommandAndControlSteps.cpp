#include "integration/paths/CCommandAndControl.h"

// Not built yet: each step here answers 11 (or does nothing) until it lands.

bool CCommandAndControl::ProcessLocalPathList(CConnectionContext* /*context*/, QWidget* /*parent*/,
                                              const CZQStringList& /*folders*/, CZazoActionOptions* /*options*/,
                                              CZQStringList& /*branches*/, CMOXFileList& /*files*/,
                                              CZQString& /*errorText*/) { return false; }
uint8_t CCommandAndControl::FetchFileListForBranch(CConnectionContext* /*context*/, const CZQString& /*branch*/,
                                                   const CZQStringList& /*localPaths*/, CMOXFileList*& /*files*/,
                                                   CZQString& /*text*/, uint32_t /*requestFlag*/,
                                                   bool /*forceServer*/, bool /*keepMissing*/,
                                                   const CZQString& /*label*/, bool /*byLabel*/,
                                                   const CVRDateTime* /*timestamp*/, uint32_t /*version*/) { return 11; }
uint8_t CCommandAndControl::FetchFileList(CConnectionContext* /*context*/, CZazoLocationDataList& /*locations*/,
                                          CMOXFileList& /*files*/, uint32_t /*requestFlag*/, bool /*keepMissing*/,
                                          const CZQString& /*label*/, bool /*byLabel*/,
                                          const CVRDateTime* /*timestamp*/, uint32_t /*version*/) { return 11; }
uint8_t CCommandAndControl::GetFiles(CConnectionContext* /*context*/, QWidget* /*parent*/,
                                     CMOXProgressDlg* /*progress*/, CZazoGetOptions& /*options*/,
                                     const CZQStringList& /*localPaths*/, CMOXFileList& /*serverFiles*/,
                                     const CZQString& /*engineText*/,
                                     CMOXCachedClientHiddenFile*& /*hiddenFileCache*/, bool /*engineFlag*/) const { return 11; }
uint8_t CCommandAndControl::PromptForComments(QWidget* /*parent*/, CMOXClientDoc* /*document*/, int /*action*/,
                                              CZazoActionOptions& /*options*/, const CZQString& /*mainline*/) const { return 0; }
uint8_t CCommandAndControl::PromptForComments(QWidget* /*parent*/, CMOXClientDoc* /*document*/,
                                              CZQString& /*comment*/, const CZQString& /*mainline*/) const { return 0; }
void CCommandAndControl::MakeAddOptionsValid(QWidget* /*parent*/, CMOXClientDoc* /*document*/,
                                             CZazoAddOptions& /*options*/, const CZQString& /*mainline*/,
                                             const CZQString& /*branch*/, const CZQStringList& /*repositories*/) {}
const CZQString& CCommandAndControl::ZAZOGetEventDescription(CConnectionContext* /*context*/, const CMOXEvent* /*event*/,
                                                        CZQString& text) { text = CZQString(); return text; }
