// TG_VClass: the ERP product's session, with the company's parameters behind the ERP session interface, its
// branches, and the registration of the user's database session; with its per-thread stack global.
#pragma once

#include "core/session.h"
#include "core/session_binding.h"
#include "erp/integration.h"

#include <memory>

namespace data {
class TXQuery;
}

namespace erp {

// The forward declaration is enough for the pointer and reference used below. Code that calls a
// method on the result of GV() needs the full definition of IGV.
class IGV;

// The enumerators number 0, 1 and 2 by position, so inserting or reordering one changes the
// numeric value of those after it. As a scoped enum it needs an explicit cast to or from an
// integer.
enum class TCariKulTipi { CktNormal, CktIsletmeSube, CktSubeli };
// Values run from 0 to 3 by position. csTSVar is therefore 3, which equals csTarihVar (1) combined
// with csSubeVar (2), but a scoped enum has no bit operators, so each case has to be compared by
// name.
enum class TCSKulTip { csTSYok, csTarihVar, csSubeVar, csTSVar };

// The class has fields only for the branch list, the IGV pointer and the seven integration
// objects; the parameter values behind the Get/Set pairs have no field here. The unique_ptr
// members make a session non-copyable, so it is passed by pointer or reference.
class TG_VClass : public core::TBasisClass {
public:
    ~TG_VClass() override;

    // --- Values of the ERP session interface ---
    QChar Local_Depo() const;
    // QChar settings are characters, not booleans, and have to be compared with a character. A
    // default-constructed QChar is U+0000, which equals neither a space nor the digit '0'.
    void SetLocal_Depo(QChar value);
    QChar Promosyon() const;
    void SetPromosyon(QChar value);
    QChar Fiat_Sistemi() const;
    void SetFiat_Sistemi(QChar value);
    QChar Birden_Fazla_Kasa() const;
    void SetBirden_Fazla_Kasa(QChar value);
    QChar Plasiyer_Var() const;
    void SetPlasiyer_Var(QChar value);
    QChar Doviz_Takibi() const;
    void SetDoviz_Takibi(QChar value);
    QChar CRapKod() const;
    void SetCRapKod(QChar value);
    QChar Mh_Hes_Ent() const;
    void SetMh_Hes_Ent(QChar value);
    QChar user_sor() const;
    void Setuser_sor(QChar value);
    QChar Seri_Takibi() const;
    void SetSeri_Takibi(QChar value);
    QChar Karma_Koli_Uygulamasi() const;
    void SetKarma_Koli_Uygulamasi(QChar value);
    QChar Detay_Fiyat_Listesi() const;
    void SetDetay_Fiyat_Listesi(QChar value);
    QChar OzelHesapProjeKont() const;
    void SetOzelHesapProjeKont(QChar value);
    QChar satiadeisk_mbaz() const;
    void Setsatiadeisk_mbaz(QChar value);
    QChar aliadeisk_mbaz() const;
    void Setaliadeisk_mbaz(QChar value);
    std::uint8_t Firma_Dov_Tipi() const;
    // The parameter holds 0 to 255. A wider integer is reduced modulo 256 on the way in, so 256
    // would arrive as 0; check the range before calling.
    void SetFirma_Dov_Tipi(std::uint8_t value);
    std::uint8_t Doviz_Cevrim() const;
    void SetDoviz_Cevrim(std::uint8_t value);
    QString kf_ent_borckod() const;
    void Setkf_ent_borckod(const QString& value);
    QString kf_ent_alackod() const;
    void Setkf_ent_alackod(const QString& value);
    bool OzHesGostermesin() const;
    void SetOzHesGostermesin(bool value);
    bool SubeDahilMaliyetSis() const;
    void SetSubeDahilMaliyetSis(bool value);
    bool RefKullanim() const;
    void SetRefKullanim(bool value);
    bool BankaEntegre() const;
    void SetBankaEntegre(bool value);
    bool MerkezMi() const;
    void SetMerkezMi(bool value);
    bool CokluSirket() const;
    void SetCokluSirket(bool value);
    // False in product variants 2 and 3 without asking.
    bool SubeliMuhasebe() const;
    void SetSubeliMuhasebe(bool value);
    bool EsnekYapVarMi() const;
    void SetEsnekYapVarMi(bool value);
    TCariKulTipi CariKulTipi() const;
    void SetCariKulTipi(TCariKulTipi value);
    QString AlOTVKod() const;
    void SetAlOTVKod(const QString& value);
    QString SatOTVKod() const;
    void SetSatOTVKod(const QString& value);
    QString AlIadeOTVKod() const;
    void SetAlIadeOTVKod(const QString& value);
    QString SatIadeOTVKod() const;
    void SetSatIadeOTVKod(const QString& value);
    QChar alOtv_hangi_satkod() const;
    void SetalOtv_hangi_satkod(QChar value);
    QChar SatOtv_hangi_satkod() const;
    void SetSatOtv_hangi_satkod(QChar value);
    QChar aliadeisk_hangi_satkod() const;
    void Setaliadeisk_hangi_satkod(QChar value);
    QChar satiadeisk_hangi_satkod() const;
    void Setsatiadeisk_hangi_satkod(QChar value);
    std::int16_t Isletme_Kodu() const;
    // Zero is a special value here, because HoldingMi() tests for it. The 16-bit parameter also
    // wraps wider integers: 65536 would arrive as 0 and make HoldingMi() true.
    void SetIsletme_Kodu(std::int16_t value);
    std::int16_t MerkezKodu() const;
    void SetMerkezKodu(std::int16_t value);
    QString Isletme_Adi() const;
    void SetIsletme_Adi(const QString& value);
    // -1 when no parameter row was loaded.
    std::int32_t YuvarlamaBazi() const;
    // -1 is reserved as the mark for "not loaded": storing it makes ParamLoaded() return false,
    // while any other value, including 0, makes it return true.
    void SetYuvarlamaBazi(std::int32_t value);
    QChar EsnekAcikTipi() const;
    void SetEsnekAcikTipi(QChar value);
    QString C_Yedek6() const;
    void SetC_Yedek6(const QString& value);
    QString C_Yedek7() const;
    void SetC_Yedek7(const QString& value);
    TCSKulTip CSKulTip() const;
    void SetCSKulTip(TCSKulTip value);
    QString Get_ResHesKod(int Index) const;
    void Set_ResHesKod(int Index, const QString& value);
    // VAT rate 1 to 7, rounded to 2 decimals.
    double GetKdvOranArr(int Index) const;
    void SetKdvOranArr(int Index, double value);

