// The dialogs of other parts of the client that the host's option dialogs
// reach through openers (the new-changelist, attach, label and code review
// dialogs, the comparison): made the openers once, the first time a host
// dialog is built, since a host process has no desktop start-up to do it.
#pragma once

void ZazoRegisterDialogOpeners();
