// The customer-movement call with the new row's key, and the hand-over to the special-account closing library.
#include "ledger/customer_movement_call.h"
#include "transfer/company_fixture.h"

#include "core/family_entries.h"
#include "core/messages.h"
#include "data/stored_procedure.h"
#include "erp/erp_session.h"
#include "family/bridge_library.h"
#include "platform/library.h"
#include "platform/string_list.h"

namespace {

using namespace ledger;

class CustomerMovementCall : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        family::SetDialogAnswerer([this](const QString& text, int) {
            shown << text;
            return core::AnswerYes;
        });
    }
    void TearDown() override
    {
        platform::UnregisterLibrary(core::OzelHesLibrary);
        family::SetDialogAnswerer(nullptr);
        CompanyFixture::TearDown();
    }
    // A call of a movement of 118 for customer C1, with the operation given.
    void Prepare(data::TZQKCall& call, const QString& operation)
    {
        call.StoredProcName = QStringLiteral("ZQK_CAHAR_DBOP");
        const QStringList arguments = {"$C1", "$20240105", "$20240205", "$F1", "$Fatura", "$A",     "#118", "#0",
                                       "#0",  "#0",        "$",         "$",   "$",       "#0",     "#0",   "#0",
                                       "#0",  "$",         "$REF-1",    "$",   "#0",      operation};
        for (int index = 0; index < arguments.size(); ++index)
            call.SetParams(index, arguments[index]);
    }
    QStringList shown;
};

TEST_F(CustomerMovementCall, AnInsertGivesTheNewKeyAndOtherOperationsMinusOne)
{
    data::TZQKCall call;
    Prepare(call, QStringLiteral("$i"));
    const int key = RunCaharDBOp(call);
    EXPECT_EQ(QString::number(key), Value("ORNEK", "SELECT MAX(INC_KEY_NUMBER) FROM TBLCAHAR WHERE CARI_KOD = 'C1'"));
    EXPECT_FALSE(call.XQuery().GetLastRecordId);
    EXPECT_TRUE(call.XQuery().SequenceName.isEmpty());

    call.XQuery().LastRecordId = 77;
    Prepare(call, QStringLiteral("$D"));
    EXPECT_EQ(RunCaharDBOp(call), -1);
    EXPECT_EQ(call.XQuery().LastRecordId, 77);
    EXPECT_EQ(Value("ORNEK", "SELECT COUNT(*) FROM TBLCAHAR WHERE ENT_REF_KEY = 'REF-1'"), "0");

    // A failing call leaves the switches off too.
    Prepare(call, QStringLiteral("$I"));
    call.SetParams(6, QStringLiteral("#NOT_A_NUMBER"));
    EXPECT_ANY_THROW(RunCaharDBOp(call));
    EXPECT_FALSE(call.XQuery().GetLastRecordId);
}

TEST_F(CustomerMovementCall, SpecialAccountClosingReportsWhyItDidNotRun)
{
    platform::TStringList empty;
    platform::TStringList keys;
    keys.Add(QStringLiteral("12"));

    session->SetOzHesGostermesin(true);
    EXPECT_FALSE(RunOzelHesapKapatma("C1", true, -1, &empty));
    EXPECT_TRUE(shown.isEmpty());
    session->SetOzHesGostermesin(false);

    EXPECT_FALSE(RunOzelHesapKapatma("C1", true, -1, &empty));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], core::MesajGetir(1360, 11));

    EXPECT_FALSE(RunOzelHesapKapatma("C1", true, -1, nullptr));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith(session->Prog_Dir() + core::OzelHesLibrary)) << shown[1].toStdString();
    EXPECT_TRUE(shown[1].contains(core::MesajGetir(1362, 11)));
    EXPECT_TRUE(shown[1].endsWith(QStringLiteral("Hata Kodu 126")));

    platform::RegisterLibrary(platform::Library(core::OzelHesLibrary));
    EXPECT_FALSE(RunOzelHesapKapatma("C1", true, -1, &keys));
    EXPECT_EQ(shown.last(), core::MesajGetir(1361, 11));
}

TEST_F(CustomerMovementCall, SpecialAccountClosingHandsTheMovementsToTheLibrary)
{
    QStringList received;
    platform::Library library(core::OzelHesLibrary);
    library.Add(core::OzelHesapKapatmaExEntry, [&](core::DataGlobalRef, const QString& code, bool direction,
                                                   std::int32_t kind, const platform::TStringList* movements) {
        received << code << QString::number(direction) << QString::number(kind)
                 << (movements ? movements->Strings(0) : QStringLiteral("none"));
        return true;
    });
    platform::RegisterLibrary(std::move(library));
    platform::TStringList keys;
    keys.Add(QStringLiteral("12"));
    EXPECT_TRUE(RunOzelHesapKapatma("C1", false, -1, &keys));
    EXPECT_EQ(received, QStringList({"C1", "0", "-1", "12"}));
    EXPECT_TRUE(shown.isEmpty());
}

} // namespace
