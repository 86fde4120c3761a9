// The lists that the modules of one process share through the session: account-code substitutions by
// transaction type, and the programs of the distributed-integration package with its kernel's login.
#pragma once

#include "core/internal_object.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class DispatchObject;
class Library;
class Variant;
} // namespace platform

namespace core {

struct TIslemHesKodRec {
    QString IslemTipi;    // at most 8 characters
    QString KaynakMuhKod; // at most 35
    QString HedefMuhKod;  // at most 35
};

class TIslemHesKodlari : public InternalObject {
public:
    void Clear() { FList.clear(); }
    // Keeps a copy, cut to the fields' lengths.
    void Add(const TIslemHesKodRec& Rec);
    int Count() const { return static_cast<int>(FList.size()); }
    const TIslemHesKodRec& get_Items(int Index) const;

private:
    std::vector<TIslemHesKodRec> FList;
};

enum class TZXBNesneTipi : std::uint8_t { nntEkran, nntRehber };

struct TZXBProgramlari {
    std::int32_t ModulNo = 0;
    std::int32_t ProgNo = 0;
    QString GrupAdi; // at most 50 characters
    TZXBNesneTipi NesneTipi = TZXBNesneTipi::nntEkran;
    QString NesneKod; // at most 8
    QString Baslik;   // at most 50
    std::int32_t I_YEDEK1 = 0;
};

class TZXBPrgObj : public InternalObject {
public:
    explicit TZXBPrgObj(std::int32_t ZXBModulNo) : FZXBModulNo(ZXBModulNo) {}
    ~TZXBPrgObj() override;

    void Clear() { FList.clear(); }
    void Add(const TZXBProgramlari& Rec);
    int Count() const { return static_cast<int>(FList.size()); }
    const TZXBProgramlari& get_Items(int Index) const;
    std::int32_t ZXBModulNo() const { return FZXBModulNo; }

    // The package's kernel object; loads the kernel library on the first open reference.
    std::shared_ptr<platform::DispatchObject> OpenKernel();
    void CloseKernel(std::shared_ptr<platform::DispatchObject>& Kernel);
    // The package's company object for the shared login.
    platform::Variant NewCurrentCompany(platform::DispatchObject& Kernel);

    bool OrtakBaglanti = false;
    QString OrtakKulAdi;
    // An installation secret: never logged or shown.
    QString OrtakKulSifre;
    QString ZXBSirketAdi;

private:
    std::vector<TZXBProgramlari> FList;
    std::int32_t FZXBModulNo;
    std::int32_t FRefCount = 0;
    std::shared_ptr<const platform::Library> FDLLHandle;
};

// The marked-text form of the string codec: encoded texts carry "#ZXB#" in front.
void ZXBCodingText(QString& Text, bool Encode, std::int32_t Key, bool Force);

} // namespace core
