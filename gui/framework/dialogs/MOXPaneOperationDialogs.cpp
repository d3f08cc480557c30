/*
 * Builds the shared openers on the first Get; later calls return the same object.
 */
#include "gui/framework/dialogs/MOXPaneOperationDialogs.h"

CMOXPaneOperationDialogs::Openers& CMOXPaneOperationDialogs::Get() {
    static Openers openers;
    return openers;
}
