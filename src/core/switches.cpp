#include "core/switches.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/session_interface.h"
#include "core/text_helpers.h"
#include "platform/variant.h"

#include <QGuiApplication>

namespace core {

namespace {

// The version of this module's file; the build gives it.
constexpr std::uint16_t FileVersionMajor = 9;
constexpr std::uint16_t FileVersionMinor = 0;
constexpr std::uint16_t FileVersionRelease = 25;

TBasisClass& Session()
{
    TBasisClass* session = CurrentSession();
    if (!session)
        throw platform::Exception(QStringLiteral("The thread has no session"));
    return *session;
}

bool PrgIdIs(int id)
{
    return Session().VorelkPrgId() == id;
}

} // namespace

bool PrgParamBool(const QString& Section, const QString& Key)
{
    const TBasisClass* session = CurrentSession();
    if (!session)
        return false;
    const auto params = session->PrgParam();
    return params && params->FindGrpVal(Section, Key);
}

bool IsPrgId0()
{
    return PrgIdIs(0);
}
bool IsPrgId1()
{
    return PrgIdIs(1);
}
bool IsPrgId2()
{
    return PrgIdIs(2);
}
bool IsPrgId3()
{
    return PrgIdIs(3);
}
bool IsPrgId2or3()
{
    return IsPrgId2() || IsPrgId3();
}
bool IsMuhPaketi()
{
    return IsPrgId2() && Session().VorelkSubPrg() == TPrgAltTip::eatVorelkMuhPak;
}
bool MuhEntegVarMi()
{
    return Session().MuhEnteg();
}
bool MuhCevrimIciMi()
{
    return Session().MuhCevrimIci();
}
bool MuhTersKayitMi()
{
    return Session().MuhTersKayit();
}

void ModuleFileVersion(std::uint16_t& Major, std::uint16_t& Minor, std::uint16_t& Release)
{
    Major = FileVersionMajor;
    Minor = FileVersionMinor;
    Release = FileVersionRelease;
}

bool OnayliSurumKontrol(std::uint16_t Major, std::uint16_t Minor, std::uint16_t Release, bool UseFileVersion)
{
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t release = 0;
    if (UseFileVersion) {
        ModuleFileVersion(major, minor, release);
    } else {
        const auto& version = Session().OnayliVer();
        major = version.Major();
        minor = version.Minor();
        release = version.Release();
    }
    return VersionText5(major, minor, release, 5) >= VersionText5(Major, Minor, Release, 5);
}

bool OnayliSurum502Mi()
{
    return OnayliSurumKontrol(5, 0, 2, false) && !IsPrgId2or3();
}

bool OnayliSurum5010Mi()
{
    return OnayliSurumKontrol(5, 0, 10, false) && !IsPrgId2or3();
}

void SonDegerSakla(platform::Variant& V, const QString& Text)
{
    if (PrgParamBool(Switch::SonDeger, Switch::BosGec) || !Text.trimmed().isEmpty())
        V = platform::Variant(Text);
}

bool IsAdminCtrlDown()
{
    const TBasisClass* session = CurrentSession();
    return session && session->AdminMi() && qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
           QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

QString TLBPath(const QString& FileName)
{
    return Session().RootProgDir() + QStringLiteral("VrnTLB/") + FileName;
}

QString VrnFileRegKey()
{
    return ProductLineKey(TVorelkProgram::npZXB);
}

} // namespace core
