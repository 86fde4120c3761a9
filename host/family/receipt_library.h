// The family's receipt design library "KASADZN.DLL": prints a collection's receipt, its standard page laid out
// onto the system's printer or, without one, into a PDF file in the documents folder.
#pragma once

#include <QString>

namespace family {

// Lays the page out and prints it under the job title; returns where it went (the printer's or the file's name).
QString PrintPage(const QString& html, const QString& jobTitle);

void RegisterReceiptLibrary();

} // namespace family
