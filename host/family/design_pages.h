// What the family's design libraries share: the design a number names, and a page laid out onto paper or into a
// PDF file.
#pragma once

#include <QString>
#include <cstdint>

namespace family {

// The name of a design that the design tables hold; any other number raises a warning that names it.
QString DesignName(std::int32_t design);

// Lays the page out and prints it under the job title onto the default printer, or the system's printer of that
// index when there is one; without a printer into a PDF file in the documents folder, which the user is told
// unless `quiet`. Returns where it went (the printer's or the file's name).
QString PrintPage(const QString& html, const QString& jobTitle, int printerIndex = -1, bool quiet = false);

// Writes the page as a PDF file named after the title into the folder; returns the file's path. A file that
// cannot be written raises.
QString WritePagePdf(const QString& html, const QString& folder, const QString& title);

} // namespace family
