// TDG_VClass: the session of the family's fixed-asset product, scoped by company code, which fills the account-code
// substitutions from the ERP company its accounting is integrated with; with its per-thread stack global.
#pragma once

#include "core/session.h"
#include "core/session_binding.h"

#include <array>
#include <memory>

namespace erp {

// The value of Doviz_Cevrim that marks parameters not loaded yet.
inline constexpr std::uint8_t ParametersNotLoaded = 254;

class TDG_VClass : public core::TBasisClass {
public:
    ~TDG_VClass() override;

    const QString& Sirket_Kodu() const { return FSirket_Kodu; }
    // A changed company code becomes the record scope of every query.
    void SetSirket_Kodu(const QString& value);
    bool ParamLoaded() const { return Doviz_Cevrim != ParametersNotLoaded; }

    // Fills the account-code substitutions from the integrated ERP company, for its branch ProfSube: through the
    // automation kernel when the entry ENTEGRASYON / VRNEXTAPI is set, else straight through the data layer.
    void FillIslemHesKodlari(core::TDataBaseType DBType, const QString& DBName, const QString& DBUserName,
                             const QString& DBPassword, std::int32_t ProfSube);
    using core::TBasisClass::FillIslemHesKodlari;

    QString InternalTblWhrFN() const override { return QStringLiteral("Sirket_Kodu"); }
    QString GetSGProviderClassName() const override { return QStringLiteral("TDGVSGProvider"); }

    // The company parameters, which the fixed-asset host fills.
    platform::TDateTime Reserved;
    std::uint8_t Firma_Dov_Tipi = 0;
    std::uint8_t Doviz_Cevrim = 0;
    std::uint16_t SonDegerYil = 0;
    std::uint8_t SonDegerAy = 0;
    std::uint8_t MaliBasAy = 0;
    std::uint8_t DonemSayisi = 0;
    QChar Entegre;
    QChar AylikAmortisman;
    std::uint16_t cari_yil = 0;
    bool EskiKistalyum = false;
    platform::TDateTime EnfMuhPzvTar;
    std::uint8_t EnfMuhDovTipi = 0;
    bool MikMuhaAktarilsin = false;

protected:
    TDG_VClass() = default;
    friend class core::TBasisClass;

private:
    QString FSirket_Kodu;
};

// The fixed-asset session of the calling thread; plain, empty on a new thread.
TDG_VClass* CurrentDG_V();
void SetCurrentDG_V(TDG_VClass* session);

class TDGVStackGlobal : public core::TBasisStackGlobal {
public:
    explicit TDGVStackGlobal(const std::shared_ptr<core::IDataGlobal>& DataGlobal);
    void Activate() override;

protected:
    void RestoreFromDataGlobal(const core::IDataGlobal& DataGlobal) override;

private:
    TDG_VClass* FDG_V;
};

class TDGVSGProvider : public core::TBasisSGProvider {
public:
    std::shared_ptr<core::IStackGlobal> GetCurrentStackGlobal() const override;
    std::shared_ptr<core::IStackGlobal> GetStackGlobal(const std::shared_ptr<core::IDataGlobal>& DG) const override;
};

// The filter of the substitutions that a branch of the ERP company sees.
QString SubstitutionFilter(bool branchFound, std::int32_t unit, bool headOffice, std::int32_t branch);

} // namespace erp
