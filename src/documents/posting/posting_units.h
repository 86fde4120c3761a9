// Two small units beside posting: the reduced-VAT entry of an invoice in its outside library, and whether
// product configuration is on for a document kind.
#pragma once

#include "documents/lines/document.h"

#include <QString>
#include <cstdint>

namespace documents {

// Lets the user enter the reduced-VAT details of an invoice into Data through "IndKDV.DLL" in the program
// folder. A missing library or entry is shown to the user and gives false; an exception of the library is
// raised again with its name.
bool IndKDVFatGirisCagir(const QString& FatNo, std::uint16_t FKod, const QString& CariKod, void* Data);

// Product configuration is switched on for the kind: sales orders, requests and offers by their CONFIGPARAMS
// column; false for every other kind and before the approved version 5.0.10.
bool BelgedeKonfigurasyonVarmi(TAltFat Kind);

} // namespace documents
