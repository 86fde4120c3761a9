// The quick-collection window ("Hızlı Tahsilat Kayıtları"): the user enters the cash and card collections of one
// document as TAHSILAT rows under the document's integration key; posting them to cash, customer, bank and
// accounting is the collection object's work, later.
#pragma once

#include "documents/lines/collections.h"
#include "documents/lines/contract_picker.h"
#include "forms/accounting_integration.h"
#include "forms/vrn_form.h"
#include "platform/date_time.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QMenu;

namespace data {
class TXQuery;
}
namespace forms {
class TBasGFrmDM;
class TRehberBtn;
class TStrGrid;
class TVrnBitButton;
class TVrnEdit;
class TVrnLabel;
class TVrnMaskEdit;
class TVrnStatusBar;
} // namespace forms

namespace documents {

// What the caller hands the window and what it gives back.
struct TTahsilatFormInput {
    QString CariKod;         // in: the customer; out: the customer entered
    double TopTutar = 0;     // in: the document total to collect, 0 for free entry
    QString Entegrefkey;     // out: the integration key of the rows
    std::int32_t DovTip = 0; // in: currency of new rows; out: currency of the last posted row
    QString BelgeNo;         // in: document number, empty to be numbered; out: the number used
    QString ProjeKodu;       // in: defaults of new rows; out: values of the last posted row
    QString PlasiyerKodu;
    QString ReferansKodu;
    QString KsKodu;               // in: cash box
    platform::TDateTime KsTarihi; // in: transaction date; out: the date entered
    bool YeniBelgeMi = false;     // out: no row of the key is posted yet
    double CariDovizTutar = 0;    // out: the last posted row's amount in the customer's currency
    std::int32_t CariDovTip = 0;
    QString Aciklama;
    std::int32_t BagNo = 0; // out: the sales contract chosen with the customer
    double HesapBak = 0;    // in: the customer's balance to show
    bool Basim = false;     // out: "Basım Yap" was ticked
};

// The key of a collection: "06", "15", the cash box and the date (yyyymmdd) left-padded with "0" to 16
// characters, the document number left-padded with "0" to 15, and the customer; longer parts are not cut.
QString TahsilatEntegrefKeyOlustur(const QString& KsKodu, platform::TDateTime KsTarihi, const QString& BelgeNo,
                                   const QString& CariKod);
// The cash document number after Son: the trailing digits' value plus one, as wide as they were (or wider);
// a number without trailing digits stays; no number gives "000000000000001".
QString SonrakiKasaBelgeNo(const std::optional<QString>& Son);
// The next number after the highest valid cash-slip number; raises "Belge No Oluşturulamadı!..." with the cause.
QString KasaBelgeNoAl();
// The currency type a user typed: a whole number, or nothing for any other text.
std::optional<std::int32_t> DovizTipiNumarasi(const QString& Text);
// Whether the currency table of the system database knows the type.
bool DovizTipiTanimli(std::int32_t DovizTipi);

class TfrmHizliTahsilat : public forms::TVrnForm, public forms::IIntegration {
    Q_OBJECT
public:
    TfrmHizliTahsilat(const TTahsilatFormInput& Input, bool KalanTutarGoster, bool TutarKontrol, bool TarihGuncelle);
    ~TfrmHizliTahsilat() override;

    // Makes the window through the base form's language-aware constructor under the session's module and program.
    static TfrmHizliTahsilat* AlterCreate(const TTahsilatFormInput& Input, bool KalanTutarGoster, QWidget* Owner,
                                          bool TutarKontrol, bool TarihGuncelle);

    // forms::IIntegration
    void SetKayitKilitli(bool Locked) override;
    QString GetEntegRefKey() const override { return FTahsilatFormInput.Entegrefkey; }
    bool MuhFisBasimIstegi() const override { return true; }
    bool MuhFisBasildi() const override { return false; }

    const TTahsilatFormInput& TahsilatFormInput() const { return FTahsilatFormInput; }
    data::TXQuery& xqTahsilat() const { return *FxqTahsilat; }
    bool BelgeDegistimi() const { return FBelgeDegistimi; }
    bool BelgeOdenmis() const { return FBelgeOdenmis; }
    const QString& SozlesmeKisit() const { return FSozlesmeKisit; }
    // The date of the collection as typed, else the input's.
    platform::TDateTime IslemTarihi() const;
    // The card number of the current row as typed (never stored so).
    const QString& GlbKartNo() const { return FGlbKartNo; }

    // The header is left: its values fix the key and the rows of the key are shown. False (the number field
    // focused again) without a document number.
    bool pnlUstExit();
    // Starts a new row in the row fields, with the input's defaults.
    void YeniSatir();
    // Checks the row fields and posts them as a new row or over the row chosen in the grid; false, with the
    // focus on the field at fault, when a check refuses.
    bool SatirKaydet();
    // Deletes the row chosen in the grid with its bank postings, all or nothing; false when refused or failed.
    bool SatirSil();
    // Shows the row of the grid's data row (1-based) in the row fields.
    void SatirSec(int Row);
    // The totals of the key's rows into the status bar.
    void Toplamlar();
    void btnTamamClick();
    void btnIptalClick();
    void basimClick();
    // The card, cash and total amounts of the status bar.
    double KartToplam() const { return FKart; }
    double NakitToplam() const { return FNakit; }

