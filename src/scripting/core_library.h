// The root script object "VorelkCore" (ICore), which hands a script a new service object for its session context
// on every read, and the session object (ICoreSession), which shows the session's settings to scripts.
#pragma once

#include "core/automation_object.h"
#include "platform/date_time.h"

#include <QString>
#include <memory>

namespace core {
class IDataGlobal;
class IStackGlobal;
class TBasisClass;
} // namespace core

namespace scripting {

class VorelkCoreScript;

inline const QString ICoreGuid = QStringLiteral("{B54A7C73-32BD-4C63-B839-C4DF88C82513}");
inline const QString ICoreSessionGuid = QStringLiteral("{0B0173A0-CDB4-460A-80DB-3AE97DE1F9DA}");

// The carrier of a session context, as a script holds it to hand it on; it has no members of its own.
class DataGlobalHandle : public platform::DispatchObject {
public:
    explicit DataGlobalHandle(std::shared_ptr<core::IDataGlobal> carrier);
    const platform::MemberTable& DispatchMembers() const override;
    const std::shared_ptr<core::IDataGlobal>& Carrier() const { return carrier_; }

private:
    std::shared_ptr<core::IDataGlobal> carrier_;
};

class VorelkCore : public core::TBasisAutoIntfObject {
public:
    explicit VorelkCore(std::shared_ptr<core::IStackGlobal> BSG);
    VorelkCore(const VorelkCore&) = delete;
    VorelkCore& operator=(const VorelkCore&) = delete;

    // Each member makes a new object for the context on every call; nothing is kept.
    std::shared_ptr<platform::DispatchObject> VrnLibWin32();
    std::shared_ptr<platform::DispatchObject> VrnLibDB();
    std::shared_ptr<platform::DispatchObject> VrnLibDate();
    // A further host with its own "VorelkCore", without "AppGlobal".
    std::shared_ptr<VorelkCoreScript> VrnLibScript();
    std::shared_ptr<platform::DispatchObject> VrnLibEMail();
    std::shared_ptr<platform::DispatchObject> VrnLibSession();
    std::shared_ptr<platform::DispatchObject> VrnLibRegistry();
    std::shared_ptr<platform::DispatchObject> VrnLibGraph();
    std::shared_ptr<platform::DispatchObject> VrnLibLocalizationConvert();
    std::shared_ptr<platform::DispatchObject> VrnLibSMS(const QString& Reference, platform::TDateTime BeginDate,
                                                        platform::TDateTime EndDate);

    const std::shared_ptr<core::IStackGlobal>& Context() const { return FBSG; }

    static const platform::MemberTable& Members();

private:
    std::shared_ptr<core::IStackGlobal> FBSG;
};

// The session's settings as read-only properties. The session is the one of the context at construction and must
// outlive the object.
class VorelkCoreSession : public core::TBasisAutoIntfObject {
public:
    explicit VorelkCoreSession(std::shared_ptr<core::IStackGlobal> BSG);
    VorelkCoreSession(const VorelkCoreSession&) = delete;
    VorelkCoreSession& operator=(const VorelkCoreSession&) = delete;

    bool TerminalServer();
    bool TekMakine();
    int VorelkUrunTipi();
    int VorelkUrunNumarasi();
    QString ApplicationId();
    int ApplicationMainFormId();
    int ApplicationInstance();
    int DBType();
    QString DBUser();
    QString LogicalSegmentName();
    platform::Variant LogicalSegmentValue();
    int VorelkUserId();
    QString VorelkUserName();
    platform::TDateTime KilitBaslangicTarih();
    platform::TDateTime KilitBitisTarih();
    QString AktifMenuBaslik();
    int AktifVorelkDilNo();
    QString NTLoginName();
    bool LogSystemActive();
    QString PathForRoot();
    QString PathForProg();
    QString SirketAdi();
    bool ProjeUygulamasiVar();
    bool DovizliMuhasebeVar();
    bool EPostaSistemiVar();
    bool EnterTusDestegiVar();
    bool VorelkSeslendirmeVar();
    QString VorelkSunucuAdi();
    QString NTClientName();
    bool RaporlarLogaYazilsin();
    bool AdminKullanici();
    int VorelkGroupId();
    // Part 0 the major, 1 the minor, 2 the release number of the approved version; any other part 0.
    int OnayliSurum(int Part);
    int SirketYili();
    QString TamParaBr();
    QString OndalikliParaBr();
    QString DBHostName();
    bool VorelkScriptSystemActive();
    int AktifModulNo();
    int AktifProgramNo();
    // The carrier of the context that the family's outside libraries take.
    std::shared_ptr<DataGlobalHandle> GetBasisStackGlobalInterface();
    platform::TDateTime EntegrasyonTarihi();

    static const platform::MemberTable& Members();

private:
    core::TBasisClass& Session() const;

    std::shared_ptr<core::IStackGlobal> FBSG;
    core::TBasisClass* FBasisClass = nullptr;
};

} // namespace scripting
