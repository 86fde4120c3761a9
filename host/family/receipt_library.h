// The family's receipt design library "KASADZN.DLL": prints a collection's receipt, its standard page laid out
// onto the system's printer or, without one, into a PDF file in the documents folder, and gives the page of a
// design as a mail body.
#pragma once

namespace family {

void RegisterReceiptLibrary();

} // namespace family
