// The small questions code asks everywhere: program switches, product variants, integration, versions.
#pragma once

#include <QString>
#include <cstdint>

namespace platform {
class Variant;
}

namespace core {

// On when the company's custom parameters hold the group and key; the value is not read.
bool PrgParamBool(const QString& Section, const QString& Key);

bool IsPrgId0();
bool IsPrgId1();
bool IsPrgId2();
bool IsPrgId3();
bool IsPrgId2or3();
bool IsMuhPaketi();
bool MuhEntegVarMi();
bool MuhCevrimIciMi();
bool MuhTersKayitMi();

// Whether the approved version (or this module's file version) is at least the one given.
bool OnayliSurumKontrol(std::uint16_t Major, std::uint16_t Minor, std::uint16_t Release, bool UseFileVersion);
bool OnayliSurum502Mi();
bool OnayliSurum5010Mi();
// This module's file version: major, minor and release.
void ModuleFileVersion(std::uint16_t& Major, std::uint16_t& Minor, std::uint16_t& Release);

// Keeps an edit's last value: a blank text only when "SONDEGER" / "BOSGEC" is on.
void SonDegerSakla(platform::Variant& V, const QString& Text);
// A session exists, its user is an administrator and the Ctrl key is held.
bool IsAdminCtrlDown();
// The type library of an automation object.
QString TLBPath(const QString& FileName);
QString VrnFileRegKey();
inline void NoOp() {}

// Program switches that code names.
namespace Switch {
inline const QString Genel = QStringLiteral("GENEL");
inline const QString DetayLog = QStringLiteral("DETAYLOG");
inline const QString SonDeger = QStringLiteral("SONDEGER");
inline const QString BosGec = QStringLiteral("BOSGEC");
inline const QString Banka = QStringLiteral("BANKA");
inline const QString KrediKartiKontrolEtme = QStringLiteral("KREDIKARTIKONTROLETME");
} // namespace Switch

} // namespace core
