// The document library's switches: off without parameters, and the values behind them.
#include "documents/lines/library_switches.h"
#include "transfer/company_fixture.h"

#include "core/session_interface.h"

namespace {

using namespace documents;

// Tests the switch functions through the session's program parameters, without any table rows.
// Each function looks its parameter up again when called, so a value written by Set takes effect
// at once and stays for the rest of the test.
class LibrarySwitches : public transfer_test::CompanyFixture {
protected:
    void Set(const char* section, const char* key, const char* value)
    {
        // Section and key are joined by the character with code 27, the form in which the
        // parameters are looked up.
        session->PrgParam()->Set_Value(QLatin1String(section) + QChar(27) + QLatin1String(key),
                                       QString::fromUtf8(value));
    }
};

TEST_F(LibrarySwitches, UnsetSwitchesReadAsOff)
{
    EXPECT_FALSE(SatirBaziTevkifatVar());
    EXPECT_FALSE(IadeSeriKontrol());
    EXPECT_EQ(EczaciFiyatNo(), 1);
    EXPECT_EQ(AsortiAlanAdi(), QStringLiteral("EKALAN"));
    // With the parameter unset the position is 1, unlike the 0 that an unknown value gives in the
    // next test.
    EXPECT_EQ(AsortiAlan().Sira, 1);
    EXPECT_FALSE(EFatNoSubeKodu());
    EXPECT_FALSE(DinamikDepoOtomatikIslem(3));
    Set("FATURA", "SATIRBAZITEVKIFAT", "");
    EXPECT_TRUE(SatirBaziTevkifatVar());
}

TEST_F(LibrarySwitches, ValuesNameColumnsListsAndNumbers)
{
    struct Case {
        const char* value;
        const char* column;
        int sira;
    };
    // Values 3 and 4 name a spare column and keep their number. Anything else falls back to EKALAN
    // with position 0.
    for (const auto& item : {Case{"3", "S_YEDEK1", 3}, {"4", "S_YEDEK2", 4}, {"7", "EKALAN", 0}, {"X", "EKALAN", 0}}) {
        Set("FATURA", "ASORTISAHA", item.value);
        EXPECT_EQ(AsortiAlan().AlanAdi, QLatin1String(item.column)) << item.value;
        EXPECT_EQ(AsortiAlan().Sira, item.sira) << item.value;
    }
    // A price number that cannot be read falls back to 1, the same as when it is unset.
    Set("FATURA", "ECZACIFATURASI_FIYAT", "abc");
    EXPECT_EQ(EczaciFiyatNo(), 1);
    Set("FATURA", "ECZACIFATURASI_FIYAT", "3");
    EXPECT_EQ(EczaciFiyatNo(), 3);
    Set("EFATURA", "NUMARAKONTROLYAPMA", "ORNEK2023;ORNEK2024\r\nDENEME");
    // Semicolons and line breaks both separate entries, and the pair of break characters leaves no
    // empty entry behind.
    EXPECT_EQ(NumaraKontrolYapma(), (QStringList{"ORNEK2023", "ORNEK2024", "DENEME"}));
    Set("DINDEPO", "OTOMATIKISLEM", "2;5");
    EXPECT_TRUE(DinamikDepoOtomatikIslem(5));
    EXPECT_FALSE(DinamikDepoOtomatikIslem(3));
    // A list holding just 0 stands for all depots, so depot 3, refused a moment ago, is now
    // accepted.
    Set("DINDEPO", "OTOMATIKISLEM", "0");
    EXPECT_TRUE(DinamikDepoOtomatikIslem(3));
    Set("EFATURA", "EFATNOSUBELERDEORTAK", "2");
    EXPECT_EQ(EFatNoSubeKodu(), 2);
}

} // namespace
