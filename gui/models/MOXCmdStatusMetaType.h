// CmdStatus as a Qt meta type, for the models' signals and queued calls
// that carry a command status.
#pragma once

#include <QMetaType>

#include "records/MOXCmdStatus.h"

Q_DECLARE_METATYPE(CmdStatus)