    QFrame* pnlUst;
    forms::TVrnLabel* BelgeNo_L;
    forms::TVrnEdit* BelgeNo;
    forms::TRehberBtn* BelgeNoRhb;
    forms::TVrnLabel* CariKodu_L;
    forms::TVrnEdit* CariKodu;
    forms::TRehberBtn* CariKoduRhb;
    QLabel* CariKoduAck;
    forms::TVrnLabel* IsTarih_L;
    forms::TVrnMaskEdit* IsTarih;
    forms::TVrnLabel* hesap_bakiyesi_L;
    forms::TVrnEdit* hesap_bakiyesi;
    QFrame* pnlInfo;
    QLabel* lblInfo1;
    QLabel* lblInfo2;
    QFrame* pnlTahsilat;
    forms::TVrnEdit* TahsilatTipi;
    forms::TRehberBtn* TahsilatTipiRhb;
    QLabel* TahsilatTipiAck;
    forms::TVrnEdit* TaksitSayisi;
    forms::TVrnEdit* DovizTipi;
    forms::TRehberBtn* DovizTipiRhb;
    forms::TVrnEdit* DovizTutari;
    forms::TVrnEdit* Kur;
    forms::TVrnEdit* Tutar;
    forms::TVrnEdit* KartNo;
    forms::TVrnEdit* CRapKod1;
    forms::TVrnEdit* CRapKod2;
    forms::TVrnEdit* ProjeKodu;
    forms::TRehberBtn* ProjeKoduRhb;
    forms::TVrnEdit* PlasiyerKodu;
    forms::TRehberBtn* PlasiyerKoduRhb;
    forms::TVrnEdit* ReferansKodu;
    forms::TRehberBtn* ReferansKoduRhb;
    QFrame* pnlacik;
    forms::TVrnEdit* neaciklama;
    forms::TVrnEdit* golge_text;
    forms::TStrGrid* xgTahsilat;
    QFrame* pnlAlt;
    QFrame* pnlFark;
    forms::TVrnStatusBar* sbInfo;
    QFrame* pnlMenu;
    QCheckBox* chkBasim;
    forms::TVrnBitButton* btnTamam;
    forms::TVrnBitButton* btnIptal;
    QMenu* pmTahsilat;

protected:
    void FormCreate() override;
    void showEvent(QShowEvent* event) override;
    // Active, the window lends its rows to the main form's record buttons; closed, it takes them back.
    void changeEvent(QEvent* event) override;
    CloseAction FormClose() override;
    bool CloseQuery() override;
    bool KeyDown(QKeyEvent& event) override;

private:
    void FormShow();
    void AlanDurumlari();
    void GridKolonlari();
    void SatirlariAc();
    // No row of the key is posted yet (posting clears UPDATE_KODU).
    void YeniBelgeMiBul();
    void KilitYenile();
    void SozlesmeKisitiYap();
    QString KeyCondition() const;
    // The grid's chosen row key, 0 for none.
    std::int32_t SeciliSatir() const;
    // Focuses the control and ends the post silently.
    [[noreturn]] void Refuse(QWidget* Control);
    void BeforePost(bool Yeni);
    bool KartSatiri() const;
    bool CariKontrol();
    void CariKoduExit();
    void TahsilatTipiChange();
    void TahsilatTipiExit();
    void DovizTipiExit();
    void KurEnter();
    void TutarEnter();
    void KartNoExit();
    void KodExit(forms::TVrnEdit* Edit);
    // The statement that finds the typed project, salesman or reference code.
    QString KodSorgusu(const forms::TVrnEdit* Edit, const QString& Code) const;
    // A row was posted or deleted: the rows, the locks and the totals again, and a new row.
    void SatirDegisti();
    // The data module whose record buttons show the rows, or none.
    forms::TBasGFrmDM* BoundModule() const;
    // The record buttons follow the rows' state.
    void dsTahsilatStateChange();
    void Rehberler();
    void BelgeNoRhbPressed();
    void BelgeNoRhbClick();
    void SozlesmeAciklamasi(const QString& Kod);
    void SaveInputFromRow(const data::TXQuery& Row);
    void FocusChanged(QWidget* Now);

    TTahsilatFormInput FTahsilatFormInput;
    std::unique_ptr<data::TXQuery> FxqTahsilat;
    std::unique_ptr<data::TXQuery> FTmpQ;
    QString FGlbKartNo;
    bool FBelgeDegistimi = false;
    bool FCokluDovizliCariMi = false;
    bool FBelgeOdenmis = false;
    bool FTutarKontrol = false;
    bool frombtntamam = false;
    bool FKalanTutarGoster = false;
    bool FTarihGuncelle = false;
    bool FUstKilitli = false;
    TBaglantiYapi BagYapi;
    QString FSozlesmeKisit;
    std::int32_t FEditKey = 0; // the row in the row fields; 0 for a new one
    QString FRowKartNo;        // the stored card number of that row
    double FKart = 0;
    double FNakit = 0;
    std::int32_t FKrtSozMas = 0;
    std::int32_t FKrtSozTra = 0;
};

// Opens the window for the input as module 6, program 15; on OK, with the user's right to the date entered, the
// input comes back changed and the result is the rows of the key. Without OK (or the right) nothing comes back.
std::optional<TTahsilatListesi> HizliTahsilatGoster(TTahsilatFormInput& Input, bool TutarKontrol, QWidget* Owner);

} // namespace documents
