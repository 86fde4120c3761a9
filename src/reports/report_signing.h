// The electronic signature of saved report files, through the family's signing object when an installation has
// one; and the context help of the active window.
#pragma once

#include "platform/variant.h"

#include <QString>
#include <functional>
#include <memory>

namespace platform {
class DispatchObject;
}

namespace reports {

// Makes the signing object ("VrnImza.Kernel", or "VrnImza.ReadOnlyKernel" for reading only) into Nesne; raises
// the warning "Vorelk e-imza nesnesi oluşturulamadı" with the reason when there is none.
void EImzaNesnesi(bool ReadOnly, platform::Variant& Nesne);
// Signs a file with the object's SignFile; nothing with an empty Nesne; a failure raises the warning that names
// the file.
void DosyaImzala(const platform::Variant& Nesne, const QString& Baslik, const QString& DosyaAdi);

// Where an installation puts its signing objects by name; none is installed here, so signing says so.
using SigningFactory = std::function<std::shared_ptr<platform::DispatchObject>(const QString& progId)>;
void SetSigningFactory(SigningFactory factory);

} // namespace reports
