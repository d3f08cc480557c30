#include "integration/paths/CCommandAndControl.h"

// Not built yet: each step here answers 11 (or does nothing) until it lands.

uint8_t CCommandAndControl::CreateRepository(QWidget* /*parent*/, CMOXClientDoc* /*document*/,
                                             const CZQString& /*branch*/, const CZQString& /*repositoryPath*/,
                                             const CZQString& /*localFolder*/, const CZQString& /*comment*/,
                                             bool /*createParents*/) { return 11; }
void CCommandAndControl::LocalPathChecking(CConnectionContext* /*context*/, QWidget* /*parent*/,
                                           const CZQString& /*localFolder*/) {}
