// TPG_VClass: the session of the family's personnel product, scoped by work place, with its company parameters,
// the registration of the user's database session and login row, and its per-thread stack global.
#pragma once

#include "core/family_entries.h"
#include "core/session.h"
#include "core/session_binding.h"

#include <array>
#include <memory>

namespace data {
class TXQuery;
}

namespace erp {

class TPG_VClass : public core::TBasisClass {
public:
    ~TPG_VClass() override;

    const QString& IsYeri() const { return FIsyeri; }
    // A changed work place becomes the record scope of every query; at most 8 characters are kept.
    void SetIsYeri(const QString& value);
    std::int16_t Isletme_Kodu() const { return FIsletme_Kodu; }
    void SetIsletme_Kodu(std::int16_t value) { FIsletme_Kodu = value; }
    // The encrypted database password that the host hands over; never logged or shown.
    const QString& DBEncSifre() const { return FDBEncSifre; }
    void SetDBEncSifre(const QString& value) { FDBEncSifre = value; }
    bool ParamLoaded() const { return FParamLoaded; }
    bool MerkezMi = false;
    core::TQJDVal QJDVal{};

    void InitQJDVals(std::int16_t SimdikiYil, std::int16_t AyFlag);
    // Loads the work place's company parameters through the given query.
    void ParamDoldur(data::TXQuery& Param_Q);
    // Registers (true) or removes (false) the user's session rows, on the ERP side too when TicariAyar.
    void VrnSessionAyarla(bool Guncelle, bool TicariAyar);
    // Writes (true) or deletes the login row of the current database process.
    void personelLoginInsert(bool Guncelle, data::TXQuery& FQ);

    QString InternalTblWhrFN() const override { return QStringLiteral("ISYERI"); }
    const void* GetQJDValPtr() const override { return &QJDVal; }
    void FillZXBPrograms() override;
    bool CheckZXB(bool ObjCheck) const override;
    QString GetSGProviderClassName() const override { return QStringLiteral("TPGVSGProvider"); }
    QString GetSessInitPckInstructionSet(std::optional<std::vector<core::SessionParameter>>& Parameters) const override;

protected:
    TPG_VClass() = default;
    friend class core::TBasisClass;

private:
    QString FIsyeri;
    std::int16_t FIsletme_Kodu = 0;
    QString FDBEncSifre;
    bool FParamLoaded = false;
};

// The personnel session of the calling thread; plain, empty on a new thread.
TPG_VClass* CurrentPG_V();
void SetCurrentPG_V(TPG_VClass* session);

class TPGVStackGlobal : public core::TBasisStackGlobal {
public:
    explicit TPGVStackGlobal(const std::shared_ptr<core::IDataGlobal>& DataGlobal);
    void Activate() override;

protected:
    void RestoreFromDataGlobal(const core::IDataGlobal& DataGlobal) override;

private:
    TPG_VClass* FPG_V;
};

class TPGVSGProvider : public core::TBasisSGProvider {
public:
    std::shared_ptr<core::IStackGlobal> GetCurrentStackGlobal() const override;
    std::shared_ptr<core::IStackGlobal> GetStackGlobal(const std::shared_ptr<core::IDataGlobal>& DG) const override;
};

} // namespace erp
