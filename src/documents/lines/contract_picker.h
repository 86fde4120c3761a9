// The contract picker: the user chooses one of a customer's active sales or purchase contracts for a document or
// a collection; the picker checks the contract's open amount and, where the contract asks for it, the customer's
// balance, and copies the contract's terms into the document's header or into a small result record.
#pragma once

#include "forms/basis_form.h"
#include "platform/date_time.h"

#include <QChar>
#include <QString>
#include <cstdint>
#include <memory>

class QPushButton;
class QWidget;

namespace data {
class TXQuery;
}
namespace forms {
class TStrGrid;
}

namespace documents {

class TGnlFat;

// What the picker gives when no document is at hand.
struct TBaglantiYapi {
    QString CariKod;
    std::int32_t BaglantiNo = 0;
    QString ProjeKodu;
    QString AlisHesapKodu;
    QString BorcHesapKodu;
    // The contract carries its own credit account.
    bool YeniYon = false;
    // Cash postings go to the main customer.
    bool KasaAnaCariIsle = false;
};

// The contract list ("Bağlantı Rehberi").
class TBaglantiFrm : public forms::TBasisVrnForm {
    Q_OBJECT
public:
    // Made through Create, as every form of the framework.
    TBaglantiFrm();
    ~TBaglantiFrm() override;

    // The grid columns after the fixed row-number column.
    enum Sutun {
        scBaglantiNo = 1,
        scCariKod,
        scTipi,
        scAciklama,
        scKalan,
        scKosulKod,
        scKosulTarihi,
        scFiyatTarihi,
        scChBakKontrol1,
        scChBakKontrol2,
        scAlisHesapKodu,
        scBorcHesapKodu,
        SutunSayisi
    };

    // Lists the active contracts of the customer and of the customers tied to it by sub-code; KosulUyg shows
    // their condition terms.
    void Doldur(const QString& CariKod, bool KosulUyg);

    // OK: chooses the current row as a double click does; without a data row it says so and stays open.
    void TamamClick();
    void VrnBitButton2Click() { TamamClick(); }
    void IptalClick();
    void VrnBitButton1Click() { IptalClick(); }
    // Chooses the current row when it holds a contract, and closes the form with OK.
    void BaglantiListesiDblClick();
    void FormShow();

    QWidget* ButtonGrp;
    forms::TStrGrid* BaglantiListesi;
    QPushButton* Iptal;
    QPushButton* Tamam;
    data::TXQuery& Query() const { return *FQuery; }
    data::TXQuery& BaglantiQ() const { return *FBaglantiQ; }

    // The choice.
    int Row() const { return FRow; }
    std::int32_t Secilen() const { return SecilenBaglanti; }
    const QString& KosulKodu() const { return FKosulKodu; }
    bool KosulUyg() const { return FKosulUyg; }
    platform::TDateTime KosulTarihi() const { return FKosulTarihi; }
    platform::TDateTime FiyatTarihi() const { return FFiyatTarihi; }
    QChar BaglantiTipi() const { return FBaglantiTipi; }
    QChar ChBakKontrol1() const { return FChBakKontrol1; }
    QChar ChBakKontrol2() const { return FChBakKontrol2; }
    const QString& AlisHesKodu() const { return FAlisHesKodu; }

    // The modal result of a choice.
    static constexpr int ModalOk = 1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<data::TXQuery> FQuery;
    std::unique_ptr<data::TXQuery> FBaglantiQ;
    int FRow = 0;
    std::int32_t SecilenBaglanti = 0;
    QString FKosulKodu;
    bool FKosulUyg = false;
    platform::TDateTime FKosulTarihi;
    platform::TDateTime FFiyatTarihi;
    QChar FBaglantiTipi;
    QChar FChBakKontrol1;
    QChar FChBakKontrol2;
    QString FAlisHesKodu;
};

// Lets the user choose a contract of customer CariKod for document Fat (a sales or purchase document by its
// kind), or without a document for a sale when Satis is set, into Yapi. True when a contract was chosen and
// accepted; a cancelled choice clears the header's or the record's contract. With a document the reasons go to
// an information form that opens before the picker returns, without one to message boxes. Database errors
// reach the caller.
bool BaglantiSec(TGnlFat* Fat, const QString& CariKod, bool Satis, TBaglantiYapi& Yapi);

} // namespace documents
