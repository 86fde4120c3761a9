// The family's document design library "DIZAYN.DLL": prints a commercial document's standard page onto the
// system's printer (or, without one, into a PDF in the documents folder), gives it as a page or a PDF file, and
// as the mail body of a design. The design number, printer, vehicle plate and bulk print it is told are kept
// for the prints that follow until it is released.
#pragma once

namespace family {

void RegisterDesignLibrary();

} // namespace family
