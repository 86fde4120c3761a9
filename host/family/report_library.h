// The family's report library ("ReportEx.DLL"): stored report designs, page layouts and draft settings kept per
// report, draft printing with the stored settings, page counts and mailing; and the form bridge
// ("VorelkFormBridge.dll"), which opens this module's programs from a link and says so for others.
#pragma once

#include <QString>

namespace family {

// The settings key of a report's layouts and draft settings.
QString ReportSettingsKey(const QString& reportId);
// The file of a report's stored design.
QString StoredDesignFile(const QString& reportId);

void RegisterReportLibrary();
void RegisterFormBridge();

} // namespace family
