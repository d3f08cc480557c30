// The interface's build of the command factory: the application object of
// the library answers fewer command names than tmox (long names and the
// aliases it keeps, without regard to case); every other name gives no
// command. No exported call creates commands by name: this serves the
// application object's own entry and the batch command.
#pragma once

// Sets the filter on the shared factory; safe to call more than once.
void MOXAPIRestrictCommandFactory();
bool MOXAPIIsInterfaceCommandName(const char* name);
