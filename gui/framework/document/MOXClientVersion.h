// The desktop client's version: the project's version number in three parts
// ("2018.2.0"), its build number, and the text the About box shows.
#pragma once

#include <QString>

QString MOXClientVersionNumber();
int MOXClientBuildNumber();
// The version, " Build ", the two-digit build number and the platform.
QString MOXClientVersionText();