    // --- Own and computed values ---
    std::int16_t Vorelk_Sube() const;
    void SetVorelk_Sube(std::int16_t value);
    // Computed from the business unit code on each call, so it follows a change of that code at
    // once: code 0 gives true, code 3 gives false.
    bool HoldingMi() const { return Isletme_Kodu() == 0; }
    // There is no separate loaded flag; the rounding base doubles as one. Code that changes its
    // default or its meaning has to keep -1 out of the valid values.
    bool ParamLoaded() const { return YuvarlamaBazi() != -1; }
    // Dereferences the owning pointer without a test, so the list must exist before the call.
    // Although the method is const, the caller gets a modifiable list, and the session keeps
    // ownership.
    platform::TStringList& SubelerListesi() const { return *FSubelerListesi; }
    // Taking the unique_ptr by value means the caller hands over ownership with std::move. Don't
    // carry a reference obtained from SubelerListesi() across this call, since it refers to the
    // list held before.
    void SetSubelerListesi(std::unique_ptr<platform::TStringList> list);
    int Sube_Sayisi() const;
    int GetSube_Kodu(int Index) const;
    QString WhrIsletmeVal() const;

    // This and the six accessors after it dereference their pointer unchecked. Each object has to
    // be created before its accessor is used, and the returned reference is valid only while the
    // session still holds that object.
    TFatura_entegre& Ent_F() const { return *FEnt_F; }
    TStok_entegre& Ent_S() const { return *FEnt_S; }
    TCari_entegre& Ent_C() const { return *FEnt_C; }
    TBCekEnt& Ent_Bc() const { return *FEnt_Bc; }
    TBSenEnt& Ent_Bs() const { return *FEnt_Bs; }
    TMCekEnt& Ent_Mc() const { return *FEnt_Mc; }
    TMSenEnt& Ent_Ms() const { return *FEnt_Ms; }
    // FQlzGV starts as null and is not tested here, so this may be called only once the pointer
    // has been set.
    IGV& GV() const { return *FQlzGV; }

