// The parameters of the process's command line, as the session and the switches read them.
#pragma once

#include <QStringList>

namespace core {

// The parameters after the program name; the application's own unless SetProcessParameters replaced them.
QStringList ProcessParameters();
// Replaces the parameters that the framework reads (the desktop passes its own).
void SetProcessParameters(const QStringList& parameters);

// Whether a trimmed parameter equals Switch, or Switch after "/" or "-", letter case ignored.
bool CmdLineSwitchVarMi(const QString& Switch);

// The file name of this module, without folder: the one the module set when it was loaded, else the file of the
// library that holds the framework.
QString ModuleFileName();
void SetModuleFileName(const QString& fileName);

} // namespace core
