// The breakdown of an assortment (a set of configurations of one stock): for each value of its first feature the
// values of the second with their quantity in one set, read directly or through a cache that a document keeps
// while it expands many lines of the same stocks.
#pragma once

#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace data {
class TXQuery;
}

namespace documents {

class TAsortiHelperClass;

// One value of the second feature under one value of the first.
struct TBozdeger {
    QString Bozdeger; // the feature
    QString BozdegerAciklama;
    QString BozdegerKod; // the value
    QString BozdegerKodAciklama;
    double miktar = 0;
    QString Yapkod;
    double inckeyno = 0;
};

// One value of the first feature with the quantities of the second: those of SetMik sets and those of one set.
class TAozdeger {
public:
    QString Aozdeger; // the feature
    QString AozdegerAciklama;
    QString AozdegerKod; // the value
    QString AozdegerKodAciklama;
    std::vector<TBozdeger> fbozdegerArr;
    std::vector<TBozdeger> fbozdegerArrYedek;
    double fDepoBakiye = 0;
    bool fFiyatGirilmis = false;

    int SetMik() const { return fSetmik; }
    void SetSetMik(int value) { fSetmik = value; }
    double Fiyat() const { return ffiyat; }
    void SetFiyat(double value) { ffiyat = value; }
    double KeyValue() const { return fKeyValue; }
    void SetKeyValue(double value) { fKeyValue = value; }
    // The current quantities become SetMik sets.
    void UpdateMiktar();

private:
    int fSetmik = 0;
    double ffiyat = 0;
    double fKeyValue = 0;
};

// The breakdown of one stock and assortment code. Without descriptions when built for the external interface.
class TStokAsortiYapkod {
public:
    TStokAsortiYapkod(const QString& _stokkodu, const QString& _asortikodu, TAsortiHelperClass* asortiHelp,
                      bool FromVrnextapi);

    const QString& Stok_kodu() const { return fStok_kodu; }
    const QString& Asorti_kodu() const { return fAsorti_kodu; }
    std::vector<std::unique_ptr<TAozdeger>>& AozdegerList() { return fAozdegerList; }
    bool FromVrnExtApi() const { return FFromVrnextapi; }

private:
    QString fStok_kodu;
    QString fAsorti_kodu;
    std::vector<std::unique_ptr<TAozdeger>> fAozdegerList;
    bool FFromVrnextapi = false;
};

// One cached breakdown row: a feature and its value, with the quantity and configuration of a second-feature row.
struct TOzDegerKod {
    QString AOzkod;      // 8
    QString AOzDegerKod; // 8
    double AsortiMiktar = 0;
    QString Yapkod; // 15
};
using POzDegerKod = TOzDegerKod*;

// The rows cached under one key.
class TStokAsortiAOzdeger {
public:
    QString FAOzKod;
    QString FAOzDegerKod;
    std::vector<TOzDegerKod> Degerlist;
};

// The breakdown rows of the stocks a document expands, each read once. Keys keep their parts apart.
class TAsortiHelperClass {
public:
    TAsortiHelperClass();
    ~TAsortiHelperClass();
    TAsortiHelperClass(const TAsortiHelperClass&) = delete;
    TAsortiHelperClass& operator=(const TAsortiHelperClass&) = delete;

    // The key of the first-feature values of an assortment, and of the second-feature values under one value.
    static QString AnahtarA(const QString& StokKodu, const QString& AsortiKod);
    static QString AnahtarB(const QString& StokKodu, const QString& AsortiKod, const QString& OzKod,
                            const QString& OzDegerKod);

    // The number of distinct second-feature values of the assortment; -1 when the count gives no row.
    int GetAsortiBOZDEGERKOD(const QString& FStokKodu, const QString& FAsortiKod);
    void ProcessStokAsortiAOzdeger(const QString& FStokKodu, const QString& FAsortiKod);
    void ProcessStokAsortiBOzdeger(const QString& FStokKodu, const QString& FAsortiKod, const QString& FOzKod,
                                   const QString& FOzDegerKod);
    // The rows cached under the key; 0 when it is not cached.
    int GetStokAsortiAOzdegerCount(const QString& FStokKodu, const QString& FAsortiKod) const;
    int GetStokAsortiBOzdegerCount(const QString& FStokKodu, const QString& FAsortiKod, const QString& FOzKod,
                                   const QString& FOzDegerKod) const;
    // Row I under the key; null when the key is not cached or has no such row.
    POzDegerKod GetStokAsortiAOzdeger(const QString& Key, int I);

private:
    int CountOf(const QString& key) const;

    std::map<QString, int> FCountDeger;
    std::map<QString, std::unique_ptr<TStokAsortiAOzdeger>> FStokAsortiAOzdeger;
    std::unique_ptr<data::TXQuery> FindQ;
};

} // namespace documents