    // Loads the company parameters of the session's business unit and record scope.
    void ParamDoldur(data::TXQuery& ParamQ);
    // Registers (true) or removes (false) the user's session row on the database server.
    void VrnSessionAyarla(bool Guncelle);
    // The statement that VrnSessionAyarla runs.
    QString SessionStatement(bool Guncelle) const;

    // --- Overrides ---
    void FillIslemHesKodlari() override;
    void FillZXBPrograms() override;
    bool CheckZXB(bool ObjCheck) const override;
    void FillTableNames() override;
    std::shared_ptr<core::IQlzBasisClass> CreateBridgeGlobal() override;
    void AfterCreate() override;
    void InitDefaultValues() override;
    void AssignBasisIntf(std::shared_ptr<core::IQlzBasisClass> QlzBasisClass) override;
    void ChangeLookUpDefinition(int LookUp) override;
    // The text matches the name of the provider class declared further down. A rename of that
    // class does not touch a string literal, so the two have to be changed together.
    QString GetSGProviderClassName() const override { return QStringLiteral("TGVSGProvider"); }

protected:
    // Being protected, the constructor can't be reached by std::make_shared or by outside code;
    // the friend declaration below lets core::TBasisClass create the object.
    TG_VClass();
    friend class core::TBasisClass;

private:
    // Members are destroyed in reverse order of declaration, so the branch list outlives the
    // integration objects below during destruction. Keep it first if their destructors come to
    // need it.
    std::unique_ptr<platform::TStringList> FSubelerListesi;
    // A plain pointer, unlike its neighbours: it neither keeps the object alive nor releases it
    // when the session is destroyed.
    IGV* FQlzGV = nullptr;
    std::unique_ptr<TFatura_entegre> FEnt_F;
    std::unique_ptr<TStok_entegre> FEnt_S;
    std::unique_ptr<TCari_entegre> FEnt_C;
    std::unique_ptr<TBCekEnt> FEnt_Bc;
    std::unique_ptr<TBSenEnt> FEnt_Bs;
    std::unique_ptr<TMCekEnt> FEnt_Mc;
    std::unique_ptr<TMSenEnt> FEnt_Ms;
};

// The stack global of the ERP session: it also writes the ERP session slot.
class TGVStackGlobal : public core::TBasisStackGlobal {
public:
    explicit TGVStackGlobal(const std::shared_ptr<core::IDataGlobal>& DataGlobal);
    void Activate() override;

protected:
    void RestoreFromDataGlobal(const core::IDataGlobal& DataGlobal) override;

private:
    // There is no initializer here, so every constructor has to set it before anything reads it.
    // Being a raw pointer, it does not extend the session's lifetime.
    TG_VClass* FG_V;
};

// Adds no fields of its own to the base. Both lookups return the base interface, so a caller that
// needs TGVStackGlobal itself has to cast.
class TGVSGProvider : public core::TBasisSGProvider {
public:
    std::shared_ptr<core::IStackGlobal> GetCurrentStackGlobal() const override;
    std::shared_ptr<core::IStackGlobal> GetStackGlobal(const std::shared_ptr<core::IDataGlobal>& DG) const override;
};

// A carrier of the thread's ERP session, with the application's main window.
std::shared_ptr<core::IDataGlobal> GetCurrentGVDataGlobal();
std::shared_ptr<core::IStackGlobal> GetCurrentGVStackGlobal();
// The ERP session of the calling thread, or null.
TG_VClass* CurrentGV();

} // namespace erp
