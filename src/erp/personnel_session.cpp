#include "erp/personnel_session.h"

#include "core/messages.h"
#include "core/session_interface.h"
#include "core/session_lists.h"
#include "core/sql_dialect.h"
#include "core/switches.h"
#include "core/text_codec.h"
#include "core/text_helpers.h"
#include "data/query.h"
#include "data/query_text.h"
#include "erp/program_params.h"
#include "erp/zxb_programs.h"
#include "platform/string_list.h"

namespace erp {

namespace {

thread_local TPG_VClass* currentPG_V = nullptr;

const bool providerRegistered = [] {
    core::RegisterSGProvider(QStringLiteral("TPGVSGProvider"), std::make_shared<TPGVSGProvider>());
    return true;
}();

const QString CheckDatabaseText = QStringLiteral("Veritabanı bilgilerini kontrol ediniz.");

bool IsOracle(const core::TBasisClass& session)
{
    return session.DataBaseType() == core::TDataBaseType::dtOracle;
}

// The call of a session procedure in the dialect of the database.
QString ProcedureCall(bool oracle, const QString& procedure, const QStringList& arguments)
{
    if (oracle)
        return QStringLiteral("BEGIN ") + procedure + QLatin1Char('(') + arguments.join(QLatin1Char(',')) +
               QStringLiteral("); END;");
    return QStringLiteral("EXEC ") + procedure + QLatin1Char(' ') + arguments.join(QLatin1Char(','));
}

QString RemoveSessionCall(bool oracle)
{
    return oracle ? QStringLiteral("BEGIN ZQK_VRNSESSIL; END;") : QStringLiteral("EXEC ZQK_VRNSESSIL");
}

QString Quoted(const QString& text)
{
    return core::Trnk(text);
}

QString Quoted(QChar value)
{
    return core::Trnk(QString(value));
}

QString YesNoLiteral(bool value)
{
    return Quoted(value ? QStringLiteral("E") : QStringLiteral("H"));
}

void Run(data::TXQuery& query, const QString& sql)
{
    query.Close();
    query.SetSQL(sql);
    query.Open();
}

QString Text(const data::TXQuery& query, const char* name)
{
    return query.FieldByName(QLatin1String(name)).AsString();
}

QChar First(const data::TXQuery& query, const char* name, QChar fallback = QLatin1Char('H'))
{
    return core::IlkKarakter(Text(query, name), fallback);
}

bool Has(const data::TXQuery& query, const char* name)
{
    return query.FindField(QLatin1String(name)) != nullptr;
}

} // namespace

TPG_VClass::~TPG_VClass()
{
    if (currentPG_V == this)
        currentPG_V = nullptr;
}

void TPG_VClass::SetIsYeri(const QString& value)
{
    if (value == FIsyeri)
        return;
    FIsyeri = value.left(8);
    SetTblWhrFNValue(value);
}

void TPG_VClass::InitQJDVals(std::int16_t SimdikiYil, std::int16_t AyFlag)
{
    QJDVal = {0, 2, 2, 2, 2, 8, 5, 5, 2};
    if (SimdikiYil <= 2004 && AyFlag != 100) {
        QJDVal[core::QJDIndex(core::TQJDType::ndstTutar)] = 0;
        QJDVal[core::QJDIndex(core::TQJDType::ndstFiyat)] = 0;
    }
    SetSirketYili(static_cast<std::uint16_t>(AyFlag == 100 ? SimdikiYil : 2004));
}

void TPG_VClass::ParamDoldur(data::TXQuery& Param_Q)
{
    FParamLoaded = false;
    DefaultDBValues().Clear();
    DefaultDBValues().Add(QStringLiteral("ISYERI=") + IsYeri());
    DefaultDBValues().Add(QStringLiteral("ISLETME_KODU=") + QString::number(Isletme_Kodu()));
    Param_Q.SetLog(false);
    const QString workPlace = Quoted(IsYeri());

    Run(Param_Q, QStringLiteral("select * from TBLsirket where (ISYERI = ") + workPlace + QLatin1Char(')'));
    if (!Param_Q.Eof()) {
        SetSirk_Adi(Text(Param_Q, "unvan"));
        MerkezMi = First(Param_Q, "Merkez") == QLatin1Char('E');
        SetSirketYili(static_cast<std::uint16_t>(Param_Q.FieldByName(QStringLiteral("SIMDIKIYIL")).AsInteger()));
    }

    PrgParam()->LoadPrgItems();
    SetEnt_Kayit_Tar(platform::TDateTime::Today());

    Run(Param_Q, QStringLiteral("Select * from tblkodprm where (ISYERI = ") + workPlace + QLatin1Char(')'));
    const bool haveRow = !Param_Q.Eof();
    if (haveRow) {
        SetLog_Tutulacak(First(Param_Q, "logtut"));
        SetEnterSupport(First(Param_Q, "ENTER_SUPPORT"));
        SetMessageBeep(First(Param_Q, "SESLIUYARI") == QLatin1Char('E'));
        SetFocusColor(core::StoredColour(Param_Q.FieldByName(QStringLiteral("AKTIFRENK")).AsInteger(), FocusColor()));
        SetProje_Uygulamasi(First(Param_Q, "PROJEUYGULAMASI"));
        SetEPosta_Uygulamasi(First(Param_Q, "EPOSTAVAR"));
        SetSMTPServerName(Text(Param_Q, "SMTPSNAME"));
        SetSMTPUserName(Text(Param_Q, "SMTPUNAME"));
        SetSMTPUserPassword(Text(Param_Q, "SMTPUPWD"));
        SetQWKVarMi(First(Param_Q, "FORMBAZIGUVENLIK") == QLatin1Char('E'));
        SetZXBVarMi(First(Param_Q, "YEDEK5") == QLatin1Char('E'));
        switch (First(Param_Q, "HIZLIREHBERKULLAN").unicode()) {
        case 'D': SetLookUpType(core::TLookUpType::lutLikeDOS); break;
        case 'E': SetLookUpType(core::TLookUpType::lutNoSort); break;
        case 'H': SetLookUpType(core::TLookUpType::lutDefault); break;
        default: break;
        }
        SetScriptSystemEnabled(VorelkPrgId() == 0 && Has(Param_Q, "SCRIPTSYSTEM") &&
                               Text(Param_Q, "SCRIPTSYSTEM") == QLatin1String("E"));
        const bool unitColumns = Has(Param_Q, "TAMSAYIPARABR");
        SetTamSayiParaBr(unitColumns ? Text(Param_Q, "TAMSAYIPARABR") : QString());
        SetOndalikParaBr(unitColumns ? Text(Param_Q, "ONDALIKPARABR") : QString());
        const bool accounting = core::OnayliSurumKontrol(5, 0, 2, false) && Has(Param_Q, "MUHENTEG") &&
                                Has(Param_Q, "MUHCEVRIMICI") && Has(Param_Q, "MUHTERSKAYIT");
        const auto flag = [&](const char* name) {
            return accounting && Param_Q.FieldByName(QLatin1String(name)).AsInteger() == 1;
        };
        SetMuhEnteg(flag("MUHENTEG"));
        SetMuhCevrimIci(flag("MUHCEVRIMICI"));
        SetMuhTersKayit(flag("MUHTERSKAYIT"));
    }

    if (core::OnayliSurumKontrol(3, 0, 10, false)) {
        if (TamSayiParaBr().trimmed().isEmpty()) {
            const auto params = PrgParam();
            const QString personnel = QStringLiteral("PERSONEL");
            if (core::PrgParamBool(personnel, QStringLiteral("TAMSAYIPARABR")) &&
                core::PrgParamBool(personnel, QStringLiteral("ONDALIKPARABR")) && SirketYili() > 2005) {
                SetTamSayiParaBr(params->Get_GrpStrValue(personnel, QStringLiteral("TAMSAYIPARABR")).trimmed());
                SetOndalikParaBr(params->Get_GrpStrValue(personnel, QStringLiteral("ONDALIKPARABR")).trimmed());
            } else if (SirketYili() < 2005) {
                SetTamSayiParaBr(QStringLiteral("TL"));
                SetOndalikParaBr(QStringLiteral("Kr"));
            } else {
                SetTamSayiParaBr(QStringLiteral("YTL"));
                SetOndalikParaBr(QStringLiteral("YKr"));
            }
        }
    } else {
        SetTamSayiParaBr(YTLSirket() ? QStringLiteral("YTL") : QStringLiteral("TL"));
        SetOndalikParaBr(YTLSirket() ? QStringLiteral("YKr") : QString());
    }

    if (VorelkPrgId() == 2) {
        SetLog_Tutulacak(QLatin1Char('H'));
        SetProje_Uygulamasi(QLatin1Char('H'));
    }
    if (VorelkPrgId() == 0 || VorelkPrgId() == 1) {
        QChar level =
            haveRow && Has(Param_Q, "IleriGuvenlikSistemi") ? First(Param_Q, "IleriGuvenlikSistemi") : QLatin1Char('H');
        if (level >= QLatin1Char('a') && level <= QLatin1Char('z'))
            level = level.toUpper();
        SetIleriGuvenlikSistemi(level);
    } else {
        SetIleriGuvenlikSistemi(QLatin1Char('H'));
    }

    if (VorelkPrgId() == 2) {
        SetLog_Tutulacak(QLatin1Char('H'));
        SetRapLogYazilsin(false);
    } else {
        Run(Param_Q, data::SQLWithNoLock(
                         QStringLiteral("SELECT LOGTUTULSUN, RAPLOGAYAZILSIN, DUZELTESKITUT FROM TBLLOGPARAM WHERE ") +
                         WhereXValue()));
        SetLog_Tutulacak(Text(Param_Q, "LOGTUTULSUN") == QLatin1String("1") ? QLatin1Char('E') : QLatin1Char('H'));
        SetOldLogRec(Text(Param_Q, "DUZELTESKITUT") == QLatin1String("1") ? QLatin1Char('E') : QLatin1Char('H'));
        SetRapLogYazilsin(First(Param_Q, "RAPLOGAYAZILSIN", QLatin1Char('0')) == QLatin1Char('1'));
    }
    Param_Q.Close();

    SetVorelkSMSAcik(VrnPrgParams(PrgIds::piSMS).GetParam(QStringLiteral("SMSACIK")) == QLatin1String("E"));
    SetIslTipBazHesKodDegisim(false);
    FParamLoaded = true;
}

void TPG_VClass::VrnSessionAyarla(bool Guncelle, bool TicariAyar)
{
    QString userName = Vorelk_User_Name();
    core::ScrambleText10(userName, true);
    const bool oracle = IsOracle(*this);
    data::TXQuery personnel;
    data::TXQuery erp;
    try {
        if (TicariAyar) {
            Run(personnel, QStringLiteral("SELECT TBLKODPRM.*,sube_kodu FROM TBLKODPRM,tblsirket WHERE "
                                          "tblkodprm.ISYERI=tblsirket.isyeri and tblkodprm.ISYERI=") +
                               Quoted(IsYeri()));
            if (!personnel.Eof() && !Text(personnel, "entegre_db_name").trimmed().isEmpty() &&
                !core::PrgParamBool(QStringLiteral("ENTEGRASYON"), QStringLiteral("VRNEXTAPI"))) {
                erp.SwitchMultiLogin(core::TVorelkProgram::npProf, DataBaseType(), Text(personnel, "Entegre_Db_name"),
                                     Text(personnel, "Entegre_Db_Username"), Text(personnel, "Entegre_Db_PassWord"));
                const QString branch = QString::number(personnel.FieldByName(QStringLiteral("sube_kodu")).AsInteger());
                try {
                    Run(erp, QStringLiteral("SELECT * FROM TBLSUBELER WHERE SUBE_KODU=") + branch);
                    if (Guncelle) {
                        QString headOffice = Text(erp, "merkezmi");
                        if (oracle && headOffice.trimmed().isEmpty())
                            headOffice = QStringLiteral("H");
                        const QStringList arguments{
                            QString::number(Vorelk_User()),
                            Quoted(userName),
                            QString::number(erp.FieldByName(QStringLiteral("Isletme_kodu")).AsInteger()),
                            QString::number(erp.FieldByName(QStringLiteral("sube_kodu")).AsInteger()),
                            Quoted(headOffice),
                            Quoted(Log_Tutulacak()),
                            Quoted(IleriGuvenlikSistemi()),
                            QString::number(Vorelk_UserGrp()),
                            YesNoLiteral(WorkPlaceVarMi()),
                            QStringLiteral("0"),
                            QStringLiteral("0"),
                            Quoted(QStringLiteral("H")),
                            Quoted(core::DBOturumSifresi())};
                        erp.Close();
                        erp.Execute(ProcedureCall(oracle, QStringLiteral("ZQK_ODQVRNSESGUNCELLE"), arguments));
                    } else {
                        erp.Close();
                        erp.Execute(RemoveSessionCall(oracle));
                    }
                } catch (const std::exception&) {
                    // The ERP side is a courtesy: the personnel side is registered all the same.
                }
            }
        }
        if (Guncelle) {
            Run(personnel, QStringLiteral("SELECT C_YEDEK3,C_YEDEK4 FROM TBLISLETMELER WHERE ISLETME_KODU = ") +
                               QString::number(Isletme_Kodu()));
            const QStringList arguments{QString::number(Vorelk_User()),
                                        Quoted(userName),
                                        Quoted(IsYeri()),
                                        QString::number(Isletme_Kodu()),
                                        Quoted(Log_Tutulacak()),
                                        Quoted(IleriGuvenlikSistemi()),
                                        QString::number(Vorelk_UserGrp()),
                                        YesNoLiteral(WorkPlaceVarMi()),
                                        YesNoLiteral(MerkezMi),
                                        Quoted(core::DBOturumSifresi()),
                                        Quoted(Text(personnel, "C_YEDEK3")),
                                        Quoted(Text(personnel, "C_YEDEK4"))};
            personnel.Close();
            personnel.Execute(ProcedureCall(oracle, QStringLiteral("ZQK_ODQVRNSESGUNCELLE"), arguments));
        } else {
            personnel.Execute(RemoveSessionCall(oracle));
        }
    } catch (const platform::Exception& error) {
        core::ShowVorelkMesaj(CheckDatabaseText + QStringLiteral("\r\n") + error.Message(), core::MessageKind::Error);
    }
}

void TPG_VClass::personelLoginInsert(bool Guncelle, data::TXQuery& FQ)
{
    const QString workPlace = core::VarToSQLText(TblWhrFNValue());
    const QString user = QString::number(Vorelk_User());
    const core::TDataBaseType type = DataBaseType();
    if (!Guncelle) {
        if (type == core::TDataBaseType::dtMsSQL)
            FQ.Execute(QStringLiteral("IF OBJECT_ID('tempdb..##PERLOGIN') IS NOT NULL\r\n"
                                      "DELETE FROM ##PERLOGIN WHERE PROCESSID=DBO.VRNPROCESSID()"));
        else if (type == core::TDataBaseType::dtOracle)
            FQ.Execute(QStringLiteral("DELETE FROM PERLOGIN WHERE PROCESSID=VRNPROCESSID"));
        return;
    }
    try {
        if (type == core::TDataBaseType::dtOracle) {
            FQ.Execute(QStringLiteral("DELETE FROM PERLOGIN WHERE TARIH < SYSDATE"));
            FQ.Execute(QStringLiteral("INSERT INTO PERLOGIN VALUES(VRNPROCESSID,") + workPlace + QLatin1Char(',') +
                       user + QStringLiteral(",SYSDATE)"));
        } else if (type == core::TDataBaseType::dtMsSQL) {
            FQ.Execute(QStringLiteral("IF OBJECT_ID('tempdb..##PERLOGIN') IS NULL \r\n BEGIN \r\n"
                                      "  CREATE TABLE ##PERLOGIN(PROCESSID VARCHAR(75),ISYERI VARCHAR(8), USERID "
                                      "SMALLINT)\r\n END;\r\n"
                                      "DELETE FROM ##PERLOGIN WHERE PROCESSID = DBO.VRNPROCESSID();\r\n"
                                      "INSERT INTO ##PERLOGIN VALUES(DBO.VRNPROCESSID(),") +
                       workPlace + QLatin1Char(',') + user + QLatin1Char(')'));
        }
    } catch (const platform::Exception& error) {
        core::ShowVorelkMesaj(error.Message(), core::MessageKind::Error);
    }
}

QString TPG_VClass::GetSessInitPckInstructionSet(std::optional<std::vector<core::SessionParameter>>& Parameters) const
{
    QString instruction = core::TBasisClass::GetSessInitPckInstructionSet(Parameters);
    if (!IsOracle(*this) || FDBEncSifre.isEmpty())
        return instruction;
    instruction += QStringList{QStringLiteral("Begin"),
                               QStringLiteral("  setsifre(:X);"),
                               QStringLiteral("EXCEPTION"),
                               QStringLiteral("  WHEN OTHERS THEN"),
                               QStringLiteral("    if SQLCODE='-6550' then"),
                               QStringLiteral("      Null;"),
                               QStringLiteral("    End if;"),
                               QStringLiteral("End;")}
                       .join(QStringLiteral("\r\n"));
    Parameters = std::vector<core::SessionParameter>{{QStringLiteral(":X"), platform::Variant(FDBEncSifre)}};
    return instruction;
}

void TPG_VClass::FillZXBPrograms()
{
    core::TBasisClass::FillZXBPrograms();
    auto* programs = dynamic_cast<core::TZXBPrgObj*>(ZXBProgramObj());
    if (!programs)
        return;
    programs->Clear();
    const TPG_VClass* current = CurrentPG_V();
    const QString workPlace = current ? current->IsYeri() : IsYeri();
    data::TXQuery query;
    Run(query, QStringLiteral("SELECT * FROM ZXBBAGLANTI\r\nWHERE ISYERI = ") + Quoted(workPlace) +
                   QStringLiteral(" ORDER BY ISYERI DESC"));
    if (!query.Eof()) {
        programs->ZXBSirketAdi = Text(query, "ZXBSIRKETADI").left(50);
        programs->OrtakBaglanti = query.FieldByName(QStringLiteral("ORTAKBAG")).AsInteger() == 1;
        if (programs->OrtakBaglanti) {
            QString user = Text(query, "ZXBKULADI");
            core::ScrambleText10(user, false);
            programs->OrtakKulAdi = user.left(50);
        } else {
            programs->OrtakKulAdi = Vorelk_User_Name().left(50);
            Run(query, QStringLiteral("SELECT SIFRE ZXBKULSIFRE FROM TBLKULLANP WHERE ") + TblWhrFN() +
                           QStringLiteral(" = ") + core::VarToSQLText(TblWhrFNValue()) +
                           QStringLiteral(" AND KULLANICI_NO = ") + QString::number(Vorelk_User()));
        }
        QString password = query.Eof() ? QString() : Text(query, "ZXBKULSIFRE");
        core::ScrambleText10(password, false);
        programs->OrtakKulSifre = password.left(50);
    }
    query.Close();
    LoadZXBProgramRows(*this, *programs, false);
}

bool TPG_VClass::CheckZXB(bool ObjCheck) const
{
    return CheckZXBPrograms(*this, core::TBasisClass::CheckZXB(false), ObjCheck);
}

TPG_VClass* CurrentPG_V()
{
    return currentPG_V;
}

void SetCurrentPG_V(TPG_VClass* session)
{
    currentPG_V = session;
}

TPGVStackGlobal::TPGVStackGlobal(const std::shared_ptr<core::IDataGlobal>& DataGlobal)
    : core::TBasisStackGlobal(DataGlobal), FPG_V(dynamic_cast<TPG_VClass*>(DataGlobal->BasisClass()))
{
}

void TPGVStackGlobal::Activate()
{
    core::TBasisStackGlobal::Activate();
    SetCurrentPG_V(FPG_V);
}

void TPGVStackGlobal::RestoreFromDataGlobal(const core::IDataGlobal& DataGlobal)
{
    core::TBasisStackGlobal::RestoreFromDataGlobal(DataGlobal);
    SetCurrentPG_V(dynamic_cast<TPG_VClass*>(DataGlobal.BasisClass()));
}

std::shared_ptr<core::IStackGlobal> TPGVSGProvider::GetCurrentStackGlobal() const
{
    (void)providerRegistered;
    return std::make_shared<TPGVStackGlobal>(core::NewDataGlobal(
        CurrentPG_V(), core::CurrentModulRights(), core::ApplicationMainFormHandle(), core::CurrentBridgeGlobal()));
}

std::shared_ptr<core::IStackGlobal> TPGVSGProvider::GetStackGlobal(const std::shared_ptr<core::IDataGlobal>& DG) const
{
    return std::make_shared<TPGVStackGlobal>(DG);
}

} // namespace erp
