// The dialogs of other parts of the client that the host's option dialogs
// and windows reach through openers (the new-changelist, attach, label and
// code review dialogs, the comparison, the changelist chooser and details,
// the panes' operation dialogs):
// made the openers once, when the library first starts Qt (and by the host
// dialogs themselves, for a host that builds one first), since a host
// process has no desktop start-up to do it.
#pragma once

void ZazoRegisterDialogOpeners();
