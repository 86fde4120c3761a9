// Signing saved report files.
#include "reports/report_signing.h"

#include "core/messages.h"
#include "platform/dispatch.h"

namespace reports {

namespace {

// Held in a function so that it exists from its first use, even when a factory is set during
// static initialisation; until one is set it is empty.
SigningFactory& Factory()
{
    static SigningFactory factory;
    return factory;
}

const QString NoSigner = QStringLiteral("Vorelk e-imza nesnesi oluşturulamadı");

} // namespace

void SetSigningFactory(SigningFactory factory)
{
    Factory() = std::move(factory);
}

void EImzaNesnesi(bool ReadOnly, platform::Variant& Nesne)
{
    const QString progId = ReadOnly ? QStringLiteral("VrnImza.ReadOnlyKernel") : QStringLiteral("VrnImza.Kernel");
    // Cleared before the lookup, so a failed call leaves Nesne empty and DosyaImzala then does
    // nothing with it.
    Nesne = platform::Variant();
    // Stands when no factory is set or the factory returns null; an exception from the factory
    // puts its own text in its place.
    QString reason = QStringLiteral("%1: no such object is installed").arg(progId);
    try {
        if (Factory())
            if (auto object = Factory()(progId)) {
                Nesne = platform::Variant(object);
                return;
            }
    } catch (const std::exception& error) {
        reason = QString::fromUtf8(error.what());
    }
    core::RaiseWarning(NoSigner + QStringLiteral("\r\n") + reason);
}

void DosyaImzala(const platform::Variant& Nesne, const QString& Baslik, const QString& DosyaAdi)
{
    if (Nesne.Type() != platform::VariantType::Object)
        return;
    // A std::exception from SignFile becomes a warning: Baslik, the file, then the reason.
    try {
        Nesne.ToObject()->Invoke(QStringLiteral("SignFile"), platform::InvokeKind::Call,
                                 {DosyaAdi, QString(), QString()});
    } catch (const std::exception& error) {
        core::RaiseWarning(Baslik + QStringLiteral("\r\n") + DosyaAdi + QStringLiteral(" dosyası imzalanamadı ") +
                           QStringLiteral("\r\n") + QString::fromUtf8(error.what()));
    }
}

} // namespace reports
