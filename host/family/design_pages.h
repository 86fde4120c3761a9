// What the family's design libraries share: the design a number names, and a page laid out onto paper.
#pragma once

#include <QString>
#include <cstdint>

namespace family {

// The name of a design that the design tables hold; any other number raises a warning that names it.
QString DesignName(std::int32_t design);

// Lays the page out and prints it under the job title onto the system's printer or, without one, into a PDF
// file in the documents folder, which the user is told; returns where it went (the printer's or the file's name).
QString PrintPage(const QString& html, const QString& jobTitle);

} // namespace family
