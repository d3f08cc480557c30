// The message boxes a piece of code shows, each recorded and closed: the
// modal driver's MessagesDuring.
#pragma once

#include "support/qt/ModalSteps.h"
